// levelgen CONTENT_DIR OUTPUT_FILE: writes the "GamePlay" scene generated from content/gameplay,
// and next to it the "Startup" scene when a build.json stands beside the scenes folder (the
// advert-manager tag comes from its settings).
// levelgen --menus CONTENT_ROOT SCENES_DIR: writes the menu scenes from content/menus (and the
// trains of content/gameplay) into SCENES_DIR, one NAME.json each.
// Every scene is checked as the game will load it (the registry's types, fields and field
// rules) before the first file is written: a fault stops the build with one line and writes
// nothing. Each file is written next to its final name and renamed into place, so two builds
// writing it at once never leave half a file.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "Content.h"
#include "app/registry/Registry.h"
#include "engine/scene/SceneCheck.h"
#include "GamePlayScene.h"
#include "DrivingCues.h"
#include "Menus.h"
#include "PaletteTints.h"
#include "SettingsScene.h"
#include "Startup.h"
#include "Touches.h"

namespace {

using Scenes = std::vector<std::pair<std::filesystem::path, levelgen::Json>>;

void checkScene(const std::filesystem::path& out, const std::string& text) {
  const auto faults = engine::checkSceneJson(text, out.filename().string());
  if (faults.empty()) return;
  std::string more = faults.size() > 1 ? " (and " + std::to_string(faults.size() - 1) + " more)" : "";
  throw levelgen::ContentError("the generated scene does not load clean: " + faults.front().line() + more);
}

void writeScenes(const Scenes& scenes) {
  std::vector<std::string> texts;
  for (const auto& [out, scene] : scenes) {
    texts.push_back(scene.dump(1) + "\n");
    checkScene(out, texts.back());
  }
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    const std::filesystem::path& out = scenes[i].first;
    std::filesystem::create_directories(out.parent_path());
    const std::filesystem::path tmp = out.string() + ".tmp" + std::to_string(::getpid());
    {
      std::ofstream f(tmp, std::ios::binary);
      f << texts[i];
      if (!f) throw levelgen::ContentError(tmp.string() + ": cannot be written");
    }
    std::filesystem::rename(tmp, out);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << "usage: levelgen CONTENT_DIR OUTPUT_FILE\n       levelgen --menus CONTENT_ROOT SCENES_DIR\n"
                 "  Builds the gameplay scene (and Startup beside it) from CONTENT_DIR (content/gameplay),\n"
                 "  or with --menus the menu scenes from CONTENT_ROOT (content/). See content/README.md.\n"
                 "  --help  this text;  --version  the game version it builds for\n";
    return 0;
  }
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::cout << "levelgen " << NEXTSTOP_VERSION << '\n';
    return 0;
  }
  const bool menus = argc == 4 && std::string(argv[1]) == "--menus";
  if (argc != 3 && !menus) {
    std::cerr << "usage: levelgen CONTENT_DIR OUTPUT_FILE\n       levelgen --menus CONTENT_ROOT SCENES_DIR\n";
    return 2;
  }
  app::registerAllTypes();
  try {
    Scenes scenes;
    if (menus) {
      const levelgen::MenusContent menusContent = levelgen::loadMenusContent(argv[2]);
      auto built = levelgen::buildMenuScenes(menusContent);
      built.emplace_back("Settings", levelgen::buildSettingsScene(
                                         menusContent, levelgen::loadSettingsContent(std::string(argv[2]) + "/menus")));
      for (auto& [name, scene] : built) {
        levelgen::addPaletteTints(scene);
        levelgen::addSceneTouches(name, scene);
        scenes.emplace_back(std::filesystem::path(argv[3]) / (name + ".json"), std::move(scene));
      }
    } else {
      const std::filesystem::path out(argv[2]);
      const levelgen::Content content = levelgen::loadContent(argv[1]);
      levelgen::Json gameplay = levelgen::buildGamePlayScene(content);
      levelgen::addGamePlayTouches(gameplay, content, argv[1]);
      levelgen::addDrivingCues(gameplay, "levelmanager");
      levelgen::addPaletteTints(gameplay);
      levelgen::addSettingsOverlay(gameplay, levelgen::loadSettingsContent(
                                                 (std::filesystem::path(argv[1]).parent_path() / "menus").string()));
      levelgen::addSceneTouches("GamePlay", gameplay);
      scenes.emplace_back(out, std::move(gameplay));
      const std::filesystem::path dir = out.parent_path();
      const std::filesystem::path build = dir.parent_path() / "build.json";
      if (std::filesystem::exists(build)) {
        levelgen::Json startup = levelgen::buildStartupScene(levelgen::advertManagerTag(build));
        levelgen::addSceneTouches("Startup", startup);
        scenes.emplace_back(dir / "Startup.json", std::move(startup));
      }
    }
    writeScenes(scenes);
  } catch (const std::exception& e) {
    std::cerr << "levelgen: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
