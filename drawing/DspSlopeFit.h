// The two straight lines of the section-loss reading: the first fitted over Y1..Y3 (M1..M2
// without them) and drawn from M1 to M2, the second fitted over Y2..M3 and drawn from M2 to M3.
// They are cut at the view's left and right edges, not at its top and bottom.
#pragma once

#include <cstdint>

class DspWave;
namespace platform {
class Dc;
}

// Both ends of a line in the view: x from the left edge, heights above the bottom edge.
struct SlopeFitLine {
  int32_t X1 = 0, Height1 = 0, X2 = 0, Height2 = 0;
};

class DspSlopeFit {
 public:
  explicit DspSlopeFit(DspWave& wave) { Bind(wave); }
  void Bind(DspWave& wave);

  // Each valid flag is 1 only when its line could be fitted.
  void Update();
  void Paint(platform::Dc& dc) const;
  void Draw(platform::Dc& dc);
  void Erase(platform::Dc& dc) const;

  DspWave* Wave = nullptr;
  int32_t Dirty = 1;
  SlopeFitLine First;
  SlopeFitLine Second;
  int32_t FirstValid = 0;
  int32_t SecondValid = 0;
};
