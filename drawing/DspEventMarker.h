// The event labels under a trace: each event's number, or its role letter ("S" start, "E"
// fibre end, "R" start fixed by REF), below a small triangle pointing up at the trace. Each
// label keeps a rectangle one character wide for the mouse.
#pragma once

#include <cstdint>

#include "platform/Geometry.h"
#include "trace/OtdrEventData.h"

class DspWave;
class ZeltoOtdrData;
namespace platform {
class Dc;
}

class DspEventMarker {
 public:
  // listCurrent: the current trace of the trace list, whose entries give the roles of an
  // ordinary trace (the owner knows the list; the drawing does not). Null: none.
  DspEventMarker(DspWave& wave, const ZeltoOtdrData* listCurrent) { Bind(wave, listCurrent); }
  // Re-binds: the event count from the trace, dirty, label rectangles cleared.
  void Bind(DspWave& wave, const ZeltoOtdrData* listCurrent);

  void Update();
  // One label with its pointer: current pen, brush, font and text colour.
  void DrawOne(platform::Dc& dc, int32_t index);
  // index -1: all, from the last down to 0.
  void Draw(platform::Dc& dc, int32_t index);
  // The first event whose label rectangle holds the point (device coordinates); -1 none.
  int32_t HitTest(platform::Point p) const;
  // The same pointer with a given text at any position on the samples of the bound trace; no
  // rectangle is kept.
  void DrawLabelAt(platform::Dc& dc, int32_t position, const char* text);

  DspWave* Wave = nullptr;
  const ZeltoOtdrData* ListCurrent = nullptr;
  int32_t EventCount = 0;
  int32_t Dirty = 1;
  platform::Point Points[kMaxEventEntries] = {};  // (x, height) in the view
  platform::Rect LabelRects[kMaxEventEntries] = {};

 private:
  void DrawPointer(platform::Dc& dc, platform::Point pt, const char* label, platform::Rect* rect);
};
