// Test seam for message boxes: a test states the boxes it expects, in order, with the button
// each one is answered with. While a script is active no real box opens; a box that was not
// expected, a box with other text or buttons, or an expected box that never came fails the test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::testing {

struct MessageBoxCall {
  std::string text;     // CP932, as the program passed it
  std::string caption;  // CP932
  uint32_t style = 0;
};

// Where the seams report a failure; the test main points it at the test framework.
void SetFailureReporter(void (*report)(const std::string& message));
void ReportFailure(const std::string& message);

// With this on (the test main turns it on), a box shown while no script is active is a
// failure and answered as if closed, instead of opening a real modal box.
void ForbidRealMessageBoxes(bool forbid);

class ScriptedMessageBoxes {
 public:
  // Active from construction to destruction; a newer script hides an older one.
  ScriptedMessageBoxes();
  ~ScriptedMessageBoxes();
  ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
  ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

  // The next box shows exactly this text (CP932) and is answered with `answer`, which must be
  // one of its buttons.
  ScriptedMessageBoxes& Expect(const std::string& text, int32_t answer);
  // The same, and the box must have exactly this style (buttons, icon and default button).
  ScriptedMessageBoxes& Expect(const std::string& text, uint32_t style, int32_t answer);

  const std::vector<MessageBoxCall>& Shown() const { return shown_; }
  size_t Pending() const { return expected_.size() - next_; }

  // Called by the message-box service for every box while this script is active.
  int32_t Answer(const MessageBoxCall& call);

 private:
  struct Expected {
    std::string text;
    bool checkStyle = false;
    uint32_t style = 0;
    int32_t answer = 0;
  };
  std::vector<Expected> expected_;
  size_t next_ = 0;
  std::vector<MessageBoxCall> shown_;
  ScriptedMessageBoxes* outer_ = nullptr;
};

// The script in force, or null.
ScriptedMessageBoxes* ActiveMessageBoxScript();
bool RealMessageBoxesForbidden();

}  // namespace platform::testing
