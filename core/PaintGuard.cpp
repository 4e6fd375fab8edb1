/*
 * Counts the live guards and holds back actions while the count is above zero. The last guard to
 * end empties the queue, looping until actions queued meanwhile have run too. Count and queue are
 * shared by the whole program.
 */
#include "core/PaintGuard.h"

#include "platform/Window.h"

#include <utility>
#include <vector>

namespace {
int g_depth = 0;
std::vector<std::function<void()>>& Deferred() {
  static std::vector<std::function<void()>> actions;
  return actions;
}
}  // namespace

PaintGuard::PaintGuard() { ++g_depth; }

PaintGuard::~PaintGuard() {
  if (--g_depth > 0) return;
  // Taken out first: a deferred action may paint (and defer) again.
  while (!Deferred().empty()) {
    std::vector<std::function<void()>> actions = std::move(Deferred());
    // A moved-from vector has no promised content, so it is emptied explicitly.
    Deferred().clear();
    for (auto& action : actions) action();
  }
}

bool PaintGuard::IsPainting() { return g_depth > 0; }

void PaintGuard::RunWhenNotPainting(std::function<void()> action) {
  if (!action) return;
  if (g_depth > 0) {
    Deferred().push_back(std::move(action));
    return;
  }
  action();
}

void PaintGuard::GuardWindowPaints() {
  platform::SetPaintScope([](void (*paint)(void*), void* context) {
    PaintGuard guard;
    paint(context);
  });
}
