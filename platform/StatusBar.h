// A status bar along the bottom of a frame: a hint pane on the left (menu and tool-bar hints)
// and, on the right, the indicators asked for: Caps Lock, Num Lock, Scroll Lock and Overtype.
// An indicator shows its text while its mode is on. The lock states are read from the keyboard
// at each wait of the event loop; Insert, pressed in the bar's frame, toggles Overtype.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Window.h"

class QObject;

namespace platform {

inline constexpr uint32_t kIndicatorCapsLock = 0x1;
inline constexpr uint32_t kIndicatorNumLock = 0x2;
inline constexpr uint32_t kIndicatorScrollLock = 0x4;
inline constexpr uint32_t kIndicatorOvertype = 0x8;

struct LockKeyStates {
  bool capsLock = false;
  bool numLock = false;
  bool scrollLock = false;
};

// Where the lock states come from: the keyboard's indicators through XKB on the X display, all
// off where there is none. Tests put their own source in; returns the one it replaces (an empty
// source restores the keyboard's).
using LockKeySource = std::function<LockKeyStates()>;
LockKeySource SetLockKeySource(LockKeySource source);
LockKeyStates ReadLockKeys();

class StatusBar : public Window {
 public:
  StatusBar(Window* parent, uint32_t indicators);
  ~StatusBar() override;

  void SetHintText(const char* cp932);
  const std::string& HintText() const { return hint_; }
  bool IsIndicatorOn(uint32_t indicator) const { return (on_ & indicator) != 0; }
  // Reads the lock keys now (what each wait of the event loop does).
  void UpdateIndicators();
  void ToggleOvertype();

  int32_t DesiredHeight() const;
  // The panes, in the bar's client coordinates: the hint pane, then one per indicator asked for
  // in the order Caps, Num, Scroll, Overtype.
  Rect HintPane() const;
  Rect IndicatorPane(uint32_t indicator) const;

  void Paint(Dc& dc, bool erase, const Rect& rect) override;
  void SetupWindow() override;
  void CleanupWindow() override;

 private:
  int32_t TextHeight() const;
  uint32_t indicators_;
  uint32_t on_ = 0;
  std::string hint_;
  int32_t idle_ = 0;
  QObject* insertWatch_ = nullptr;
};

}  // namespace platform
