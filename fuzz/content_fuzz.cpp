// libFuzzer target: levelgen's content reader. The first byte picks which of the five content
// files the rest of the input replaces; the other four are the shipped ones. Reading must
// end in content or in one ContentError line: no crash, no leak, no hang, no other exception.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "../tools/levelgen/Content.h"

namespace {

namespace fs = std::filesystem;

const char* const kFiles[] = {"track.json", "layouts.json", "trains.json", "scenery.json", "stations.json"};
fs::path g_dir;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_dir = fs::temp_directory_path() / ("nextstop-content-fuzz-" + std::to_string(::getpid()));
  fs::create_directories(g_dir);
  for (const char* f : kFiles)
    fs::copy_file(fs::path(NEXTSTOP_SOURCE_DIR) / "content" / "gameplay" / f, g_dir / f,
                  fs::copy_options::overwrite_existing);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char* file = kFiles[data[0] % 5];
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
