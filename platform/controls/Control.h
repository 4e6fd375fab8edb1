// The controls of dialogs and windows. Each is a child window whose widget is the matching
// control; it is made in code at a place in pixels on any window, or bound by id to a control of
// its dialog's template (placed, styled and captioned from the template when the dialog is made).
//
// What a control tells its parent:
// - a click of a button, check box or radio button is a command with the control's id
//   (EvCommand of the parent);
// - changes, selections, double clicks and focus come as EvChildNotify(id, code);
// - what code does to a control notifies nobody, except setting an edit's text (kEnChange);
// - a click moves the focus to the clicked control first, so the kill-focus notification of the
//   control that had it comes before the click's command; Enter in a dialog moves nothing.
// Texts are CP932.
#pragma once

#include <cstdint>
#include <string>

#include "platform/DialogTemplate.h"
#include "platform/Window.h"

namespace platform {

// Notification codes.
inline constexpr int32_t kEnSetFocus = 0x0100;
inline constexpr int32_t kEnKillFocus = 0x0200;
inline constexpr int32_t kEnChange = 0x0300;  // also when code sets the text
inline constexpr int32_t kLbnSelChange = 1;    // the user changed the selection
inline constexpr int32_t kLbnDblClk = 2;
inline constexpr int32_t kLbnSetFocus = 4;
inline constexpr int32_t kLbnKillFocus = 5;
inline constexpr int32_t kCbnSelChange = 1;  // the user chose another item
inline constexpr int32_t kCbnSetFocus = 3;
inline constexpr int32_t kCbnKillFocus = 4;
inline constexpr int32_t kCbnDropDown = 7;  // the list opens
inline constexpr int32_t kCbnCloseUp = 8;   // the list closed (after the selection change it made)

// What an owner-drawn list or combo box asks its control to draw: one whole row in its rectangle
// (client coordinates of the list; of the combo box for its closed face).
struct DrawItemInfo {
  int32_t index = -1;      // -1: no item (an empty list, a combo box without a choice)
  Rect rect;
  bool selected = false;
  bool focused = false;
  bool comboFace = false;  // the closed combo box's own face, which shows the chosen item
};

class Control : public Window {
 public:
  ~Control() override;

  ControlKind Kind() const { return kind_; }
  // The flags of its template row or constructor (kCs..., kBs..., kEs..., ...).
  uint32_t ControlFlags() const { return flags_; }
  // True for a control bound to a row of its dialog's template.
  bool IsFromTemplate() const { return fromTemplate_; }

  // The text it shows.
  virtual void SetText(const char* cp932);
  virtual std::string GetText() const;

  // Places and styles the control from its template row; the dialog calls it before it makes
  // the control.
  virtual void ApplyTemplate(const ControlTemplate& row, const DialogBaseUnits& base);

  // Asks the parent for its colours (EvCtlColor) and applies them.
  void SetupWindow() override;

  // Told each time the control's widget is about to paint itself (the platform draws a
  // control; Paint is not called for it). The base does nothing.
  virtual void EvControlPaint();

 protected:
  // Made in code: a child of parent at (x, y), in pixels.
  Control(ControlKind kind, Window* parent, int32_t id, const char* text, int32_t x, int32_t y, int32_t width,
          int32_t height, uint32_t flags);
  // Bound to the control with that id of the parent dialog's template.
  Control(ControlKind kind, Window* parent, int32_t resourceId);

  // The parent's EvChildNotify(id, code) and EvCommand(id), run as the platform runs handlers.
  void NotifyParent(int32_t code);
  void CommandParent();
  // The kCtlColor kind the parent is asked about.
  virtual int32_t CtlColorKind() const;

 private:
  void ApplyFlags(uint32_t flags);

  ControlKind kind_;
  uint32_t flags_ = 0;
  bool fromTemplate_ = false;
};

// A plain control for a template row (the dialog makes one for each row no object is bound to).
Window* MakeTemplateControl(Window* dialog, const ControlTemplate& row);

}  // namespace platform
