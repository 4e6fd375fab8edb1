/*
 * Acts out a file drop on a window by sending its widget a drag-enter event and then a drop event,
 * both carrying the same list of file URLs.
 */
#include "platform/testing/DropDriver.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "platform/Text.h"
#include "platform/WindowImpl.h"

namespace platform::testing {

bool DropFiles(Window& window, const std::vector<std::string>& cp932Paths, Point at) {
  QWidget* widget = detail::WidgetOf(window);
  if (!widget) return false;
  QList<QUrl> urls;
  for (const std::string& path : cp932Paths) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(Cp932ToUtf8(path))));
  QMimeData data;
  data.setUrls(urls);
  // The caller's point is in client coordinates; the events need it relative to the widget.
  const QPoint p = QPoint(at.x, at.y) + detail::ClientOriginOf(window);
  QDragEnterEvent enter(p, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &enter);
  // As in a real drag, a refused enter means no drop follows.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(p), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &drop);
  return drop.isAccepted();
}

}  // namespace platform::testing
