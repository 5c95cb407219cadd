// levelgen CONTENT_DIR OUTPUT_FILE: writes the "GamePlay" scene generated from content/gameplay,
// and next to it the "Startup" scene when a build.json stands beside the scenes folder (the
// advert-manager tag comes from its settings).
// levelgen --menus CONTENT_ROOT SCENES_DIR: writes the menu scenes from content/menus (and the
// trains of content/gameplay) into SCENES_DIR, one NAME.json each.
// Each file is written next to its final name and renamed into place, so two builds writing
// it at once never leave half a file.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <unistd.h>

#include "Content.h"
#include "GamePlayScene.h"
#include "Menus.h"
#include "Startup.h"
#include "Touches.h"

namespace {

void writeScene(const std::filesystem::path& out, const levelgen::Json& scene) {
  std::filesystem::create_directories(out.parent_path());
  const std::filesystem::path tmp = out.string() + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream f(tmp, std::ios::binary);
    f << scene.dump(1) << '\n';
    if (!f) throw levelgen::ContentError(tmp.string() + ": cannot be written");
  }
  std::filesystem::rename(tmp, out);
}

}  // namespace

int main(int argc, char** argv) {
  const bool menus = argc == 4 && std::string(argv[1]) == "--menus";
  if (argc != 3 && !menus) {
    std::cerr << "usage: levelgen CONTENT_DIR OUTPUT_FILE\n       levelgen --menus CONTENT_ROOT SCENES_DIR\n";
    return 2;
  }
  try {
    if (menus) {
      // Everything is built before the first file is written, so bad content writes nothing.
      const auto scenes = levelgen::buildMenuScenes(levelgen::loadMenusContent(argv[2]));
      for (auto [name, scene] : scenes) {
        levelgen::addSceneTouches(name, scene);
        writeScene(std::filesystem::path(argv[3]) / (name + ".json"), scene);
      }
      return 0;
    }
    const std::filesystem::path out(argv[2]);
    const levelgen::Content content = levelgen::loadContent(argv[1]);
    levelgen::Json gameplay = levelgen::buildGamePlayScene(content);
    levelgen::addGamePlayTouches(gameplay, content, argv[1]);
    levelgen::addSceneTouches("GamePlay", gameplay);
    writeScene(out, gameplay);
    const std::filesystem::path scenes = out.parent_path();
    const std::filesystem::path build = scenes.parent_path() / "build.json";
    if (std::filesystem::exists(build)) {
      levelgen::Json startup = levelgen::buildStartupScene(levelgen::advertManagerTag(build));
      levelgen::addSceneTouches("Startup", startup);
      writeScene(scenes / "Startup.json", startup);
    }
  } catch (const std::exception& e) {
    std::cerr << "levelgen: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
