// levelgen CONTENT_DIR OUTPUT_FILE: writes the "GamePlay" scene generated from content/gameplay.
// The file is written next to its final name and renamed into place, so two builds writing it
// at once never leave half a file.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <unistd.h>

#include "Content.h"
#include "GamePlayScene.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: levelgen CONTENT_DIR OUTPUT_FILE\n";
    return 2;
  }
  try {
    const levelgen::Json scene = levelgen::buildGamePlayScene(levelgen::loadContent(argv[1]));
    const std::filesystem::path out(argv[2]);
    std::filesystem::create_directories(out.parent_path());
    const std::filesystem::path tmp = out.string() + ".tmp" + std::to_string(::getpid());
    {
      std::ofstream f(tmp, std::ios::binary);
      f << scene.dump(1) << '\n';
      if (!f) throw levelgen::ContentError(tmp.string() + ": cannot be written");
    }
    std::filesystem::rename(tmp, out);
  } catch (const std::exception& e) {
    std::cerr << "levelgen: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
