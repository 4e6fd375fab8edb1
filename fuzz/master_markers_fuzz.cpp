// Any trace file taken as the master of a report by its markers: the file is read through the
// dispatcher, and what a loaded master feeds into the report (its reference, event count and
// event distances) and the merge of a core's events into it never reach outside a table.
// The last input byte picks the file type, the bytes before it are the file.

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/NumericHelpers.h"
#include "formats/DataFileRW.h"
#include "fuzz/FuzzInput.h"
#include "report/MakeMasterMkWindow.h"
#include "report/MasterMkEditWindow.h"
#include "report/ReportData.h"
#include "trace/ZeltoOtdrData.h"

namespace {

const char* const kExtensions[] = {".TRA", ".TRB", ".5", ".4", "", ".WAV", ".VTD", ".SOR"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const std::string dir = FuzzWorkDir("master_markers_fuzz");
  const uint8_t pick = data[size - 1];
  const std::string path = dir + "/in" + kExtensions[pick % 8];
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size - 1, f);
  std::fclose(f);

  ZeltoOtdrData loaded;
  DataFileRW rw;
  const int32_t ok = rw.Load(path.c_str(), loaded);
  std::remove(path.c_str());
  if (!ok || !loaded.HasBlock()) return 0;

  // What taking the file as the master stores in the report, in the order the window does it.
  ReportData r;
  const int32_t d = (pick >> 3) & 1;
  r.SetMeasMode((pick >> 4) & 1);
  r.BackscatterLevel = loaded.GetBackscatterLevel();
  r.Ior = RoundToInt(loaded.GetIor() * 1e6);
  r.SetEventCount(loaded.UsedEventCount() - 1, d);
  StoreMasterTraceDistances(r, d, loaded);

  // The file's events merged into a master built from the same file, and its markers refitted.
  ZeltoOtdrData master = loaded;
  MasterEventMerger merger;
  merger.MergeEvents(master, loaded);
  master.FitEventMarkers(1);
  StoreMasterTraceDistances(r, d, master);
  return 0;
}
