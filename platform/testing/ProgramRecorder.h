// A program starter that records what it was asked to start instead of starting it, in force
// for the life of the object.
#pragma once

#include <string>
#include <vector>

#include "platform/Process.h"

namespace platform::testing {

struct ProgramCall {
  std::string path;                    // CP932
  std::vector<std::string> arguments;  // CP932, one entry per argument
};

class ScopedProgramRecorder {
 public:
  ScopedProgramRecorder();
  ~ScopedProgramRecorder();
  ScopedProgramRecorder(const ScopedProgramRecorder&) = delete;
  ScopedProgramRecorder& operator=(const ScopedProgramRecorder&) = delete;

  const std::vector<ProgramCall>& Calls() const { return calls_; }
  // From now on a start fails, as for a program that cannot run.
  void Fail() { failing_ = true; }

 private:
  static bool Record(const std::string& cp932Path, const std::vector<std::string>& cp932Arguments);
  static ScopedProgramRecorder* current_;
  std::vector<ProgramCall> calls_;
  bool failing_ = false;
  ProgramStarter previous_ = nullptr;
  ScopedProgramRecorder* outer_ = nullptr;
};

}  // namespace platform::testing
