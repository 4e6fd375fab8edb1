#include "platform/CommandRoute.h"

#include "platform/Application.h"
#include "platform/Window.h"
#include "platform/WindowImpl.h"

namespace platform {

void RouteCommandEnable(Window& target, CommandEnabler& ce) {
  uint64_t next = detail::WeakIdOf(target);
  while (Window* w = detail::FromWeakId(next)) {
    {
      // An enabler is a query, but it runs as a handler does: nothing it asks closes a window
      // under the route.
      detail::HandlerScope scope(*w);
      w->EvCommandEnable(ce);
      next = w->Parent() ? detail::WeakIdOf(*w->Parent()) : 0;
    }
    if (!next) break;
  }
  Application::EnableCommand(ce);
}

}  // namespace platform
