#include "platform/Idle.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <map>
#include <vector>

#include "platform/Application.h"

namespace platform {
namespace {

struct IdleState {
  std::map<int32_t, std::function<void()>> actions;
  int32_t next = 1;
  bool eventsSinceIdle = true;
  bool running = false;
  QAbstractEventDispatcher* hooked = nullptr;
};

IdleState& State() {
  static IdleState state;
  return state;
}

// The event loop tells when it is about to wait; that is the idle moment. It also tells when it
// woke, so that one idle pass follows each burst and an empty wait runs nothing.
void Hook() {
  IdleState& s = State();
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (!dispatcher || dispatcher == s.hooked) return;
  s.hooked = dispatcher;
  QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher, [] { State().eventsSinceIdle = true; });
  QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [] {
    if (!State().eventsSinceIdle) return;
    State().eventsSinceIdle = false;
    RunIdleActions();
  });
}

}  // namespace

int32_t AddIdleAction(std::function<void()> action) {
  Application::Ensure();
  Hook();
  IdleState& s = State();
  const int32_t handle = s.next++;
  s.actions[handle] = std::move(action);
  return handle;
}

void RemoveIdleAction(int32_t handle) { State().actions.erase(handle); }

void RunIdleActions() {
  IdleState& s = State();
  if (s.running) return;  // an action that spins the event loop does not start another pass
  s.running = true;
  std::vector<int32_t> handles;
  for (const auto& entry : s.actions) handles.push_back(entry.first);
  for (int32_t h : handles) {
    auto it = s.actions.find(h);  // an action may remove another
    if (it == s.actions.end()) continue;
    std::function<void()> action = it->second;
    action();
  }
  s.running = false;
}

}  // namespace platform
