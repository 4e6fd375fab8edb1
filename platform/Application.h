// The Qt application behind the program: made once per process.
#pragma once

namespace platform {

class Application {
 public:
  // Creates the Qt application on first call (argc/argv may be null) and puts LC_NUMERIC back
  // to "C", which Qt switches to the user's locale. Later calls return at once.
  static void Ensure(int* argc = nullptr, char** argv = nullptr);
  // Runs the event loop until the last window closes; returns its exit code.
  static int Run();
};

}  // namespace platform
