// Work done while the program waits: when the event queue has run empty after a burst of
// events, each idle action runs once (the tool bar asks its enablers, the status bar reads the
// lock keys). A wait without new events runs nothing again.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// Returns a handle for RemoveIdleAction.
int32_t AddIdleAction(std::function<void()> action);
void RemoveIdleAction(int32_t handle);
// Runs every idle action now (what the event loop does when it runs empty).
void RunIdleActions();

}  // namespace platform
