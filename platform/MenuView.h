// How a Menu is shown by Qt (internal to platform/): a QMenuBar or QMenu built from the model.
// A pop-up builds its actions again from the model each time it opens, after its owner has
// had its say (the enablers), so what opens always shows the model as it is then.
#pragma once

#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Menu.h"

namespace platform::detail {

// What shows a menu: where its model is and who hears what the user does with it.
class MenuHost {
 public:
  virtual ~MenuHost() = default;
  // The model; null once it is gone (its items then show nothing).
  virtual Menu* Root() = 0;
  // A pop-up of the model is about to open: its items may be changed here.
  virtual void BeforeShow(Menu& popup) { (void)popup; }
  virtual void Chosen(int32_t id) = 0;
  // The highlighted item changed (id 0: none, or a pop-up or separator).
  virtual void Highlighted(int32_t id) { (void)id; }
  // The last open pop-up closed.
  virtual void Closed() {}
};

// The pop-up at path (positions from the root; empty: the root itself), or null.
Menu* MenuAt(Menu* root, const std::vector<int32_t>& path);

// Fills target with the items of the pop-up at path and rebuilds them whenever it opens.
void BindPopup(QMenu* target, std::shared_ptr<MenuHost> host, std::vector<int32_t> path);
// Shows the root's items once now, as BindPopup does when the pop-up opens (a context menu
// about to be tracked).
void FillPopup(QMenu* target, const std::shared_ptr<MenuHost>& host, const std::vector<int32_t>& path);
// Builds the bar from the root: one title per top-level item.
void BuildMenuBar(QMenuBar* bar, const std::shared_ptr<MenuHost>& host);

// The command id an action of a built menu sends; 0 for anything else.
int32_t CommandIdOf(const QAction* action);

// The style every built menu uses: picture items at their own size, with their check mark.
QStyle* MenuStyle();

}  // namespace platform::detail
