// The rows of the list widgets behind list boxes and combo boxes (inside platform/): one row
// height, the font's, as on the original platform; a layout width; owner-drawn rows drawn by the
// control on a device context; the viewport's mouse sent to the control's handlers.
#pragma once

#include <QListView>
#include <QPainter>
#include <functional>
#include <string>
#include <vector>

#include "platform/Window.h"
#include "platform/controls/Control.h"

namespace platform::detail {

// The items of a list or combo box, kept as CP932 beside the widget's own texts.
struct RowItems {
  std::vector<std::string> items;
  uint32_t flags = 0;
  int silent = 0;  // code is changing the widget: no notification

  int32_t Count() const { return static_cast<int32_t>(items.size()); }
  std::string At(int32_t index) const { return index >= 0 && index < Count() ? items[index] : std::string(); }
  // Where an item for index goes (-1: the end), or -1 for an index past the end.
  int32_t Slot(int32_t index) const { return index < -1 || index > Count() ? -1 : index < 0 ? Count() : index; }
};

// While it lives, what code does to the widget notifies nobody.
struct Silence {
  explicit Silence(RowItems& r) : rows(r) { ++rows.silent; }
  ~Silence() { --rows.silent; }
  Silence(const Silence&) = delete;
  Silence& operator=(const Silence&) = delete;
  RowItems& rows;
};

// The text the widget holds for an item (none when its rows are owner-drawn).
QString RowText(const std::string& cp932, bool ownerDrawn);

using DrawRow = std::function<void(Dc& dc, const DrawItemInfo& item)>;

// Row rectangles are given to drawRow in the client coordinates of the view's widget.
void SetUpRows(QListView* view, DrawRow drawRow, bool ownerDrawn);
// The width rows are laid out in (0: just the view's).
void SetRowExtent(QListView* view, int32_t extent);
int32_t RowHeightOf(const QListView* view);
// The control is going: its rows draw nothing more.
void ForgetRows(QListView* view);

// One owner-drawn row: drawRow draws on a context over the row's rectangle, in the font given.
void PaintOwnerRow(QPainter* painter, const QRect& target, const DrawRow& drawRow, const DrawItemInfo& info,
                   const FontSpec& font, const QColor& back);

// Mouse input of the view's viewport goes to the window's handlers first, in the window's client
// coordinates; the right button never reaches the view (it would move the selection).
void RouteViewportMouse(QAbstractScrollArea* view, Window& window);

}  // namespace platform::detail
