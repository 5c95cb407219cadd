// libFuzzer target: levelgen's content reader. The first byte picks which content file the rest
// of the input replaces (track, layouts, trains, scenery, stations, then the others of
// content/gameplay in name order); the others are the shipped ones. Reading must end in
// content or in one ContentError line: no crash, no leak, no hang, no other exception.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <algorithm>

#include "../tools/levelgen/Content.h"

namespace {

namespace fs = std::filesystem;

fs::path g_dir;
std::vector<std::string> g_files;  // the corpus's first bytes index this list

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_dir = fs::temp_directory_path() / ("nextstop-content-fuzz-" + std::to_string(::getpid()));
  fs::create_directories(g_dir);
  g_files = {"track.json", "layouts.json", "trains.json", "scenery.json", "stations.json"};
  std::vector<std::string> others;
  for (const auto& e : fs::directory_iterator(fs::path(NEXTSTOP_SOURCE_DIR) / "content" / "gameplay")) {
    const std::string name = e.path().filename().string();
    if (std::find(g_files.begin(), g_files.end(), name) == g_files.end()) others.push_back(name);
  }
  std::sort(others.begin(), others.end());
  g_files.insert(g_files.end(), others.begin(), others.end());
  for (const std::string& f : g_files)
    fs::copy_file(fs::path(NEXTSTOP_SOURCE_DIR) / "content" / "gameplay" / f, g_dir / f,
                  fs::copy_options::overwrite_existing);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string& file = g_files[data[0] % g_files.size()];
  const fs::path shipped = fs::path(NEXTSTOP_SOURCE_DIR) / "content" / "gameplay" / file;
  std::ofstream(g_dir / file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data + 1),
                                                                        static_cast<std::streamsize>(size - 1));
  try {
    (void)levelgen::loadContent(g_dir.string());
  } catch (const levelgen::ContentError&) {
  }
  fs::copy_file(shipped, g_dir / file, fs::copy_options::overwrite_existing);
  return 0;
}
