// A help service that only records what it was asked. A file counts as open from its first
// successful show call until it is quit, so Quit answers as a viewer would.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/Help.h"

namespace platform::testing {

struct HelpCall {
  enum Kind { Contents, Context, HelpOnHelp, Quit };
  Kind kind = Contents;
  std::string file;      // CP932
  int32_t context = 0;   // for Context
  bool result = false;
};

class HelpRecorder : public HelpService {
 public:
  bool ShowContents(const Window* owner, const char* helpFile) override;
  bool ShowContext(const Window* owner, const char* helpFile, int32_t context) override;
  bool ShowHelpOnHelp(const Window* owner, const char* helpFile) override;
  bool Quit(const Window* owner, const char* helpFile) override;

  // Show calls on this file fail from now on (a help file that cannot be opened).
  void FailFile(const std::string& file) { failing_.insert(file); }
  const std::vector<HelpCall>& Calls() const { return calls_; }
  void Clear() { calls_.clear(); }

 private:
  bool Show(HelpCall::Kind kind, const char* helpFile, int32_t context);
  std::vector<HelpCall> calls_;
  std::set<std::string> open_;
  std::set<std::string> failing_;
};

// A recorder in force for the life of the object (restores the previous service after).
class ScopedHelpRecorder : public HelpRecorder {
 public:
  ScopedHelpRecorder() : previous_(SetHelpService(this)) {}
  ~ScopedHelpRecorder() override { SetHelpService(previous_); }
  ScopedHelpRecorder(const ScopedHelpRecorder&) = delete;
  ScopedHelpRecorder& operator=(const ScopedHelpRecorder&) = delete;

 private:
  HelpService* previous_;
};

// A launcher that records the pages handed to the browser instead of starting one, in force for
// the life of the object.
class ScopedHelpLauncher {
 public:
  ScopedHelpLauncher();
  ~ScopedHelpLauncher();
  ScopedHelpLauncher(const ScopedHelpLauncher&) = delete;
  ScopedHelpLauncher& operator=(const ScopedHelpLauncher&) = delete;

  // Pages (CP932) in the order they were opened.
  const std::vector<std::string>& Pages() const { return pages_; }
  // From now on the launcher fails, as on a desktop without a browser.
  void Fail() { failing_ = true; }

 private:
  static bool Launch(const std::string& cp932Page);
  std::vector<std::string> pages_;
  bool failing_ = false;
  HelpLauncher previous_ = nullptr;
  ScopedHelpLauncher* outer_ = nullptr;
};

}  // namespace platform::testing
