// Test seam for modal dialogs and windows: a test states the modal runs it expects, in order, each
// with the steps that a DialogDriver takes over the real widgets while it is open, and the code it
// must end with. A dialog from a template is named by its template id, a window made in code by
// its class name (without namespaces). While a script is active, a modal run that was not expected
// (or not this one), a run its steps leave open, an end code other than the expected one, or an
// expected run that never came fails the test; a run that fails so is ended with 2.
// Without a script, a dialog from a template fails the test when real message boxes are forbidden
// (the test main forbids them) and ends with 2 unseen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::testing {

class DialogDriver;
using DialogSteps = std::function<void(DialogDriver&)>;

inline constexpr int32_t kAnyEndCode = INT32_MIN;

class ScriptedDialogs {
 public:
  // Active from construction to destruction; a newer script hides an older one.
  ScriptedDialogs();
  ~ScriptedDialogs();
  ScriptedDialogs(const ScriptedDialogs&) = delete;
  ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

  ScriptedDialogs& Expect(int32_t templateId, DialogSteps steps, int32_t endCode = kAnyEndCode);
  ScriptedDialogs& ExpectWindow(const std::string& className, DialogSteps steps, int32_t endCode = kAnyEndCode);

  struct Run {
    std::string name;  // "dialog 2280" or "window PageListDlg"
    int32_t endCode = 0;
  };
  // The runs that have ended, in the order they ended.
  const std::vector<Run>& Runs() const;
  size_t Pending() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
  ScriptedDialogs* outer_ = nullptr;
};

ScriptedDialogs* ActiveDialogScript();

}  // namespace platform::testing
