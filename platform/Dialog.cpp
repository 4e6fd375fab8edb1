/*
 * Builds a modal dialog from its template and runs it until a command ends it. The constructor
 * finds the template and works out base units, style and position; SetupWindow then sizes the
 * created window, settles the background colour, makes the controls and installs the key filter.
 * Commands from Enter, Esc and the close box go to EvCommand, which leads kIdOk and kIdCancel
 * through CmOk and CmCancel to EndDialog.
 */
#include "platform/Dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QWidget>
#include <string>

#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "platform/WindowImpl.h"
#include "platform/controls/Button.h"
#include "platform/controls/Control.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"

namespace platform {
namespace detail {

// Enter and Esc that no control took reach the dialog's widget last.
class DialogKeys : public QObject {
 public:
  // The widget owns the filter, while the dialog is held by weak id, so a key that arrives when
  // the id no longer resolves is left alone.
  DialogKeys(Dialog& dialog, QObject* parent) : QObject(parent), dialog_(WeakIdOf(dialog)) {}

  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) return false;
    auto* dialog = dynamic_cast<Dialog*>(FromWeakId(dialog_));
    if (!dialog) return false;
    const int32_t id = key == Qt::Key_Escape ? kIdCancel : dialog->EnterCommandId();
    // An id of -1 means the default button is disabled: nothing is sent, yet the key still counts
    // as handled.
    if (id >= 0) dialog->RunCommand(id);
    return true;
  }

 private:
  uint64_t dialog_;
};

}  // namespace detail

namespace {

Colour ToColour(const QColor& c) {
  return Colour(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()));
}

}  // namespace

Dialog::Dialog(Window* parent, int32_t templateId)
    : Window(parent), templateId_(templateId), template_(FindDialogTemplate(templateId)) {
  Application::Ensure();
  base_ = CurrentDialogBaseUnits();
  uint32_t style = kWsPopup;
  if (template_) {
    if (template_->style & kDsCaption) style |= kWsCaption;
    if (template_->style & kDsSysMenu) style |= kWsSysMenu;
    SetCaption(DialogText(template_->captionTextId, template_->caption));
    const Rect r = DialogRectToPixels(template_->x, template_->y, template_->cx, template_->cy, base_);
    Point at{r.left, r.top};
    // Without a created owner the template's pixels are used as they stand.
    if (parent && parent->IsCreated()) at = parent->ClientToScreen(at);
    SetPlacement(at.x, at.y, r.right - r.left, r.bottom - r.top);
  }
  SetStyle(style);
  SetWindowFont(DialogFont(), false);
}

Dialog::~Dialog() = default;

int32_t Dialog::Execute() {
  if (!template_) return -1;
  if (!testing::ActiveDialogScript() && testing::RealMessageBoxesForbidden()) {
    testing::ReportFailure("unexpected dialog " + std::to_string(templateId_));
    return kIdCancel;
  }
  return Window::Execute();
}

void Dialog::EndDialog(int32_t code) { EndModal(code); }

void Dialog::SetupWindow() {
  if (template_) {
    // The template gives the client area; the frame the window system adds comes around it.
    const Rect outer = GetWindowRect();
    // The frame is the outer size less the client size, which needs the created window. An outer
    // width of 406 with a client width of 400 gives a frame of 6; a template 100 units wide at
    // base.x 8 needs 200 pixels, so the window becomes 206 wide.
    const Rect client = GetClientRect();
    const int32_t frameX = (outer.right - outer.left) - client.right;
    const int32_t frameY = (outer.bottom - outer.top) - client.bottom;
    const Rect size = DialogRectToPixels(0, 0, template_->cx, template_->cy, base_);
    MoveWindow(outer.left, outer.top, size.right + frameX, size.bottom + frameY, false);
  }
  const QPalette system = QApplication::palette();
  Colour text = ToColour(system.color(QPalette::WindowText));
  Colour back = ToColour(system.color(QPalette::Window));
  EvCtlColor(*this, kCtlColorDialog, text, back);
  SetBkgndColour(back);
  // Template rows come first, so that a child made in code for a row's id has its placement and
  // style before Window::SetupWindow runs.
  if (template_) MakeControls();
  Window::SetupWindow();  // the children made in code
  if (QWidget* w = detail::WidgetOf(*this)) w->installEventFilter(new detail::DialogKeys(*this, w));
}

void Dialog::MakeControls() {
  rowWindows_.resize(template_->controlCount, 0);
  int32_t run = -1;
  bool afterRadio = false;
  for (size_t i = 0; i < template_->controlCount; ++i) {
    const ControlTemplate& row = template_->controls[i];
    Window* w = detail::FromWeakId(rowWindows_[i]);
    if (!w && row.id != -1) {
      // A control object the dialog's code made for this id.
      for (Window* child : Children()) {
        if (child->Id() != row.id) continue;
        bool taken = false;
        // A child serves one row only: with two rows of the same id, the second takes the next
        // unclaimed child or gets a plain control.
        for (uint64_t other : rowWindows_) taken = taken || other == detail::WeakIdOf(*child);
        if (!taken) {
          w = child;
          break;
        }
      }
    }
    if (!w) w = MakeTemplateControl(this, row);
    if (!w) continue;
    rowWindows_[i] = detail::WeakIdOf(*w);
    if (auto* control = dynamic_cast<Control*>(w)) {
      control->ApplyTemplate(row, base_);
    } else {
      const Rect r = DialogRectToPixels(row.x, row.y, row.cx, row.cy, base_);
      w->SetPlacement(r.left, r.top, r.right - r.left, r.bottom - r.top);
      w->SetStyle(kWsChild | (row.flags & kCsHidden ? 0 : kWsVisible) | (row.flags & kCsDisabled ? kWsDisabled : 0));
    }
    const bool radio = row.kind == ControlKind::RadioButton;
    // Runs of radio buttons are numbered from 0: the rows radio, radio, label, radio get 0, 0 and
    // 1, and kCsGroup on the second radio would make that 0, 1 and 2.
    if (radio && (!afterRadio || (row.flags & kCsGroup))) ++run;
    if (auto* button = dynamic_cast<RadioButton*>(w); button && radio) button->SetTemplateGroup(run);
    afterRadio = radio;
    w->Create();
  }
}

int32_t Dialog::EnterCommandId() const {
  Window* focus = Window::GetFocus();
  auto* focused = dynamic_cast<Button*>(focus);
  // Only an enabled button that is a direct child counts here; otherwise the first default button
  // decides.
  if (focused && focused->Parent() == this && focused->IsWindowEnabled()) return focused->Id();
  for (Window* child : Children()) {
    auto* button = dynamic_cast<Button*>(child);
    if (button && button->IsDefault()) return button->IsWindowEnabled() ? button->Id() : -1;
  }
  return kIdOk;
}

void Dialog::RunCommand(int32_t id) {
  detail::HandlerScope scope(*this);
  EvCommand(id);
}

bool Dialog::EvCommand(int32_t id) {
  if (id == kIdOk) {
    CmOk();
    return true;
  }
  if (id == kIdCancel) {
    CmCancel();
    return true;
  }
  return false;
}

void Dialog::EvClose() { EvCommand(kIdCancel); }

void Dialog::CmOk() {
  if (CanClose()) EndDialog(kIdOk);
}

// CanClose is not asked, so a dialog whose entries it would refuse can still be left.
void Dialog::CmCancel() { EndDialog(kIdCancel); }

}  // namespace platform
