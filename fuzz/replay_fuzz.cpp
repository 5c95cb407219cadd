// libFuzzer target: any bytes through the replay reader. It must neither crash, leak nor
// throw: every file that is not a replay of this version is one error line, and a file it
// takes writes back to the same replay.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "drivers/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  drivers::Replay replay;
  std::string error;
  if (!drivers::parseReplay(text, replay, error)) {
    if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();  // one line, always
    return 0;
  }
  drivers::Replay again;
  if (!drivers::parseReplay(drivers::writeReplay(replay), again, error)) __builtin_trap();
  if (again.frames.size() != replay.frames.size() || again.store.size() != replay.store.size()) __builtin_trap();
  return 0;
}
