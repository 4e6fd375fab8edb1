// The REF mark: an upward arrowhead at the foot of the view with a stem down to the bottom edge,
// at the trace's reference point.
#pragma once

#include <cstdint>

#include "platform/Geometry.h"

class DspWave;
namespace platform {
class Dc;
}

class DspReference {
 public:
  explicit DspReference(DspWave& wave) { Bind(wave); }
  void Bind(DspWave& wave);

  void Update();
  void Paint(platform::Dc& dc);
  void Draw(platform::Dc& dc);
  void Erase(platform::Dc& dc);

  DspWave* Wave = nullptr;
  int32_t Dirty = 1;
  int32_t X = 0;
  int32_t Shown = 0;
  platform::Rect LabelRect;
};
