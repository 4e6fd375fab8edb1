/*
 * Takes local files dropped on a window through an event filter on its widget. The filter accepts
 * the drag, and on the drop it sorts the names into usable and refused ones; a zero timer then
 * reports the refused names and calls the handler. Window ids are resolved again at each stage,
 * because the window may go away in between.
 */
#include "platform/FileDrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "platform/MessageBox.h"
#include "platform/Text.h"
#include "platform/WindowImpl.h"

namespace platform {
namespace {

// DropFilter declares no Q_OBJECT, so findChild tells it from the widget's other children by this
// name alone.
const char kFilterName[] = "zelto-file-drop";

bool HasLocalFiles(const QMimeData* data) {
  if (!data || !data->hasUrls()) return false;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) return true;
  return false;
}

// Lives on the window's widget and goes with it.
class DropFilter : public QObject {
 public:
  DropFilter(QWidget* widget, uint64_t window, DropHandler handler)
      : QObject(widget), window_(window), handler_(std::move(handler)) {
    setObjectName(kFilterName);
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // Qt's drag enter and drag move events derive from QDropEvent, so one cast serves both.
        auto* d = static_cast<QDropEvent*>(e);
        if (!HasLocalFiles(d->mimeData())) return false;
        d->acceptProposedAction();
        return true;
      }
      case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(e);
        if (!HasLocalFiles(d->mimeData())) return false;
        d->acceptProposedAction();
        Take(*d);
        return true;
      }
      default: return false;
    }
  }

 private:
  void Take(const QDropEvent& drop) {
    Window* w = detail::FromWeakId(window_);
    if (!w) return;
    // The drop position is relative to the widget: a drop at (30, 50) with the client origin at
    // (0, 24) becomes (30, 26). A point above or left of the client area comes out negative and is
    // still passed on, with inClient false.
    const QPoint q = drop.position().toPoint() - detail::ClientOriginOf(*w);
    const Point at{q.x(), q.y()};
    const Rect client = w->GetClientRect();
    const bool inClient = at.x >= client.left && at.x < client.right && at.y >= client.top && at.y < client.bottom;
    std::vector<DroppedFile> files;
    std::vector<std::string> refused;
    for (const QUrl& url : drop.mimeData()->urls()) {
      if (!url.isLocalFile()) continue;
      const std::string utf8 = url.toLocalFile().toStdString();
      std::string cp932;
      if (Utf8ToCp932Exact(utf8, cp932)) files.push_back(DroppedFile{cp932, at, inClient});
      else refused.push_back(Utf8ToCp932(utf8));
    }
    // The drop is over before anything is opened or asked: the desktop is not kept waiting.
    const uint64_t id = window_;
    // The timer's lambda works on copies and never touches this filter, which may be deleted
    // before it runs.
    DropHandler handler = handler_;
    QTimer::singleShot(0, [id, handler, files = std::move(files), refused = std::move(refused)] {
      Window* target = detail::FromWeakId(id);
      if (!target) return;
      for (const std::string& name : refused) {
        const std::string text = "This file name cannot be used:\n" + name;
        ShowMessageBox(target, text.c_str(), "Open", kMbOk | kMbIconWarning);
        // The window can close while the message box is up, so its id is checked again before
        // target is used further.
        if (!detail::FromWeakId(id)) return;
      }
      if (files.empty() || !handler) return;
      detail::HandlerScope scope(*target);
      handler(files);
    });
  }

  uint64_t window_;
  DropHandler handler_;
};

}  // namespace

bool AcceptDroppedFiles(Window& window, DropHandler handler) {
  QWidget* widget = detail::WidgetOf(window);
  if (!widget) return false;
  // The old filter goes first, so a window has one handler at a time and a drop is not delivered
  // twice.
  if (auto* old = widget->findChild<DropFilter*>(kFilterName, Qt::FindDirectChildrenOnly)) {
    widget->removeEventFilter(old);
    delete old;
  }
  widget->setAcceptDrops(static_cast<bool>(handler));
  if (handler) widget->installEventFilter(new DropFilter(widget, detail::WeakIdOf(window), std::move(handler)));
  return true;
}

}  // namespace platform
