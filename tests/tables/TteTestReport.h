// A total-table report built in the test: its cores, its master events (the last one the
// fibre end) and a value table to fill.
#pragma once

#include <gtest/gtest.h>

#include "report/ReportData.h"

namespace tte_testing {

// That many cores and master events, 40 cores a page (no limits under the pages).
inline void Shape(ReportData& r, int32_t cores, int32_t events) {
  r.NumberOfCore = cores;
  r.SetRequirePrint(0);
  ASSERT_TRUE(r.ReportLossData::Reset(cores));
  r.SetEventNum(events - 1);
  for (int32_t j = 0; j < kMaxMasterEvents; ++j) r.Event[j].Init();
  r.Event[events - 1].End[0] = 1;
}

}  // namespace tte_testing
