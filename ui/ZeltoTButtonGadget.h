// A picture button of the tool bar that shows its tip in the frame's balloon window while the
// mouse rests on it.
#pragma once

#include <cstdint>

#include "platform/ToolBar.h"
#include "ui/ZeltoControls.h"

class BalloonHelpWindow;

class ZeltoTButtonGadget : public platform::ButtonGadget, public ZeltoControlEventType {
 public:
  // The Open and Close buttons show no tip, whatever text is given.
  ZeltoTButtonGadget(int32_t bitmapResourceId, int32_t commandId, BalloonHelpWindow* balloon, int32_t tipTextId,
                     Type type = Type::Command, bool enabled = false, State state = State::Up, bool repeat = false);
  ~ZeltoTButtonGadget() override;

  // -1: no tip.
  int32_t TipTextId() const { return tip_; }

  void MouseEnter(uint32_t modKeys, const platform::Point& p) override;
  void MouseLeave(uint32_t modKeys, const platform::Point& p) override;

 private:
  BalloonHelpWindow* balloon_;
  int32_t tip_;
};
