/*
 * Runs a drop-down list on a QComboBox while keeping the CP932 strings in the control's own state,
 * from which the widget factory fills the box. The user's picks reach the parent by two paths:
 * clicks and Enter in the open list go through Choose, keys and wheel on the closed box through
 * Qt's activated signal. Changes made by code run under Silence, and the activated handler stays
 * quiet while the state is silent. The selection itself lives only in the widget. The widget may
 * outlive the control, so the destructor cuts every way back.
 */
#include "platform/controls/ComboBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <algorithm>

#include "platform/Text.h"
#include "platform/WindowImpl.h"
#include "platform/controls/ListRows.h"

namespace platform {
namespace detail {

class ComboWidget;

struct ComboState : RowItems {
  // Height in pixels of the box with its list open; SetupWindow turns it into a number of visible
  // rows.
  int32_t droppedHeight = 0;
  // Null until the factory has run and again once the widget is destroyed, so the control's
  // methods test it before use.
  ComboWidget* combo = nullptr;
  // The context of every widget connection: none outlives this state, whichever widget
  // (a destroyed one waits for the event loop) goes last.
  QObject connections;
};

// The Qt combo box, told apart from the user's picks: the list's clicks and Enter are taken
// here, so the selection changes before the list closes.
class ComboWidget : public QComboBox {
 public:
  ComboWidget(QWidget* parent, std::function<void(int32_t)> notify, DrawRow drawFace, bool ownerDrawn)
      : QComboBox(parent), notify_(std::move(notify)), drawFace_(std::move(drawFace)), ownerDrawn_(ownerDrawn) {
    setEditable(false);
  }

  // Drops the callbacks when the control goes before the widget. notify_ holds a raw pointer to
  // the control, so a late popup or paint event must find it null.
  void Forget() {
    notify_ = nullptr;
    drawFace_ = nullptr;
  }

  // Sets the index, reports it, then closes, which puts kCbnSelChange ahead of kCbnCloseUp.
  // Picking the row already chosen, or a row out of range, only closes the list. While choosing_
  // is raised the activated handler ignores signals, so one pick is not reported twice.
  void Choose(int row) {
    const int old = currentIndex();
    if (row >= 0 && row < count()) {
      ++choosing_;
      setCurrentIndex(row);
      --choosing_;
      if (row != old && notify_) notify_(kCbnSelChange);
    }
    hidePopup();
  }

  void showPopup() override {
    // Sent before the list opens, so items the parent's handler adds are already in it when it
    // shows.
    if (notify_) notify_(kCbnDropDown);
    QComboBox::showPopup();
  }

  void hidePopup() override {
    // Read before the base call, which hides the view. A call on a closed box then sends no
    // kCbnCloseUp.
    const bool open = view()->isVisible();
    QComboBox::hidePopup();
    if (open && notify_) notify_(kCbnCloseUp);
  }

  bool Choosing() const { return choosing_ > 0; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == view()->viewport()) {
      if (e->type() == QEvent::MouseButtonPress) pressed_ = true;
      // A release counts as a pick only after a press inside the list, not when the button went
      // down elsewhere. Returning true keeps Qt from handling the same click again; a release on
      // no row is left to Qt.
      if (e->type() == QEvent::MouseButtonRelease && pressed_) {
        pressed_ = false;
        const QModelIndex at = view()->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
        if (at.isValid()) {
          Choose(at.row());
          return true;
        }
      }
    } else if (watched == view() && e->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(e)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Without a current row the index is invalid and row() gives -1, so Enter just closes the
        // list.
        Choose(view()->currentIndex().row());
        return true;
      }
    }
    return QComboBox::eventFilter(watched, e);
  }

  // For an owner-drawn box the style draws the frame and arrow with text and icon cleared, then
  // the control's DrawItem fills the edit field area. After Forget only the frame is drawn.
  void paintEvent(QPaintEvent* e) override {
    if (!ownerDrawn_) {
      QComboBox::paintEvent(e);
      return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (!drawFace_) return;
    const QRect face = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    DrawItemInfo info;
    info.index = currentIndex();
    // Right and bottom are computed because QRect::right() is one less than left plus width: left
    // 3 and width 100 give 103 here, where right() gives 102.
    info.rect = Rect{face.left(), face.top(), face.left() + face.width(), face.top() + face.height()};
    info.selected = info.focused = hasFocus();
    info.comboFace = true;
    const Window* owner = WindowOf(this);
    const FontSpec font = owner && owner->WindowFont() ? *owner->WindowFont() : DialogFont();
    PaintOwnerRow(&painter, face, drawFace_, info, font, palette().color(QPalette::Base));
  }

 private:
  std::function<void(int32_t)> notify_;
  DrawRow drawFace_;
  bool ownerDrawn_;
  bool pressed_ = false;
  // Above zero while Choose is setting the index.
  int choosing_ = 0;
};

}  // namespace detail

using detail::RowText;
using detail::Silence;

ComboBox::ComboBox(Window* parent, int32_t id, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t flags)
    : Control(ControlKind::ComboBox, parent, id, nullptr, x, y, width, height, flags),
      state_(std::make_unique<detail::ComboState>()) {
  state_->flags = flags;
  state_->droppedHeight = height;
  Install();
}

ComboBox::ComboBox(Window* parent, int32_t resourceId)
    : Control(ControlKind::ComboBox, parent, resourceId), state_(std::make_unique<detail::ComboState>()) {
  Install();
}

// Disconnecting stops the signals, but the callbacks stored as plain members are untouched by it,
// so they are cleared separately. The cast of the view holds because Install always sets a
// QListView.
ComboBox::~ComboBox() {
  if (detail::ComboWidget* combo = state_->combo) {
    QObject::disconnect(combo, nullptr, nullptr, nullptr);
    combo->Forget();
    detail::ForgetRows(static_cast<QListView*>(combo->view()));
  }
}

void ComboBox::Install() {
  detail::SetWidgetFactory(*this, [this](QWidget* parentWidget) -> QWidget* {
    detail::ComboState& s = *state_;
    const bool ownerDrawn = (s.flags & kCbsOwnerDrawFixed) != 0;
    // Drawing finds the control through a weak id, so a row painted after the control is gone
    // draws nothing instead of calling a dead object.
    const uint64_t self = detail::WeakIdOf(*this);
    auto draw = [self](Dc& dc, const DrawItemInfo& item) {
      if (auto* box = dynamic_cast<ComboBox*>(detail::FromWeakId(self))) box->DrawItem(dc, item);
    };
    auto* combo = new detail::ComboWidget(
        parentWidget, [this](int32_t code) { NotifyParent(code); }, draw, ownerDrawn);
    s.combo = combo;
    // The list of a drop-down list box is a plain list view: make it one with our rows.
    auto* view = new QListView(combo);
    combo->setView(view);
    // Both need the filter: key presses arrive at the view, mouse events at its viewport.
    view->installEventFilter(combo);
    view->viewport()->installEventFilter(combo);
    detail::SetUpRows(view, draw, ownerDrawn);
    {
      Silence quiet(s);
      for (const std::string& item : s.items) combo->addItem(RowText(item, ownerDrawn));
      // Qt selects the first item added to an empty box; the box must start with no choice.
      combo->setCurrentIndex(-1);
    }
    QObject::connect(combo, &QComboBox::activated, &s.connections, [this, combo](int) {
      // The closed box's keys and wheel pick an item here; the list's picks come through Choose.
      if (state_->combo == combo && !state_->silent && !combo->Choosing()) NotifyParent(kCbnSelChange);
    });
    // The comparison keeps the late destruction of an earlier widget from clearing the pointer to
    // a newer one.
    QObject::connect(combo, &QObject::destroyed, &s.connections, [this, combo] {
      if (state_->combo == combo) state_->combo = nullptr;
    });
    return combo;
  });
}

// The template's height is that of the open box, in dialog units, so it is kept apart from the
// placement for SetupWindow.
void ComboBox::ApplyTemplate(const ControlTemplate& row, const DialogBaseUnits& base) {
  Control::ApplyTemplate(row, base);
  state_->flags = row.flags;
  state_->droppedHeight = DialogYToPixels(row.cy, base);
}

void ComboBox::SetupWindow() {
  Control::SetupWindow();
  detail::ComboWidget* combo = state_->combo;
  if (!combo) return;
  // Closed, the box takes its font's height; the rest of the given height is its list.
  const int closed = combo->sizeHint().height();
  // Partial rows are dropped: with 120 pixels given, a closed height of 24 and rows of 16, (120 -
  // 24) / 16 shows 6 rows. The inner max prevents a division by zero, the outer one keeps at least
  // one row.
  const int rows = (state_->droppedHeight - closed) / std::max(1, detail::RowHeightOf(static_cast<QListView*>(combo->view())));
  combo->setMaxVisibleItems(std::max(1, rows));
  const QRect g = combo->geometry();
  combo->resize(g.width(), closed);
}

int32_t ComboBox::AddString(const char* cp932) { return InsertString(cp932, -1); }

int32_t ComboBox::InsertString(const char* cp932, int32_t index) {
  detail::ComboState& s = *state_;
  const int32_t slot = s.Slot(index);
  if (slot < 0) return -1;
  const size_t at = static_cast<size_t>(slot);
  s.items.insert(s.items.begin() + static_cast<std::ptrdiff_t>(at), cp932 ? cp932 : "");
  if (s.combo) {
    Silence quiet(s);
    // The choice must follow its item, not its number. With item 2 chosen, inserting at 1 or 2
    // moves the choice to 3, and inserting at 3 leaves it at 2.
    const int chosen = s.combo->currentIndex();
    s.combo->insertItem(static_cast<int>(at), RowText(s.items[at], s.flags & kCbsOwnerDrawFixed));
    // Qt chooses the first item put into an empty box; the original platform chooses nothing.
    s.combo->setCurrentIndex(chosen < 0 ? -1 : chosen + (static_cast<int>(at) <= chosen ? 1 : 0));
  }
  return static_cast<int32_t>(at);
}

int32_t ComboBox::DeleteString(int32_t index) {
  detail::ComboState& s = *state_;
  if (index < 0 || index >= static_cast<int32_t>(s.items.size())) return -1;
  s.items.erase(s.items.begin() + index);
  if (s.combo) {
    Silence quiet(s);
    // With item 3 chosen, deleting item 1 moves the choice to 2, deleting item 3 clears it, and
    // deleting item 4 changes nothing.
    const int chosen = s.combo->currentIndex();
    s.combo->removeItem(index);
    s.combo->setCurrentIndex(chosen == index ? -1 : chosen > index ? chosen - 1 : chosen);
  }
  return static_cast<int32_t>(s.items.size());
}

void ComboBox::ClearList() {
  detail::ComboState& s = *state_;
  s.items.clear();
  if (s.combo) {
    Silence quiet(s);
    s.combo->clear();
  }
}

int32_t ComboBox::GetCount() const { return state_->Count(); }
std::string ComboBox::GetString(int32_t index) const { return state_->At(index); }

int32_t ComboBox::GetSelIndex() const { return state_->combo ? state_->combo->currentIndex() : -1; }

// Fails while there is no widget, since the selection is kept nowhere else. Clearing with -1 also
// returns -1, the same value as a refused index.
int32_t ComboBox::SetSelIndex(int32_t index) {
  detail::ComboState& s = *state_;
  if (!s.combo || index < -1 || index >= GetCount()) return -1;
  Silence quiet(s);
  s.combo->setCurrentIndex(index);
  return index;
}

std::string ComboBox::GetText() const { return GetString(GetSelIndex()); }

// Testing the view first makes a repeated call do nothing, so the parent gets no second
// kCbnDropDown for a list already open.
void ComboBox::ShowList(bool show) {
  detail::ComboWidget* combo = state_->combo;
  if (!combo) return;
  if (show && !combo->view()->isVisible()) combo->showPopup();
  if (!show && combo->view()->isVisible()) combo->hidePopup();
}

bool ComboBox::IsListShown() const { return state_->combo && state_->combo->view()->isVisible(); }

void ComboBox::ChooseFromList(int32_t row) {
  if (state_->combo) state_->combo->Choose(row);
}

void ComboBox::DrawItem(Dc&, const DrawItemInfo&) {}

void ComboBox::EvSetFocus(Window*) { NotifyParent(kCbnSetFocus); }
void ComboBox::EvKillFocus(Window*) { NotifyParent(kCbnKillFocus); }

}  // namespace platform
