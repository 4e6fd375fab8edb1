#include "formats/DataFileRW.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/GlobalObject.h"
#include "core/NumericHelpers.h"
#include "core/ZeltoLib.h"
#include "formats/Kx4340File.h"
#include "formats/NoExtWavFile.h"
#include "formats/SorFile.h"
#include "formats/TraFile.h"
#include "formats/VtdFile.h"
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
  int32_t FiberTypeForWavelength(int32_t wavelength) override { return ZeltoLib::FiberTypeForWavelength(wavelength); }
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

// An instrument format's status: 1 is a layout error, anything else a failed read.
int32_t InstrumentResult(int32_t status) { return status == InstrumentStatusLayout ? DataFileLayout : DataFileReadFailed; }

TraFileContext MakeTraContext() {
  TraFileContext context;
  ZeltoAppData& settings = GetTraceServices().Settings();
  context.LoadZoomMode = GetLoadZoomMode(settings, GlobalReportData());
  context.Language = settings.Language;
  return context;
}

}  // namespace

int32_t DataFileRW::Load(const char* path, ZeltoOtdrData& trace) {
  result_ = DataFileLoaded;
  const int32_t type = FileTypeOfPath(path);
  int32_t ok = 0;
  switch (type) {
    case FileTypeTra:
    case FileTypeTrb: {
      TraFile tra(type);
      ok = tra.Read(path, trace, MakeTraContext());
      if (!ok) result_ = tra.GetStatus() == TraStatusLayout ? DataFileLayout : DataFileReadFailed;
      break;
    }
    case FileType4:
    case FileType5: {
      ProgramInstrumentHost host;
      Kx4340File file(host);
      ok = type == FileType4 ? file.ReadDot4File(path, trace) : file.ReadDot5File(path, trace);
      if (!ok) result_ = InstrumentResult(file.GetDot4Status());
      break;
    }
    case FileTypeNoExtension:
    case FileTypeWav: {
      ProgramInstrumentHost host;
      NoExtWavFile file(host);
      ok = type == FileTypeWav ? file.ReadWavFile(path, trace) : file.ReadNoExtFile(path, trace);
      if (!ok) result_ = InstrumentResult(type == FileTypeWav ? file.GetWavStatus() : file.GetNoExtStatus());
      break;
    }
    case FileTypeVtd: {
      VtdFile vtd;
      ok = vtd.Read(path, trace);
      if (!ok) result_ = vtd.GetStatus() == VtdFile::StatusLayout ? DataFileLayout : DataFileReadFailed;
      break;
    }
    case FileTypeSor: {
      ProgramSorHost host;
      SorFile sor(host);
      ok = sor.ReadSorFile(path, trace);
      if (!ok) result_ = sor.GetSorStatus() == SorStatusLayout ? DataFileLayout : DataFileReadFailed;
      break;
    }
    default:
      result_ = DataFileNotSupported;
      break;
  }
  if (ok && trace.HasBlock()) CorrectAfterLoad(trace, type);
  trace.Modified = 0;
  return ok ? 1 : 0;
}

int32_t DataFileRW::Save(const char* path, ZeltoOtdrData& trace) {
  if (!path || !trace.HasBlock()) return 0;
  trace.StoreEventsToTables();
  const int32_t type = FileTypeOfPath(path);
  // The writers take the new name into the record before they write; a failed write must
  // leave the record named after the file it still belongs to.
  char previousPath[sizeof trace.Path];
  std::memcpy(previousPath, trace.Path, sizeof previousPath);
  char firstComment[sizeof trace.Events[0].Comment];
  std::memcpy(firstComment, trace.Events[0].Comment, sizeof firstComment);
  int32_t ok = 0;
  switch (type) {
    case FileTypeTra:
    case FileTypeTrb: {
      if (trace.FileType != type) return 0;  // an instrument file is written back only as its own type
      trace.Events[0].Comment[0] = 0;
      if (trace.EventTable->Count == 0) trace.EventTable->Count = 0xFFFF;
      if (trace.ResultTable->Count == 0) trace.ResultTable->Count = -1;
      TraFile tra(type);
      ok = tra.Write(path, trace, MakeTraContext());
      break;
    }
    case FileType4:
    case FileType5: {
      if (trace.FileType != type) return 0;
      ProgramInstrumentHost host;
      Kx4340File file(host);
      ok = file.WriteDot4File(path, trace);
      break;
    }
    case FileTypeNoExtension:
    case FileTypeWav: {
      if (trace.FileType != type) return 0;
      ProgramInstrumentHost host;
      NoExtWavFile file(host);
      ok = type == FileTypeWav ? file.WriteWavFile(path, trace) : file.WriteNoExtFile(path, trace);
      break;
    }
    case FileTypeVtd: {
      VtdFile vtd;
      ok = vtd.Write(path, trace);
      break;
    }
    case FileTypeSor: {
      ProgramSorHost host;
      SorFile sor(host);
      // The SOR writer leaves its image in the record. A record read from another instrument
      // file keeps that file's image: its own writer patches it when the record is saved as its
      // own type again, and a SOR image in its place would be written out as that file.
      std::vector<uint8_t> ownImage;
      const bool keepImage = trace.FileType != FileTypeSor;
      if (keepImage) ownImage = trace.RawImage;
      ok = sor.WriteSorFile(path, trace);
      if (keepImage) trace.RawImage.swap(ownImage);
      break;
    }
    case FileTypeCsv:
    case FileTypeCsv2:
      ok = gZeltoLib && gZeltoLib->ExportEventListCsv(path) ? 1 : 0;
      break;
    default:
      return 0;  // not a type this record can be written as: nothing written, nothing changed
  }
  if (ok) {
    std::snprintf(trace.Path, sizeof trace.Path, "%s", path);
    trace.Modified = 1;
  } else {
    std::memcpy(trace.Path, previousPath, sizeof previousPath);
    std::memcpy(trace.Events[0].Comment, firstComment, sizeof firstComment);
  }
  return ok;
}
