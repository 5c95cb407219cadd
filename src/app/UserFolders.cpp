/*
 * Works out the folders for screenshots, state, logs and assets from the environment, the
 * user-dirs.dirs file and the binary's own path. Each lookup tries its places in order and returns
 * an empty string when none fits, which callers have to test for. Nothing is cached, so a change
 * in the environment shows at the next call.
 */
#include "app/UserFolders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace app {
namespace fs = std::filesystem;
namespace {

// A variable set to nothing counts as unset, so the fallbacks apply to it as well.
std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : std::string();
}

// XDG_PICTURES_DIR="$HOME/Bilder" in user-dirs.dirs; empty when absent.
std::string userDirsPictures(const std::string& home) {
  const std::string config = env("XDG_CONFIG_HOME").empty() ? home + "/.config" : env("XDG_CONFIG_HOME");
  std::ifstream in(config + "/user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=";
  while (std::getline(in, line)) {
    // Matches only at the very start of the line, which also passes over entries commented out
    // with #.
    if (line.rfind(key, 0) != 0) continue;
    std::string v = line.substr(key.size());
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    // Drops the five characters of "$HOME": with a home of /home/u, "$HOME/Bilder" becomes
    // /home/u/Bilder.
    if (v.rfind("$HOME", 0) == 0) v = home + v.substr(5);
    // The first matching line decides. A relative path gives an empty result, and the caller falls
    // back to ~/Pictures.
    return fs::path(v).is_absolute() ? v : std::string();
  }
  return {};
}

}  // namespace

std::string screenshotFolder() {
  std::string pictures = env("XDG_PICTURES_DIR");
  const std::string home = env("HOME");
  if (pictures.empty() && !home.empty()) pictures = userDirsPictures(home);
  if (pictures.empty() && !home.empty()) pictures = home + "/Pictures";
  return pictures.empty() ? std::string() : (fs::path(pictures) / "nextstop").string();
}

std::string stateFolder() {
  std::string state = env("XDG_STATE_HOME");
  if (state.empty() && !env("HOME").empty()) state = env("HOME") + "/.local/state";
  return state.empty() ? std::string() : (fs::path(state) / "nextstop").string();
}

std::string ownAssetsDir() {
  std::error_code ec;
  // The link names the running binary itself, so the result does not depend on the working
  // directory.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  // A binary in /opt/g/bin is tried with /opt/g/bin/assets, then /opt/g/share/nextstop/assets.
  for (const fs::path& assets : {exe.parent_path() / "assets",
                                 exe.parent_path().parent_path() / "share" / "nextstop" / "assets"})
    if (fs::is_regular_file(assets / "build.json", ec)) return assets.string();
  return {};
}

void installScreenshotFolder() { engine::Platform::setCaptureFolder(screenshotFolder()); }

bool openGameLog(const Options& options) {
  if (!options.logPath.empty()) return engine::Log::setFile(options.logPath);
  const std::string folder = stateFolder();
  // Having no home is not a failure: the log then goes without a file.
  if (folder.empty()) return true;
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path file = fs::path(folder) / "nextstop.log";
  // Has to happen before the new log is opened. The rename replaces an older nextstop.log.1, so at
  // most two logs are kept.
  if (fs::exists(file, ec)) fs::rename(file, fs::path(folder) / "nextstop.log.1", ec);
  return engine::Log::setFile(file.string());
}

}  // namespace app
