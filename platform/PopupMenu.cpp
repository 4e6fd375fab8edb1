/*
 * Keeps a pop-up menu as a plain item list plus a parallel list of pictures, and makes a QMenu
 * from them only for the time it is shown. Track runs the whole sequence: announce the opening,
 * get a choice from a test script or from Qt, then send the command to the owner. The item's id
 * travels through the QMenu as action data, so positions play no part in the answer. Picture items
 * are painted together with their check mark into one icon, and a menu-wide style keeps those
 * icons at full size.
 */
#include "platform/PopupMenu.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <algorithm>

#include "platform/Application.h"
#include "platform/MenuImpl.h"
#include "platform/Text.h"
#include "platform/Window.h"
#include "platform/WindowImpl.h"
#include "platform/gdi/Bitmap.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/WindowDriver.h"

namespace platform {

// Runs parallel to items_: each Append call adds one entry to both, so one position indexes either
// list.
struct PopupMenu::Pictures {
  std::vector<Bitmap> byPosition;  // an empty bitmap for items without a picture
};

namespace detail {
namespace {

// Menu icons are drawn at the style's small icon size, squeezing a wide picture; this style
// makes that size the largest picture's.
class IconSizeStyle : public QProxyStyle {
 public:
  explicit IconSizeStyle(int size) : size_(size) {}
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    // The base style's size is the lower limit, so small pictures do not shrink the icon area
    // below what the desktop uses.
    if (metric == PM_SmallIconSize) return std::max(size_, QProxyStyle::pixelMetric(metric, option, widget));
    return QProxyStyle::pixelMetric(metric, option, widget);
  }

 private:
  int size_;
};

}  // namespace

// The picture always starts right of the check column, so pictures line up whether checked or not.
// Height is at least 12 to leave room for the tick; a picture 8 high is placed at y = (12 - 8) / 2
// = 2. A null picture counts as 0 by 0 and leaves just the column.
QImage PictureWithCheck(const QImage& picture, bool checked, QColor mark, QColor background) {
  const int h = std::max(picture.height(), 12);
  QImage out(kMenuCheckColumn + picture.width(), h, QImage::Format_RGB32);
  out.fill(background);
  QPainter p(&out);
  p.drawImage(kMenuCheckColumn, (h - picture.height()) / 2, picture);
  if (checked) {
    // A tick of two strokes, three pixels thick, centred in the column.
    const int cx = kMenuCheckColumn / 2, cy = h / 2;
    p.setRenderHint(QPainter::Antialiasing, false);
    // With no pen a 1 by 1 rectangle fills exactly one pixel; an outline would make it larger.
    p.setPen(Qt::NoPen);
    p.setBrush(mark);
    // Each pass repeats the tick one pixel lower. The short stroke falls from (cx - 4, cy - 1) to
    // (cx - 2, cy + 1), then the long one rises from (cx - 1, cy + 1) to (cx + 3, cy - 3).
    for (int t = 0; t < 3; ++t) {
      for (int i = 0; i < 3; ++i) p.drawRect(cx - 4 + i, cy - 1 + i + t, 1, 1);
      for (int i = 0; i < 5; ++i) p.drawRect(cx - 1 + i, cy + 1 - i + t, 1, 1);
    }
  }
  return out;
}

void FillQMenu(QMenu& menu, const PopupMenu& items) {
  int iconSize = 0;
  const QColor mark = menu.palette().color(QPalette::Active, QPalette::Text);
  const QColor back = menu.palette().color(QPalette::Active, QPalette::Window);
  for (int32_t i = 0; i < items.ItemCount(); ++i) {
    const PopupItem& item = items.Items()[static_cast<size_t>(i)];
    if (item.kind == PopupItem::Separator) {
      menu.addSeparator();
      continue;
    }
    QAction* a = nullptr;
    if (item.kind == PopupItem::Picture) {
      const Bitmap* picture = items.PictureAt(i);
      const QImage icon = PictureWithCheck(picture ? picture->Image() : QImage(), item.checked, mark, back);
      // The style metric is a single number for both directions, so the longest side of all icons
      // is kept: 40 by 16 and 30 by 24 give 40.
      iconSize = std::max({iconSize, icon.width(), icon.height()});
      a = menu.addAction(QIcon(QPixmap::fromImage(icon)), QString());
      a->setIconVisibleInMenu(true);
    } else {
      a = menu.addAction(QString::fromStdString(Cp932ToUtf8(item.text)));
      a->setCheckable(item.checked);
      a->setChecked(item.checked);
    }
    // Track reads the id back from here once the menu returns the chosen action.
    a->setData(item.id);
    a->setEnabled(!item.grayed);
  }
  if (iconSize > 0) {
    // QWidget::setStyle does not take ownership, so the menu is made the parent and deletes the
    // style with itself.
    auto* style = new IconSizeStyle(iconSize);
    style->setParent(&menu);
    menu.setStyle(style);
  }
}

}  // namespace detail

PopupMenu::PopupMenu() : pictures_(std::make_unique<Pictures>()) {}
PopupMenu::~PopupMenu() = default;
PopupMenu::PopupMenu(PopupMenu&&) noexcept = default;
PopupMenu& PopupMenu::operator=(PopupMenu&&) noexcept = default;

void PopupMenu::AppendString(int32_t id, const char* cp932Text, uint32_t flags) {
  PopupItem item;
  item.kind = PopupItem::Text;
  item.id = id;
  item.text = cp932Text ? cp932Text : "";
  item.checked = flags & kMfChecked;
  item.grayed = flags & kMfGrayed;
  items_.push_back(item);
  // Text items and separators need an empty entry too, or later pictures would slip to the wrong
  // position.
  pictures_->byPosition.emplace_back();
}

void PopupMenu::AppendBitmap(int32_t id, const Bitmap& bitmap, uint32_t flags) {
  PopupItem item;
  item.kind = PopupItem::Picture;
  item.id = id;
  item.checked = flags & kMfChecked;
  item.grayed = flags & kMfGrayed;
  // The size is copied into the item so that a script, which is handed only the items, can still
  // tell pictures apart.
  item.bitmapWidth = bitmap.Width();
  item.bitmapHeight = bitmap.Height();
  items_.push_back(item);
  pictures_->byPosition.push_back(bitmap);
}

void PopupMenu::AppendSeparator() {
  PopupItem item;
  item.kind = PopupItem::Separator;
  items_.push_back(item);
  pictures_->byPosition.emplace_back();
}

int32_t PopupMenu::ItemCount() const { return static_cast<int32_t>(items_.size()); }
const std::vector<PopupItem>& PopupMenu::Items() const { return items_; }

// The pointer leads into a vector, so a later Append call can invalidate it.
const Bitmap* PopupMenu::PictureAt(int32_t position) const {
  if (position < 0 || position >= ItemCount() || items_[static_cast<size_t>(position)].kind != PopupItem::Picture)
    return nullptr;
  return &pictures_->byPosition[static_cast<size_t>(position)];
}

// Positions count from 0 and include separators, though a separator itself is refused.
bool PopupMenu::CheckItemByPosition(int32_t position, bool checked) {
  if (position < 0 || position >= ItemCount() || items_[static_cast<size_t>(position)].kind == PopupItem::Separator)
    return false;
  items_[static_cast<size_t>(position)].checked = checked;
  return true;
}

// The first item with the id is changed and later duplicates are left alone. Separators carry the
// default id 0, so they are skipped lest they hide a real item with id 0.
bool PopupMenu::CheckItem(int32_t id, bool checked) {
  for (PopupItem& item : items_) {
    if (item.kind != PopupItem::Separator && item.id == id) {
      item.checked = checked;
      return true;
    }
  }
  return false;
}

bool PopupMenu::EnableItem(int32_t id, bool enabled) {
  for (PopupItem& item : items_) {
    if (item.kind != PopupItem::Separator && item.id == id) {
      item.grayed = !enabled;
      return true;
    }
  }
  return false;
}

// InitMenu is dispatched before the items are read, so a hook can still check or grey them for
// this showing. The owner is looked up again by its weak id before the command goes out, since it
// may have gone in the meantime.
TrackResult PopupMenu::Track(Window& owner, Point screen, TrackButton button) {
  const uint64_t ownerId = detail::WeakIdOf(owner);
  Application::PreDispatch(AppMessage{AppMessage::InitMenu, 0, &owner});
  TrackResult result;
  if (testing::ScriptedPopupMenus* script = testing::ActivePopupScript()) {
    result = script->Answer(testing::ScriptedPopupMenus::Shown{items_, screen, button});
    if (result.chosen) {
      // A script is held to what a user could do: a greyed item, a separator or an unknown id is
      // reported as a failure and becomes "nothing chosen", so no command is sent.
      auto it = std::find_if(items_.begin(), items_.end(), [&](const PopupItem& item) {
        return item.kind != PopupItem::Separator && item.id == result.id && !item.grayed;
      });
      if (it == items_.end()) {
        testing::ReportFailure("scripted pop-up choice " + std::to_string(result.id) + " is not an item that can be chosen");
        result = TrackResult{};
      }
    }
  } else {
    Application::Ensure();
    QWidget* parent = detail::WidgetOf(owner);
    QMenu menu(parent);
    detail::FillQMenu(menu, *this);
    // exec() returns null on dismissal; testing the action rather than its id lets an item with id
    // 0 count as chosen.
    if (QAction* chosen = menu.exec(QPoint(screen.x, screen.y))) result = TrackResult{true, chosen->data().toInt()};
  }
  // The command comes once the menu has gone, to the owner when it is still there.
  if (result.chosen)
    if (Window* w = detail::FromWeakId(ownerId)) SendCommand(*w, result.id);
  return result;
}

// The key events are posted, not sent, so this returns before the menu acts on them; for a menu
// opened by Track the command follows from there. True means the keys were queued.
bool ChooseHighlightedMenuItem() {
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (!menu || !menu->activeAction()) return false;
  // As Enter would: the menu runs the item and closes itself.
  QCoreApplication::postEvent(menu, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
  QCoreApplication::postEvent(menu, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
  return true;
}

}  // namespace platform
