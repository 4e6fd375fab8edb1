// Static text: left-aligned, centred (kSsCentre) or right-aligned (kSsRight) from the top of
// its box, wrapping at word breaks unless kSsNoWrap. Texts are shown as they are, never as markup.
#pragma once

#include "platform/controls/Control.h"

namespace platform {

class Static : public Control {
 public:
  Static(Window* parent, int32_t id, const char* text, int32_t x, int32_t y, int32_t width, int32_t height,
         uint32_t flags = 0);
  Static(Window* parent, int32_t resourceId);

 private:
  void Install();
};

}  // namespace platform
