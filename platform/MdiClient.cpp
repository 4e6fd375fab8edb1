#include "platform/MdiClient.h"

#include <QBrush>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "platform/MdiChild.h"
#include "platform/WindowImpl.h"

namespace platform {

MdiClient::MdiClient() : Window(nullptr) {
  SetStyle(kWsChild | kWsVisible);
  SetBkgndColour(Colour(128, 128, 128));
  detail::SetWidgetFactory(*this, [this](QWidget* parent) -> QWidget* {
    auto* area = new QMdiArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    const Colour c = BkgndColour();
    area->setBackground(QBrush(QColor(c.r, c.g, c.b)));
    // The children are placed in the area's viewport; their outer rectangles are client
    // coordinates of this window.
    detail::SetClientWidget(*this, area->viewport());
    return area;
  });
}

MdiChild* MdiClient::GetActiveChild() const {
  auto* area = qobject_cast<QMdiArea*>(detail::WidgetOf(*this));
  if (!area) return nullptr;
  // activeSubWindow() is null whenever the frame is not the active window.
  QMdiSubWindow* sub = area->currentSubWindow();
  if (!sub) return nullptr;
  return dynamic_cast<MdiChild*>(detail::WindowOf(sub));
}

}  // namespace platform
