// What the controls share inside platform/: the widget of a control follows the control's
// caption (Window::SetCaption sets the widget's window title).
#pragma once

#include <QString>
#include <QWidget>

namespace platform::detail {

template <class W, class Setter>
void FollowCaption(W* widget, Setter set) {
  QObject::connect(widget, &QWidget::windowTitleChanged, widget, [widget, set](const QString& title) { set(widget, title); });
}

}  // namespace platform::detail
