// A small view as the program's trace panes are built: Paint draws a trace and the cursor line
// from the view state; a drag moves the cursor with the mouse captured, erasing and drawing the
// line on a ClientDc and then asking a paint without erase. Used by the end-to-end checks.
#pragma once

#include "platform/Window.h"
#include "platform/gdi/Dc.h"

namespace wintest {

class DragView : public platform::Window {
 public:
  static constexpr platform::Colour kBackground{0, 0, 96};
  static constexpr platform::Colour kTrace{255, 255, 0};
  static constexpr platform::Colour kMark{255, 255, 159};  // the background's complement
  static constexpr int32_t kWidth = 160;
  static constexpr int32_t kHeight = 100;

  int32_t cursorX = 20;
  bool dragging = false;

  DragView() {
    SetStyle(platform::kWsPopup | platform::kWsVisible);
    SetPlacement(0, 0, kWidth, kHeight);
    SetBkgndColour(kBackground);
  }

  // The trace: a horizontal line at y 80 from x 0 to the right edge.
  static void DrawTrace(platform::Dc& dc) {
    dc.SelectPen(platform::Pen{platform::PenStyle::Solid, 0, kTrace});
    dc.MoveTo({0, 80});
    dc.LineTo({kWidth, 80});
  }
  static void DrawCursor(platform::Dc& dc, int32_t x, platform::Colour c) {
    dc.SelectPen(platform::Pen{platform::PenStyle::Solid, 0, c});
    dc.MoveTo({x, 0});
    dc.LineTo({x, 70});
  }

  void Paint(platform::Dc& dc, bool, const platform::Rect&) override {
    DrawTrace(dc);
    DrawCursor(dc, cursorX, kMark);
  }
  void EvLButtonDown(uint32_t, const platform::Point& p) override {
    dragging = true;
    SetCapture();
    MoveCursor(p.x);
  }
  void EvMouseMove(uint32_t, const platform::Point& p) override {
    if (dragging) MoveCursor(p.x);
  }
  void EvLButtonUp(uint32_t, const platform::Point&) override {
    dragging = false;
    ReleaseCapture();
  }

 private:
  void MoveCursor(int32_t x) {
    x = x < 0 ? 0 : x >= kWidth ? kWidth - 1 : x;
    {
      platform::ClientDc dc(*this);
      DrawCursor(dc, cursorX, kBackground);
      cursorX = x;
      DrawCursor(dc, cursorX, kMark);
    }
    Invalidate(false);
  }
};

}  // namespace wintest
