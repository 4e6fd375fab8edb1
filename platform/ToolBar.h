// A bar of picture buttons and separators at the top of a frame. Buttons send their command
// to the frame's command target when clicked (a toggle flips its state first); at each wait
// of the event loop every button asks its command's enablers, which enable or grey it and may
// put it down or up (a button's state set directly lasts until its enabler next sets one).
// The mouse entering and leaving a button reaches the button (MouseEnter, MouseLeave) with
// the button's rectangle known, and shows the command's hint in the frame's status bar.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Window.h"
#include "platform/gdi/Bitmap.h"

class QObject;

namespace platform {

class ToolBar;

class Gadget {
 public:
  virtual ~Gadget();
  Gadget(const Gadget&) = delete;
  Gadget& operator=(const Gadget&) = delete;

  // Its rectangle in the tool bar's client coordinates (empty until the bar is laid out).
  const Rect& Bounds() const { return bounds_; }
  ToolBar* GetToolBar() const { return bar_; }
  virtual Extent DesiredSize() const = 0;
  virtual void Paint(Dc& dc) = 0;
  // The pointer came onto or left the gadget (p in the bar's client coordinates).
  virtual void MouseEnter(uint32_t modKeys, const Point& p);
  virtual void MouseLeave(uint32_t modKeys, const Point& p);

 protected:
  Gadget() = default;

 private:
  friend class ToolBar;
  ToolBar* bar_ = nullptr;
  Rect bounds_;
};

// Blank space between groups of buttons, size pixels wide.
class SeparatorGadget : public Gadget {
 public:
  explicit SeparatorGadget(int32_t size);
  Extent DesiredSize() const override;
  void Paint(Dc& dc) override;

 private:
  int32_t size_;
};

class ButtonGadget : public Gadget {
 public:
  enum class Type { Command, Toggle };
  enum class State { Up, Down };

  // The picture is the bitmap resource of that id (a blank face when none is registered).
  ButtonGadget(int32_t bitmapResourceId, int32_t commandId, Type type = Type::Command, bool enabled = false,
               State state = State::Up);

  int32_t CommandId() const { return command_; }
  Type GetType() const { return type_; }
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  State GetButtonState() const { return state_; }
  void SetButtonState(State state);

  Extent DesiredSize() const override;
  void Paint(Dc& dc) override;
  // Shows and clears the command's hint; a derived button calls these after its own work.
  void MouseEnter(uint32_t modKeys, const Point& p) override;
  void MouseLeave(uint32_t modKeys, const Point& p) override;

 private:
  friend class ToolBar;
  void Invalidate();
  const Bitmap& Picture() const;
  const Bitmap& GreyPicture() const;

  int32_t bitmap_;
  int32_t command_;
  Type type_;
  bool enabled_;
  State state_;
  bool pressed_ = false;  // held down by the mouse, shown down
  mutable Bitmap picture_;
  mutable Bitmap grey_;
};

class ToolBar : public Window {
 public:
  // A horizontal bar; a frame places it along its top (MdiFrame).
  explicit ToolBar(Window* parent);
  ~ToolBar() override;

  void Insert(std::unique_ptr<Gadget> gadget);
  // Removes and deletes every gadget.
  void RemoveAll();
  int32_t GadgetCount() const { return static_cast<int32_t>(gadgets_.size()); }
  Gadget* GadgetAt(int32_t index) const;
  ButtonGadget* FindButton(int32_t commandId) const;
  // Places the gadgets again after inserting or removing some, and tells the frame.
  void LayoutSession();
  int32_t DesiredHeight() const;

  // Asks the enablers of every button now (what each wait of the event loop does).
  void UpdateButtons();

  // --- Handlers ---
  void Paint(Dc& dc, bool erase, const Rect& rect) override;
  void SetupWindow() override;
  void CleanupWindow() override;
  void EvLButtonDown(uint32_t modKeys, const Point& p) override;
  void EvLButtonUp(uint32_t modKeys, const Point& p) override;
  void EvMouseMove(uint32_t modKeys, const Point& p) override;

 private:
  friend class ButtonGadget;
  Gadget* GadgetAtPoint(const Point& p) const;
  void SetHover(Gadget* g, uint32_t modKeys, const Point& p);
  void Activate(ButtonGadget& button);
  void ShowHint(int32_t id);

  std::vector<std::unique_ptr<Gadget>> gadgets_;
  Gadget* hover_ = nullptr;
  ButtonGadget* pressed_ = nullptr;
  int32_t idle_ = 0;
  QObject* leaveWatch_ = nullptr;
};

}  // namespace platform
