/*
 * Keeps the items of a list box as CP932 texts in its own state and mirrors them, row for row, in
 * a QListWidget. The widget comes from a factory that Install registers; items, flags and extent
 * stay in the state whether or not a widget exists, and a new widget is filled from them.
 * Selection and scrolling belong to the widget alone, so without one those calls have nothing to
 * report or change. Changes made by code run under Silence, which keeps the widget's signals from
 * reaching the parent.
 */
#include "platform/controls/ListBox.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>

#include "platform/Text.h"
#include "platform/WindowImpl.h"
#include "platform/gdi/ImageDc.h"
#include "platform/controls/ListRows.h"

namespace platform {

// A binary search, so items must already be in CompareNoCase order. With {"a", "B", "c"} and "b",
// the first item that sorts after it is "c", so the result is 2; if none does, it is the size.
size_t SortedInsertIndex(const std::vector<std::string>& items, std::string_view item) {
  auto it = std::upper_bound(items.begin(), items.end(), item,
                             [](std::string_view a, const std::string& b) { return CompareNoCase(a, b) < 0; });
  return static_cast<size_t>(it - items.begin());
}

namespace detail {
struct ListState : RowItems {
  int32_t extent = 0;
  QListWidget* list = nullptr;
  // The context of every widget connection: none outlives this state, whichever widget
  // (a destroyed one waits for the event loop) goes last.
  QObject connections;
};
}  // namespace detail

using detail::RowText;
using detail::Silence;

ListBox::ListBox(Window* parent, int32_t id, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t flags)
    : Control(ControlKind::ListBox, parent, id, nullptr, x, y, width, height, flags),
      state_(std::make_unique<detail::ListState>()) {
  state_->flags = flags;
  Install();
}

ListBox::ListBox(Window* parent, int32_t resourceId)
    : Control(ControlKind::ListBox, parent, resourceId), state_(std::make_unique<detail::ListState>()) {
  Install();
}

ListBox::~ListBox() {
  if (QListWidget* list = state_->list) {
    // The widget may live longer than this object: its signals must no longer reach the lambdas
    // that captured this, and its rows must lose their draw callback.
    QObject::disconnect(list, nullptr, nullptr, nullptr);
    detail::ForgetRows(list);
  }
}

void ListBox::Install() {
  detail::SetWidgetFactory(*this, [this](QWidget* parentWidget) -> QWidget* {
    detail::ListState& s = *state_;
    auto* list = new QListWidget(parentWidget);
    s.list = list;
    const bool ownerDrawn = (s.flags & kLbsOwnerDrawFixed) != 0;
    list->setSelectionMode(s.flags & kLbsExtendedSel ? QAbstractItemView::ExtendedSelection
                                                     : QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A row's number must equal its index in items. Sorting by the widget would break that, so
    // AddString works out the sorted place itself.
    list->setSortingEnabled(false);
    // The widget's delegate holds the draw callback, so it carries a weak id instead of this; once
    // the box is gone, the row is simply not drawn.
    const uint64_t self = detail::WeakIdOf(*this);
    detail::SetUpRows(
        list,
        [self](Dc& dc, const DrawItemInfo& item) {
          if (auto* box = dynamic_cast<ListBox*>(detail::FromWeakId(self))) box->DrawItem(dc, item);
        },
        ownerDrawn);
    detail::SetRowExtent(list, s.extent);
    detail::RouteViewportMouse(list, *this);
    {
      Silence quiet(s);
      for (const std::string& item : s.items) list->addItem(RowText(item, ownerDrawn));
    }
    // A signal from a widget that has since been replaced is ignored, as is one raised while code
    // changes the list.
    QObject::connect(list, &QListWidget::itemSelectionChanged, &s.connections, [this, list] {
      if (state_->list == list && !state_->silent) NotifyParent(kLbnSelChange);
    });
    QObject::connect(list, &QAbstractItemView::doubleClicked, &s.connections, [this, list](const QModelIndex&) {
      if (state_->list == list && !state_->silent) NotifyParent(kLbnDblClk);
    });
    // The comparison matters when an old widget dies after a new one was made: the pointer to the
    // new one must stay.
    QObject::connect(list, &QObject::destroyed, &s.connections, [this, list] {
      if (state_->list == list) state_->list = nullptr;
    });
    return list;
  });
}

void ListBox::ApplyTemplate(const ControlTemplate& row, const DialogBaseUnits& base) {
  Control::ApplyTemplate(row, base);
  state_->flags = row.flags;
}

int32_t ListBox::AddString(const char* cp932) {
  const std::string item = cp932 ? cp932 : "";
  detail::ListState& s = *state_;
  const size_t at = s.flags & kLbsSort ? SortedInsertIndex(s.items, item) : s.items.size();
  return InsertString(item.c_str(), static_cast<int32_t>(at));
}

int32_t ListBox::InsertString(const char* cp932, int32_t index) {
  detail::ListState& s = *state_;
  // With 3 items, -1 and 3 both give slot 3 (append), while 4 and -2 give -1 and change nothing.
  const int32_t slot = s.Slot(index);
  if (slot < 0) return -1;
  const size_t at = static_cast<size_t>(slot);
  s.items.insert(s.items.begin() + static_cast<std::ptrdiff_t>(at), cp932 ? cp932 : "");
  if (s.list) {
    Silence quiet(s);
    s.list->insertItem(static_cast<int>(at), RowText(s.items[at], s.flags & kLbsOwnerDrawFixed));
  }
  return static_cast<int32_t>(at);
}

int32_t ListBox::DeleteString(int32_t index) {
  detail::ListState& s = *state_;
  if (index < 0 || index >= static_cast<int32_t>(s.items.size())) return -1;
  s.items.erase(s.items.begin() + index);
  if (s.list) {
    Silence quiet(s);
    // takeItem hands the row over to the caller, so it has to be deleted here.
    delete s.list->takeItem(index);
  }
  return static_cast<int32_t>(s.items.size());
}

void ListBox::ClearList() {
  detail::ListState& s = *state_;
  s.items.clear();
  if (s.list) {
    Silence quiet(s);
    s.list->clear();
  }
}

int32_t ListBox::GetCount() const { return state_->Count(); }
std::string ListBox::GetString(int32_t index) const { return state_->At(index); }

int32_t ListBox::GetSelIndex() const {
  QListWidget* list = state_->list;
  if (!list) return -1;
  // The current row need not be selected; it is -1 when there is none.
  if (state_->flags & kLbsExtendedSel) return list->currentRow();
  const auto selected = list->selectedItems();
  return selected.isEmpty() ? -1 : list->row(selected.front());
}

int32_t ListBox::SetSelIndex(int32_t index) {
  detail::ListState& s = *state_;
  if (!s.list || index >= GetCount() || index < -1) return -1;
  Silence quiet(s);
  if (index < 0) {
    s.list->clearSelection();
    // clearSelection leaves the current row in place, and GetSelIndex would go on reporting it in
    // an extended-selection list.
    s.list->setCurrentRow(-1);
    return -1;
  }
  s.list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  return index;
}

int32_t ListBox::GetSelCount() const { return static_cast<int32_t>(GetSelIndexes().size()); }

std::vector<int32_t> ListBox::GetSelIndexes() const {
  std::vector<int32_t> rows;
  if (QListWidget* list = state_->list) {
    for (QListWidgetItem* item : list->selectedItems()) rows.push_back(list->row(item));
  }
  // selectedItems promises no order, so the rows are sorted to give list order.
  std::sort(rows.begin(), rows.end());
  return rows;
}

int32_t ListBox::SetSel(int32_t index, bool select) {
  detail::ListState& s = *state_;
  if (!s.list || index >= GetCount() || index < -1) return -1;
  Silence quiet(s);
  if (index < 0) {
    if (select) s.list->selectAll();
    else s.list->clearSelection();
  } else {
    s.list->item(index)->setSelected(select);
  }
  return 0;
}

bool ListBox::GetSel(int32_t index) const {
  QListWidget* list = state_->list;
  if (!list || index < 0 || index >= GetCount()) return false;
  return list->item(index)->isSelected();
}

int32_t ListBox::GetTopIndex() const {
  QListWidget* list = state_->list;
  return list ? list->verticalScrollBar()->value() : 0;
}

int32_t ListBox::SetTopIndex(int32_t index) {
  QListWidget* list = state_->list;
  if (!list || index < 0 || index >= GetCount()) return -1;
  // The scroll bar counts rows because SetUpRows selects per-item scrolling. It stops at its
  // maximum: with 10 rows and 4 in view, 8 scrolls to row 6, and 8 is still returned.
  list->verticalScrollBar()->setValue(index);
  return index;
}

int32_t ListBox::GetItemHeight() const { return state_->list ? detail::RowHeightOf(state_->list) : 0; }

Rect ListBox::GetItemRect(int32_t index) const {
  QListWidget* list = state_->list;
  if (!list || index < 0 || index >= GetCount()) return Rect{};
  // visualItemRect is relative to the viewport, hence the shift. Right and bottom are exclusive:
  // left 1 and width 100 give right 101, where QRect::right() would give 100.
  const QRect r = list->visualItemRect(list->item(index)).translated(list->viewport()->pos());
  return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void ListBox::MakeVisible(int32_t index) {
  QListWidget* list = state_->list;
  if (!list || index < 0 || index >= GetCount()) return;
  list->scrollToItem(list->item(index), QAbstractItemView::EnsureVisible);
}

void ListBox::SetHorizontalExtent(int32_t pixels) {
  state_->extent = std::max(0, pixels);
  if (state_->list) detail::SetRowExtent(state_->list, state_->extent);
}

int32_t ListBox::GetHorizontalExtent() const { return state_->extent; }

void ListBox::DrawItem(Dc&, const DrawItemInfo&) {}

void ListBox::EvSetFocus(Window*) { NotifyParent(kLbnSetFocus); }
void ListBox::EvKillFocus(Window*) { NotifyParent(kLbnKillFocus); }

}  // namespace platform
