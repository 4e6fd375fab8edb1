// Test seam for windows: sends a window input the way the window system would (through Qt's
// own delivery, so capture, focus and double clicks behave as for a user), fires its timers,
// delivers posted messages, records its Paint calls and reads what it shows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/PopupMenu.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DrawTypes.h"

namespace platform {
class Window;
}

namespace platform::testing {

struct PaintCall {
  bool erase = false;
  Rect rect;  // the area Paint was asked to paint
};

class WindowDriver {
 public:
  // Records the window's Paint calls from now on.
  explicit WindowDriver(Window& window);
  ~WindowDriver();
  WindowDriver(const WindowDriver&) = delete;
  WindowDriver& operator=(const WindowDriver&) = delete;

  // Creates the window when needed, shows it and lets it paint.
  void Show();

  // Mouse input at a point of the window's client area (it may lie outside it). modKeys: kMkShift
  // and kMkControl. The pointer goes to whichever window Qt delivers it to (the capture, a child).
  void LButtonDown(Point p, uint32_t modKeys = 0);
  void LButtonUp(Point p, uint32_t modKeys = 0);
  void RButtonDown(Point p, uint32_t modKeys = 0);
  void RButtonUp(Point p, uint32_t modKeys = 0);
  // Moves the pointer with the buttons held that the last presses left down.
  void MouseMove(Point p, uint32_t modKeys = 0);
  void Click(Point p, uint32_t modKeys = 0);
  void DoubleClick(Point p, uint32_t modKeys = 0);
  void RightClick(Point p, uint32_t modKeys = 0);
  // A left-button drag through the points: press at the first, moves, release at the last.
  void Drag(const std::vector<Point>& points, uint32_t modKeys = 0);

  // Key input to the focused widget of the window's top-level window. virtualKey as in Input.h;
  // modKeys kMkShift, kMkControl. KeyPress is down and up.
  void KeyDown(uint32_t virtualKey, uint32_t modKeys = 0, bool autoRepeat = false);
  void KeyUp(uint32_t virtualKey, uint32_t modKeys = 0);
  void KeyPress(uint32_t virtualKey, uint32_t modKeys = 0);
  // Types the text (UTF-8) as key presses with that text.
  void Type(const std::string& utf8);

  // Fires timer id as if its period had passed; false when the window has no such timer.
  bool Tick(int32_t timerId);
  bool HasTimer(int32_t timerId) const;
  // The period of timer id, or -1 when there is none.
  int64_t TimerPeriod(int32_t timerId) const;

  // Delivers pending posted messages and paints (one pass of the event loop); returns how many
  // posted commands and closes were delivered.
  static int32_t ProcessEvents();
  // Runs event-loop passes until no posted command, close or paint is pending (at most
  // maxPasses); returns how many commands and closes were delivered.
  static int32_t Drain(int32_t maxPasses = 100);

  // Paints what is invalid now, through the window system's paint path.
  void PaintNow();
  const std::vector<PaintCall>& PaintCalls() const;
  void ClearPaintCalls();
  // The invalid area still waiting for a paint (empty rectangle when none).
  Rect PendingInvalid() const;

  // The retained image of the client area (what Paint and ClientDc drew).
  Colour Pixel(int32_t x, int32_t y) const;
  Bitmap RetainedImage() const;
  // What the window shows on the screen, its client area only, grabbed from the widget.
  Bitmap Grab() const;

 private:
  Window* window_;
  uint64_t windowId_;
  std::vector<PaintCall> paints_;
  int observer_ = 0;
};

// Scripted pop-up menus: while a script lives, PopupMenu::Track opens no menu; it records the
// menu and answers with the next scripted choice (or nothing chosen when none is left).
class ScriptedPopupMenus {
 public:
  ScriptedPopupMenus();
  ~ScriptedPopupMenus();
  ScriptedPopupMenus(const ScriptedPopupMenus&) = delete;
  ScriptedPopupMenus& operator=(const ScriptedPopupMenus&) = delete;

  ScriptedPopupMenus& Choose(int32_t id);
  ScriptedPopupMenus& Dismiss();

  struct Shown {
    std::vector<PopupItem> items;
    Point at;
    TrackButton button = TrackButton::Right;
  };
  const std::vector<Shown>& Menus() const { return shown_; }
  size_t Pending() const { return answers_.size() - next_; }

  // Called by PopupMenu::Track while the script is active.
  TrackResult Answer(const Shown& menu);

 private:
  std::vector<TrackResult> answers_;
  size_t next_ = 0;
  std::vector<Shown> shown_;
  ScriptedPopupMenus* outer_ = nullptr;
};

ScriptedPopupMenus* ActivePopupScript();

// Runs action at the next pass of the event loop (for acting inside a modal run).
void RunSoon(std::function<void()> action);

}  // namespace platform::testing
