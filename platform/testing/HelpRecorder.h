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

}  // namespace platform::testing
