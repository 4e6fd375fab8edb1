// The base of the step-wise progress dialogs: a long job runs one step per tick of a 0 ms timer
// inside a modal dialog, so the message loop keeps running and Cancel stays live. The first
// tick calls Start, each later one Step, until the call returns 0: the dialog then ends with 1.
// Cancel (the button, Esc or the close box) stops the ticks, calls Abort and ends with 2.
#pragma once

#include <cstdint>

#include "ui/ZeltoDialog.h"

namespace platform {
class Static;
}

inline constexpr int32_t kExecutingDlgTemplate = 2420;
inline constexpr int32_t kIdExecutingText1 = 2421;
inline constexpr int32_t kIdExecutingText2 = 2422;
inline constexpr int32_t kExecutingTimer = 0;

class ExecutingDlg : public ZeltoDialog {
 public:
  explicit ExecutingDlg(platform::Window* parent, int32_t templateId = kExecutingDlgTemplate);
  ~ExecutingDlg() override;

  // The dialog base's set-up, caption text 257, both status texts cleared, the timer started.
  void SetupWindow() override;
  void EvTimer(int32_t timerId) override;

  // The first step; non-zero to go on. The base goes on.
  virtual int32_t Start();
  // One further step; non-zero while work remains. The base has none.
  virtual int32_t Step();
  // The user cancelled; called before the dialog ends. The base does nothing.
  virtual void Abort();

  // Null clears the text.
  void SetStatusText1(const char* text);
  void SetStatusText2(const char* text);

 protected:
  // Only the job's end closes the dialog with 1: Enter (command 1) does nothing.
  void CmOk() override;
  void CmCancel() override;

 private:
  int32_t FirstTick = 1;
  // Set while a step runs: a step that opens a message box runs the message loop, whose
  // ticks must not start a second step inside the first, and a Cancel that comes meanwhile
  // waits for the step to return.
  bool InStep = false;
  bool CancelPending = false;
  platform::Static* StatusText1;
  platform::Static* StatusText2;
};
