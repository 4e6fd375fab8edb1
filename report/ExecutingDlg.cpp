/*
 * Runs a long job in slices from a timer, so the dialog can handle input between them. The first
 * tick calls Start and later ones call Step; a nonzero result asks for another tick, and zero
 * closes the dialog with 1. Cancelling calls Abort and closes it with 2, but waits for a slice in
 * progress to return.
 */
#include "report/ExecutingDlg.h"

#include <iterator>

#include "core/GlobalObject.h"
#include "core/ZeltoLib.h"
#include "platform/controls/Static.h"

namespace {

constexpr int32_t kCaptionText = 257;  // "Executing"
constexpr int32_t kCancelText = 35;

using platform::ControlKind;

const platform::ControlTemplate kControls[] = {
    {kIdDlgCancel, ControlKind::Button, kCancelText, nullptr, 60, 42, 51, 14, 0},
    {kIdExecutingText1, ControlKind::Static, platform::kNoText, "", 1, 7, 168, 9, platform::kSsCentre},
    {kIdExecutingText2, ControlKind::Static, platform::kNoText, "", 27, 21, 117, 18, platform::kSsCentre},
};
const platform::DialogTemplate kTemplate{kExecutingDlgTemplate,
                                         kCaptionText,
                                         nullptr,
                                         platform::kDsCaption | platform::kDsSysMenu | platform::kDsModalFrame,
                                         0,
                                         0,
                                         171,
                                         65,
                                         kControls,
                                         std::size(kControls)};
const platform::DialogTemplateRegistration kRegistration(kTemplate);

void SetStaticText(platform::Static* control, const char* text) {
  if (control) control->SetText(text ? text : "");
}

}  // namespace

ExecutingDlg::ExecutingDlg(platform::Window* parent, int32_t templateId)
    : ZeltoDialog(parent, templateId),
      StatusText1(new platform::Static(this, kIdExecutingText1)),
      StatusText2(new platform::Static(this, kIdExecutingText2)) {
  CreateCancelButton();
}

ExecutingDlg::~ExecutingDlg() = default;

void ExecutingDlg::SetupWindow() {
  ZeltoDialog::SetupWindow();
  SetCaption(gZeltoLib ? gZeltoLib->GetText(kCaptionText) : "");
  SetStatusText1(nullptr);
  SetStatusText2(nullptr);
  // The run state is reset before the timer starts, so the first tick calls Start.
  FirstTick = 1;
  CancelPending = false;
  SetTimer(kExecutingTimer, 0);
}

void ExecutingDlg::EvTimer(int32_t timerId) {
  // If a slice runs an event loop of its own, the timer can fire again inside it; InStep keeps
  // slices from nesting.
  if (timerId != kExecutingTimer || InStep) return;
  InStep = true;
  int32_t more = 0;
  if (FirstTick) {
    FirstTick = 0;
    more = Start();
  } else {
    more = Step();
  }
  InStep = false;
  // A cancel noted during the slice wins even if that slice finished the job. InStep is already
  // false here, so CmCancel goes through.
  if (CancelPending) {
    CancelPending = false;
    CmCancel();
    return;
  }
  if (more) return;
  KillTimer(kExecutingTimer);
  EndDialog(1);
}

// Unless overridden, Start and Step end the run on the second tick.
int32_t ExecutingDlg::Start() { return 1; }
int32_t ExecutingDlg::Step() { return 0; }
void ExecutingDlg::Abort() {}

void ExecutingDlg::SetStatusText1(const char* text) { SetStaticText(StatusText1, text); }
void ExecutingDlg::SetStatusText2(const char* text) { SetStaticText(StatusText2, text); }

// OK does nothing, so it cannot close the dialog before the job ends.
void ExecutingDlg::CmOk() {}

void ExecutingDlg::CmCancel() {
  if (InStep) {
    CancelPending = true;
    return;
  }
  // The timer stops before Abort, so no further slice starts on an aborted job.
  KillTimer(kExecutingTimer);
  Abort();
  EndDialog(2);
}
