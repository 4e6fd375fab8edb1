// The program's own buttons, edit boxes, combo boxes, list boxes and radio buttons. Each one
// reports chosen navigation keys or mouse buttons to its parent window as a command carrying the
// control's own id, instead of handling them, and remembers which event it was. The parent's
// handler for that id reads GetEventType at once and moves the focus, accepts, cancels or opens a
// menu.
//
// What each reports (anything else gets the control's normal handling):
//   ZeltoTButton       Tab, Shift+Tab, Enter
//   ZeltoTEdit         Tab, Shift+Tab, Enter, Esc (and it selects its first line on focus)
//   ZeltoTComboBox     Tab, Shift+Tab, Enter, Esc
//   ZeltoTListBox      the right button going down
//   ZeltoReTListBox    the right button going down, F2 (on a control of its dialog's template)
//   ZeltoTRadioButton  the arrow keys, Tab, Shift+Tab, Enter, Esc
//
// The kind is held from the report until the control's next input, paint or focus event; what
// the parent's handler does to the focus or the screen while it runs never clears it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"

// The event a wrapper reported last.
enum ControlEventKind : int32_t {
  CeNone = 0,  // none (a click, or any event since the report)
  CeEnter = 1,
  CeEsc = 2,
  CeTab = 3,
  CeShiftTab = 4,
  CeUp = 5,
  CeDown = 6,
  CeRight = 7,
  CeLeft = 8,
  CeRightButton = 9,
  CeF2 = 10,
};

// The mix-in that holds the last reported kind; 0 when made.
class ZeltoControlEventType {
 public:
  int32_t GetEventType() const { return eventType_; }
  void SetEventType(int32_t kind) { eventType_ = kind; }

 private:
  int32_t eventType_ = CeNone;
};

// The window after `from` in a focus ring (before it when back) that is visible and enabled;
// null when `from` is not in the ring or no other window of it can take the focus.
platform::Window* NextInFocusRing(const std::vector<platform::Window*>& ring, const platform::Window* from,
                                  bool back);
// Whether the parent's control `id` reported Tab (back false) or Shift+Tab (back true) as its
// command, so the window moves the focus along its ring instead of acting on it.
bool ReportedTab(const platform::Window& parent, int32_t id, bool& back);

// Which events a wrapper class reports.
struct ReportedEvents {
  bool tab = false;          // Tab and Shift+Tab
  bool enter = false;
  bool esc = false;
  bool arrows = false;
  bool rightButton = false;  // the right button going down
  bool f2 = false;
};

// A control of kind Base that reports the events asked for. The event hooks of the control come
// before the platform's own key handling (focus chain, default button, typing).
template <class Base>
class ZeltoReporting : public Base, public ZeltoControlEventType {
 public:
  void EvKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) override;
  void EvKeyUp(uint32_t key, uint32_t repeatCount, uint32_t flags) override;
  void EvChar(uint32_t ch, uint32_t repeatCount, uint32_t flags) override;
  void EvLButtonDown(uint32_t modKeys, const platform::Point& p) override;
  void EvLButtonUp(uint32_t modKeys, const platform::Point& p) override;
  void EvLButtonDblClk(uint32_t modKeys, const platform::Point& p) override;
  void EvRButtonDown(uint32_t modKeys, const platform::Point& p) override;
  void EvRButtonUp(uint32_t modKeys, const platform::Point& p) override;
  void EvRButtonDblClk(uint32_t modKeys, const platform::Point& p) override;
  void EvMouseMove(uint32_t modKeys, const platform::Point& p) override;
  void EvSetFocus(platform::Window* lost) override;
  void EvKillFocus(platform::Window* getting) override;
  void EvControlPaint() override;

 protected:
  template <class... Args>
  explicit ZeltoReporting(ReportedEvents events, Args&&... args) : Base(static_cast<Args&&>(args)...), events_(events) {}

  // Any event that reaches the control: the kind held so far is over.
  void Forget();

 private:
  // Stores kind and sends the parent the command of this control's id.
  void Report(int32_t kind);

  ReportedEvents events_;
  bool reporting_ = false;  // inside Report: the parent's handler has not read the kind yet
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

class ZeltoTButton : public ZeltoReporting<platform::Button> {
 public:
  ZeltoTButton(platform::Window* parent, int32_t id, const char* text, int32_t x, int32_t y, int32_t width,
               int32_t height, bool isDefault = false);
};

class ZeltoTEdit : public ZeltoReporting<platform::Edit> {
 public:
  // textLimit counts bytes with the terminator (0: none).
  ZeltoTEdit(platform::Window* parent, int32_t id, const char* text, int32_t x, int32_t y, int32_t width,
             int32_t height, int32_t textLimit = 0);

  // The platform's focus handling, then the whole first line is selected.
  void EvSetFocus(platform::Window* lost) override;
};

class ZeltoTComboBox : public ZeltoReporting<platform::ComboBox> {
 public:
  // flags: the combo box's (kCbsOwnerDrawFixed, kCs...); it is a drop-down list.
  ZeltoTComboBox(platform::Window* parent, int32_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                 uint32_t flags = 0);
};

class ZeltoTListBox : public ZeltoReporting<platform::ListBox> {
 public:
  // flags: the list box's (kLbsSort, kLbsExtendedSel, ...).
  ZeltoTListBox(platform::Window* parent, int32_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                uint32_t flags = 0);
};

// Bound to the list box with that id of its dialog's template.
class ZeltoReTListBox : public ZeltoReporting<platform::ListBox> {
 public:
  ZeltoReTListBox(platform::Window* parent, int32_t resourceId);
};

class ZeltoTRadioButton : public ZeltoReporting<platform::RadioButton> {
 public:
  ZeltoTRadioButton(platform::Window* parent, int32_t id, const char* text, int32_t x, int32_t y, int32_t width,
                    int32_t height, platform::GroupBox* group);
};
