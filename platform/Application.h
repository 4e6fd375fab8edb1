// The Qt application behind the program: made once per process.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

class CommandEnabler;
class Window;

// A message the application sees before it is dispatched.
struct AppMessage {
  enum Kind {
    Command,    // value: the command id (menus, tool bar, posted and sent commands)
    KeyDown,    // value: the virtual key, to the focused window (not to an open menu)
    MouseMove,  // over any window
    MenuIdle,   // a key went to an open menu (value: its virtual key); the menu stays open
    InitMenu,   // a menu is about to open
  };
  Kind kind = Command;
  int32_t value = 0;
  Window* target = nullptr;  // the window it is for, when there is one
};

// Returns true when it consumed the message (it is then not dispatched).
using PreDispatchHook = std::function<bool(const AppMessage&)>;

class Application {
 public:
  // Creates the Qt application on first call (argc/argv may be null) and puts LC_NUMERIC back
  // to "C", which Qt switches to the user's locale. Later calls return at once.
  static void Ensure(int* argc = nullptr, char** argv = nullptr);
  // Runs the event loop until the main window is destroyed (or, without one, the last window
  // closes); returns its exit code.
  static int Run();
  // True while Run's event loop runs.
  static bool IsRunning();

  // The window whose end ends Run.
  static void SetMainWindow(Window* window);
  static Window* MainWindow();

  // Sees every command, key press, mouse move and menu opening before its window does.
  // Returns the hook it replaces.
  static PreDispatchHook SetPreDispatchHook(PreDispatchHook hook);
  // For the platform's own dispatchers: runs the hook; true when it consumed the message.
  static bool PreDispatch(const AppMessage& message);

  // The last stop of a command no window handled; returns the handler it replaces.
  using CommandHandler = std::function<bool(int32_t id)>;
  static CommandHandler SetCommandHandler(CommandHandler handler);
  static bool HandleCommand(int32_t id);

  // The last stop of a command's enabling route (see CommandEnabler.h); returns the one it replaces.
  using CommandEnablerHandler = std::function<void(CommandEnabler& ce)>;
  static CommandEnablerHandler SetCommandEnabler(CommandEnablerHandler enabler);
  static void EnableCommand(CommandEnabler& ce);
};

}  // namespace platform
