/*
 * Answers message boxes from an ordered script and reports departures from it through one failure
 * reporter. The newest script is in force and restores the one it hid when destroyed, so scripts
 * must end in the reverse order of their construction. The reporter and the ban on real boxes are
 * process-wide and independent of any script.
 */
#include "platform/testing/ScriptedMessageBoxes.h"

#include <cstdio>

#include "platform/MessageBox.h"
#include "platform/Text.h"

namespace platform::testing {
namespace {

void (*g_reporter)(const std::string&) = nullptr;
bool g_forbidden = false;
ScriptedMessageBoxes* g_active = nullptr;

std::string Describe(const MessageBoxCall& c) {
  char style[16];
  std::snprintf(style, sizeof style, "0x%04X", static_cast<unsigned>(c.style));
  return "\"" + Cp932ToUtf8(c.text) + "\" (style " + style + ")";
}

}  // namespace

void SetFailureReporter(void (*report)(const std::string& message)) { g_reporter = report; }

void ReportFailure(const std::string& message) {
  // Without a reporter the message only goes to stderr, and nothing is marked as failed.
  if (g_reporter) g_reporter(message);
  else std::fprintf(stderr, "%s\n", message.c_str());
}

void ForbidRealMessageBoxes(bool forbid) { g_forbidden = forbid; }
bool RealMessageBoxesForbidden() { return g_forbidden; }
ScriptedMessageBoxes* ActiveMessageBoxScript() { return g_active; }

ScriptedMessageBoxes::ScriptedMessageBoxes() : outer_(g_active) { g_active = this; }

ScriptedMessageBoxes::~ScriptedMessageBoxes() {
  for (size_t i = next_; i < expected_.size(); ++i)
    ReportFailure("expected message box not shown: \"" + Cp932ToUtf8(expected_[i].text) + "\"");
  g_active = outer_;
}

ScriptedMessageBoxes& ScriptedMessageBoxes::Expect(const std::string& text, int32_t answer) {
  expected_.push_back({text, false, 0, answer});
  return *this;
}

ScriptedMessageBoxes& ScriptedMessageBoxes::Expect(const std::string& text, uint32_t style, int32_t answer) {
  expected_.push_back({text, true, style, answer});
  return *this;
}

int32_t ScriptedMessageBoxes::Answer(const MessageBoxCall& call) {
  shown_.push_back(call);
  int32_t ids[2];
  const int32_t count = MessageBoxButtons(call.style, ids);
  // The last button stands for closing the box and is the reply whenever the script cannot supply
  // one.
  const int32_t closed = ids[count - 1];
  if (next_ >= expected_.size()) {
    ReportFailure("unexpected message box: " + Describe(call));
    return closed;
  }
  // Used up even if the box turns out to differ, so one wrong box does not shift the rest.
  const Expected& e = expected_[next_++];
  if (call.text != e.text || (e.checkStyle && call.style != e.style)) {
    ReportFailure("message box " + Describe(call) + " where \"" + Cp932ToUtf8(e.text) + "\" was expected");
    return closed;
  }
  // With buttons 1 and 2, a scripted answer of 7 matches neither: it is reported and 2 is
  // returned.
  for (int32_t i = 0; i < count; ++i)
    if (ids[i] == e.answer) return e.answer;
  ReportFailure("message box " + Describe(call) + " has no button for the scripted answer " +
                std::to_string(e.answer));
  return closed;
}

}  // namespace platform::testing
