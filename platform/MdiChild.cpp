/*
 * Wraps a program window in a QMdiSubWindow of its parent's QMdiArea. SetupWindow does the
 * wrapping, records the sub-window as the window's frame widget and routes show commands to it;
 * SetIcon finds the sub-window again through that record. An event filter on the sub-window writes
 * its rectangle into normal_, which GetPlacement returns without asking Qt.
 */
#include "platform/MdiChild.h"

#include <QEvent>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>

#include "platform/MdiClient.h"
#include "platform/Resources.h"
#include "platform/Text.h"
#include "platform/WindowImpl.h"
#include "platform/gdi/Bitmap.h"

namespace platform {
namespace {

Qt::WindowFlags SubWindowFlags(uint32_t style) {
  // CustomizeWindowHint drops Qt's default title bar hints, so the child gets just the buttons its
  // style bits name.
  Qt::WindowFlags f = Qt::SubWindow | Qt::CustomizeWindowHint;
  if (style & kWsCaption) f |= Qt::WindowTitleHint;
  if (style & kWsSysMenu) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (style & kWsMinimizeBox) f |= Qt::WindowMinimizeButtonHint;
  if (style & kWsMaximizeBox) f |= Qt::WindowMaximizeButtonHint;
  // The area's sub-windows are all sizable unless told so.
  if (!(style & kWsThickFrame)) f |= Qt::MSWindowsFixedSizeDialogHint;
  return f;
}

// Follows the sub-window's rectangle while it is shown normal.
class NormalPlacementWatch : public QObject {
 public:
  NormalPlacementWatch(QMdiSubWindow* sub, Rect* normal) : QObject(sub), sub_(sub), normal_(normal) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if ((e->type() == QEvent::Move || e->type() == QEvent::Resize) && !sub_->isMaximized() && !sub_->isMinimized()) {
      // Right and bottom lie one past the last pixel: left 10 and width 200 give 210, where
      // QRect::right() would give 209.
      const QRect g = sub_->geometry();
      *normal_ = Rect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    }
    return false;
  }

 private:
  QMdiSubWindow* sub_;
  Rect* normal_;
};

}  // namespace

MdiChild::MdiChild(MdiClient& client, const char* caption) : Window(&client, caption) {
  SetStyle(kWsChild | kWsVisible | kWsOverlapped);
  SetDeleteOnClose(true);
}

void MdiChild::SetIcon(int32_t iconResourceId) {
  // Kept even when there is no sub-window yet; SetupWindow then applies it.
  icon_ = iconResourceId;
  auto* sub = qobject_cast<QMdiSubWindow*>(detail::FrameWidgetOf(*this));
  const Bitmap* icon = FindIconResource(icon_);
  if (sub && icon && icon->IsValid()) sub->setWindowIcon(QIcon(QPixmap::fromImage(icon->Image())));
}

Rect MdiChild::GetPlacement() const { return normal_; }

void MdiChild::SetupWindow() {
  QWidget* inner = detail::WidgetOf(*this);
  auto* area = Parent() ? qobject_cast<QMdiArea*>(detail::WidgetOf(*Parent())) : nullptr;
  // A window that already has its sub-window, or whose parent is no MDI area, only gets the base
  // setup.
  if (inner && area && !qobject_cast<QMdiSubWindow*>(detail::FrameWidgetOf(*this))) {
    // The window was made where its placement says, in the area's viewport; the sub-window
    // takes that rectangle as its outer one.
    const QRect outer = inner->geometry();
    auto* sub = new QMdiSubWindow(nullptr, SubWindowFlags(Style()));
    sub->setAttribute(Qt::WA_DeleteOnClose, false);  // the window decides (EvClose)
    sub->setWidget(inner);
    area->addSubWindow(sub);
    sub->hide();
    // Has to precede SetIcon and any show command, since both look the sub-window up as the frame
    // widget.
    detail::SetFrameWidget(*this, sub);
    sub->installEventFilter(new NormalPlacementWatch(sub, &normal_));
    sub->setWindowTitle(QString::fromStdString(Cp932ToUtf8(Caption())));
    if (outer.width() > 0 && outer.height() > 0) sub->setGeometry(outer);
    // Read back from Qt, because an empty outer rectangle is not applied and size limits may alter
    // the one asked for.
    const QRect g = sub->geometry();
    normal_ = Rect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    if (icon_) SetIcon(icon_);
    // The handler holds the id, not this, so a command arriving after the window has gone finds
    // null and does nothing.
    const uint64_t id = detail::WeakIdOf(*this);
    detail::SetShowHandler(*this, [id](int32_t command) {
      Window* w = detail::FromWeakId(id);
      auto* s = w ? qobject_cast<QMdiSubWindow*>(detail::FrameWidgetOf(*w)) : nullptr;
      if (!s) return;
      bool activate = true;
      switch (command) {
        case kSwShowMinimized: s->showMinimized(); break;
        case kSwMinimize:
        case kSwShowMinNoActive:
          activate = false;
          s->showMinimized();
          break;
        case kSwShowMaximized: s->showMaximized(); break;
        case kSwShowNormal:
        case kSwRestore: s->showNormal(); break;
        case kSwShowNoActivate:
          activate = false;
          s->showNormal();
          break;
        case kSwShowNA:
          activate = false;
          s->show();
          break;
        default: s->show(); break;
      }
      if (activate && s->mdiArea()) s->mdiArea()->setActiveSubWindow(s);
    });
  }
  Window::SetupWindow();
}

}  // namespace platform
