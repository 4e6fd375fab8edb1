/*
 * Finds a trace file's type from its name, builds paths, filters, captions and menu pictures, and
 * sets a trace's first zoom. FileTypeOfPath maps a path to an id through the keyword tables;
 * ReadFileLabel and RelabelFile use that id to find the format whose functions do the work. The
 * menu code runs from AppendTraceMenuItems through TraceMenuLabel to MakeTraceItemBitmap.
 * Settings, report and traces come in as arguments.
 */
#include "core/TraceFiles.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/GlobalObject.h"
#include "core/KeywordTable.h"
#include "core/NumericHelpers.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "formats/FileFormatTable.h"
#include "platform/Files.h"
#include "platform/Menu.h"
#include "platform/Text.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/ImageDc.h"
#include "platform/gdi/SystemColours.h"
#include "report/ReportData.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"

namespace {

// Copies text into out (size bytes), cut to fit; returns out.
char* CopyCut(std::string_view text, char* out, size_t size) {
  if (!out || size == 0) return out;
  size_t n = std::min(text.size(), size - 1);
  // An empty view may hold a null pointer, so nothing is copied then; memmove also allows text
  // that overlaps out.
  if (n) std::memmove(out, text.data(), n);
  out[n] = 0;
  return out;
}

bool EndsWithNoCase(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && platform::EqualNoCase(s.substr(s.size() - tail.size()), tail);
}

}  // namespace

// Takes the first table row that fits, so the row order decides where two patterns match: a ".csv"
// name gives 8, not 9. Case is ignored.
int32_t FileTypeOfPath(const char* path) {
  if (!path) return FileTypeUnknown;
  const std::string_view p(path);
  // '/' is never the second byte of a double-byte character, so splitting on it is safe.
  const size_t slash = p.rfind('/');
  std::string_view last = slash == std::string_view::npos ? p : p.substr(slash + 1);
  // Leaves off the last character so that a closing dot does not count as an extension: "abc." is
  // looked at as "abc" and falls under "*.".
  if (!last.empty()) last.remove_suffix(1);
  KeywordTable table = GetKeywordTable(KwFileExtension);
  for (int32_t i = 0; table[i].text; ++i) {
    const std::string_view pattern(table[i].text);
    if (pattern == "*.") {
      if (last.find('.') == std::string_view::npos) return table[i].id;
    } else if (EndsWithNoCase(p, pattern.substr(1))) {
      return table[i].id;
    }
  }
  return FileTypeUnknown;
}

// The types are a list ended by a negative id. {7, 12, -1} gives "Master (*.STD)|SOR (*.SOR)", and
// with 12 stored in the chosen setting the result is 1, the position in the list. Without a match,
// or with another selector, the result is 0, the first entry.
int32_t BuildFileFilter(const int32_t* types, char* out, size_t size, int32_t selector, const ZeltoAppData& settings) {
  std::string text;
  int32_t stored = -1;
  bool haveSetting = true;
  switch (selector) {
    case 0: stored = settings.FileType; break;
    case 1: stored = settings.FromFileFilter; break;
    case 2: stored = settings.ToFileFilter; break;
    default: haveSetting = false; break;
  }
  int32_t found = 0;
  KeywordTable names = GetKeywordTable(KwFileTypeName);
  KeywordTable patterns = GetKeywordTable(KwFileExtension);
  for (int32_t i = 0; types && types[i] >= 0; ++i) {
    const int32_t id = types[i];
    if (i > 0) text += '|';
    if (const char* name = KeywordTextById(names, id)) {
      text += name;
      text += ' ';
    }
    const char* pattern = KeywordTextById(patterns, id);
    text += '(';
    text += pattern ? pattern : "";
    text += ')';
    if (haveSetting && id == stored) found = i;
  }
  CopyCut(text, out, size);
  return found;
}

// Shortens path in place until it is no wider than width, keeping the part up to the first '/' and
// the end. "/a/b/c.tra" is tried as "/.../b/c.tra", then as "/.../c.tra". If neither fits, the
// last try stays even though it is too wide.
void AbbreviatePath(platform::Dc& dc, char* path, size_t size, int32_t width) {
  if (!path || size == 0) return;
  const std::string p(path, strnlen(path, size));
  auto fits = [&](const std::string& s) {
    return dc.GetTextExtent(s.c_str(), static_cast<int32_t>(std::min<size_t>(s.size(), INT32_MAX))).cx <= width;
  };
  std::string result = p;
  if (!fits(p)) {
    const size_t first = p.find('/');
    const size_t head = first == std::string::npos ? 0 : first + 1;
    // Each try drops one more folder after the head.
    for (size_t from = head;;) {
      const size_t next = p.find('/', from);
      if (next == std::string::npos) break;
      result = p.substr(0, head) + "..." + p.substr(next);
      if (fits(result)) break;
      from = next + 1;
    }
  }
  CopyCut(result, path, size);
}

// Gives "title - path <label>". A label of blanks only leaves out the brackets, and without a
// current trace the title stands alone.
char* MakeWindowCaption(const char* title, const ZeltoOtdrData* currentTrace, char* out, size_t size) {
  std::string caption = title ? title : "";
  if (currentTrace) {
    caption += " - ";
    caption += std::string_view(currentTrace->Path, strnlen(currentTrace->Path, sizeof currentTrace->Path));
    std::string_view label(currentTrace->Label, strnlen(currentTrace->Label, sizeof currentTrace->Label));
    const size_t b = label.find_first_not_of(' ');
    if (b != std::string_view::npos) {
      label = label.substr(b, label.find_last_not_of(' ') - b + 1);
      caption += " <";
      caption += label;
      caption += '>';
    }
  }
  if (caption.size() > kWindowCaptionLength) caption.resize(kWindowCaptionLength);
  return CopyCut(caption, out, size);
}

const char* ReadFileLabel(const char* path, int32_t type, const ReportData* report) {
  if (type == FileTypeCsv2 || !path) return nullptr;
  const FileFormat* format = FindFileFormat(FileTypeOfPath(path));
  if (!format || !format->Label || (format->LabelNeedsReport && !report)) return nullptr;
  return format->Label(path);
}

namespace {

struct WavelengthRow {
  int32_t upTo;  // 0.1 nm
  int32_t fiber;
};
const WavelengthRow kFiberByWavelength[] = {
    {8500, FiberGi}, {13000, FiberGi}, {13100, FiberSm}, {15500, FiberSm}, {16500, FiberSm},
};

}  // namespace

// The rows rise by wavelength and the first limit not below the value wins: 13000 gives FiberGi,
// 13001 gives FiberSm. Values beyond the last row also give FiberSm.
int32_t FiberTypeOfWavelength(int32_t wavelength) {
  for (const WavelengthRow& row : kFiberByWavelength) {
    if (row.upTo >= wavelength) return row.fiber;
  }
  return FiberSm;
}

WriterIdentity GetWriterIdentity() {
  if (!gZeltoLib) return {KeywordTextById(GetKeywordTable(KwProductName), 0), ""};
  return {gZeltoLib->GetApplicationName(), gZeltoLib->GetFullVersionText()};
}

// Returns 0 when the path is null or its format has no Relabel; a null label is passed on as an
// empty one.
int32_t RelabelFile(const char* path, const char* label, TraceFileIo& io) {
  if (!path) return 0;
  const FileFormat* format = FindFileFormat(FileTypeOfPath(path));
  if (!format || !format->Relabel) return 0;
  return format->Relabel(path, label ? label : "", io);
}

bool HasUnsavedChanges(bool iniNeedsSaving, const ReportData* report, std::span<const ZeltoOtdrData* const> traces) {
  if (iniNeedsSaving) return true;
  if (report && report->IsModified()) return true;
  return std::any_of(traces.begin(), traces.end(), [](const ZeltoOtdrData* t) { return t && t->Modified; });
}

std::string JoinTracePath(const char* directory, const char* name, int32_t fileType) {
  std::string path = directory ? directory : "";
  if (!path.empty() && path.back() != '/') path += '/';
  path += name ? name : "";
  if (fileType >= 0) {
    const char* pattern = KeywordTextById(GetKeywordTable(KwFileExtension), fileType);
    if (pattern && *pattern == '*') path += pattern + 1;
  }
  return path;
}

// Tries the exact name first and lists the directory only if that is missing, then takes the first
// name that differs in case alone. Without a match the exact path comes back, so the file returned
// need not exist.
std::string FindTracePath(const char* directory, const char* name, int32_t fileType) {
  std::string wanted = name ? name : "";
  const char* pattern = fileType >= 0 ? KeywordTextById(GetKeywordTable(KwFileExtension), fileType) : nullptr;
  // "*." stands for names without a dot: on this file system the stem is the whole name.
  if (pattern && *pattern == '*' && std::strcmp(pattern, "*.") != 0) wanted += pattern + 1;
  const std::string dir = directory ? directory : "";
  const std::string exact = dir.empty() ? wanted : platform::JoinPath(dir, wanted);
  if (wanted.empty() || platform::FileExists(exact.c_str())) return exact;
  std::vector<std::string> names;
  if (!platform::ListDirectory(dir.empty() ? "." : dir.c_str(), "*.*", platform::ListKind::Files, names)) return exact;
  for (const std::string& n : names)
    if (platform::EqualNoCase(n, wanted)) return dir.empty() ? n : platform::JoinPath(dir, n);
  return exact;
}

// A bitmap setup in use comes first, then a running report, and the general setting last.
int32_t GetLoadZoomMode(const ZeltoAppData& settings, const ReportData* report) {
  const int32_t set = settings.BitmapSetInUse;
  if (set >= 0 && set < ZeltoAppData::kBitmapSetups) return settings.BitmapSaveFlag[set];
  if (settings.ReportRunning == 1 && report) return report->GetLoadZoomMode();
  return settings.LoadZoomMode;
}

void ResetDisplayScale(ZeltoOtdrData& trace) {
  if (!trace.HasBlock()) return;
  const int64_t range = trace.Header->DistanceRange;
  const int64_t span = int64_t{trace.IndexToDistance(trace.GetSampleCount())} - trace.Sampling->StartOffset;
  // At most the full range, so XZoom does not fall below 1: a range of 100000 with a span of 50000
  // gives 2.
  const int64_t shown = std::min(range, span);
  // No samples, or no range: the whole range stays in view rather than dividing by zero.
  trace.ViewState.XZoom = range > 0 && shown > 0 ? double(range) / double(shown) : 1.0;
  trace.ViewState.XOffset = trace.Sampling->StartOffset;

  // Amounts to DbRange / 40, worked from whole thousandths. A DbRange of 20 gives 0.5 and a height
  // of 20 / 0.5 * 1000 = 40000. Below 0.0005 it rounds to 0, and the other branch avoids the
  // division.
  const double factor = RoundToInt(trace.DbRange * 1000.0) * 0.000025;
  int32_t height = 0;
  if (factor > 0.0) {
    trace.ViewState.YZoom = factor;
    height = RoundToInt(trace.DbRange / factor * 1000.0);
  } else {
    trace.ViewState.YZoom = 1.0;
    height = RoundToInt(trace.DbRange * 1000.0);
  }
  // Takes the height off the top, held at 0 or more: a top of 45 with height 40000 gives 5000.
  trace.ViewState.YOffset = std::max(RoundToInt(trace.InitialDisplayTop * 1000.0 - height), 0);
}

// LevelOffset serves only as a flag here: when it is not 0 and the other conditions hold, the
// result is the constant kStandardLevelOffset, not the stored value.
double LevelOffsetOf(const ZeltoOtdrData& trace) {
  return trace.FileType == FileTypeTrb && trace.LevelOffset != 0 && trace.LevelStepData.Count > 0
             ? double(kStandardLevelOffset)
             : 0.0;
}

platform::Bitmap MakeTraceItemBitmap(platform::Colour traceColour, const char* text) {
  if (!text || !*text) return platform::Bitmap();
  platform::Extent size;
  {
    // The final size depends on the text, so a 1 by 1 bitmap lends a context to measure it first.
    platform::Bitmap probe(1, 1);
    platform::ImageDc measure(probe);
    size = measure.GetTextExtent(text, -1);
  }
  platform::Bitmap bitmap(size.cx, size.cy);
  if (!bitmap.IsValid()) return bitmap;
  platform::ImageDc dc(bitmap);
  const platform::Colour menu = platform::MenuBackgroundColour();
  dc.FillRect(platform::Rect{0, 0, size.cx, size.cy}, platform::Brush{platform::BrushStyle::Solid, menu});
  // The text sits on the menu colour, never in a cell of its own.
  dc.SetBackMode(platform::BackMode::Transparent);
  if (traceColour == menu) {
    // Invisible on the menu: a dark outline makes it readable.
    dc.SetTextColour(traceColour);
    dc.TextOut(platform::Point{0, 0}, text, -1);
    dc.SetTextColour(platform::Colour(0, 0, 0));
    for (platform::Point p : {platform::Point{-1, -1}, platform::Point{1, -1}, platform::Point{-1, 1}, platform::Point{1, 1}})
      dc.TextOut(p, text, -1);
  }
  dc.SetTextColour(traceColour);
  dc.TextOut(platform::Point{0, 0}, text, -1);
  return bitmap;
}

platform::Bitmap MakeTraceItemBitmap(int32_t slot, const char* text, const ZeltoAppData& settings) {
  if (slot < 0 || slot >= ZeltoAppData::kTraceSlots) return platform::Bitmap();
  return MakeTraceItemBitmap(ZeltoResource::GetColor(settings.WaveformColor[slot]), text);
}

// The trace kind goes before the mode. Slot 2 holding "/d/a.tra" reads "3 /d/a.tra" in the normal
// case, but has no prefix in modes 1 and 2, which name slots 0 and 1 only.
std::string TraceMenuLabel(int32_t slot, const ZeltoOtdrData& trace, int32_t twoTraceMode) {
  if (trace.TraceKind == TraceKindDifference) return "DIFF";
  if (trace.TraceKind == TraceKindBothEnds) return "BOTH-ENDS";
  std::string prefix;
  if (twoTraceMode == 1) {
    prefix = slot == 0 ? "STD  " : slot == 1 ? "COMP " : "";
  } else if (twoTraceMode == 2) {
    prefix = slot == 0 ? "SITE1 " : slot == 1 ? "SITE2 " : "";
  } else {
    prefix = std::to_string(slot + 1) + " ";
  }
  return prefix + trace.Path;
}

int32_t AppendTraceMenuItems(platform::Menu& menu, TraceItemPictures& pictures, const OtdrDataList& list,
                             const ZeltoAppData& settings) {
  int32_t appended = 0;
  bool ended = false;
  for (int32_t slot = 0; slot < OtdrDataList::kSlotCount; ++slot) {
    pictures[slot] = platform::Bitmap();
    const ZeltoOtdrData* t = list.GetTrace(slot);
    if (ended || !t) continue;
    // A reversed copy ends the list, yet the loop goes on so that the pictures of later slots are
    // cleared.
    if (t->TraceKind == TraceKindReversedCopy) {
      ended = true;
      continue;
    }
    pictures[slot] = MakeTraceItemBitmap(slot, TraceMenuLabel(slot, *t, settings.TwoTraceMode).c_str(), settings);
    if (!pictures[slot].IsValid()) continue;
    // The command is tied to the slot, not to the item's place in the menu, so empty slots leave
    // gaps and the command less kSelectTraceCommand0 gives the slot.
    menu.AppendBitmap(kSelectTraceCommand0 + slot, pictures[slot]);
    ++appended;
  }
  return appended;
}
