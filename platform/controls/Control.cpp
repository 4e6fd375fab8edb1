#include "platform/controls/Control.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPalette>
#include <QWidget>

#include "platform/ScrollBar.h"
#include "platform/WindowImpl.h"
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Static.h"

namespace platform {
namespace {

Colour ToColour(const QColor& c) {
  return Colour(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()));
}

bool TakesFocus(ControlKind kind) {
  return kind != ControlKind::Static && kind != ControlKind::GroupBox;
}

// Tells the control before its widget (or a list's viewport) paints.
class PaintNotice : public QObject {
 public:
  PaintNotice(Control& control, QObject* parent) : QObject(parent), control_(detail::WeakIdOf(control)) {}

  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::Paint) return false;
    if (auto* control = dynamic_cast<Control*>(detail::FromWeakId(control_))) {
      detail::HandlerScope scope(*control);
      control->EvControlPaint();
    }
    return false;
  }

 private:
  uint64_t control_;
};

}  // namespace

Control::Control(ControlKind kind, Window* parent, int32_t id, const char* text, int32_t x, int32_t y, int32_t width,
                 int32_t height, uint32_t flags)
    : Window(parent), kind_(kind) {
  SetId(id);
  SetPlacement(x, y, width, height);
  if (text) SetCaption(text);
  ApplyFlags(flags);
}

Control::Control(ControlKind kind, Window* parent, int32_t resourceId) : Window(parent), kind_(kind), fromTemplate_(true) {
  SetId(resourceId);
  ApplyFlags(0);
}

Control::~Control() {
  // The widget goes a little later than this object: nothing of it may call back here.
  if (QWidget* w = detail::WidgetOf(*this)) QObject::disconnect(w, nullptr, nullptr, nullptr);
}

void Control::ApplyFlags(uint32_t flags) {
  flags_ = flags;
  uint32_t style = kWsChild;
  if (!(flags & kCsHidden)) style |= kWsVisible;
  if (flags & kCsDisabled) style |= kWsDisabled;
  if (TakesFocus(kind_) && !(flags & kCsNoTabStop)) style |= kWsTabStop;
  SetStyle(style);
}

void Control::ApplyTemplate(const ControlTemplate& row, const DialogBaseUnits& base) {
  const Rect r = DialogRectToPixels(row.x, row.y, row.cx, row.cy, base);
  SetPlacement(r.left, r.top, r.right - r.left, r.bottom - r.top);
  ApplyFlags(row.flags);
  SetText(DialogText(row.textId, row.text));
}

void Control::SetText(const char* cp932) { SetCaption(cp932); }
std::string Control::GetText() const { return Caption(); }

void Control::EvControlPaint() {}

int32_t Control::CtlColorKind() const {
  switch (kind_) {
    case ControlKind::Edit: return kCtlColorEdit;
    case ControlKind::ListBox:
    case ControlKind::ComboBox: return kCtlColorListBox;
    case ControlKind::Static: return kCtlColorStatic;
    case ControlKind::ScrollBar: return kCtlColorScrollBar;
    default: return kCtlColorButton;
  }
}

void Control::SetupWindow() {
  Window::SetupWindow();
  QWidget* w = detail::WidgetOf(*this);
  Window* parent = Parent();
  if (!w || !parent) return;
  auto* notice = new PaintNotice(*this, w);
  w->installEventFilter(notice);
  if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) area->viewport()->installEventFilter(notice);
  // Out of the Tab order, a control still takes the focus when clicked.
  if (TakesFocus(kind_) && (flags_ & kCsNoTabStop)) w->setFocusPolicy(Qt::ClickFocus);
  QPalette::ColorRole textRole = QPalette::WindowText;
  QPalette::ColorRole backRole = QPalette::Window;
  switch (kind_) {
    case ControlKind::Button: textRole = QPalette::ButtonText; backRole = QPalette::Button; break;
    case ControlKind::Edit:
    case ControlKind::ListBox:
    case ControlKind::ComboBox: textRole = QPalette::Text; backRole = QPalette::Base; break;
    default: break;
  }
  QPalette palette = w->palette();
  // Only the enabled colours change: a disabled control keeps the system's greyed text.
  const Colour systemText = ToColour(palette.color(QPalette::Active, textRole));
  const Colour systemBack = ToColour(palette.color(QPalette::Active, backRole));
  Colour text = systemText;
  Colour back = systemBack;
  {
    detail::HandlerScope self(*this);
    detail::HandlerScope scope(*parent);
    parent->EvCtlColor(*this, CtlColorKind(), text, back);
  }
  if (text == systemText && back == systemBack) return;
  const QColor textColour(text.r, text.g, text.b), backColour(back.r, back.g, back.b);
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) palette.setColor(group, textRole, textColour);
  // The background is the same whether the control is enabled or not.
  palette.setColor(backRole, backColour);
  // Qt fills check boxes and radio buttons in their button colour, not the window colour.
  if (kind_ == ControlKind::CheckBox || kind_ == ControlKind::RadioButton) palette.setColor(QPalette::Button, backColour);
  w->setPalette(palette);
  // A label or a check box is drawn over its parent unless it fills its own background.
  if (backRole == QPalette::Window && back != systemBack) w->setAutoFillBackground(true);
}

void Control::NotifyParent(int32_t code) {
  Window* parent = Parent();
  if (!parent) return;
  // The parent may move, hide or delete this control from its handler; it waits until that returns.
  detail::HandlerScope self(*this);
  detail::HandlerScope scope(*parent);
  parent->EvChildNotify(Id(), code);
}

void Control::CommandParent() {
  Window* parent = Parent();
  if (!parent) return;
  detail::HandlerScope self(*this);
  detail::HandlerScope scope(*parent);
  parent->EvCommand(Id());
}

Window* MakeTemplateControl(Window* dialog, const ControlTemplate& row) {
  switch (row.kind) {
    case ControlKind::Button: return new Button(dialog, row.id);
    case ControlKind::Edit: return new Edit(dialog, row.id);
    case ControlKind::ListBox: return new ListBox(dialog, row.id);
    case ControlKind::ComboBox: return new ComboBox(dialog, row.id);
    case ControlKind::CheckBox: return new CheckBox(dialog, row.id);
    case ControlKind::RadioButton: return new RadioButton(dialog, row.id);
    case ControlKind::GroupBox: return new GroupBox(dialog, row.id);
    case ControlKind::Static: return new Static(dialog, row.id);
    case ControlKind::ScrollBar:
      return new ScrollBar(dialog, row.id, 0, 0, 0, 0, (row.flags & kSbsHorizontal) != 0);
  }
  return nullptr;
}

}  // namespace platform
