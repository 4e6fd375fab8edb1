// The six markers of a trace, by MarkerKind (M1, Y1, Y3, M2, Y2, M3). The main markers
// (M1, M2, M3) are a ringed number on a short stem above the trace; the fit markers (Y1, Y2,
// Y3) a downward arrowhead on a stem with the number to its right. Each keeps its label
// rectangle for the mouse.
#pragma once

#include <cstdint>

#include "platform/Geometry.h"
#include "trace/OtdrEventData.h"

class DspWave;
namespace platform {
class Dc;
}

class DspMarker {
 public:
  explicit DspMarker(DspWave& wave) { Bind(wave); }
  // Re-binds: dirty, no marker shown, label rectangles cleared.
  void Bind(DspWave& wave);

  void Update();
  // One marker with the current pen, font and text colour.
  void DrawOne(platform::Dc& dc, int32_t kind);
  // kind -1: all six, M3 first and M1 last (so M1 is on top).
  void Draw(platform::Dc& dc, int32_t kind);
  // Draws again in the background colour with the stored geometry; the text colour stays set.
  void Erase(platform::Dc& dc, int32_t kind);
  // The first shown kind whose label holds the point (device coordinates); -1 none.
  int32_t HitTest(platform::Point p) const;

  DspWave* Wave = nullptr;
  int32_t Dirty = 1;
  int32_t Positions[kMarkerKindCount] = {};       // -1 not shown
  platform::Point Points[kMarkerKindCount] = {};  // (x, height) in the view
  platform::Rect LabelRects[kMarkerKindCount] = {};
};
