// A scroll bar control. The user's actions move its position by the line or page step (or to
// the thumb) and then tell the parent through EvChildNotify(id, scroll code). Setting the range
// or the position from code tells nobody, so a parent may set them from its own notification.
#pragma once

#include <cstdint>

#include "platform/Window.h"

namespace platform {

// Scroll codes.
inline constexpr int32_t kSbLineUp = 0;  // also left
inline constexpr int32_t kSbLineDown = 1;
inline constexpr int32_t kSbPageUp = 2;
inline constexpr int32_t kSbPageDown = 3;
inline constexpr int32_t kSbThumbPosition = 4;  // the thumb was let go
inline constexpr int32_t kSbThumbTrack = 5;     // the thumb is being dragged
inline constexpr int32_t kSbTop = 6;
inline constexpr int32_t kSbBottom = 7;
inline constexpr int32_t kSbEndScroll = 8;

class ScrollBar : public Window {
 public:
  // A child scroll bar at (x, y) of that size; range 0..100, position 0, line step 1, page 10.
  ScrollBar(Window* parent, int32_t id, int32_t x, int32_t y, int32_t width, int32_t height,
            bool horizontal);
  ~ScrollBar() override;

  bool IsHorizontal() const;
  // min > max is taken as max..min. The position is held inside the range.
  void SetRange(int32_t min, int32_t max, bool redraw = true);
  void GetRange(int32_t& min, int32_t& max) const;
  void SetPosition(int32_t position, bool redraw = true);
  int32_t GetPosition() const;
  // Steps below 1 are raised to 1.
  void SetLineMagnitude(int32_t step);
  int32_t LineMagnitude() const;
  void SetPageMagnitude(int32_t step);
  int32_t PageMagnitude() const;

  // What the user's action with that code does: moves the position (thumbPosition for the
  // thumb codes), then notifies the parent. The widget's own clicks and drags come here too.
  void UserScroll(int32_t code, int32_t thumbPosition = 0);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
