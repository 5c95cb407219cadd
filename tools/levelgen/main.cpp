// levelgen CONTENT_DIR OUTPUT_FILE: writes the "GamePlay" scene generated from content/gameplay,
// and next to it the "Startup" scene and the game's level table (levels.json, beside the
// scenes folder) when a build.json stands beside the scenes folder (the advert-manager tag
// comes from its settings).
// levelgen --menus CONTENT_ROOT SCENES_DIR: writes the menu scenes from content/menus (and the
// trains of content/gameplay) into SCENES_DIR, one NAME.json each.
// levelgen --where LEVEL CONTENT_DIR: prints the straights of a level's route and where a
// station or a crossing fits on them.
// Every fault of the content is reported, one line each; every scene is checked as the game
// will load it (the registry's types, fields and field rules) before the first file is
// written. A run with a fault writes nothing and removes what an earlier run wrote, so no game
// plays on content that no longer builds. Each file is written next to its final name and
// renamed into place, so two builds writing it at once never leave half a file.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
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
#include "StillParts.h"
#include "Touches.h"
#include "Where.h"
#include "progress/GameData.h"

namespace {

using Scenes = std::vector<std::pair<std::filesystem::path, levelgen::Json>>;

void checkScene(const std::filesystem::path& out, const std::string& text) {
  const auto faults = engine::checkSceneJson(text, out.filename().string());
  if (faults.empty()) return;
  std::string more = faults.size() > 1 ? " (and " + std::to_string(faults.size() - 1) + " more)" : "";
  throw levelgen::ContentError("the generated scene does not load clean: " + faults.front().line() + more);
}

struct Written {
  std::filesystem::path path;
  std::string text;
};

void writeScenes(const Scenes& scenes, const std::optional<Written>& extra) {
  std::vector<Written> files;
  for (const auto& [out, scene] : scenes) {
    levelgen::Json folded = scene;
    levelgen::foldStillParts(folded);
    files.push_back({out, levelgen::sceneText(folded)});
    checkScene(out, files.back().text);
  }
  if (extra) files.push_back(*extra);
  for (const Written& file : files) {
    const std::filesystem::path& out = file.path;
    std::filesystem::create_directories(out.parent_path());
    const std::filesystem::path tmp = out.string() + ".tmp" + std::to_string(::getpid());
    {
      std::ofstream f(tmp, std::ios::binary);
      f << file.text;
      if (!f) throw levelgen::ContentError(tmp.string() + ": cannot be written");
    }
    std::filesystem::rename(tmp, out);
  }
}

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: levelgen CONTENT_DIR OUTPUT_FILE      (CONTENT_DIR: content/gameplay)\n"
    "       levelgen --menus CONTENT_ROOT SCENES_DIR  (CONTENT_ROOT: content)\n"
    "       levelgen --where LEVEL CONTENT_DIR    (prints the level's straights and what fits where)\n";

// A folder given for the other kind of run is the commonest slip: say where we looked.
std::string rootFault(const fs::path& dir, const char* wanted, const char* give) {
  std::error_code ec;
  if (fs::is_regular_file(dir / wanted, ec)) return {};
  return dir.string() + " has no " + wanted + " (looked in " + fs::absolute(dir, ec).string() + "): give " + give;
}

// The files a run writes: a failed run removes them, so nothing plays on content that no
// longer builds.
std::vector<fs::path> outputsOf(bool menus, const fs::path& out) {
  if (menus) {
    std::vector<fs::path> files;
    for (const char* name : {"Home", "ModeSelection", "TrainSelection", "LevelSelection", "LevelEnd", "Settings"})
      files.push_back(out / (std::string(name) + ".json"));
    return files;
  }
  return {out, out.parent_path().parent_path() / "levels.json"};
}

void buildMenus(const std::string& root, const fs::path& scenesDir, Scenes& scenes) {
  const levelgen::MenusContent menusContent = levelgen::loadMenusContent(root);
  auto built = levelgen::buildMenuScenes(menusContent);
  built.emplace_back("Settings", levelgen::buildSettingsScene(menusContent, levelgen::loadSettingsContent(root + "/menus")));
  for (auto& [name, scene] : built) {
    levelgen::addPaletteTints(scene);
    levelgen::addSceneTouches(name, scene);
    scenes.emplace_back(scenesDir / (name + ".json"), std::move(scene));
  }
}

void buildGamePlay(const std::string& contentDir, const fs::path& out, Scenes& scenes, std::optional<Written>& levels) {
  const levelgen::Content content = levelgen::loadContent(contentDir);
  levelgen::Json gameplay = levelgen::buildGamePlayScene(content);
  levelgen::addGamePlayTouches(gameplay, content, contentDir);
  levelgen::addDrivingCues(gameplay, "levelmanager");
  levelgen::addPaletteTints(gameplay);
  levelgen::addSettingsOverlay(gameplay,
                               levelgen::loadSettingsContent((fs::path(contentDir).parent_path() / "menus").string()));
  levelgen::addSceneTouches("GamePlay", gameplay);
  scenes.emplace_back(out, std::move(gameplay));
  const fs::path dir = out.parent_path();
  const fs::path build = dir.parent_path() / "build.json";
  if (fs::exists(build)) {
    levelgen::Json startup = levelgen::buildStartupScene(levelgen::advertManagerTag(build));
    levelgen::addSceneTouches("Startup", startup);
    scenes.emplace_back(dir / "Startup.json", std::move(startup));
    levels = Written{dir.parent_path() / "levels.json", progress::data::levelsJson(content.levels)};
  }
}

// Every line of the fault (a content fault may hold one per broken entry), each marked.
void report(const std::string& what) {
  std::istringstream lines(what);
  std::string line;
  while (std::getline(lines, line)) std::cerr << "levelgen: " << line << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage
              << "  Builds the gameplay scene (and Startup and the level table beside it) from CONTENT_DIR\n"
                 "  (content/gameplay), or with --menus the menu scenes from CONTENT_ROOT (content/).\n"
                 "  See content/README.md.  --help  this text;  --version  the game version it builds for\n";
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << "levelgen " << NEXTSTOP_VERSION << '\n';
    return 0;
  }
  const bool menus = args.size() == 3 && args[0] == "--menus";
  const bool where = args.size() == 3 && args[0] == "--where";
  if (args.size() != 2 && !menus && !where) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string contentDir = menus ? args[1] : where ? args[2] : args[0];
  const std::string fault = menus ? rootFault(contentDir, "menus/shop.json", "the content root (content), not content/gameplay")
                                  : rootFault(contentDir, "track.json", "the gameplay content (content/gameplay)");
  if (!fault.empty()) {
    std::cerr << "levelgen: " << fault << '\n';
    return 1;
  }
  app::registerAllTypes();
  if (where) return levelgen::printWhere(contentDir, args[1], std::cout, std::cerr);
  const fs::path out = menus ? fs::path(args[2]) : fs::path(args[1]);
  try {
    Scenes scenes;
    std::optional<Written> levels;  // the game's level table, beside build.json
    if (menus) buildMenus(contentDir, out, scenes);
    else buildGamePlay(contentDir, out, scenes, levels);
    writeScenes(scenes, levels);
  } catch (const std::exception& e) {
    report(e.what());
    std::error_code ec;
    for (const fs::path& stale : outputsOf(menus, out)) fs::remove(stale, ec);
    return 1;
  }
  return 0;
}
