/*
 * Passes requests for rumble, screenshots, web pages and replays to callbacks installed at run
 * time, with a log line or a plain result when a callback is not set. The callbacks and settings
 * sit in function-local statics, built on first use and shared by all callers. File names go
 * through resolve(), so the existence check and the capture agree on the path.
 */
#include "engine/platform/Platform.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

Platform::Hooks& Platform::hooks() {
  static Hooks h;
  return h;
}
std::string& Platform::folder() {
  static std::string f;
  return f;
}
std::vector<std::string>& Platform::allowed() {
  static std::vector<std::string> a;
  return a;
}

void Platform::setHooks(Hooks h) { hooks() = std::move(h); }

void Platform::vibrate() {
  // A hook that returns false also ends in the log line.
  if (hooks().rumble && hooks().rumble(0.8f, 400)) return;
  Log::info("vibrate");
}

void Platform::setCaptureFolder(const std::string& f) { folder() = f; }

std::string Platform::resolve(const std::string& file) {
  const std::filesystem::path p(file);
  // With the folder "shots", "a.png" becomes "shots/a.png"; absolute paths pass unchanged.
  if (p.is_absolute() || folder().empty()) return file;
  return (std::filesystem::path(folder()) / p).string();
}

bool Platform::fileExists(const std::string& file) {
  std::error_code ec;
  // With `ec`, a file system error gives false instead of an exception.
  return !file.empty() && std::filesystem::exists(resolve(file), ec);
}

bool Platform::captureScreenshot(const std::string& file) {
  const std::string path = resolve(file);
  if (!hooks().capture) {
    Log::info("screenshot: " + path + " (no window, nothing written)");
    return false;
  }
  std::error_code ec;
  const std::filesystem::path folderOfFile = std::filesystem::path(path).parent_path();
  // An error here is not reported; the capture hook's result decides.
  if (!folderOfFile.empty()) std::filesystem::create_directories(folderOfFile, ec);
  return hooks().capture(path);
}

void Platform::setAllowedUrls(std::vector<std::string> urls) { allowed() = std::move(urls); }

Platform::WebPages& Platform::pages() {
  static WebPages p;
  return p;
}
void Platform::setWebPages(WebPages p) {
  // Copies the addresses before the move below empties `p`, and replaces the whole allowed list.
  setAllowedUrls({p.privacyPolicy, p.store});
  pages() = std::move(p);
}
const Platform::WebPages& Platform::webPages() { return pages(); }

bool Platform::openUrl(const std::string& url) {
  const auto& a = allowed();
  // The match is exact: an extra trailing slash is enough to be refused.
  if (url.empty() || std::find(a.begin(), a.end(), url) == a.end()) {
    Log::warn("openUrl: refused '" + url + "': not an address of the build settings");
    return false;
  }
  if (!hooks().openUrl) {
    Log::info("openUrl: " + url);
    return true;
  }
  return hooks().openUrl(url);
}

Platform::Replays& Platform::replays() {
  static Replays r;
  return r;
}
void Platform::setReplays(Replays r) { replays() = std::move(r); }

bool Platform::hasReplay(const std::string& name) { return replays().has && replays().has(name); }

bool Platform::watchReplay(const std::string& name) {
  if (!replays().watch) {
    Log::info("replay: no window to watch " + name + " in");
    return false;
  }
  return replays().watch(name);
}

}  // namespace engine
