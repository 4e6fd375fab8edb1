// ZeltoLib: the event list of the current trace as a CSV file and a trace page as a BMP file.
#include <algorithm>
#include <cstdio>
#include <string>

#include "core/GlobalObject.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "drawing/DrawWaveForm.h"
#include "drawing/DspEventList.h"
#include "platform/Files.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/ImageDc.h"
#include "report/ReportData.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"

namespace {

constexpr int32_t kWriteFailedText = 140;

struct BitmapGrid {
  int32_t Columns;
  int32_t Rows;
  double Ratio;      // cell height from cell width
  double BackRatio;  // cell width from cell height
};
// By layout: standard, KX4340 image, KX5850 image.
constexpr BitmapGrid kBitmapGrids[3] = {{64, 20, 0.625, 1.6}, {40, 20, 0.75, 1.333}, {66, 25, 0.75, 1.333}};

// A cell between double quotes with its own quotes doubled, then the separator, so that a
// comment holding a quote or a comma keeps its line's columns.
void AppendCell(std::string& line, const char* cell) {
  line += '"';
  for (const char* p = cell; *p; ++p) {
    if (*p == '"') line += '"';
    line += *p;
  }
  line += "\",";
}

bool Fail(OutputResult* result, OutputResult why) {
  if (result) *result = why;
  return false;
}

bool WriteAll(const char* path, const void* data, size_t size, OutputResult* result) {
  platform::AtomicFileWriter out;
  if (!out.Open(path)) return Fail(result, OutputResult::CannotCreate);
  if (!out.Write(data, size) || !out.Commit()) return Fail(result, OutputResult::WriteFailed);
  if (result) *result = OutputResult::Written;
  return true;
}

}  // namespace

int32_t OutputFailureText(OutputResult result) { return result == OutputResult::Written ? 0 : kWriteFailedText; }

BitmapSetup ReadBitmapSetup(const ZeltoAppData& settings, int32_t set) {
  BitmapSetup setup;
  if (set < 0 || set >= ZeltoAppData::kBitmapSetups) return setup;
  // The values come from the INI file unchecked; the set-up dialog keeps the same ranges.
  setup.ImageKind = std::clamp(settings.BitmapImage[set], 0, 2);
  setup.Zoom = std::clamp(settings.BitmapZoom[set], 20, 500);
  setup.SaveFlag = std::clamp(settings.BitmapSaveFlag[set], 0, 1);
  return setup;
}

platform::Extent BitmapSize(const BitmapSetup& setup) {
  const BitmapGrid& grid = kBitmapGrids[std::clamp(setup.ImageKind, 0, 2)];
  const int32_t zoom = std::clamp(setup.Zoom, 20, 500);
  const int32_t width0 = static_cast<int32_t>(zoom * 0.01 * 640);
  const int32_t height0 = static_cast<int32_t>(zoom * 0.01 * 480);
  int32_t w = width0 / grid.Columns;
  int32_t h = static_cast<int32_t>(w * grid.Columns * grid.Ratio / grid.Rows);
  if (height0 < h * grid.Rows) {
    h = height0 / grid.Rows;
    w = static_cast<int32_t>(h * grid.Rows * grid.BackRatio / grid.Columns);
  }
  return platform::Extent{w * grid.Columns, h * grid.Rows};
}

bool ZeltoLib::ExportEventListCsv(const char* path, OutputResult* result) {
  ZeltoOtdrData* trace = gOtdrDataList ? gOtdrDataList->GetTrace(-1) : nullptr;
  // Without a trace there is nothing to export, and no file is made.
  if (!path || !trace) return Fail(result, OutputResult::NoTrace);

  DspEventList list(nullptr);
  ExportList = &list;
  std::string text;
  for (int32_t i = 0; i < trace->UsedEventCount(); ++i) {
    if (trace->Events[i].Role == EventRoleStart) continue;
    std::string line;
    char cell[DspEventList::kCellSize];
    char comment[DspEventList::kCommentSize] = {};
    for (int32_t position = 0; position < DspEventList::kPositionCount; ++position) {
      if (!list.CSVGetDataStr(cell, comment, i, position, trace)) break;
      // A position without a column kind is no column; an empty cell keeps its place.
      if (list.KindAt(position) == EventColumnNone) continue;
      AppendCell(line, cell);
    }
    if (comment[0]) AppendCell(line, comment);
    line += "\r\n";
    text += line;
  }
  ExportList = nullptr;

  if (!WriteAll(path, text.data(), text.size(), result)) return false;
  if (ReportData* report = GlobalReportData()) report->SetCsvFile(path);
  return true;
}

bool ZeltoLib::SaveTraceBitmap(const platform::Window*, const char* path, ZeltoOtdrData* trace, int32_t set,
                               OutputResult* result) {
  ZeltoAppData* settings = gAppData;
  if (!path || !settings || set < 0 || set >= ZeltoAppData::kBitmapSetups) return Fail(result, OutputResult::NoTrace);
  const BitmapSetup setup = ReadBitmapSetup(*settings, set);
  // Set 0 with the displayed state draws the current trace as it is in memory; otherwise the
  // trace is read again from its file.
  const bool fromMemory = set == 0 && setup.SaveFlag == 1;
  if (!fromMemory && (!trace || !trace->Path[0])) return Fail(result, OutputResult::NoTrace);
  if (fromMemory && !(gOtdrDataList && gOtdrDataList->GetTrace(-1))) return Fail(result, OutputResult::NoTrace);

  const platform::Extent size = BitmapSize(setup);
  platform::Bitmap bitmap(size.cx, size.cy);
  if (!bitmap.IsValid()) return Fail(result, OutputResult::NoImage);
  {
    platform::ImageDc dc(bitmap);
    const platform::Colour white{255, 255, 255};
    dc.SelectPen(platform::Pen{platform::PenStyle::Solid, 1, white});
    dc.SelectBrush(platform::Brush{platform::BrushStyle::Solid, white});
    dc.Rectangle({0, 0, size.cx, size.cy});
    dc.SelectPen(platform::Pen{platform::PenStyle::Solid, 1, ZeltoResource::GetColor(0)});

    // The drawer and the file loader read the set in use and its (held) waveform state.
    const int32_t previousSet = settings->BitmapSetInUse;
    const int32_t previousFlag = settings->BitmapSaveFlag[set];
    settings->BitmapSetInUse = set;
    settings->BitmapSaveFlag[set] = setup.SaveFlag;
    std::string fileName;
    if (!fromMemory) fileName = trace->Path;
    const char* name = fromMemory ? nullptr : fileName.c_str();
    DrawWaveForm drawer;
    const platform::Rect page{0, 0, size.cx, size.cy};
    switch (setup.ImageKind) {
      case 1: drawer.DrawKX4340Image(0, dc, page, name, 0, -1); break;
      case 2: drawer.DrawKX5850Image(0, dc, page, name, 0, -1); break;
      default: drawer.DrawNormalImage(0, dc, page, name, 0, -1); break;
    }
    settings->BitmapSaveFlag[set] = previousFlag;
    settings->BitmapSetInUse = previousSet;
  }
  const std::vector<uint8_t> bytes = platform::EncodeBmp(bitmap);
  if (bytes.empty()) return Fail(result, OutputResult::NoImage);
  return WriteAll(path, bytes.data(), bytes.size(), result);
}
