/*
 * Puts Qt widgets behind the button controls. Constructors only register a widget factory; the Qt
 * widget itself is made later, when the window is created, and takes its starting state from the
 * control object. Qt signals then lead back into the object: a toggle updates the stored check,
 * and a click ends in CommandParent. Radio buttons also clear the rest of their group before that
 * command goes out.
 */
#include "platform/controls/Button.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

#include "platform/WindowImpl.h"
#include "platform/controls/ControlImpl.h"

namespace platform {
namespace {

// Enter is the dialog's: it presses the focused push button or the default one, never twice.
class PushWidget : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      // An ignored key event goes on to the parent widget, so the dialog gets it. QPushButton's
      // own handling would click a default button here as well.
      e->ignore();
      return;
    }
    QPushButton::keyPressEvent(e);
  }
};

// A click anywhere in its box counts, not only on the mark and the text.
class CheckWidget : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// A radio button stays checked when clicked again, as on the original platform.
class RadioWidget : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
  // Auto-exclusion is off for these buttons, so Qt's own version would toggle and a second click
  // would uncheck the button.
  void nextCheckState() override { setChecked(true); }
};

}  // namespace

// --- Button

Button::Button(Window* parent, int32_t id, const char* text, int32_t x, int32_t y, int32_t width, int32_t height,
               bool isDefault)
    : Control(ControlKind::Button, parent, id, text, x, y, width, height, isDefault ? kBsDefault : 0) {
  Install();
}

Button::Button(Window* parent, int32_t resourceId) : Control(ControlKind::Button, parent, resourceId) { Install(); }

void Button::Install() {
  detail::SetWidgetFactory(*this, [this](QWidget* parentWidget) -> QWidget* {
    auto* button = new PushWidget(parentWidget);
    // With auto-default on, Qt would make a button in a dialog the default one as it takes the
    // focus; only the flag read by IsDefault decides here.
    button->setAutoDefault(false);
    button->setDefault(IsDefault());
    detail::FollowCaption(button, [](QPushButton* b, const QString& t) { b->setText(t); });
    QObject::connect(button, &QAbstractButton::clicked, button, [this] { CommandParent(); });
    return button;
  });
}

// --- GroupBox

GroupBox::GroupBox(Window* parent, int32_t id, const char* text, int32_t x, int32_t y, int32_t width, int32_t height)
    : Control(ControlKind::GroupBox, parent, id, text, x, y, width, height, 0) {
  Install();
}

GroupBox::GroupBox(Window* parent, int32_t resourceId) : Control(ControlKind::GroupBox, parent, resourceId) { Install(); }

void GroupBox::Install() {
  detail::SetWidgetFactory(*this, [](QWidget* parentWidget) -> QWidget* {
    auto* box = new QGroupBox(parentWidget);
    box->setFocusPolicy(Qt::NoFocus);
    // Only a frame behind the controls over it: it takes no clicks.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    detail::FollowCaption(box, [](QGroupBox* b, const QString& t) { b->setTitle(t); });
    return box;
  });
}

// --- CheckBox

CheckBox::CheckBox(Window* parent, int32_t id, const char* text, int32_t x, int32_t y, int32_t width, int32_t height)
    : CheckBox(ControlKind::CheckBox, parent, id, text, x, y, width, height) {}

CheckBox::CheckBox(Window* parent, int32_t resourceId) : CheckBox(ControlKind::CheckBox, parent, resourceId) {}

CheckBox::CheckBox(ControlKind kind, Window* parent, int32_t id, const char* text, int32_t x, int32_t y, int32_t width,
                   int32_t height)
    : Control(kind, parent, id, text, x, y, width, height, 0) {
  Install();
}

CheckBox::CheckBox(ControlKind kind, Window* parent, int32_t resourceId) : Control(kind, parent, resourceId) {
  Install();
}

void CheckBox::Install() {
  detail::SetWidgetFactory(*this, [this](QWidget* parentWidget) -> QWidget* {
    QAbstractButton* button = nullptr;
    if (Kind() == ControlKind::RadioButton) {
      auto* radio = new RadioWidget(parentWidget);
      radio->setAutoExclusive(false);  // its group is ours, not every radio button of the parent
      button = radio;
    } else {
      button = new CheckWidget(parentWidget);
    }
    // Set before the signals are connected, so it reports nothing. It brings in a check set before
    // creation, or kept from an earlier widget.
    button->setChecked(checked_);
    detail::FollowCaption(button, [](QAbstractButton* b, const QString& t) { b->setText(t); });
    // Qt emits toggled before clicked, so checked_ already holds the new state when Clicked runs.
    // A change from code emits toggled but not clicked, hence no command.
    QObject::connect(button, &QAbstractButton::toggled, button, [this](bool on) { checked_ = on; });
    QObject::connect(button, &QAbstractButton::clicked, button, [this] { Clicked(); });
    return button;
  });
}

int32_t CheckBox::GetCheck() const { return checked_ ? kChecked : kUnchecked; }

// Any state other than kUnchecked counts as checked: after SetCheck(2), GetCheck returns 1.
// Without a widget only checked_ changes, and the factory applies it later.
void CheckBox::SetCheck(int32_t state) {
  checked_ = state != kUnchecked;
  if (auto* button = qobject_cast<QAbstractButton*>(detail::WidgetOf(*this))) button->setChecked(checked_);
}

void CheckBox::Clicked() { CommandParent(); }

// --- RadioButton

RadioButton::RadioButton(Window* parent, int32_t id, const char* text, int32_t x, int32_t y, int32_t width,
                         int32_t height, GroupBox* group)
    : CheckBox(ControlKind::RadioButton, parent, id, text, x, y, width, height),
      groupBox_(group ? detail::WeakIdOf(*group) : 0) {}

// No group box is recorded, so the button stands alone until SetTemplateGroup gives it a run.
RadioButton::RadioButton(Window* parent, int32_t resourceId) : CheckBox(ControlKind::RadioButton, parent, resourceId) {}

// A group box takes precedence over a template run. Two buttons with neither have 0 and -1, and
// the test for a run of at least 0 keeps those equal -1 values from making them a group.
bool RadioButton::SameGroup(const RadioButton& other) const {
  if (Parent() != other.Parent()) return false;
  if (groupBox_ != 0) return groupBox_ == other.groupBox_;
  return templateRun_ >= 0 && templateRun_ == other.templateRun_;
}

// The others are cleared before the command is sent, so a parent reading the checks in its handler
// finds the group settled. Clicking a button already checked still sends the command.
void RadioButton::Clicked() {
  if (Window* parent = Parent()) {
    for (Window* sibling : parent->Children()) {
      auto* radio = dynamic_cast<RadioButton*>(sibling);
      if (radio && radio != this && SameGroup(*radio) && radio->GetCheck() != kUnchecked) radio->SetCheck(kUnchecked);
    }
  }
  CheckBox::Clicked();
}

}  // namespace platform
