#pragma once
// One running game per preferences store, and a way for a second start to reach it: the first
// windowed game listens on a local socket named after its store; a second start asks it to show
// its window and exits, so a second click on the launcher brings the game forward instead of
// doing nothing. The store's own lock still decides who may run; this only carries the request.
//
// Linux: an abstract-namespace Unix socket (nothing on disk to clean up after a crash), named
// from the user id and the store's canonical path. Elsewhere nothing answers, and the second
// start falls back to a notice.
#include <string>

namespace engine {

class SingleInstance {
 public:
  // The channel of the store at `storePath` (need not exist yet).
  explicit SingleInstance(const std::string& storePath);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // A second start: asks a running game on this store to come forward; true when one answered.
  bool askRunningToShow() const;
  // The running game: starts listening; false when the name is taken or sockets are missing.
  bool listen();
  // Polled once a frame by the listening game: true when a second start asked since the last
  // poll. Never blocks.
  bool showRequested();

  const std::string& name() const { return name_; }

 private:
  std::string name_;  // the socket's abstract name, without its leading NUL
  int listenFd_ = -1;
};

// A small message window for a notice a player must see though the game will not open its own
// (shown only without a terminal and with a real video driver; the caller logs the line).
void showNotice(const std::string& title, const std::string& text);

}  // namespace engine
