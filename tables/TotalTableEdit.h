// The total-table editor window: the column labels it writes into its working copy and the
// geometry of its frame bars, kept apart from the window so that both are tested on numbers.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Geometry.h"

class ReportData;

// Writes the 106 column labels of the report from its reference columns, its visible events
// and the total-loss setting. Labels past the last slot are dropped.
void ResetColumnLabels(ReportData& data);

// Where the editor's client pane and its two frame bars go in a frame client area of
// clientWidth x clientHeight for a pane that wants extentWidth x extentHeight.
struct TteFrameLayout {
  bool horizontalBar = false;  // bar 900 along the bottom
  bool verticalBar = false;    // bar 901 along the right edge
  platform::Rect client;       // what remains for the pane
  platform::Rect horizontal;   // bar 900 when shown
  platform::Rect vertical;     // bar 901 when shown
};
TteFrameLayout LayoutTteFrame(int32_t clientWidth, int32_t clientHeight, int32_t extentWidth, int32_t extentHeight,
                              int32_t hBarHeight, int32_t vBarWidth);

// The fibre lengths and total losses a working copy shares with the global report, as they
// stood when the editor opened: Cancel puts them back, so that it drops the cell edits too.
class TteSharedArrays {
 public:
  void Take(const ReportData& data);
  void Restore(ReportData& data) const;

 private:
  std::vector<int32_t> fiberLength_;
  std::vector<int32_t> totalLoss_;
};
