#include "tables/TotalTableEdit.h"

#include <cstdio>

#include "report/ReportData.h"

void ResetColumnLabels(ReportData& data) {
  const int32_t refs = data.GetRefColumns();
  const bool ref1 = refs == RefColumnsRef1 || refs == RefColumnsBoth;
  if (ref1) {
    data.SetColumnLabel(0, "REF1");
    char text[16];
    for (int32_t i = 1; i < kColumnLabels; ++i) {
      if (i < kNamedColumns)
        std::snprintf(text, sizeof text, "F%d", i);
      else
        text[0] = 0;
      data.SetColumnLabel(i, text);
    }
  } else {
    data.InitColumnLabels();
  }
  // A master with more events than slots: the slot setter drops what lies past the last one.
  int32_t slot = data.GetEventNum() + (ref1 ? 1 : 0);
  data.SetColumnLabel(slot++, "END");
  if (data.GetTableFormat() == 3 && (refs == RefColumnsRef2 || refs == RefColumnsBoth))
    data.SetColumnLabel(slot++, "REF2");
  if (data.GetTableTotalLoss() == 1) {
    data.SetColumnLabel(slot++, "");
    data.SetColumnLabel(slot++, data.GetTableTotalLossName());
    if (data.GetTableFormat() != 1 && data.GetTableFormat() != 2)
      data.SetColumnLabel(slot++, data.GetTableTotalLossName());
  }
  for (; slot < kColumnLabels; ++slot) data.SetColumnLabel(slot, "");
}

TteFrameLayout LayoutTteFrame(int32_t clientWidth, int32_t clientHeight, int32_t extentWidth, int32_t extentHeight,
                              int32_t hBarHeight, int32_t vBarWidth) {
  TteFrameLayout out;
  int32_t right = clientWidth;
  int32_t bottom = clientHeight;
  if (right < extentWidth) {
    out.horizontalBar = true;
    bottom -= hBarHeight;
  }
  if (bottom < extentHeight) {
    out.verticalBar = true;
    right -= vBarWidth;
    // The vertical bar may make the pane too narrow after all.
    if (!out.horizontalBar && right < extentWidth) {
      out.horizontalBar = true;
      bottom -= hBarHeight;
    }
  }
  out.client = {0, 0, right, bottom};
  if (out.horizontalBar) out.horizontal = {0, bottom, right, bottom + hBarHeight};
  if (out.verticalBar) out.vertical = {right, 0, right + vBarWidth, bottom};
  return out;
}

void TteSharedArrays::Take(const ReportData& data) {
  fiberLength_.resize(kMaxReportCores);
  totalLoss_.resize(kMaxReportCores);
  for (int32_t i = 0; i < kMaxReportCores; ++i) {
    fiberLength_[i] = data.GetFiberLength(i);
    totalLoss_[i] = data.GetTotalLoss(i);
  }
}

void TteSharedArrays::Restore(ReportData& data) const {
  for (size_t i = 0; i < fiberLength_.size(); ++i) {
    data.SetFiberLength(static_cast<int32_t>(i), fiberLength_[i]);
    data.SetTotalLoss(static_cast<int32_t>(i), totalLoss_[i]);
  }
}
