// Any trace file as the data file of a report's cores, through the automatic calculation: the
// file is read, searched and measured against the master by each method, and nothing of it
// reaches outside a table. The last input byte picks the file type, one-way or two-way, the
// master method and the report mode; the bytes before it are the file.

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/GlobalObject.h"
#include "core/TraceFiles.h"
#include "fuzz/FuzzInput.h"
#include "report/ReportCalculation.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "tests/support/ScopedReportFlow.h"
#include "trace/ZeltoOtdrData.h"

namespace {

const int32_t kTypes[] = {FileTypeTra, FileTypeTrb, FileType4, FileType5, FileTypeNoExtension, FileTypeWav, FileTypeVtd, FileTypeSor};
constexpr int32_t kCores = 2;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const std::string dir = FuzzWorkDir("report_calc_fuzz");
  const uint8_t pick = data[size - 1];
  const int32_t type = kTypes[pick % 8];
  const int32_t twoWay = (pick >> 3) & 1;
  const bool markers = (pick >> 4) & 1;
  const int32_t mode = (pick >> 5) & 1 ? ReportModeWavePrint : ReportModeTotalTable;

  const std::string path = FindTracePath(dir.c_str(), "0001", type);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size - 1, f);
  std::fclose(f);

  {
    testing_support::ScopedReportFlow flow(mode);
    ReportData r;
    r.NumberOfCore = kCores;
    r.SetMeasMode(twoWay);
    r.SetFileType(type);
    r.SetAnalysisSpliceLoss(100);
    r.SetAnalysisReturnLoss(50000);
    r.SetAnalysisEndOfFiber(3000);
    r.SetBackscatterLevel(50000);
    r.Ior = 1480000;
    r.SetEventPrint((pick >> 6) & 1);
    for (int32_t d = 0; d < 2; ++d) {
      r.SetSiteDirectory(d, dir.c_str());
      for (int32_t core = 0; core < kCores; ++core) r.SetDataFileName(d, core, "0001");
    }
    bool ready = true;
    r.SetMasterMode(mode, markers ? 1 : 0);
    if (markers) {
      // The references are the file itself, searched, as the marker window takes them.
      for (int32_t d = 0; d < twoWay + 1 && ready; ++d) {
        ZeltoOtdrData* ref = r.GetRefTrace(d);
        *ref = ZeltoOtdrData();
        ready = r.LoadAnalysedTrace(d, 0, *ref, nullptr) == 1;
      }
    }
    if (ready) {
      // A master of four events: a connector, two splices and the end, a few hundred metres apart.
      r.SetEventNum(3);
      for (int32_t j = 0; j < 4; ++j) {
        r.Event[j].Init();
        r.Event[j].Distance[0] = r.Event[j].Distance[1] = (j + 1) * 300000;
      }
      r.Event[0].Connector[0] = 1;
      r.Event[3].End[0] = 1;
      ReportCalculation calc(r);
      calc.Start(1);
      for (int32_t i = 0; i < 64 && calc.Step(); ++i) {
      }
    }
  }
  std::remove(path.c_str());
  return 0;
}
