#include "engine/platform/SingleInstance.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

#include <unistd.h>

#ifdef __linux__
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace engine {
namespace {

std::string channelName(const std::string& storePath) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::weakly_canonical(storePath, ec);
  if (ec) p = std::filesystem::absolute(storePath, ec);
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016zx", std::hash<std::string>{}(p.string()));
#ifdef __linux__
  return "nextstop-" + std::to_string(::getuid()) + "-" + hex;
#else
  return std::string("nextstop-") + hex;
#endif
}

#ifdef __linux__
// An abstract address: sun_path starts with NUL and the length counts only the name's bytes.
socklen_t abstractAddress(const std::string& name, sockaddr_un& a) {
  std::memset(&a, 0, sizeof a);
  a.sun_family = AF_UNIX;
  const std::size_t n = std::min(name.size(), sizeof a.sun_path - 1);
  std::memcpy(a.sun_path + 1, name.data(), n);
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
}
#endif

}  // namespace

SingleInstance::SingleInstance(const std::string& storePath) : name_(channelName(storePath)) {}

SingleInstance::~SingleInstance() {
#ifdef __linux__
  if (listenFd_ >= 0) ::close(listenFd_);
#endif
}

bool SingleInstance::askRunningToShow() const {
#ifdef __linux__
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un a;
  const socklen_t len = abstractAddress(name_, a);
  bool answered = ::connect(fd, reinterpret_cast<sockaddr*>(&a), len) == 0 && ::send(fd, "show\n", 5, MSG_NOSIGNAL) == 5;
  ::close(fd);
  return answered;
#else
  return false;
#endif
}

bool SingleInstance::listen() {
#ifdef __linux__
  if (listenFd_ >= 0) return true;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  sockaddr_un a;
  const socklen_t len = abstractAddress(name_, a);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(fd, 4) != 0) {
    ::close(fd);
    return false;
  }
  listenFd_ = fd;
  return true;
#else
  return false;
#endif
}

bool SingleInstance::showRequested() {
#ifdef __linux__
  if (listenFd_ < 0) return false;
  bool asked = false;
  for (;;) {
    const int c = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) break;  // EAGAIN: nobody waiting
    asked = true;      // the connection is the request; what it says is not trusted further
    ::close(c);
  }
  return asked;
#else
  return false;
#endif
}

void showNotice(const std::string& title, const std::string& text) {
  // The box waits for a click: only where a player started us without a terminal to read, and
  // never on the drivers that have no screen (tests, benchmarks).
  if (::isatty(STDERR_FILENO)) return;
  const char* driver = SDL_getenv("SDL_VIDEODRIVER");
  if (!driver) driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr);
}

}  // namespace engine
