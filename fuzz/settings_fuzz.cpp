// The two settings files are outside input (edited by hand, copied between machines): any
// bytes as the program INI and as REPORT.INI start a run whose settings all lie in the ranges
// their users rely on, and the run saves and starts again from what it wrote.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/GlobalObject.h"
#include "core/IniFile.h"
#include "core/ZeltoAppData.h"
#include "platform/Files.h"
#include "report/ReportData.h"

namespace {

// The directory is made on the first call and kept for the whole process, so both runs of an
// input, and later inputs, use the same path. mkdtemp replaces the X's in dir in place, which is
// why it is a writable array.
const std::string& ProgramDir() {
  static const std::string path = [] {
    char dir[] = "/tmp/zelto-settings-fuzz-XXXXXX";
    if (!mkdtemp(dir)) std::abort();
    return std::string(dir);
  }();
  return path;
}

// Aborts rather than asserts, so a failed check still stops the fuzzer in a build with NDEBUG.
void Check(bool ok) {
  if (!ok) std::abort();
}

bool In(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

// Reads the settings through the globals, so it belongs between CreateAll and DestroyAll of a run.
void CheckSettings() {
  const ZeltoAppData& d = *gAppData;
  Check(In(d.BackgroundColor, 0, 15) && In(d.GridColor, 0, 15) && In(d.EventMarkerColor, 0, 15));
  for (int32_t c : d.WaveformColor) Check(In(c, 0, 15));
  for (int32_t i = 0; i < ZeltoAppData::kBitmapSetups; ++i)
    Check(In(d.BitmapImage[i], 0, 2) && In(d.BitmapZoom[i], 20, 500) && In(d.BitmapSaveFlag[i], 0, 1));
  for (const WindowLayout& w : d.WindowLayouts) Check(w.Width >= 0 && w.Height >= 0 && In(w.ShowState, 0, 3));
  Check(d.CurrentWindow == -1 || In(d.CurrentWindow, 0, 4));
  Check(In(d.CurrentDataFile, -1, 7));
  for (int32_t c : d.EventListColumnOrder) Check(In(c, 0, 8));
  Check(In(d.DbScale, 0, 2) && In(d.DistanceUnit, 0, 2) && In(d.LineType, 0, 1) && In(d.CursorType, 0, 1));
  Check(In(d.Language, 0, 2) && In(d.ApplicationType, 0, 1));
  const ReportData& r = *GlobalReportData();
  Check(In(r.NumberOfCore, 1, 1000) && In(r.GetStartCoreNo(), 1, 9999));
  Check(In(r.GetWaveImage(), 0, 5) && In(r.GetWaveFormat(), 0, 4) && In(r.GetTableFormat(), 0, 3));
  Check(In(r.GetConnectDisplay(), 0, 2) && In(r.GetMasterMode(0), 0, 1) && In(r.GetMasterMode(1), 0, 1));
  for (int32_t i = 0; i < kHeaderSlots; ++i) Check(In(r.GetTableItem(i), 0, 19) && In(r.GetWaveItem(i), 0, 19));
}

// gGlobalObject points at a local here, so it is set before the start-up calls and cleared before
// the local goes out of scope.
void OneRun(bool change) {
  GlobalObject global;
  gGlobalObject = &global;
  global.UseProgramDirectory(ProgramDir().c_str());
  global.CreateAll();
  CheckSettings();
  if (change) {
    gAppData->SetGrid(gAppData->Grid ? 0 : 1);
    // Steps to the next number and wraps within 1 to 9999: 1 gives 2, 9999 gives 0 + 1 = 1.
    GlobalReportData()->SetStartCoreNo(GlobalReportData()->GetStartCoreNo() % 9999 + 1);
  }
  global.DestroyAll();
  gGlobalObject = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string dir = ProgramDir();
  // Both files are rewritten with the same bytes for each input, so nothing saved under an earlier
  // input carries over. A failed write skips the input instead of counting as a finding.
  if (!platform::WriteFileAtomic((dir + "/KX6604B.INI").c_str(), data, size)) return 0;
  if (!platform::WriteFileAtomic((dir + "/REPORT.INI").c_str(), data, size)) return 0;
  OneRun(true);
  // The files are not rewritten in between, so this run starts from what the first one left and
  // must pass the same range checks.
  OneRun(false);
  return 0;
}
