/*
 * Gives a list view its rows and mouse behaviour. A delegate fixes the row size and either leaves
 * painting to Qt or calls the control's draw callback; an event filter on the viewport offers
 * mouse input to the control's handlers before the view sees it. Both belong to Qt objects that
 * can outlive the control, so the filter finds its window by weak id and ForgetRows drops the
 * callback. SetUpRows has to come before SetRowExtent and ForgetRows, which do nothing without its
 * delegate.
 */
#include "platform/controls/ListRows.h"

#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "platform/Text.h"
#include "platform/WindowImpl.h"
#include "platform/gdi/ImageDc.h"

namespace platform::detail {
namespace {

class RowDelegate : public QStyledItemDelegate {
 public:
  RowDelegate(DrawRow drawRow, bool ownerDrawn, QObject* parent)
      : QStyledItemDelegate(parent), draw_(std::move(drawRow)), ownerDrawn_(ownerDrawn) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    // Without an extent the width hint is 1, so a row asks for no horizontal scrolling. The height
    // depends on the font and not on the index, which the uniform item sizes set in SetUpRows rely
    // on.
    return QSize(extent_ > 0 ? extent_ : 1, QFontMetrics(option.font).height());
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!ownerDrawn_) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    // Empty after Forget, when the widget may still be painted although its control is going.
    if (!draw_) return;
    DrawItemInfo info;
    info.index = index.row();
    // Rows are told in the client coordinates of the control, whose viewport sits inside its frame.
    const auto* area = qobject_cast<const QAbstractScrollArea*>(option.widget);
    const QRect r = option.rect.translated(area ? area->viewport()->pos() : QPoint());
    info.rect = Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    info.selected = (option.state & QStyle::State_Selected) != 0;
    info.focused = (option.state & QStyle::State_HasFocus) != 0;
    const QWidget* view = option.widget;
    const Window* owner = view ? WindowOf(view) : nullptr;
    const FontSpec font = owner && owner->WindowFont() ? *owner->WindowFont() : DialogFont();
    // Two rectangles for one row: option.rect, in viewport coordinates, places the finished image,
    // while info.rect, in control coordinates, is what the callback draws in.
    PaintOwnerRow(painter, option.rect, draw_, info, font, option.palette.color(QPalette::Base));
  }

  void Forget() { draw_ = nullptr; }
  int32_t extent_ = 0;

 private:
  DrawRow draw_;
  bool ownerDrawn_;
};

// Null when the view has some other delegate. RowDelegate has no Q_OBJECT, so qobject_cast would
// not do.
RowDelegate* DelegateOf(const QListView* view) { return dynamic_cast<RowDelegate*>(view->itemDelegate()); }

class ViewportMouse : public QObject {
 public:
  ViewportMouse(QAbstractScrollArea* view, Window& window)
      : QObject(view->viewport()), view_(view), window_(WeakIdOf(window)) {}

  bool eventFilter(QObject*, QEvent* e) override {
    const QEvent::Type type = e->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove)
      return false;
    Window* w = FromWeakId(window_);
    if (!w) return false;
    auto* m = static_cast<QMouseEvent*>(e);
    // The event carries viewport coordinates; the handlers get those of the control, frame
    // included.
    const QPoint q = view_->viewport()->mapTo(view_, m->position().toPoint());
    const Point p{q.x(), q.y()};
    const uint32_t keys = ModKeysOf(m->buttons(), m->modifiers());
    const bool right = m->button() == Qt::RightButton;
    const bool left = m->button() == Qt::LeftButton;
    bool defaulted = false;
    {
      HandlerScope scope(*w);
      switch (type) {
        case QEvent::MouseMove: w->EvMouseMove(keys, p); break;
        case QEvent::MouseButtonPress:
          if (left) w->EvLButtonDown(keys, p);
          else if (right) w->EvRButtonDown(keys, p);
          break;
        case QEvent::MouseButtonRelease:
          if (left) w->EvLButtonUp(keys, p);
          else if (right) w->EvRButtonUp(keys, p);
          break;
        default:
          if (left) w->EvLButtonDblClk(keys, p);
          else if (right) w->EvRButtonDblClk(keys, p);
          break;
      }
      // A middle-button press has no handler here, so it counts as defaulted and goes on to the
      // view.
      defaulted = scope.defaulted() || (!left && !right && type != QEvent::MouseMove);
    }
    if (right) return true;
    return !defaulted;
  }

 private:
  QAbstractScrollArea* view_;
  uint64_t window_;
};

}  // namespace

QString RowText(const std::string& cp932, bool ownerDrawn) {
  return ownerDrawn ? QString() : QString::fromStdString(Cp932ToUtf8(cp932));
}

void SetUpRows(QListView* view, DrawRow drawRow, bool ownerDrawn) {
  view->setUniformItemSizes(true);
  // setItemDelegate takes no ownership; the view, given as parent, frees the delegate.
  view->setItemDelegate(new RowDelegate(std::move(drawRow), ownerDrawn, view));
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void SetRowExtent(QListView* view, int32_t extent) {
  RowDelegate* d = DelegateOf(view);
  if (!d) return;
  d->extent_ = extent;
  view->setHorizontalScrollBarPolicy(extent > 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  // The width comes from sizeHint, so the rows need a new layout to take it up.
  view->doItemsLayout();
}

int32_t RowHeightOf(const QListView* view) { return QFontMetrics(view->font()).height(); }

void ForgetRows(QListView* view) {
  if (RowDelegate* d = DelegateOf(view)) d->Forget();
}

void PaintOwnerRow(QPainter* painter, const QRect& target, const DrawRow& drawRow, const DrawItemInfo& info,
                   const FontSpec& font, const QColor& back) {
  if (target.isEmpty()) return;
  QImage image(target.size(), QImage::Format_RGB32);
  image.fill(back);
  {
    ImageDc dc(image);
    // Moves the row's corner to the image's: for a row at (1, 33) the origin becomes (-1, -33), so
    // the callback's point (1, 33) lands on pixel (0, 0).
    dc.SetViewportOrg(Point{-info.rect.left, -info.rect.top});
    dc.SelectFont(font);
    drawRow(dc, info);
  }
  painter->drawImage(target.topLeft(), image);
}

void RouteViewportMouse(QAbstractScrollArea* view, Window& window) {
  view->viewport()->installEventFilter(new ViewportMouse(view, window));
}

}  // namespace platform::detail
