// levelgen CONTENT_DIR OUTPUT_FILE: writes the "GamePlay" scene generated from content/gameplay.
// levelgen --menus CONTENT_ROOT SCENES_DIR: writes the menu scenes from content/menus (and the
// trains of content/gameplay) into SCENES_DIR, one NAME.json each.
// The file is written next to its final name and renamed into place, so two builds writing it
// at once never leave half a file.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <unistd.h>

#include "Content.h"
#include "GamePlayScene.h"
#include "Menus.h"

namespace {

void writeScene(const levelgen::Json& scene, const std::filesystem::path& out) {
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
      for (const auto& [name, scene] : scenes) writeScene(scene, std::filesystem::path(argv[3]) / (name + ".json"));
    } else {
      writeScene(levelgen::buildGamePlayScene(levelgen::loadContent(argv[1])), argv[2]);
    }
  } catch (const std::exception& e) {
    std::cerr << "levelgen: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
