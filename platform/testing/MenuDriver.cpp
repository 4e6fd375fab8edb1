/*
 * Drives a frame's menus by feeding mouse and key events into Qt's window-system entry points and
 * reading the resulting QMenu and QAction state back. The driver holds only a weak id of the frame
 * and looks the bar up again when it needs it. The open pop-up is taken from QApplication's active
 * popup, so that state is shared by the whole process. OpenPopup normally comes first; the methods
 * that work on a pop-up return false or an empty value when none is open. Pending events are
 * processed after input is sent, so a caller can inspect the effect at once.
 */
#include "platform/testing/MenuDriver.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>

#include "platform/Input.h"
#include "platform/MdiFrame.h"
#include "platform/MenuView.h"
#include "platform/Text.h"
#include "platform/WindowImpl.h"

// The window-system entry points Qt's own test library feeds input through; exported by QtGui.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text, bool autorep, ushort count);

namespace platform::testing {
namespace {

int g_time = 5000000;  // far from the window driver's clock, and apart: no double clicks

// Null once the frame is gone. Only direct children are searched, so a menu bar deeper inside a
// child window is not taken for the frame's own.
QMenuBar* BarOf(uint64_t frame) {
  Window* w = detail::FromWeakId(frame);
  QWidget* top = w ? detail::FrameWidgetOf(*w) : nullptr;
  return top ? top->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// Qt reports the popup opened last, so an open sub-menu hides its parent here. A popup that is not
// a QMenu counts as none.
QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

void Mouse(QWidget* w, QPoint at, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
  QWidget* top = w->window();
  QWindow* handle = top->windowHandle();
  // A widget without a native window cannot receive input; the event is dropped silently.
  if (!handle) return;
  // The clock runs in milliseconds: a press at 5001000 is released at 5001010, and the next press
  // comes a full second after that.
  g_time += type == QEvent::MouseButtonPress ? 1000 : 10;
  qt_handleMouseEvent(handle, w->mapTo(top, at), w->mapToGlobal(at), held, button, type, Qt::NoModifier, g_time);
  QCoreApplication::processEvents();
}

void Click(QWidget* w, QPoint at) {
  Mouse(w, at, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
  Mouse(w, at, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
}

// Searches this one menu level. Separators and pop-up titles are passed over, and the first match
// wins when an id occurs twice.
QAction* ActionWithId(QMenu* menu, int32_t id) {
  if (!menu) return nullptr;
  for (QAction* a : menu->actions())
    if (!a->isSeparator() && !a->menu() && detail::CommandIdOf(a) == id) return a;
  return nullptr;
}

MenuItem ShownItem(const QAction* a) {
  MenuItem item;
  if (a->isSeparator()) {
    item.kind = MenuItem::Separator;
    return item;
  }
  item.grayed = !a->isEnabled();
  item.checked = a->isChecked();
  if (a->menu()) {
    item.kind = MenuItem::Popup;
    item.id = kPopupItemId;
    item.text = Utf8ToCp932(a->menu()->title().toStdString());
    return item;
  }
  item.id = detail::CommandIdOf(a);
  // An action counts as a picture only when it has no text; one with both text and icon is read as
  // text.
  if (a->text().isEmpty() && !a->icon().isNull()) {
    item.kind = MenuItem::Picture;
    const QList<QSize> sizes = a->icon().availableSizes();
    // The first size the icon offers is used, to get its pixels unscaled; 1 by 1 is the fallback
    // for an icon that lists none.
    const QImage image = a->icon().pixmap(sizes.isEmpty() ? QSize(1, 1) : sizes.first()).toImage();
    auto picture = std::make_shared<Bitmap>(image.width(), image.height());
    if (picture->IsValid()) picture->Image() = image.convertToFormat(QImage::Format_RGB32);
    item.picture = std::move(picture);
  } else {
    item.kind = MenuItem::Text;
    item.text = Utf8ToCp932(a->text().toStdString());
  }
  return item;
}

}  // namespace

MenuDriver::MenuDriver(MdiFrame& frame) : frame_(detail::WeakIdOf(frame)) {}
MenuDriver::~MenuDriver() = default;

std::vector<MenuItem> MenuDriver::BarItems() const {
  std::vector<MenuItem> items;
  if (QMenuBar* bar = BarOf(frame_))
    for (QAction* a : bar->actions()) items.push_back(ShownItem(a));
  return items;
}

bool MenuDriver::OpenPopup(int32_t position) {
  QMenuBar* bar = BarOf(frame_);
  if (!bar || !bar->isVisible()) return false;
  const QList<QAction*> actions = bar->actions();
  if (position < 0 || position >= actions.size()) return false;
  // An open pop-up would receive the click meant for the bar, so every menu is closed first.
  Close();
  QAction* title = actions[position];
  const QRect r = bar->actionGeometry(title);
  Click(bar, r.center());
  QMenu* open = OpenMenu();
  // Comparing with the title's own menu also gives false for a title without one, whatever else is
  // open.
  return open && open == title->menu();
}

bool MenuDriver::OpenSubPopup(int32_t position) {
  QMenu* menu = OpenMenu();
  if (!menu) return false;
  const QList<QAction*> actions = menu->actions();
  if (position < 0 || position >= actions.size() || !actions[position]->menu()) return false;
  QAction* item = actions[position];
  Mouse(menu, menu->actionGeometry(item).center(), QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
  // The Right key acts on the active item, so going on without the highlight could open a
  // different sub-menu.
  if (menu->activeAction() != item) return false;
  PressKey(kVkRight);
  return OpenMenu() == item->menu();
}

bool MenuDriver::IsOpen() const { return OpenMenu() != nullptr; }

std::vector<MenuItem> MenuDriver::Items() const {
  std::vector<MenuItem> items;
  if (QMenu* menu = OpenMenu())
    for (QAction* a : menu->actions()) items.push_back(ShownItem(a));
  return items;
}

bool MenuDriver::Highlight(int32_t id) {
  QMenu* menu = OpenMenu();
  QAction* a = ActionWithId(menu, id);
  if (!a) return false;
  Mouse(menu, menu->actionGeometry(a).center(), QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
  return menu->activeAction() == a;
}

// True means that the click was sent, not that a command ran.
bool MenuDriver::Choose(int32_t id) {
  QMenu* menu = OpenMenu();
  QAction* a = ActionWithId(menu, id);
  if (!a) return false;
  const QPoint at = menu->actionGeometry(a).center();
  // The pointer moves onto the item first, so that it is the active one when the button goes down.
  Mouse(menu, at, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
  Click(menu, at);
  return true;
}

// Without an open menu the key goes to the frame's window. Bits of modKeys other than Shift and
// Control are ignored, and the event carries no text.
void MenuDriver::PressKey(uint32_t virtualKey, uint32_t modKeys) {
  QWidget* target = OpenMenu();
  if (!target) {
    Window* w = detail::FromWeakId(frame_);
    target = w ? detail::FrameWidgetOf(*w) : nullptr;
  }
  QWindow* handle = target ? target->window()->windowHandle() : nullptr;
  if (!handle) return;
  Qt::KeyboardModifiers mods;
  if (modKeys & kMkShift) mods |= Qt::ShiftModifier;
  if (modKeys & kMkControl) mods |= Qt::ControlModifier;
  const int key = detail::QtKeyOf(virtualKey);
  qt_handleKeyEvent(handle, QEvent::KeyPress, key, mods, QString(), false, 1);
  qt_handleKeyEvent(handle, QEvent::KeyRelease, key, mods, QString(), false, 1);
  QCoreApplication::processEvents();
}

void MenuDriver::Close() {
  // Closing one pop-up can uncover its parent, so the innermost is looked up again each round. The
  // limit of eight keeps a menu that will not close from hanging the test.
  for (int i = 0; i < 8 && OpenMenu(); ++i) {
    QMenu* menu = OpenMenu();
    menu->close();
    QCoreApplication::processEvents();
  }
}

Bitmap MenuDriver::Grab() const {
  QMenu* menu = OpenMenu();
  if (!menu) return Bitmap();
  // The widget paints itself into the image, so windows lying over it on the screen do not show.
  const QImage image = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
  Bitmap b(image.width(), image.height());
  if (b.IsValid()) b.Image() = image;
  return b;
}

Rect MenuDriver::ItemRect(int32_t id) const {
  QMenu* menu = OpenMenu();
  QAction* a = ActionWithId(menu, id);
  if (!a) return Rect{};
  const QRect r = menu->actionGeometry(a);
  // Right and bottom are exclusive, whereas QRect::right() is one less: an item at left 2 with
  // width 100 gives 2 to 102.
  return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

}  // namespace platform::testing
