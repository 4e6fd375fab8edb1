// Building Qt menus from the program's menu items (pop-up menus here, the menu bar's menus in the
// frame). Inside platform only.
#pragma once

#include <QMenu>

#include "platform/PopupMenu.h"

namespace platform::detail {

// Fills the menu with the pop-up menu's items as the menu bar's pop-ups are filled (MenuView.h):
// pictures at their own size with their check mark; each action's id is detail::CommandIdOf.
void FillQMenu(QMenu& menu, const PopupMenu& items);

}  // namespace platform::detail
