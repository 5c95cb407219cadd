/*
 * Registers the types, then passes the arguments and an assets folder to runCommandLine, whose
 * result is the exit code.
 */
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "app/registry/Registry.h"
#include "app/UserFolders.h"

int main(int argc, char** argv) {
  app::registerAllTypes();
  std::vector<std::string> args(argv + 1, argv + argc);
  std::optional<std::string> envAssets;
  // NEXTSTOP_ASSETS wins whenever it is set, even to nothing.
  if (const char* e = std::getenv("NEXTSTOP_ASSETS")) envAssets = e;
  else if (std::string own = app::ownAssetsDir(); !own.empty()) envAssets = own;
  return app::runCommandLine(args, envAssets, std::cout, std::cerr);
}
