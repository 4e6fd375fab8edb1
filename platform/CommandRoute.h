// The route of a command and of its enabling: the target window, each of its parents in turn,
// then the application (see SendCommand in Window.h and CommandEnabler.h).
#pragma once

#include "platform/CommandEnabler.h"

namespace platform {

class Window;

// Asks the windows and the application along the route; ce then holds the outcome.
void RouteCommandEnable(Window& target, CommandEnabler& ce);

}  // namespace platform
