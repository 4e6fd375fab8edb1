// Building Qt menus from the program's menu items (pop-up menus here, the menu bar's menus in the
// frame). Inside platform only.
#pragma once

#include <QColor>
#include <QImage>
#include <QMenu>

#include "platform/PopupMenu.h"

namespace platform::detail {

// The width of the check column drawn in front of a menu picture.
inline constexpr int kMenuCheckColumn = 16;

// A menu picture with a check column in front: the check mark drawn in mark when checked,
// background otherwise, so pictures line up whether checked or not.
QImage PictureWithCheck(const QImage& picture, bool checked, QColor mark, QColor background);

// Appends the menu's items as actions (each carries its id as data); pictures are shown at their
// own size, checked text items get the style's own check mark.
void FillQMenu(QMenu& menu, const PopupMenu& items);

}  // namespace platform::detail
