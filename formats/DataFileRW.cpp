#include "formats/DataFileRW.h"

#include <cstdio>

#include "core/NumericHelpers.h"
#include "formats/VtdFile.h"
#include "report/ReportData.h"
#include "trace/TraceServices.h"
#include "trace/ZeltoOtdrData.h"

namespace {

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

}  // namespace

int32_t DataFileRW::Load(const char* path, ZeltoOtdrData& trace) {
  result_ = DataFileLoaded;
  const int32_t type = FileTypeOfPath(path);
  int32_t ok = 0;
  switch (type) {
    case FileTypeVtd: {
      VtdFile vtd;
      ok = vtd.Read(path, trace);
      if (!ok) result_ = vtd.GetStatus() == VtdFile::StatusLayout ? DataFileLayout : DataFileReadFailed;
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
  int32_t ok = 0;
  switch (type) {
    case FileTypeVtd: {
      VtdFile vtd;
      ok = vtd.Write(path, trace);
      break;
    }
    default:
      return 0;  // not a type this record can be written as: nothing written, nothing changed
  }
  if (ok) {
    std::snprintf(trace.Path, sizeof trace.Path, "%s", path);
    trace.Modified = 1;
  }
  return ok;
}
