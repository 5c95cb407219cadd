// libFuzzer target: any bytes through the script reader. It must neither crash, leak nor
// throw: every bad script is one error message (the runner's exit 2).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/registry/Registry.h"
#include "drivers/Script.h"
#include "engine/core/Registry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  app::registerAllTypes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  drivers::Script script;
  std::string error;
  const bool ok = drivers::parseScript(text, "fuzz.json", engine::Registry::global(), script, error);
  if (!ok && error.empty()) __builtin_trap();  // a refusal always says why
  return 0;
}
