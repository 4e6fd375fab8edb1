/*
 * Finds controls by id and acts on them through WindowDriver, or through Qt events sent straight
 * to a widget where a pop-up list has no Window of its own. Most methods start with Need, which
 * reports a failure for a missing id; they then do nothing or return an empty value, so a test
 * goes on to its next step. Typed keys are sent by way of the driven window and rely on the focus
 * having been set first. The driver keeps a bare pointer, so the window must outlive it.
 */
#include "platform/testing/DialogDriver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <deque>

#include "platform/Input.h"
#include "platform/ScrollBar.h"
#include "platform/Window.h"
#include "platform/WindowImpl.h"
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/WindowDriver.h"

namespace platform::testing {
namespace {

// Halves are cut off: a rectangle from (0,0) to (75,23) gives (37,11).
Point Middle(const Rect& r) { return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Input to a widget of a pop-up list, which has no window of ours to address.
void SendToViewport(QAbstractItemView* view, QEvent::Type type, const QPoint& at) {
  QWidget* viewport = view->viewport();
  // The last button argument is the set still held down after the event, hence none for a release.
  QMouseEvent e(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &e);
}

}  // namespace

DialogDriver::DialogDriver(Window& window) : window_(&window) {
  // Input goes to the active window; a modal run has just shown this one.
  if (QWidget* w = detail::WidgetOf(window)) {
    QWidget* top = w->window();
    if (!top->isActiveWindow()) {
      top->activateWindow();
      QCoreApplication::processEvents();
    }
  }
}

// Searches level by level, so with a repeated id the control nearest to the window wins, and among
// those on one level the first reached. The window itself is not matched.
Window* DialogDriver::Find(int32_t id) const {
  std::deque<Window*> todo{window_};
  while (!todo.empty()) {
    Window* w = todo.front();
    todo.pop_front();
    for (Window* c : w->Children()) {
      if (c->Id() == id) return c;
      todo.push_back(c);
    }
  }
  return nullptr;
}

Window* DialogDriver::Need(int32_t id) const {
  Window* w = Find(id);
  if (!w) ReportFailure("no control " + std::to_string(id) + " in the window");
  return w;
}

void DialogDriver::Click(int32_t id) {
  if (Window* c = Need(id)) WindowDriver(*c).Click(Middle(c->GetClientRect()));
}

// Clicks at most once, and leaves a box alone that is already in the wanted state; IsChecked
// counts any state other than kUnchecked as on.
void DialogDriver::Check(int32_t id, bool on) {
  if (IsChecked(id) != on) Click(id);
}

void DialogDriver::Focus(int32_t id) {
  if (Window* c = Need(id)) c->SetFocus();
}

void DialogDriver::KillFocus(int32_t id) {
  Window* c = Need(id);
  if (!c) return;
  // clearFocus has an effect only on the widget that holds the focus, so the control gets it
  // first; only then is there a focus to lose.
  if (!c->HasFocus()) c->SetFocus();
  if (QWidget* w = detail::WidgetOf(*c)) w->clearFocus();
}

void DialogDriver::Type(int32_t id, const std::string& utf8) {
  Focus(id);
  WindowDriver(*window_).Type(utf8);
}

// Replaces what the system clipboard held and does not restore it. An id that names something
// other than an edit is passed over without a report.
void DialogDriver::Paste(int32_t id, const std::string& utf8) {
  auto* edit = dynamic_cast<Edit*>(Need(id));
  if (!edit) return;
  edit->SetFocus();
  edit->SetSelection(0, -1);
  QGuiApplication::clipboard()->setText(QString::fromStdString(utf8));
  WindowDriver(*window_).KeyPress('V', kMkControl);
}

void DialogDriver::Select(int32_t id, int32_t row) {
  Window* c = Need(id);
  if (auto* list = dynamic_cast<ListBox*>(c)) {
    // The row is scrolled into view before its rectangle is read, since scrolling moves it.
    list->MakeVisible(row);
    WindowDriver(*list).Click(Middle(list->GetItemRect(row)));
  } else if (auto* combo = dynamic_cast<ComboBox*>(c)) {
    combo->SetFocus();
    WindowDriver keys(*window_);
    // With nothing chosen the index is negative and the loops below have no place to count from;
    // Home is meant to give them one.
    if (combo->GetSelIndex() < 0) keys.KeyPress(kVkHome);
    while (combo->GetSelIndex() >= 0 && combo->GetSelIndex() < row) {
      const int32_t before = combo->GetSelIndex();
      keys.KeyPress(kVkDown);
      // A key that leaves the index unchanged ends the loop, which would otherwise never stop for
      // a row past the last item. From item 1 to row 3 it takes two presses of Down.
      if (combo->GetSelIndex() == before) break;
    }
    while (combo->GetSelIndex() > row) {
      const int32_t before = combo->GetSelIndex();
      keys.KeyPress(kVkUp);
      if (combo->GetSelIndex() == before) break;
    }
  } else if (c) {
    ReportFailure("control " + std::to_string(id) + " has no rows");
  }
}

void DialogDriver::MultiSelect(int32_t id, const std::vector<int32_t>& rows) {
  auto* list = dynamic_cast<ListBox*>(Need(id));
  if (!list) return;
  for (size_t i = 0; i < rows.size(); ++i) {
    list->MakeVisible(rows[i]);
    // The first click carries no modifier, so it begins a new selection; Ctrl on the later ones
    // adds to it.
    WindowDriver(*list).Click(Middle(list->GetItemRect(rows[i])), i == 0 ? 0 : kMkControl);
  }
}

void DialogDriver::DoubleClick(int32_t id, int32_t row) {
  auto* list = dynamic_cast<ListBox*>(Need(id));
  if (!list) return;
  list->MakeVisible(row);
  WindowDriver(*list).DoubleClick(Middle(list->GetItemRect(row)));
}

void DialogDriver::OpenList(int32_t id) {
  auto* combo = dynamic_cast<ComboBox*>(Need(id));
  if (!combo) return;
  // A press on the closed box opens its list.
  WindowDriver driver(*combo);
  driver.LButtonDown(Middle(combo->GetClientRect()));
  driver.LButtonUp(Middle(combo->GetClientRect()));
  // Lets Qt handle what the click has queued before the list is checked.
  QCoreApplication::processEvents();
  if (!combo->IsListShown()) ReportFailure("the list of combo box " + std::to_string(id) + " did not open");
}

void DialogDriver::ChooseFromList(int32_t id, int32_t row) {
  auto* combo = dynamic_cast<ComboBox*>(Need(id));
  if (!combo) return;
  if (!combo->IsListShown()) OpenList(id);
  auto* box = qobject_cast<QComboBox*>(detail::WidgetOf(*combo));
  // If the list did not open, OpenList has already reported it.
  if (!box || !combo->IsListShown()) return;
  QAbstractItemView* view = box->view();
  const QRect r = view->visualRect(view->model()->index(row, 0));
  // A row outside the model gives an invalid index, whose rectangle is empty.
  if (r.isEmpty()) {
    ReportFailure("combo box " + std::to_string(id) + " shows no row " + std::to_string(row));
    return;
  }
  view->scrollTo(view->model()->index(row, 0));
  // The rectangle is read again because scrollTo may have moved the row.
  const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
  SendToViewport(view, QEvent::MouseButtonPress, at);
  SendToViewport(view, QEvent::MouseButtonRelease, at);
}

void DialogDriver::CloseList(int32_t id) {
  auto* combo = dynamic_cast<ComboBox*>(Need(id));
  auto* box = combo ? qobject_cast<QComboBox*>(detail::WidgetOf(*combo)) : nullptr;
  if (!box || !combo->IsListShown()) return;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // The key goes to the list's view and not to the driven window, for which Escape could mean
  // something else.
  QApplication::sendEvent(box->view(), &press);
}

void DialogDriver::Spin(int32_t id, bool up) {
  auto* bar = dynamic_cast<ScrollBar*>(Need(id));
  auto* qbar = bar ? qobject_cast<QScrollBar*>(detail::WidgetOf(*bar)) : nullptr;
  if (!qbar) return;
  // The option is filled by hand because QScrollBar's own initStyleOption is protected. The style
  // needs the range, value and orientation to place the arrows.
  QStyleOptionSlider option;
  option.initFrom(qbar);
  option.orientation = qbar->orientation();
  option.minimum = qbar->minimum();
  option.maximum = qbar->maximum();
  option.sliderPosition = qbar->sliderPosition();
  option.sliderValue = qbar->value();
  option.singleStep = qbar->singleStep();
  option.pageStep = qbar->pageStep();
  option.subControls = QStyle::SC_All;
  const QRect arrow = qbar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                    up ? QStyle::SC_ScrollBarSubLine : QStyle::SC_ScrollBarAddLine, qbar);
  if (arrow.isEmpty()) {
    ReportFailure("scroll bar " + std::to_string(id) + " shows no arrow");
    return;
  }
  WindowDriver(*bar).Click(Point{arrow.center().x(), arrow.center().y()});
}

void DialogDriver::Key(uint32_t virtualKey, uint32_t modKeys) { WindowDriver(*window_).KeyPress(virtualKey, modKeys); }
void DialogDriver::PressEnter() { Key(kVkReturn); }
void DialogDriver::PressEscape() { Key(kVkEscape); }

void DialogDriver::CloseBox() {
  // close() sends a close event first, so the window can still refuse.
  if (QWidget* w = detail::WidgetOf(*window_)) w->window()->close();
}

// Edit is tested before Control because only the edit branch looks at notify; for other controls
// and plain windows the flag changes nothing.
void DialogDriver::SetText(int32_t id, const std::string& cp932, bool notify) {
  Window* c = Need(id);
  if (auto* edit = dynamic_cast<Edit*>(c)) {
    if (notify) edit->SetText(cp932.c_str());
    else edit->SetTextQuietly(cp932.c_str());
  } else if (auto* control = dynamic_cast<Control*>(c)) {
    control->SetText(cp932.c_str());
  } else if (c) {
    c->SetCaption(cp932.c_str());
  }
}

std::string DialogDriver::Caption() const { return window_->Caption(); }

std::string DialogDriver::Text(int32_t id) const {
  Window* c = Need(id);
  if (auto* control = dynamic_cast<Control*>(c)) return control->GetText();
  return c ? c->Caption() : std::string();
}

bool DialogDriver::IsChecked(int32_t id) const {
  auto* box = dynamic_cast<CheckBox*>(Need(id));
  return box && box->GetCheck() != kUnchecked;
}

bool DialogDriver::IsEnabled(int32_t id) const {
  Window* c = Need(id);
  return c && c->IsWindowEnabled();
}

bool DialogDriver::IsVisible(int32_t id) const {
  // What the screen shows, not only what the window's style says.
  Window* c = Need(id);
  QWidget* w = c ? detail::FrameWidgetOf(*c) : nullptr;
  return c && c->IsWindowVisible() && w && w->isVisible();
}

// A control that is neither a list box nor a combo box gives an empty list, without a failure
// report.
std::vector<std::string> DialogDriver::Items(int32_t id) const {
  std::vector<std::string> items;
  Window* c = Need(id);
  if (auto* list = dynamic_cast<ListBox*>(c)) {
    for (int32_t i = 0; i < list->GetCount(); ++i) items.push_back(list->GetString(i));
  } else if (auto* combo = dynamic_cast<ComboBox*>(c)) {
    for (int32_t i = 0; i < combo->GetCount(); ++i) items.push_back(combo->GetString(i));
  }
  return items;
}

std::vector<int32_t> DialogDriver::Selection(int32_t id) const {
  Window* c = Need(id);
  if (auto* list = dynamic_cast<ListBox*>(c)) return list->GetSelIndexes();
  if (auto* combo = dynamic_cast<ComboBox*>(c); combo && combo->GetSelIndex() >= 0) return {combo->GetSelIndex()};
  return {};
}

// Walks up the parents of the focused window, so a control nested at any depth counts. Focus on
// the window itself, outside it or nowhere gives -1.
int32_t DialogDriver::FocusId() const {
  Window* focus = Window::GetFocus();
  for (Window* w = focus; w; w = w->Parent())
    if (w == window_) return focus == window_ ? -1 : focus->Id();
  return -1;
}

// Maps the control's frame to the window's widget, then takes off the client origin. A frame of 80
// x 25 at (10,50) with the origin at (0,20) gives left 10, top 30, right 90, bottom 55.
Rect DialogDriver::Place(int32_t id) const {
  Window* c = Need(id);
  QWidget* w = c ? detail::FrameWidgetOf(*c) : nullptr;
  QWidget* top = detail::WidgetOf(*window_);
  if (!w || !top) return Rect{};
  const QPoint at = w->mapTo(top, QPoint(0, 0)) - detail::ClientOriginOf(*window_);
  return Rect{at.x(), at.y(), at.x() + w->width(), at.y() + w->height()};
}

Bitmap DialogDriver::Grab() const { return WindowDriver(*window_).Grab(); }

}  // namespace platform::testing
