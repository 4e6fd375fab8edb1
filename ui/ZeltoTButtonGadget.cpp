/*
 * Entering a tool bar button places its tip in a balloon window and leaving clears it, with each
 * handler then passing the event on to the base button.
 */
#include "ui/ZeltoTButtonGadget.h"

#include "core/GlobalObject.h"
#include "core/ZeltoLib.h"
#include "ui/BalloonHelpWindow.h"
#include "ui/ZeltoCommands.h"

ZeltoTButtonGadget::ZeltoTButtonGadget(int32_t bitmapResourceId, int32_t commandId, BalloonHelpWindow* balloon,
                                       int32_t tipTextId, Type type, bool enabled, State state, bool)
    : platform::ButtonGadget(bitmapResourceId, commandId, type, enabled, state),
      balloon_(balloon),
      tip_(commandId == CmFileOpenId || commandId == CmFileCloseId ? -1 : tipTextId) {}

// The balloon is borrowed and not deleted here, so it must outlive the button's mouse handling.
ZeltoTButtonGadget::~ZeltoTButtonGadget() = default;

void ZeltoTButtonGadget::MouseEnter(uint32_t modKeys, const platform::Point& p) {
  platform::ToolBar* bar = GetToolBar();
  if (tip_ != -1 && balloon_ && bar && gZeltoLib) {
    // Under the button's left edge, in the coordinates of the tip's own parent.
    platform::Point at = bar->ClientToScreen(platform::Point{Bounds().left, Bounds().bottom});
    if (platform::Window* parent = balloon_->Parent()) at = parent->ScreenToClient(at);
    balloon_->ShowTip(BalloonHelpWindow::kShowTip, at.x, at.y, gZeltoLib->GetText(tip_));
  }
  platform::ButtonGadget::MouseEnter(modKeys, p);
}

// This tests only the balloon pointer, so even a button whose tip is -1 clears whatever tip the
// balloon was given before.
void ZeltoTButtonGadget::MouseLeave(uint32_t modKeys, const platform::Point& p) {
  if (balloon_) balloon_->ShowTip(0, 0, 0, nullptr);
  platform::ButtonGadget::MouseLeave(modKeys, p);
}
