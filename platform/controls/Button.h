// Buttons: push buttons, check boxes, radio buttons and group boxes. A click of a push button,
// check box or radio button sends its parent the command of its id. A check box ticks itself and
// a radio button checks itself and clears the other radio buttons of its group when clicked;
// setting a check from code tells nobody and changes nothing else. A radio button's group is its
// group box (made in code) or its run of radio buttons in its template (a kCsGroup row starts a
// new one); radio buttons of neither kind are each alone. Disabling a group keeps its checks.
#pragma once

#include "platform/controls/Control.h"

namespace platform {

class Button : public Control {
 public:
  Button(Window* parent, int32_t id, const char* text, int32_t x, int32_t y, int32_t width, int32_t height,
         bool isDefault = false);
  Button(Window* parent, int32_t resourceId);

  // The button Enter presses in its dialog unless the focus is on another push button.
  bool IsDefault() const { return (ControlFlags() & kBsDefault) != 0; }

 private:
  void Install();
};

class GroupBox : public Control {
 public:
  GroupBox(Window* parent, int32_t id, const char* text, int32_t x, int32_t y, int32_t width, int32_t height);
  GroupBox(Window* parent, int32_t resourceId);

 private:
  void Install();
};

inline constexpr int32_t kUnchecked = 0;
inline constexpr int32_t kChecked = 1;

class CheckBox : public Control {
 public:
  CheckBox(Window* parent, int32_t id, const char* text, int32_t x, int32_t y, int32_t width, int32_t height);
  CheckBox(Window* parent, int32_t resourceId);

  int32_t GetCheck() const;
  void SetCheck(int32_t state);

 protected:
  CheckBox(ControlKind kind, Window* parent, int32_t id, const char* text, int32_t x, int32_t y, int32_t width,
           int32_t height);
  CheckBox(ControlKind kind, Window* parent, int32_t resourceId);
  // The user clicked: the check has changed; tell the parent.
  virtual void Clicked();

 private:
  void Install();
  bool checked_ = false;
};

class RadioButton : public CheckBox {
 public:
  // group: the group box whose radio buttons are one group (null: this one alone).
  RadioButton(Window* parent, int32_t id, const char* text, int32_t x, int32_t y, int32_t width, int32_t height,
              GroupBox* group);
  RadioButton(Window* parent, int32_t resourceId);

  // The dialog numbers the runs of radio buttons of its template.
  void SetTemplateGroup(int32_t run) { templateRun_ = run; }
  bool SameGroup(const RadioButton& other) const;

 protected:
  void Clicked() override;

 private:
  uint64_t groupBox_ = 0;  // weak id of the group box
  int32_t templateRun_ = -1;
};

}  // namespace platform
