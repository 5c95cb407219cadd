// scenecheck [--build BUILD.json] FILE...: prints every fault of each scene file, or "FILE: ok".
// The build settings (by default the build.json beside the scene's folder, when there is one)
// add the rules that tie a scene to the build, such as the advert-manager tag.
// Exit status: 0 when every file is clean, 1 when any fault was found, 2 on bad usage or an
// unreadable build file.
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "AdvertTag.h"
#include "app/registry/Registry.h"
#include "engine/scene/SceneCheck.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: scenecheck [--build BUILD.json] FILE...\n"
    "  Prints every fault of each scene file (unknown type or field, dangling reference,\n"
    "  short list, out-of-range index), or \"FILE: ok\".\n"
    "  --build FILE  the build settings to check against (default: the build.json beside\n"
    "                the scene's folder, when there is one)\n"
    "  --help        this text;  --version  the game version it checks for\n"
    "  Exit status: 0 every file clean, 1 a fault found, 2 bad usage or unreadable build file.\n";

int usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

// The build a scene file belongs to: `--build`, or ASSETS/build.json for ASSETS/scenes/X.json.
struct Builds {
  std::optional<std::string> given;
  std::map<std::string, std::optional<engine::BuildSettings>> read;  // path -> settings (none: unreadable)

  const engine::BuildSettings* forScene(const std::string& scene, std::string& error) {
    std::string path = given ? *given : (fs::path(scene).parent_path().parent_path() / "build.json").string();
    if (!given && !fs::is_regular_file(path)) return nullptr;
    auto it = read.find(path);
    if (it == read.end()) {
      engine::BuildSettings s;
      std::string err;
      it = read.emplace(path, engine::loadBuildSettings(path, s, err) ? std::optional(s) : std::nullopt).first;
      if (!it->second) error = path + ": " + err;
    }
    return it->second ? &*it->second : nullptr;
  }
};

}  // namespace

int main(int argc, char** argv) {
  Builds builds;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (a == "--version") {
      std::printf("scenecheck %s\n", NEXTSTOP_VERSION);
      return 0;
    }
    if (a.rfind("--build=", 0) == 0) builds.given = a.substr(8);
    else if (a == "--build" && i + 1 < argc) builds.given = argv[++i];
    else if (a.size() > 1 && a[0] == '-') return usage();
    else files.push_back(a);
  }
  if (files.empty()) return usage();
  app::registerAllTypes();
  bool anyFault = false;
  for (const std::string& file : files) {
    auto faults = engine::checkSceneFile(file);
    std::string buildError;
    if (const engine::BuildSettings* build = builds.forScene(file, buildError)) {
      std::string text;
      if (engine::readSceneText(file, text)) {
        const std::string name = fs::path(file).stem().string();
        const bool first = !build->scenes.empty() && build->scenes.front() == name;
        for (auto& f : scenecheck::checkAdvertTag(text, file, *build, first)) faults.push_back(std::move(f));
      }
    } else if (!buildError.empty()) {
      std::fprintf(stderr, "%s\n", buildError.c_str());
      return 2;
    }
    for (const auto& f : faults) std::printf("%s\n", f.line().c_str());
    if (faults.empty()) std::printf("%s: ok\n", file.c_str());
    anyFault = anyFault || !faults.empty();
  }
  return anyFault ? 1 : 0;
}
