// The main window of an MDI program: a top-level frame with a menu bar built at run time, tool
// bars at the top, status bars at the bottom and the MDI client filling the rest.
//
// Tool bars and status bars are child windows of the frame (ToolBar, StatusBar); the frame
// lays them out whenever its size or theirs changes. Other children (a tip window) are left
// where they are, above the client.
//
// Commands of the menus and of the tool bar go to CommandTarget() and up its parents: the
// focused window inside the client, its MDI child, the client, the frame, then the
// application. Before a pop-up of the bar opens, each of its items asks the same route's
// enablers (see CommandEnabler.h).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Window.h"

namespace platform {

class Menu;
class MdiChild;
class MdiClient;

class MdiFrame : public Window {
 public:
  // The frame adopts the client as its child (the client is made first).
  MdiFrame(const char* caption, MdiClient& client);
  ~MdiFrame() override;

  MdiClient& GetClient() const { return *client_; }
  MdiChild* GetActiveChild() const;
  Window* CommandTarget() const;

  // Installs the bar (null: no bar) and returns the one it replaces, which the caller may now
  // destroy. The bar shows at once.
  std::unique_ptr<Menu> SetMenu(std::unique_ptr<Menu> bar);
  Menu* GetMenu() const;
  // Shows the bar again after its items were changed in place.
  void DrawMenuBar();

  // The text the status bar shows while a menu item or tool-bar button with this id is
  // highlighted; an id without one clears the hint pane.
  void SetHint(int32_t id, const char* cp932);
  void ShowHint(int32_t id);

  void SetIcon(int32_t iconResourceId);

  // The outer rectangle on the screen it has when shown normal, also while it is maximised
  // or minimised.
  Rect GetPlacement() const;

  // Places the tool bars, status bars and client again (the bars call it when they change).
  void LayoutDecorations();

 protected:
  void SetupWindow() override;
  void EvSize(uint32_t sizeType, const Extent& clientSize) override;

 private:
  struct Parts;
  MdiClient* client_;
  std::unique_ptr<Parts> parts_;
};

}  // namespace platform
