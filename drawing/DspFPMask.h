// The front mask and the twenty point masks of a trace, drawn in a narrow strip beside the
// graph: the front mask as a bar with a tick at each end, each point mask as a small star.
#pragma once

#include <cstdint>

class DspWave;
namespace platform {
class Dc;
}

class DspFPMask {
 public:
  explicit DspFPMask(DspWave& wave) : Wave(&wave) {}

  // With the current pen.
  void Paint(platform::Dc& dc) const;
  void Draw(platform::Dc& dc) const { Paint(dc); }

  DspWave* Wave = nullptr;
  // The strip, filled in by the owner: the device x of view x 0, the base line and the height.
  int32_t Left = 0;
  int32_t BaseY = 0;
  int32_t Height = 0;
};
