// The cursor and the ghost cursor of a trace. Each caches its geometry (x from the view's left
// edge, height above its bottom edge; -1 none), recomputes it when its dirty flag is set and
// erases itself by drawing the same lines again in the background colour.
#pragma once

#include <cstdint>

class DspWave;
namespace platform {
class Dc;
}

// A vertical line at the cursor over the view's height; in the Cross cursor type also a
// horizontal line at the trace's level there.
class DspCursor {
 public:
  explicit DspCursor(DspWave& wave) { Bind(wave); }
  // Re-binds to a wave (the trace changed); the geometry is recomputed at the next Draw.
  void Bind(DspWave& wave);

  void Update();
  void Paint(platform::Dc& dc) const;
  void Draw(platform::Dc& dc);
  void Erase(platform::Dc& dc) const;

  DspWave* Wave = nullptr;
  int32_t Dirty = 1;
  int32_t X = -1;
  int32_t Height = -1;
};

// The mirror image of REF about the cursor (twice the cursor without REF): where the same
// event lies again when the fibre is looped back.
class DspGhostCursor {
 public:
  explicit DspGhostCursor(DspWave& wave) { Bind(wave); }
  void Bind(DspWave& wave);

  void Update();
  void Paint(platform::Dc& dc) const;
  void Draw(platform::Dc& dc);
  void Erase(platform::Dc& dc) const;

  DspWave* Wave = nullptr;
  int32_t Dirty = 1;
  int32_t X = -1;
};
