// The help service: contents, a topic by context number, help on using help, and quit, each
// on a help file named by its path (CP932). The viewer itself comes with the windows; until
// then the built-in service records the calls (see platform/testing/HelpRecorder.h).
#pragma once

#include <cstdint>

namespace platform {

class Window;

class HelpService {
 public:
  virtual ~HelpService() = default;
  // Each returns whether the help call succeeded.
  virtual bool ShowContents(const Window* owner, const char* helpFile) = 0;
  virtual bool ShowContext(const Window* owner, const char* helpFile, int32_t context) = 0;
  virtual bool ShowHelpOnHelp(const Window* owner, const char* helpFile) = 0;
  // Closes the viewer of that file; false when it was not open.
  virtual bool Quit(const Window* owner, const char* helpFile) = 0;
};

// The service in force.
HelpService& Help();
// Puts another service in force (null: the built-in one) and returns the one it replaced.
HelpService* SetHelpService(HelpService* service);

}  // namespace platform
