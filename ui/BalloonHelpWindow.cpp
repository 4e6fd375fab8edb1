/*
 * Shows one short tip window and drives it with three timers. ShowTip measures the text, places or
 * creates the window and then either shows it at once or starts the delay timer, whose tick in
 * EvTimer does the showing. Hide ends the tip, and the flag it sets for a short while lets the
 * next ShowTip skip the delay. Paint draws whatever text_ holds at that moment, and only the
 * background when it is empty.
 */
#include "ui/BalloonHelpWindow.h"

#include "core/GlobalObject.h"
#include "core/ZeltoResource.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/ImageDc.h"

namespace {

constexpr int32_t kSystemFontKind = 1;
constexpr platform::Colour kTipBack(255, 255, 255);  // palette colour 15
constexpr platform::Colour kTipText(0, 0, 0);

}  // namespace

BalloonHelpWindow::BalloonHelpWindow(platform::Window* parent) : platform::Window(parent) {
  SetStyle(platform::kWsChild | platform::kWsBorder);
  SetBkgndColour(kTipBack);
}

BalloonHelpWindow::~BalloonHelpWindow() = default;

const platform::FontSpec& BalloonHelpWindow::TipFont() {
  // The result is a reference, so the empty font is a static that outlives the call.
  static const platform::FontSpec none;
  return gZeltoResource ? gZeltoResource->GetFont(kSystemFontKind) : none;
}

int32_t BalloonHelpWindow::TipCellWidth() { return gZeltoResource ? gZeltoResource->GetCellWidth(kSystemFontKind) : 0; }

int32_t BalloonHelpWindow::TipCellHeight() {
  return gZeltoResource ? gZeltoResource->GetCellHeight(kSystemFontKind) : 0;
}

void BalloonHelpWindow::SetupWindow() {
  platform::Window::SetupWindow();
  created_ = true;
  text_.reset();
  SetWindowPos(platform::ZOrder::Top, 0, 0, 0, 0,
               platform::kSwpNoMove | platform::kSwpNoSize | platform::kSwpNoActivate);
}

void BalloonHelpWindow::ShowTip(int32_t command, int32_t x, int32_t y, const char* text) {
  if (command != kShowTip) {
    Hide();
    return;
  }
  const std::string tip = text ? text : "";
  // A window's context measures as a screen-compatible memory context does, so one serves
  // before the window exists too.
  platform::Bitmap probe(1, 1);
  platform::ImageDc measure(probe);
  measure.SelectFont(TipFont());
  const platform::Extent size = measure.GetTextExtent(tip.c_str(), -1);
  // The margin comes on top of the measured text: an extent of 60 by 13 gives a window of 68 by
  // 16.
  const int32_t width = size.cx + 8, height = size.cy + 3;
  if (IsCreated()) {
    SetWindowPos(platform::ZOrder::Top, x, y, width, height,
                 platform::kSwpNoActivate | platform::kSwpNoZOrder | platform::kSwpNoRedraw);
  } else {
    SetPlacement(x, y, width, height);
    Create();  // hidden: its timers need a window
  }
  // SetupWindow clears text_, so the text is stored only after Create; set earlier, a first tip
  // could be lost.
  text_ = tip;
  if (recent_) {
    Invalidate(true);
    ShowWindow(platform::kSwShowNA);
    shown_ = true;
    SetTimer(kDisplayTimer, kDisplayMs);
  } else {
    SetTimer(kDelayTimer, kDelayMs);
  }
}

void BalloonHelpWindow::Hide() {
  KillTimer(kDelayTimer);
  // Only a tip that was really on screen opens the recent period; one cancelled during its delay
  // leaves recent_ as it was.
  if (shown_) {
    KillTimer(kDisplayTimer);
    ShowWindow(platform::kSwHide);
    shown_ = false;
    recent_ = true;
    SetTimer(kRecentTimer, kRecentMs);
  }
  text_.reset();
}

void BalloonHelpWindow::EvTimer(int32_t timerId) {
  // The timers are periodic: each is stopped as it fires, or a tip would come back every
  // period.
  KillTimer(timerId);
  switch (timerId) {
    case kDelayTimer:
      if (!text_) return;
      if (!created_ && !Create()) return;
      Invalidate(true);
      ShowWindow(platform::kSwShowNA);
      shown_ = true;
      SetTimer(kDisplayTimer, kDisplayMs);
      break;
    case kDisplayTimer:
      Hide();
      break;
    case kRecentTimer:
      recent_ = false;
      break;
    default:
      break;
  }
}

void BalloonHelpWindow::Paint(platform::Dc& dc, bool, const platform::Rect&) {
  cellWidth_ = TipCellWidth();
  cellHeight_ = TipCellHeight();
  const platform::FontSpec oldFont = dc.SelectFont(TipFont());
  dc.SetBackMode(platform::BackMode::Opaque);
  const platform::Rect client = GetClientRect();
  dc.FillRect(client, platform::Brush{platform::BrushStyle::Solid, kTipBack});
  if (text_) {
    dc.SetTextColour(kTipText);
    dc.SetBackColour(kTipBack);
    // Centre alignment takes x as the middle of the text, hence client.right / 2 below.
    const uint32_t oldAlign = dc.SetTextAlign(platform::kAlignCenter | platform::kAlignTop);
    dc.TextOut(platform::Point{client.right / 2, 0}, text_->c_str(), -1);
    dc.SetTextAlign(oldAlign);
  }
  dc.SelectFont(oldFont);
}
