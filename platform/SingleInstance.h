// One running instance per user. The first start holds a lock file and listens on a local
// socket, both named after a key (the main window's class name) and the user; a later start
// finds the lock held, knocks on the socket so that the running instance comes to the front,
// and is told to end. Its arguments are not passed on.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

class SingleInstance {
 public:
  explicit SingleInstance(const char* key);
  // Gives the instance up: the lock and the socket go.
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when this process is the one instance (it then listens for knocks), false when
  // another one runs (it has been knocked). A lock or socket left by a crashed instance does
  // not count; when the lock cannot be made at all the process runs as the one instance.
  bool Acquire();

  // What a knock does; the default brings the first visible top-level window to the front.
  void SetRaiseHandler(std::function<void()> raise);

  // The socket's name: "<key>-<user>".
  const std::string& ServerName() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
