// The tip window of the tool bar: one short text under the button the mouse rests on. A tip
// shows after a second of rest, or at once when another tip was hidden less than half a second
// ago (so moving along the bar keeps showing tips), and hides by itself after five seconds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Window.h"
#include "platform/gdi/DrawTypes.h"

class BalloonHelpWindow : public platform::Window {
 public:
  // The command of ShowTip that shows; any other hides.
  static constexpr int32_t kShowTip = 5;
  static constexpr int32_t kDelayTimer = 0;    // before a tip shows
  static constexpr int32_t kRecentTimer = 1;   // after a tip hid: the next one shows at once
  static constexpr int32_t kDisplayTimer = 2;  // how long a tip stays
  static constexpr uint32_t kDelayMs = 1000;
  static constexpr uint32_t kRecentMs = 500;
  static constexpr uint32_t kDisplayMs = 5000;

  // A child of the frame, made when the first tip is asked for.
  explicit BalloonHelpWindow(platform::Window* parent);
  ~BalloonHelpWindow() override;

  // Shows text (CP932) with the window's top-left corner at (x, y) in the parent's client
  // coordinates, or hides the tip.
  void ShowTip(int32_t command, int32_t x, int32_t y, const char* text);

  bool IsShown() const { return shown_; }
  bool IsRecent() const { return recent_; }
  // The tip's text; null when there is none.
  const char* TipText() const { return text_ ? text_->c_str() : nullptr; }

  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;
  void SetupWindow() override;
  void EvTimer(int32_t timerId) override;

 private:
  static const platform::FontSpec& TipFont();
  static int32_t TipCellWidth();
  static int32_t TipCellHeight();
  void Hide();

  bool shown_ = false;
  bool created_ = false;
  bool recent_ = false;
  int32_t cellWidth_ = 0;
  int32_t cellHeight_ = 0;
  std::optional<std::string> text_;
};
