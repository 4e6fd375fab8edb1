// The help service: contents, a topic by context number, help on using help, and quit, each
// on a help file named by its path (CP932).
//
// On Linux the help is a folder of HTML pages per help file, shown in the desktop's browser
// (BrowserHelp). Tests put a recorder in force instead (platform/testing/HelpRecorder.h).
#pragma once

#include <cstdint>
#include <set>
#include <string>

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

// The pages of help file "<dir>/NAME.HLP" lie in "<help folder>/NAME/": index.html for the
// contents, "<context>.html" for a context, using-help.html for help on help. A page is handed
// to the launcher; a missing page shows a message naming it and the call fails. The browser
// belongs to the user, so Quit closes nothing: it answers whether a page of that file was shown.
class BrowserHelp : public HelpService {
 public:
  // The help folder; "" is "help" in the program directory.
  explicit BrowserHelp(std::string helpFolder = std::string());

  bool ShowContents(const Window* owner, const char* helpFile) override;
  bool ShowContext(const Window* owner, const char* helpFile, int32_t context) override;
  bool ShowHelpOnHelp(const Window* owner, const char* helpFile) override;
  bool Quit(const Window* owner, const char* helpFile) override;

  // The page a call opens (CP932), whether it exists or not; "" for a file without a name.
  std::string PagePath(const char* helpFile, const std::string& page) const;

 private:
  bool Open(const Window* owner, const char* helpFile, const std::string& page);
  std::string folder_;
  std::set<std::string> shown_;
};

// Hands a page (CP932 path of an existing file) to the desktop's browser; false when it could
// not be handed over.
using HelpLauncher = bool (*)(const std::string& cp932Page);
// Puts another launcher in force (null: the desktop's) and returns the one it replaced.
HelpLauncher SetHelpLauncher(HelpLauncher launcher);

}  // namespace platform
