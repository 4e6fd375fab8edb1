// What the end-to-end run reads off the X server: a window's client area as the screen shows
// it, grabbed once the picture has settled, with the counts its checks need.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/gdi/DrawTypes.h"

namespace platform {
class Window;
}

namespace e2e {

class Shot {
 public:
  Shot() = default;
  Shot(int32_t w, int32_t h, std::vector<platform::Colour> pixels) : w_(w), h_(h), pixels_(std::move(pixels)) {}

  bool Ok() const { return w_ > 0 && h_ > 0; }
  int32_t Width() const { return w_; }
  int32_t Height() const { return h_; }
  int32_t Area() const { return w_ * h_; }
  platform::Colour At(int32_t x, int32_t y) const { return pixels_[static_cast<size_t>(y * w_ + x)]; }
  int32_t Count(platform::Colour c) const { return CountIn({0, 0, w_, h_}, c); }
  int32_t CountIn(const platform::Rect& r, platform::Colour c) const;
  // The rows that hold at least one pixel of the colour.
  int32_t RowsWith(platform::Colour c) const;
  bool Same(const Shot& o) const;

 private:
  int32_t w_ = 0, h_ = 0;
  std::vector<platform::Colour> pixels_;
};

// The window's client area from the screen, after its paints have reached the X server; the
// picture is also stored as a PNG file at png ("" for none), for a look after the run.
Shot GrabFromScreen(platform::Window& window, const std::string& png);

// Whether the application runs on the real X platform, not offscreen.
bool OnXcbPlatform();

}  // namespace e2e
