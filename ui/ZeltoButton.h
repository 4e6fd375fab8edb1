// An owner-drawn button of the views: a bevelled face with a caption that a derived button
// draws, acting on release of the button that pressed it. The mouse is captured from press to
// release, so a release outside still acts; a toggle button changes its state already on the
// press.
#pragma once

#include <cstdint>

#include "platform/Window.h"

// Style bits.
inline constexpr int32_t kButtonToggle = 1;    // stays down until pressed again
inline constexpr int32_t kButtonDown = 4;      // shown pressed
inline constexpr int32_t kButtonRight = 8;     // the right button acts too
inline constexpr int32_t kButtonDisabled = 16; // inert, caption etched

class ZeltoButton : public platform::Window {
 public:
  ZeltoButton(platform::Window* parent, int32_t x, int32_t y, int32_t width, int32_t height, int32_t style);

  // A style without the toggle bits also clears down.
  void SetStyle(int32_t style);
  void SetStyleAndPos(int32_t x, int32_t y, int32_t width, int32_t height, int32_t style);
  // Only for a toggle button.
  void SetDown(int32_t down);
  void SetDisabled(int32_t disabled);

  int32_t Down() const { return down_; }
  int32_t Disabled() const { return disabled_; }
  int32_t Toggle() const { return toggle_; }
  // 0 left, 1 right: the button of the last press.
  int32_t Which() const { return which_; }

  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;
  void EvLButtonDown(uint32_t modKeys, const platform::Point& p) override;
  void EvLButtonUp(uint32_t modKeys, const platform::Point& p) override;
  void EvLButtonDblClk(uint32_t modKeys, const platform::Point& p) override;
  void EvRButtonDown(uint32_t modKeys, const platform::Point& p) override;
  void EvRButtonUp(uint32_t modKeys, const platform::Point& p) override;
  void EvRButtonDblClk(uint32_t modKeys, const platform::Point& p) override;

 protected:
  virtual void DrawCaption(platform::Dc& dc);
  virtual void Clicked();
  // Centred, etched when disabled.
  void DrawCaptionText(platform::Dc& dc, const char* text);
  void DrawFrame(platform::Dc& dc);

 private:
  void Press(int32_t which);
  void Release(int32_t which);

  uint8_t pressed_ = 0;
  uint8_t which_ = 0;
  int32_t toggle_ = 0;
  int32_t down_ = 0;
  int32_t rightButton_ = 0;
  int32_t disabled_ = 0;
};
