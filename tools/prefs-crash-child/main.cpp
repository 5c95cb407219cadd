// Usage: prefs-crash-child PATH
// Opens the store at PATH and saves in a loop until killed. After every save() that returned
// true it writes the saved counter as one line on stdout, so the parent knows what must have
// survived. The counter carries on from the stored value, and every save also writes keys
// derived from it, so the parent can tell a torn transaction from a whole one.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"

namespace {

bool report(int n) {
  std::string line = std::to_string(n) + "\n";
  return ::write(STDOUT_FILENO, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PATH\n", argv[0]);
    return 2;
  }
  std::string error;
  auto store = engine::PrefsStore::open(argv[1], error);
  if (!store) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 3;
  }
  for (int n = store->getInt("n") + 1;; ++n) {
    store->setInt("n", n);
    store->setInt("minus", -n);
    store->setFloat("half", static_cast<float>(n) * 0.5f);
    store->setString("text", "save " + std::to_string(n));
    if (!store->save()) return 4;
    if (!report(n)) return 5;
  }
}
