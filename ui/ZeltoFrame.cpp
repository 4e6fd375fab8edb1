/*
 * Places and styles the main window from the stored layout, registers it as the global frame while
 * its window is up, and fills the tool bar from a constant table. SetupWindow and CleanupWindow
 * mirror each other through gFrameWindow and the frame's receiver slot. Broadcast codes arrive in
 * UpdateView, which rewrites the caption or sets the LSA and TPA buttons. Those two exist only
 * after BuildToolBar; until then their update passes over them.
 */
#include "ui/ZeltoFrame.h"

#include <cstdio>
#include <memory>
#include <string>

#include "core/GlobalObject.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "platform/StatusBar.h"
#include "platform/ToolBar.h"
#include "ui/BalloonHelpWindow.h"
#include "ui/ZeltoAboutDlg.h"
#include "ui/ZeltoApp.h"
#include "ui/ZeltoCommands.h"
#include "ui/ZeltoMDIClient.h"
#include "ui/ZeltoTButtonGadget.h"

namespace {

constexpr int32_t kCaptionText = 2;

// A button of the tool bar names its command (= picture) by resource kind; a row of kind 0 is
// a separator of that size. `keep` names the frame's field for a button others set.
enum class Keep { None, CursorLink, SlopeFit, SetReference, Lsa, Tpa };
struct ToolBarRow {
  int32_t kind;
  int32_t separator;
  int32_t tip;
  Keep keep;
};
constexpr ToolBarRow Button(int32_t kind, int32_t tip, Keep keep = Keep::None) { return {kind, 0, tip, keep}; }
// Kind 0 marks the row, so Gap(6) is {0, 6, -1, None}; BuildToolBar reads just its size.
constexpr ToolBarRow Gap(int32_t size) { return {0, size, -1, Keep::None}; }

constexpr ToolBarRow kToolBar[] = {
    Button(2, 333),  // Open: its tip is not shown
    Button(3, 334),  // Close: likewise
    Gap(6),
    Button(4, 335),
    Button(5, 336),
    Button(6, 337),
    Gap(3),
    Button(7, 338),
    Button(8, 339),
    Button(9, 340),
    Gap(3),
    Button(13, 341),
    Gap(6),
    Button(10, 342),
    Button(11, 343),
    Button(12, 344),
    Gap(6),
    Button(14, 345, Keep::CursorLink),
    Button(15, 346, Keep::SlopeFit),
    Button(16, 347, Keep::SetReference),
    Gap(3),
    Button(22, 348, Keep::Lsa),
    Button(23, 349, Keep::Tpa),
    Gap(6),
    Button(17, 350),
    Button(18, 351),
    Gap(3),
    Button(19, 352),
    Button(20, 353),
    Gap(3),
    Button(21, 354),
};

constexpr uint32_t kAllIndicators = platform::kIndicatorCapsLock | platform::kIndicatorNumLock |
                                    platform::kIndicatorScrollLock | platform::kIndicatorOvertype;

}  // namespace

ZeltoFrame::ZeltoFrame(const char* caption, int32_t, ZeltoMDIClient& client, bool)
    : platform::MdiFrame(caption, client) {
  const WindowLayout layout = gZeltoLib->GetWindowLayout(ViewMainWindow);
  SetPlacement(layout.X, layout.Y, layout.Width, layout.Height);
  uint32_t style = platform::kWsOverlapped;
  if (layout.ShowState == ShowMaximize) style |= platform::kWsMaximize;
  if (layout.ShowState == ShowMinimize) style |= platform::kWsMinimize;
  SetStyle(style);
  SetIcon(IconProgram);
  statusBar_ = new platform::StatusBar(this, kAllIndicators);
}

// Once this destructor has ended, virtual calls resolve to the base, and a clean-up run then would
// leave gFrameWindow and the receiver slot pointing at a dead frame.
ZeltoFrame::~ZeltoFrame() {
  // While this class's clean-up can still run.
  Destroy();
}

void ZeltoFrame::SetupWindow() {
  platform::MdiFrame::SetupWindow();
  gFrameWindow = this;
  SetUpdateReceiver(ReceiverFrame, this);
  UpdateCaption();
}

void ZeltoFrame::CleanupWindow() {
  // Both are cleared only if they still name this frame, so another one registered since keeps its
  // place.
  if (gFrameWindow == this) gFrameWindow = nullptr;
  if (GetUpdateReceiver(ReceiverFrame) == this) SetUpdateReceiver(ReceiverFrame, nullptr);
  platform::MdiFrame::CleanupWindow();
}

bool ZeltoFrame::CanClose() {
  if (gZeltoApp && gZeltoApp->GetMainWindow() == this) return gZeltoApp->CanClose();
  return CanCloseWindows();
}

// The qualified call goes past the override above. Calling CanClose() here would lead back to the
// application's query and recurse without end.
bool ZeltoFrame::CanCloseWindows() { return platform::MdiFrame::CanClose(); }

void ZeltoFrame::UpdateView(int32_t code) {
  switch (code) {
    case UpdLanguage:
      UpdateCaption();
      break;
    case UpdAnalysisCondition:
    case UpdTraceList:
      UpdateApproximationButtons();
      break;
    default:
      break;
  }
}

void ZeltoFrame::UpdateCaption() {
  if (!gZeltoLib) return;
  const std::string caption = std::string(gZeltoLib->GetApplicationName()) + " " + gZeltoLib->GetText(kCaptionText);
  SetCaption(caption.c_str());
}

void ZeltoFrame::UpdateApproximationButtons() {
  if (!gAppData) return;
  // Both states come from one flag, so with both buttons present exactly one ends up down; a
  // setting of 2 acts like 1.
  const bool twoPoint = gAppData->Approximation != 0;
  using State = platform::ButtonGadget::State;
  if (lsa_) lsa_->SetButtonState(twoPoint ? State::Up : State::Down);
  if (tpa_) tpa_->SetButtonState(twoPoint ? State::Down : State::Up);
}

void ZeltoFrame::GetFileVersion(char* buffer, size_t size) {
  if (!buffer || size == 0) return;
  ProjectRCVersion version;
  const char* text = nullptr;
  // A failed query and a null text both give an empty string. The result is terminated in either
  // case: "1.20" with size 4 becomes "1.2".
  std::snprintf(buffer, size, "%s", version.QueryFileVersion(&text) && text ? text : "");
}

void ZeltoFrame::RemoveGadgets(platform::ToolBar& bar) { bar.RemoveAll(); }

void ZeltoFrame::BuildToolBar() {
  if (toolBar_) {
    RemoveGadgets(*toolBar_);
  } else {
    toolBar_ = new platform::ToolBar(this);
    // The bar's window needs an existing parent window, so it is created here only when the frame
    // already has one.
    if (IsCreated()) toolBar_->Create();
  }
  // After a rebuild the old gadgets are gone, so their pointers are cleared before the loop sets
  // new ones.
  cursorLink_ = slopeFit_ = setReference_ = lsa_ = tpa_ = nullptr;
  // Made before the loop because each button is handed this pointer, and kept across rebuilds.
  if (!balloon_) balloon_ = new BalloonHelpWindow(this);

  for (const ToolBarRow& row : kToolBar) {
    if (row.kind == 0) {
      toolBar_->Insert(std::make_unique<platform::SeparatorGadget>(row.separator));
      continue;
    }
    const int32_t id = gZeltoLib->ResourceIdOf(row.kind);
    auto button = std::make_unique<ZeltoTButtonGadget>(id, id, balloon_, row.tip);
    // The plain pointer is taken before the move, which leaves `button` empty. The bar then owns
    // the gadget, and the frame's fields merely refer to it.
    ZeltoTButtonGadget* b = button.get();
    toolBar_->Insert(std::move(button));
    switch (row.keep) {
      case Keep::CursorLink: cursorLink_ = b; break;
      case Keep::SlopeFit: slopeFit_ = b; break;
      case Keep::SetReference: setReference_ = b; break;
      case Keep::Lsa: lsa_ = b; break;
      case Keep::Tpa: tpa_ = b; break;
      case Keep::None: break;
    }
  }
  toolBar_->LayoutSession();
}
