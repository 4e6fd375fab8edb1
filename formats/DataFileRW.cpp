#include "formats/DataFileRW.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "core/GlobalObject.h"
#include "core/NumericHelpers.h"
#include "core/ZeltoLib.h"
#include "formats/FileFormatTable.h"
#include "formats/Kx4340File.h"
#include "formats/SorFile.h"
#include "formats/TraFile.h"
#include "platform/MessageBox.h"
#include "report/ReportData.h"
#include "trace/TraceServices.h"
#include "trace/ZeltoOtdrData.h"

namespace {

// What the SOR reader needs of the program, answered by the settings, the services object and
// the record's own event operations.
class ProgramSorHost final : public SorFileHost {
 public:
  ZeltoAppData& AppData() override { return GetTraceServices().Settings(); }
  void ShowWarning(int32_t first, int32_t second) override { GetTraceServices().ShowWarning(first, second); }
  int32_t GetLoadZoomMode() override { return ::GetLoadZoomMode(AppData(), GlobalReportData()); }
  int32_t FiberTypeForWavelength(int32_t wavelength) override { return FiberTypeOfWavelength(wavelength); }
  int32_t LoadEventsFromTables(ZeltoOtdrData& trace, int32_t mode) override { return trace.LoadEventsFromTables(mode); }
  void ApplyApproximation(ZeltoOtdrData& trace) override { trace.ApplyApproximation(); }
};

// After every successful read: the reference default, the set averaging count, and a view
// that starts at the samples and does not run past their end.
void CorrectAfterLoad(ZeltoOtdrData& trace, int32_t type) {
  OtdrHeader& h = *trace.Header;
  if (h.FixedPoints[FixedPointRef] == 0) h.FixedPoints[FixedPointRef] = -1;
  if (trace.AverageSet == 0) {
    trace.AverageSet = trace.AverageDone;
    h.AverageSetLog2 = static_cast<uint16_t>(IntLog2(trace.AverageDone));
  }
  ViewState& view = trace.ViewState;
  if (view.XOffset < trace.Sampling->StartOffset) view.XOffset = trace.Sampling->StartOffset;
  const int64_t end = trace.IndexToDistance(trace.GetSampleCount());
  const double zoom = view.XZoom > 0 ? view.XZoom : 1.0;
  const int64_t width = RoundToInt(h.DistanceRange / zoom);
  if (end < width + view.XOffset && end - view.XOffset > 0) {
    double z = h.DistanceRange / double(end - view.XOffset);
    view.XZoom = z < 1.0 ? 1.0 : z;
  }
  if (GetLoadZoomMode(GetTraceServices().Settings(), GlobalReportData()) == 0 && type != FileTypeSor)
    ResetDisplayScale(trace);
}

// What the *.4, *.5, extension-less and WAV readers need of the program.
class ProgramInstrumentHost final : public Kx4340FileHost {
 public:
  int32_t GetLoadZoomMode() override { return ::GetLoadZoomMode(GetTraceServices().Settings(), GlobalReportData()); }
  AnalysisContext GetAnalysisContext() override { return MakeTraceAnalysisContext(); }
  int32_t LoadEventsFromTables(ZeltoOtdrData& trace, int32_t mode) override { return trace.LoadEventsFromTables(mode); }
};

// Every format's needs, answered by the run's settings, report data and services.
class ProgramFormatHost final : public FileFormatHost {
 public:
  SorFileHost& SorHost() override { return sor_; }
  Kx4340FileHost& InstrumentHost() override { return instrument_; }
  TraFileContext TraContext() override {
    TraFileContext context;
    ZeltoAppData& settings = GetTraceServices().Settings();
    context.LoadZoomMode = GetLoadZoomMode(settings, GlobalReportData());
    context.Language = settings.Language;
    return context;
  }
  int32_t ExportEventListCsv(const char* path) override {
    return gZeltoLib && gZeltoLib->ExportEventListCsv(path) ? 1 : 0;
  }

 private:
  ProgramSorHost sor_;
  ProgramInstrumentHost instrument_;
};

// The load result of a reader's status.
int32_t LoadResultOf(ReaderStatus status) {
  switch (status) {
    case ReaderDone: return DataFileLoaded;
    case ReaderLayout: return DataFileLayout;
    default: return DataFileReadFailed;
  }
}

}  // namespace

int32_t DataFileRW::Load(const char* path, ZeltoOtdrData& trace) {
  const int32_t type = FileTypeOfPath(path);
  const FileFormat* format = FindFileFormat(type);
  int32_t ok = 0;
  if (!format || !format->Read) {
    result_ = DataFileNotSupported;
  } else {
    ProgramFormatHost host;
    result_ = LoadResultOf(format->Read(path, trace, host));
    ok = result_ == DataFileLoaded ? 1 : 0;
  }
  if (ok && trace.HasBlock()) CorrectAfterLoad(trace, type);
  trace.Modified = 0;
  return ok;
}

int32_t DataFileRW::Save(const char* path, ZeltoOtdrData& trace) {
  if (!path || !trace.HasBlock()) return 0;
  trace.StoreEventsToTables();
  const int32_t type = FileTypeOfPath(path);
  const FileFormat* format = FindFileFormat(type);
  // Not a type this record can be written as: nothing written, nothing changed.
  if (!format || !format->Write) return 0;
  if (format->OwnTypeOnly && trace.FileType != type) return 0;
  // The writers take the new name into the record before they write; a failed write must
  // leave the record named after the file it still belongs to.
  char previousPath[sizeof trace.Path];
  std::memcpy(previousPath, trace.Path, sizeof previousPath);
  char firstComment[sizeof trace.Events[0].Comment];
  std::memcpy(firstComment, trace.Events[0].Comment, sizeof firstComment);
  ProgramFormatHost host;
  const int32_t ok = format->Write(path, trace, host);
  if (ok) {
    std::snprintf(trace.Path, sizeof trace.Path, "%s", path);
    trace.Modified = 1;
  } else {
    std::memcpy(trace.Path, previousPath, sizeof previousPath);
    std::memcpy(trace.Events[0].Comment, firstComment, sizeof firstComment);
  }
  return ok;
}

std::unique_ptr<TraceFileIo> MakeTraceFileIo() { return std::make_unique<DataFileRW>(); }
