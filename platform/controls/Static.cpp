/*
 * Builds a QLabel for a static text: the constructors register a factory, which reads the
 * control's flags when the widget is made and has the label take its text from the caption.
 */
#include "platform/controls/Static.h"

#include <QLabel>

#include "platform/WindowImpl.h"
#include "platform/controls/ControlImpl.h"

namespace platform {

Static::Static(Window* parent, int32_t id, const char* text, int32_t x, int32_t y, int32_t width, int32_t height,
               uint32_t flags)
    : Control(ControlKind::Static, parent, id, text, x, y, width, height, flags) {
  Install();
}

Static::Static(Window* parent, int32_t resourceId) : Control(ControlKind::Static, parent, resourceId) { Install(); }

void Static::Install() {
  detail::SetWidgetFactory(*this, [this](QWidget* parentWidget) -> QWidget* {
    auto* label = new QLabel(parentWidget);
    const uint32_t flags = ControlFlags();
    // By default QLabel guesses whether a text is markup and would interpret tags in it.
    label->setTextFormat(Qt::PlainText);
    label->setMargin(0);
    label->setIndent(0);
    label->setContentsMargins(0, 0, 0, 0);
    label->setWordWrap(!(flags & kSsNoWrap));
    Qt::Alignment align = Qt::AlignTop | Qt::AlignLeft;
    // Centre wins when both flags are set.
    if (flags & kSsCentre) align = Qt::AlignTop | Qt::AlignHCenter;
    else if (flags & kSsRight) align = Qt::AlignTop | Qt::AlignRight;
    label->setAlignment(align);
    detail::FollowCaption(label, [](QLabel* l, const QString& t) { l->setText(t); });
    return label;
  });
}

}  // namespace platform
