// Trace files for the cores of a total-table report: synthetic fibres written as *.VTD files
// into a folder per site, each with markers M1 and M2 set and the cursor on M2, so that the
// editor finds a fibre length and a total loss in them.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "formats/DataFileRW.h"
#include "platform/Files.h"
#include "report/ReportData.h"
#include "tests/support/SyntheticTrace.h"
#include "tests/support/TestFiles.h"
#include "trace/ZeltoOtdrData.h"

namespace tte_testing {

// M1 and M2 by sample index (1 m a sample); m1 -1 writes no file for the core.
struct TraceMarkers {
  int32_t m1, m2;
};

// One file per core and site into dir; two way when site2 is not empty.
inline void WriteCoreTraces(ReportData& r, testing_support::TempDir& dir, const std::vector<TraceMarkers>& site1,
                            const std::vector<TraceMarkers>& site2) {
  r.NumberOfCore = static_cast<int32_t>(site1.size());
  r.SetFileType(10);
  r.SetMeasMode(site2.empty() ? 0 : 1);
  for (int32_t site = 0; site < 2; ++site) {
    const std::string folder = dir.File(site == 0 ? "S1" : "S2");
    platform::MakeDirectory(folder.c_str());
    r.SetSiteDirectory(site, folder.c_str());
    const std::vector<TraceMarkers>& shapes = site == 0 ? site1 : site2;
    for (size_t core = 0; core < shapes.size(); ++core) {
      char name[16];
      std::snprintf(name, sizeof name, "C%03d", static_cast<int>(core + 1));
      r.SetDataFileName(site, static_cast<int32_t>(core), name);
      if (shapes[core].m1 < 0) continue;
      SyntheticTraceSetup s;
      s.EndIndex = 18000;
      ZeltoOtdrData t;
      BuildSyntheticTrace(s, t);
      t.SetMarker(MarkerM1, PositionOfIndex(s, shapes[core].m1));
      t.SetMarker(MarkerM2, PositionOfIndex(s, shapes[core].m2));
      t.SetCursor(PositionOfIndex(s, shapes[core].m2));
      const std::string path = folder + "/" + name + ".VTD";
      DataFileRW rw;
      ASSERT_EQ(rw.Save(path.c_str(), t), 1) << path;
    }
  }
}

}  // namespace tte_testing
