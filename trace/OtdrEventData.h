// One event entry of a trace as the views, reports and the text format see it: the start, an
// event or the fibre end, with its six marker sample indexes, position, results and comment.
#pragma once

#include <cstdint>

#include "trace/OtdrDataBlock.h"

inline constexpr int32_t kMaxEventEntries = 102;
inline constexpr int32_t kEventCommentLength = 60;
// A marker index that was never set (beside -1).
inline constexpr int32_t kUnsetMarkerIndex = -32768;

// The six markers in slot order, which is also their required order along the trace. M1, M2
// and M3 are the main markers; Y1 and Y3 bound the left fit, Y2 starts the right fit.
enum MarkerKind : int32_t { MarkerM1 = 0, MarkerY1 = 1, MarkerY3 = 2, MarkerM2 = 3, MarkerY2 = 4, MarkerM3 = 5 };
inline constexpr int32_t kMarkerKindCount = 6;

enum EventRole : int32_t {
  EventRoleEvent = 0,
  EventRoleStart = 1,
  EventRoleEnd = 2,
  EventRoleRefStart = 3,  // start fixed by the reference point REF
};

struct OtdrEventData {
  int32_t Code = 0;
  // Sample indexes in marker-kind order M1, Y1, Y3, M2, Y2, M3; -1 or kUnsetMarkerIndex unset.
  int32_t Markers[6] = {0, -1, -1, 0, 0, 0};
  int32_t Position = 0;
  int32_t SpliceLoss = NoValue;
  int32_t ReturnLossExact = 1;  // 0 when the return loss is only a bound
  int32_t ReturnLoss = NoValue;
  int32_t CumulativeLoss = NoValue;
  int32_t LossPerDistance = NoValue;
  double ExtraValues[2] = {0.0, 0.0};   // carried by the text format only
  int32_t ExtraCodes[3] = {-1, -1, -1}; // carried by the text format only
  int32_t Role = EventRoleEvent;
  char Comment[kEventCommentLength + 1] = {};
  // The view the master windows keep for the event: zooms 0 and offsets -1 while not kept;
  // ViewLevel is the level at the event when the view was kept (-1 none).
  double ViewXZoom = 0.0;
  double ViewYZoom = 0.0;
  int32_t ViewXOffset = -1;
  int32_t ViewYOffset = -1;
  int32_t ViewLevel = -1;

  // The sample index in a marker slot; 0 for a kind above 5.
  int32_t GetMarker(uint32_t kind) const { return kind < kMarkerKindCount ? Markers[kind] : 0; }
  void SetMarker(uint32_t kind, int32_t index) {
    if (kind < kMarkerKindCount) Markers[kind] = index;
  }
  // Keeps at most kEventCommentLength bytes and a NUL; null stores "".
  void SetComment(const char* text);
};
