// Naming traces and files, and the services the file readers lean on: the file type of a path,
// the filter text of the file dialogs, a path shortened to a width, the window caption of the
// current trace, the label of a file for the file lists, relabelling a file in place, the
// zoom mode and the initial scale applied after a load, the display level offset of a trace,
// the check for unsaved changes and the menu-item picture of a trace.
//
// Free functions taking what they need; the services object forwards to them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DrawTypes.h"

namespace platform {
class Dc;
class Menu;
}  // namespace platform
class OtdrDataList;
class ReportData;
class ZeltoAppData;
class ZeltoOtdrData;

// The id of a path's extension: the row ids of the file-extension keyword table.
enum TraceFileType : int32_t {
  FileTypeUnknown = -1,
  FileTypeTra = 0,
  FileTypeTrb = 1,
  FileType4 = 2,
  FileType5 = 3,
  FileTypeNoExtension = 4,
  FileTypeWav = 5,
  FileTypeAll = 6,
  FileTypeStd = 7,
  FileTypeCsv = 8,
  FileTypeCsv2 = 9,
  FileTypeVtd = 10,
  FileTypeItm = 11,
  FileTypeSor = 12,
  FileTypeBmp = 14,
};

inline constexpr size_t kWindowCaptionLength = 511;

// directory, a '/' unless it is empty or ends with one, name, and for a fileType of 0 or more
// that type's extension from the file-extension table (".VTD" for 10). Touches nothing shared.
std::string JoinTracePath(const char* directory, const char* name, int32_t fileType);

// The file a report core names: name and the type's extension (none for the type without one)
// in directory. The name is found without regard to ASCII case, so "7" finds "7.tra" when no
// "7.TRA" is there; the exact name wins. When nothing matches, the exact path (which then
// opens nothing).
std::string FindTracePath(const char* directory, const char* name, int32_t fileType);

// The first row of the file-extension table whose pattern the path matches, compared without
// regard to ASCII case; -1 when none. The caller's path is never changed: on this file system
// another case is another file. "*." matches a last path component without a dot (a trailing
// dot aside); "*.*" only a path ending in ".*".
int32_t FileTypeOfPath(const char* path);

// Writes the filter text for the types (ended by a negative id) into out: per type its name
// and a blank (when it has a name) and its pattern in parentheses, "|" between types; the text
// is cut to fit size - 1 bytes. Returns the list position of the type stored in the setting
// named by selector (0 FileType, 1 FromFileFilter, 2 ToFileFilter), the last position when it
// occurs twice, 0 when it does not occur.
int32_t BuildFileFilter(const int32_t* types, char* out, size_t size, int32_t selector, const ZeltoAppData& settings);

// Shortens the path in place, folder by folder after its first '/', to "head/.../rest" until
// its text fits width pixels in the context's font; the last candidate stands when nothing
// fits. size is the buffer's size (the result is cut to size - 1 bytes).
void AbbreviatePath(platform::Dc& dc, char* path, size_t size, int32_t width);

// The caption of a window: the title, and with a current trace " - " and its path and, when
// its label holds more than blanks, " <", the label without outer blanks, and ">". Cut at
// kWindowCaptionLength bytes and at size - 1. Returns out.
char* MakeWindowCaption(const char* title, const ZeltoOtdrData* currentTrace, char* out, size_t size);

// The label of a file for the file lists, by the reader of its type; null for type 9, for a
// type without a label reader and for a report file while no report data exists (report null).
const char* ReadFileLabel(const char* path, int32_t type, const ReportData* report);

// The fibre type (0 SM, 1 GI) of a wavelength in 0.1 nm: GI up to 1300.0 nm, SM above.
int32_t FiberTypeOfWavelength(int32_t wavelength);

// The program as a trace writer names it: the product name and the full version of the
// services object; without one, the first product name and no version.
struct WriterIdentity {
  const char* Name;
  const char* Version;
};
WriterIdentity GetWriterIdentity();

// Loads and saves a trace by the type of its path; the file dispatcher implements it.
class TraceFileIo {
 public:
  virtual ~TraceFileIo() = default;
  // 1 when the file was read into the (fresh) record, else 0.
  virtual int32_t Load(const char* path, ZeltoOtdrData& trace) = 0;
  // 1 when the record was written, else 0 (the file is then as it was).
  virtual int32_t Save(const char* path, ZeltoOtdrData& trace) = 0;
};

// The program's file dispatcher behind that face, for code that loads a trace by its path
// without knowing the formats (the page drawer).
std::unique_ptr<TraceFileIo> MakeTraceFileIo();

// Relabels a trace file (types 0..5, 10, 12) in its own format, by exactly the name given, and
// changes nothing else of it: what a load would read again is the same but for the label. The
// file is replaced atomically. 1 when written; 0 for other types, files the reader refuses and
// failed writes (the file is then as it was).
int32_t RelabelFile(const char* path, const char* label, TraceFileIo& io);

// True when the INI files need saving, the report data was modified or any trace was.
bool HasUnsavedChanges(bool iniNeedsSaving, const ReportData* report, std::span<const ZeltoOtdrData* const> traces);

// The zoom mode a reader applies after a load: the bitmap set's waveform state while a set is
// rendered, else the report's while a report runs, else the LoadZoomMode setting.
int32_t GetLoadZoomMode(const ZeltoAppData& settings, const ReportData* report);

// The initial scale of a trace: the samples across the view, 40 dB from the initial top.
void ResetDisplayScale(ZeltoOtdrData& trace);

// 12041.0 for a *.TRB trace with a level offset and level steps, else 0.0.
double LevelOffsetOf(const ZeltoOtdrData& trace);

// The label of a trace-menu item: the text on the menu background in the trace's colour, with
// a dark outline when that colour is the menu background itself. Invalid for an empty text.
platform::Bitmap MakeTraceItemBitmap(platform::Colour traceColour, const char* text);
// The same in the Waveform colour setting of a trace slot 0..7 (invalid for another slot).
platform::Bitmap MakeTraceItemBitmap(int32_t slot, const char* text, const ZeltoAppData& settings);

// The label of a trace's menu item: "DIFF" for a difference trace, "BOTH-ENDS" for a both-ends
// trace, else a prefix and the trace's path: the slot number and a blank in the normal mode;
// "STD  " and "COMP " (slots 0, 1) in the difference mode; "SITE1 " and "SITE2 " in the
// both-ends mode; none for the other slots of those modes.
std::string TraceMenuLabel(int32_t slot, const ZeltoOtdrData& trace, int32_t twoTraceMode);

// Appends one picture item per loaded trace, slot by slot (ids 10053 + slot), and keeps each
// item's picture in pictures (invalid for a slot without an item). A reversed copy ends the
// list: neither it nor a later slot gets an item. Returns how many were appended.
inline constexpr int32_t kSelectTraceCommand0 = 10053;
using TraceItemPictures = std::array<platform::Bitmap, 8>;
int32_t AppendTraceMenuItems(platform::Menu& menu, TraceItemPictures& pictures, const OtdrDataList& list,
                             const ZeltoAppData& settings);
