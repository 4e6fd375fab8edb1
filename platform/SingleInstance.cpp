/*
 * Decides by a lock file which process is the one instance, and uses a local socket only to pass
 * on the request to come forward. The holder of the lock clears any old socket and listens; a
 * process that finds the lock held tries to connect, writes one short line and reports false.
 * Knocks arrive through Qt signals, so they are served only while the event loop runs.
 */
#include "platform/SingleInstance.h"

#include <pwd.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QWidget>
#include <vector>

#include "platform/Application.h"

namespace platform {
namespace {

// Limits the connect and the write separately, so a later start can wait about 4 seconds in all.
constexpr int kKnockTimeoutMs = 2000;
const char kKnock[] = "raise\n";

// Falls back to the numeric user id when the account has no entry or its record does not fit the
// buffer.
std::string UserName() {
  std::vector<char> buffer(4096);
  struct passwd pw {};
  struct passwd* found = nullptr;
  if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name &&
      *found->pw_name)
    return found->pw_name;
  return std::to_string(getuid());
}

void RaiseFirstWindow() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible()) continue;
    if (w->isMinimized()) w->showNormal();
    w->raise();
    w->activateWindow();
    return;
  }
}

}  // namespace

struct SingleInstance::Impl {
  std::string name;
  std::unique_ptr<QLockFile> lock;
  // Declared after the lock and so destroyed before it: the socket is gone before another process
  // can take the lock.
  std::unique_ptr<QLocalServer> server;
  std::function<void()> raise = RaiseFirstWindow;
};

SingleInstance::SingleInstance(const char* key) : impl_(std::make_unique<Impl>()) {
  impl_->name = std::string(key ? key : "") + "-" + UserName();
}

SingleInstance::~SingleInstance() {
  if (impl_->server) impl_->server->close();
}

const std::string& SingleInstance::ServerName() const { return impl_->name; }

void SingleInstance::SetRaiseHandler(std::function<void()> raise) { impl_->raise = std::move(raise); }

bool SingleInstance::Acquire() {
  Application::Ensure();
  Impl& impl = *impl_;
  if (impl.server) return true;
  const QString name = QString::fromStdString(impl.name);
  auto lock = std::make_unique<QLockFile>(QDir::temp().filePath(name + ".lock"));
  // A running instance keeps its lock however long it runs; one whose process is gone is
  // taken over.
  lock->setStaleLockTime(0);
  if (!lock->tryLock(0)) {
    if (lock->error() == QLockFile::LockFailedError) {
      QLocalSocket socket;
      socket.connectToServer(name);
      if (socket.waitForConnected(kKnockTimeoutMs)) {
        socket.write(kKnock);
        socket.waitForBytesWritten(kKnockTimeoutMs);
        socket.disconnectFromServer();
      }
      return false;
    }
    return true;  // no lock can be made here: better to run than to refuse the start
  }
  // The lock must be held before the socket is removed, or a running instance would lose its own.
  impl.lock = std::move(lock);
  // A socket left by a crashed instance would block listening.
  QLocalServer::removeServer(name);
  impl.server = std::make_unique<QLocalServer>();
  impl.server->setSocketOptions(QLocalServer::UserAccessOption);
  QLocalServer* server = impl.server.get();
  QObject::connect(server, &QLocalServer::newConnection, server, [this, server] {
    while (QLocalSocket* socket = server->nextPendingConnection()) {
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      // The newline ends a knock, so one that is split after "rai" raises the window once, when
      // the rest comes.
      QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        if (socket->readAll().contains('\n') && impl_->raise) impl_->raise();
      });
    }
  });
  server->listen(name);
  return true;
}

}  // namespace platform
