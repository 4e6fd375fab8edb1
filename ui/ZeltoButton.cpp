#include "ui/ZeltoButton.h"

#include <algorithm>
#include <cstring>

#include "core/GlobalObject.h"
#include "core/ZeltoResource.h"
#include "platform/gdi/Dc.h"

namespace {

constexpr int32_t kBlack = 0;
constexpr int32_t kLightGrey = 7;
constexpr int32_t kGrey = 14;
constexpr int32_t kWhite = 15;

platform::Colour Palette(int32_t colour) { return ZeltoResource::GetColor(colour); }

void Stroke(platform::Dc& dc, int32_t colour, platform::Point a, platform::Point b, platform::Point c) {
  const platform::Pen old = dc.SelectPen(platform::Pen{platform::PenStyle::Solid, 1, Palette(colour)});
  dc.MoveTo(a);
  dc.LineTo(b);
  dc.LineTo(c);
  dc.SelectPen(old);
}

int32_t CellWidth() { return gZeltoResource ? gZeltoResource->GetCellWidth(0) : 8; }
int32_t CellHeight() { return gZeltoResource ? gZeltoResource->GetCellHeight(0) : 16; }

}  // namespace

ZeltoButton::ZeltoButton(platform::Window* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                         int32_t style)
    : platform::Window(parent) {
  platform::Window::SetStyle(platform::kWsChild | platform::kWsVisible);
  SetPlacement(x, y, width, height);
  SetBkgndColour(Palette(kLightGrey));
  SetStyle(style);
}

void ZeltoButton::SetStyle(int32_t style) {
  toggle_ = style & 3;
  down_ = toggle_ ? style & kButtonDown : 0;
  rightButton_ = style & kButtonRight;
  disabled_ = style & kButtonDisabled;
}

void ZeltoButton::SetStyleAndPos(int32_t x, int32_t y, int32_t width, int32_t height, int32_t style) {
  SetStyle(style);
  Invalidate(true);
  MoveWindow(x, y, width, height, true);
}

void ZeltoButton::SetDown(int32_t down) {
  if (!toggle_) return;
  down_ = down;
  Invalidate(true);
}

void ZeltoButton::SetDisabled(int32_t disabled) {
  disabled_ = disabled;
  Invalidate(true);
}

void ZeltoButton::Paint(platform::Dc& dc, bool, const platform::Rect&) {
  DrawFrame(dc);
  if (gZeltoResource) dc.SelectFont(gZeltoResource->GetFont(0));
  // The etched caption is two texts over each other: only the glyphs may paint.
  dc.SetBackMode(platform::BackMode::Transparent);
  DrawCaption(dc);
}

void ZeltoButton::DrawCaption(platform::Dc&) {}
void ZeltoButton::Clicked() {}

void ZeltoButton::DrawCaptionText(platform::Dc& dc, const char* text) {
  const platform::Rect r = GetClientRect();
  const int32_t length = static_cast<int32_t>(std::strlen(text));
  const int32_t x = std::max((r.right - r.left) / 2 - length * CellWidth() / 2, 0);
  const int32_t y = std::max((r.bottom - r.top) / 2 - CellHeight() / 2, 0);
  if (disabled_) {
    const platform::Colour old = dc.SetTextColour(Palette(kWhite));
    dc.TextOut({x + 3, y + 3}, text, length);
    dc.SetTextColour(Palette(kGrey));
    dc.TextOut({x + 2, y + 2}, text, length);
    dc.SetTextColour(old);
  } else {
    dc.TextOut({x + 2, y + 2}, text, length);
  }
}

void ZeltoButton::DrawFrame(platform::Dc& dc) {
  const platform::Rect r = GetClientRect();
  const int32_t w = r.right - r.left;
  const int32_t h = r.bottom - r.top;
  const bool down = down_ == kButtonDown;
  // Up: light from the top left, shadow at the bottom right; down the other way round.
  Stroke(dc, down ? kBlack : kLightGrey, {0, h - 2}, {0, 0}, {w - 1, 0});
  Stroke(dc, down ? kGrey : kWhite, {1, h - 3}, {1, 1}, {w - 2, 1});
  Stroke(dc, down ? kWhite : kBlack, {w - 1, 0}, {w - 1, h - 1}, {-1, h - 1});
  Stroke(dc, down ? kLightGrey : kGrey, {w - 2, 1}, {w - 2, h - 2}, {0, h - 2});
}

void ZeltoButton::Press(int32_t which) {
  pressed_ = 1;
  which_ = static_cast<uint8_t>(which);
  SetCapture();
  if (disabled_) return;
  down_ = toggle_ && down_ == kButtonDown ? 0 : kButtonDown;
  if (IsCreated()) {
    platform::ClientDc dc(*this);
    DrawFrame(dc);
  }
}

void ZeltoButton::Release(int32_t which) {
  if (!pressed_ || which_ != which) return;
  if (!toggle_) {
    down_ = 0;
    Invalidate(true);
  }
  pressed_ = 0;
  ReleaseCapture();
  if (!disabled_) Clicked();
}

void ZeltoButton::EvLButtonDown(uint32_t, const platform::Point&) { Press(0); }
void ZeltoButton::EvLButtonDblClk(uint32_t, const platform::Point&) { Press(0); }
void ZeltoButton::EvLButtonUp(uint32_t, const platform::Point&) { Release(0); }

void ZeltoButton::EvRButtonDown(uint32_t, const platform::Point&) {
  if (rightButton_) Press(1);
}
void ZeltoButton::EvRButtonDblClk(uint32_t, const platform::Point&) {
  if (rightButton_) Press(1);
}
void ZeltoButton::EvRButtonUp(uint32_t, const platform::Point&) { Release(1); }
