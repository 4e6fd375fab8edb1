// The services object: the texts (its ZeltoString base) and what every window and dialog
// shares: the program's message boxes, help by topic, version texts and paths, level and
// distance texts, default window placement, text on a character grid, and the update broadcast.
// One instance, made by the global object.
//
// Text services return a pointer into a buffer of the service or into the global scratch
// buffer; the text is valid until the next call that uses the same buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/TraceFiles.h"
#include "core/UpdateBroadcast.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoString.h"
#include "platform/Geometry.h"
#include "platform/gdi/DrawTypes.h"

namespace platform {
class Window;
class Dc;
struct FontSpec;
}  // namespace platform

class ZeltoOtdrData;
class DspEventList;

// What the program's own message dialog shows: caption and message (at most 255 bytes each),
// the help topic of its Help button (-1 none) and which buttons it has.
inline constexpr uint32_t kMessageDlgOk = 1;
inline constexpr uint32_t kMessageDlgCancel = 2;
inline constexpr uint32_t kMessageDlgHelp = 4;
struct MessageDlgRequest {
  static constexpr size_t kTextSize = 256;
  char Caption[kTextSize] = {};
  char Message[kTextSize] = {};
  int32_t HelpTopic = -1;
  uint32_t ButtonMask = 0;
};

// Runs the program's own message dialog modally and returns its result (1 OK, 2 Cancel). The
// dialog installs itself with ZeltoLib::SetMessageDialogRunner; tests install a script.
class MessageDialogRunner {
 public:
  virtual int32_t RunMessageDialog(const platform::Window* owner, const MessageDlgRequest& request) = 0;

 protected:
  ~MessageDialogRunner() = default;
};

// Help topics: 0 and 3 contents, 1 quit, 2 help on using help; 4..54 contexts of the program
// help file, 55..89 of the report help file.
inline constexpr int32_t kHelpTopicCount = 90;
inline constexpr int32_t kFirstReportHelpTopic = 55;
extern const int32_t HelpContextTable[kHelpTopicCount];

// What the default view placement needs of the MDI client: its inner size and the frame its
// child windows get. The client installs a source when it is made; without one all are 0.
struct MdiClientArea {
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t BorderWidth = 0;
  int32_t CaptionHeight = 0;
};
using MdiClientAreaSource = MdiClientArea (*)();

enum ViewKind : int32_t {
  ViewMainWindow = 0,
  ViewTraceView = 1,
  ViewMarkerView = 2,
  ViewOverview = 3,
  ViewEventList = 4,
};

enum FiberKind : int32_t { FiberSm = 0, FiberGi = 1 };

// The directory of the running program (no trailing '/', "/" for the root) into out, which
// holds size bytes; "." when it cannot be found or does not fit.
void ComputeProgramDirectory(char* out, size_t size);

// The hourglass over the application. Calls do not nest: Begin shows it only when it is not
// shown, and the first End ends it.
void BeginWaitCursor();
void EndWaitCursor();
// The top-left corner that centres a window of that size on the screen (not above the top).
platform::Point CenteredWindowOrigin(int32_t width, int32_t height);
// Moves the window, keeping its size, to the centre of the screen (not above the top), without
// changing its z-order or activating it.
void CenterWindowOnScreen(platform::Window& window);

// Why a CSV or BMP file was not written.
enum class OutputResult : int32_t {
  Written = 0,
  NoTrace,      // nothing to write: no current trace, no file to draw from, a set other than 0 or 1
  CannotCreate, // the file cannot be made there (missing or read-only directory, read-only file)
  WriteFailed,  // the bytes could not all be written (a full disk among other causes)
  NoImage,      // the bitmap could not be made
};
// The text a caller shows for a failed write (text 140 "Failed to write into the file.").
int32_t OutputFailureText(OutputResult result);

// One bitmap set of the settings with every value held in its range: the layout (0 standard,
// 1 KX4340, 2 KX5850), the magnification in percent (20..500) and the waveform state (0, 1).
struct BitmapSetup {
  int32_t ImageKind = 0;
  int32_t Zoom = 100;
  int32_t SaveFlag = 0;
};
BitmapSetup ReadBitmapSetup(const ZeltoAppData& settings, int32_t set);
// The bitmap size of a set: the layout's character grid fitted into 640 x 480 at the zoom.
platform::Extent BitmapSize(const BitmapSetup& setup);

class ZeltoLib : public ZeltoString {
 public:
  static constexpr size_t kVersionTextSize = 64;
  static constexpr size_t kIniPathSize = 2049;
  static constexpr int32_t kNoLevel = INT32_MIN;

  ZeltoLib();
  ~ZeltoLib();

  using ZeltoString::GetText;
  // The text of an id in the current language ("" for an empty slot).
  const char* GetText(int32_t textId) const { return ZeltoString::GetText(GetLanguage(), textId); }

  using ZeltoString::ResourceIdOf;
  // The resource id of kind for the current language and the ApplicationType setting.
  int32_t ResourceIdOf(int32_t kind) const;

  // ---- Message boxes: caption text 133, the given text and style (platform/MessageBox.h).
  // Each returns the pressed button's id (1 OK, 2 Cancel, 4 Retry, 6 Yes, 7 No).
  int32_t ShowMessage(const char* text, uint32_t style);
  int32_t ShowMessageOwned(const platform::Window* owner, const char* text, uint32_t style);
  // The program's own message dialog with the buttons of mask (kMessageDlg*); returns its result.
  int32_t ShowMessageDialog(const char* text, int32_t helpTopic, uint32_t buttonMask);
  int32_t ShowMessageDialogOwned(const platform::Window* owner, const char* text, int32_t helpTopic,
                                 uint32_t buttonMask);
  // Shows text with OK the first time it is called in the run; later calls show nothing.
  // While a PaintGuard is up the box is shown when the outermost paint ends.
  void ShowMessageOnce(const char* text);
  // While the directory cannot be read, asks text 141 with Retry and Cancel. 1 when it can be
  // read, 0 when the user cancelled (the caller then stays where it was).
  int32_t CheckDriveReady(const char* directory, const platform::Window* owner);
  // The runner of the message dialog in force (null: the system message box with the same
  // OK and Cancel buttons stands in, without Help); returns the one it replaces.
  MessageDialogRunner* SetMessageDialogRunner(MessageDialogRunner* runner);

  // ---- Help: opens the help file of topic (see HelpContextTable) for window; false when the
  // help call failed or the topic is outside 0..89.
  bool ShowHelp(const platform::Window* window, int32_t topic);

  // ---- Versions and names.
  const char* GetVersionText();
  const char* GetFullVersionText();
  // The product name of the ApplicationType setting ("KX6604B", "KX6604"; "" for any other).
  const char* GetApplicationName() const;

  // ---- Paths ('/' joins; a result that does not fit its buffer is "").
  // The program directory, '/', the application name and ".INI", fixed on the first call.
  const char* GetIniFilePath();
  // 0: the program help file, 1: the report help file, beside the program, in the scratch
  // buffer. Any other value returns the scratch buffer unchanged.
  const char* GetHelpFilePath(int32_t which);
  // directory, a '/' unless it is empty or ends with one, name, and for a fileType of 0 or
  // more that trace file type's extension (".VTD" for 10); in the scratch buffer.
  const char* MakePath(const char* directory, const char* name, int32_t fileType);

  // ---- Level and distance texts (static buffers unless said).
  // v in 0.001 dB. widthMode 1 free width, -1 fixed two decimals, else fixed width by dBScale.
  const char* FormatLevel(int32_t v, int32_t widthMode);
  // The length from one position to another along the trace in the current unit, in the
  // scratch buffer: "%10.5lf" for fine and a fine-resolution trace, else "%8.3lf".
  const char* FormatDistance(const ZeltoOtdrData* trace, int32_t from, int32_t to, bool fine);
  const char* FormatDistanceFromReference(int32_t position, const ZeltoOtdrData* trace, bool fine);
  const char* NoDistanceText(const ZeltoOtdrData* trace, bool fine) const;
  static bool IsFineResolution(int32_t resolution) { return resolution < 10000; }
  // km per unit (0 km, 1 mile, 2 kf; -1 the DistanceUnit setting; any other counts as km).
  double DistanceUnitFactor(int32_t unit) const;
  double KmToUnit(double km, int32_t unit) const { return km / DistanceUnitFactor(unit); }
  double UnitToKm(double value, int32_t unit) const { return DistanceUnitFactor(unit) * value; }
  const char* DistanceUnitText() const;
  static int32_t GetAverageCount(const ZeltoOtdrData& trace);
  static int32_t GetAveragingTime(const ZeltoOtdrData& trace);
  // Wavelength in 0.1 nm: GI up to 1300.0 nm, SM above.
  static int32_t FiberTypeForWavelength(int32_t wavelength);

  // ---- Window placement (ViewKind 0..4).
  WindowLayout GetWindowLayout(int32_t kind);
  WindowLayout CheckWindowLayout(int32_t kind, const WindowLayout& layout);
  // The default placement into out (null: a static record, which is returned).
  WindowLayout* DefaultWindowLayout(int32_t kind, WindowLayout* out);
  void SetMdiClientAreaSource(MdiClientAreaSource source) { clientArea_ = source; }

  // ---- Text on a character grid.
  void MakePrintFont(platform::FontSpec& out, const platform::Dc& dc, int32_t cellHeight, int32_t cellWidth) const;
  // Draws text cell by cell at (x, y): one-byte characters take one cell, double-byte ones two
  // in the current font, or one of half width with the own print font. maxCount -1: the whole
  // text, else at most that many counted characters.
  void DrawCellText(platform::Dc& dc, int32_t x, int32_t y, const char* text, bool ownFont, int32_t maxCount) const;

  // ---- The trace items of a menu: one picture item per loaded trace of the trace list, in
  // the trace's colour (see AppendTraceMenuItems in core/TraceFiles.h); the caller keeps the
  // pictures. Returns how many were appended.
  int32_t AppendTraceMenuItems(platform::Menu& menu, TraceItemPictures& pictures);

  // ---- The update broadcast: code to each existing receiver in order (core/UpdateBroadcast.h).
  void BroadcastUpdate(int32_t code);

  // ---- Operations on the current trace of the trace list (ZeltoLibTrace.cpp). Each changes
  // the trace or a setting and then broadcasts what changed; those that need a current trace
  // return 0 and change nothing without one.
  void SetCursorLink(int32_t on);
  void SetSlopeFit(int32_t on);
  // 0 Japanese, 1 English, 2 user texts; any other value changes nothing. The Language
  // setting is written directly (the settings stay unmodified) and the cached fonts dropped.
  void SetLanguage(int32_t language);
  // 0 LSA, 1 TPA into the settings (unmodified) and onto the current trace.
  void SetApproximation(int32_t method, int32_t broadcast);
  int32_t ApplyApproximation(int32_t on, int32_t broadcast);
  // Sets the reference point REF of the current trace (-1 clears it).
  int32_t SetReferencePoint(int32_t position);
  // Unsets the markers of the current trace; returns how many were set. ClearMarkers also
  // broadcasts when there were any.
  int32_t UnsetMarkers();
  int32_t ClearMarkers();
  // One step of both scales; 1 when either changed.
  int32_t ZoomIn();
  int32_t ZoomOut();
  // Makes event index (-1: none) the selected and edited event of the slot's trace (-1: the
  // current one), moving the cursor and the markers onto it.
  int32_t SelectEvent(int32_t index, int32_t slot);
  // A new event search on the current trace; with ask set, once per trace the user is asked
  // first, and a declined trace is not searched again that way. 1 when a search ran.
  int32_t RunAutoSearch(int32_t ask);
  // Insert at the cursor, or delete the edited event, on the current trace; in the Marker
  // Editing master set-up on each master trace of the same distance range instead. An insert
  // reaches every such trace or, when one refuses, none. A delete goes on past a trace that
  // has no such event; it returns 1 only when every trace it reached deleted it.
  int32_t InsertEvent();
  int32_t DeleteEvent();
  // The markers of a loss reading around the trace's cursor (again at the same place: a
  // narrower reading), and the end markers M3 and Y2.
  void PlaceLossMarkers(ZeltoOtdrData& trace);
  void PlaceEndMarkers(ZeltoOtdrData& trace);
  // Same file type, distance range, wavelength, fibre type, pulse width and sample count.
  static bool AreTracesCompatible(const ZeltoOtdrData& a, const ZeltoOtdrData& b);
  // The mode of the running report (0 total table, 1 waveform print), from the report
  // controller; without a source it is 0.
  using ReportModeSource = int32_t (*)();
  void SetReportModeSource(ReportModeSource source) { reportMode_ = source; }
  int32_t GetReportMode() const { return reportMode_ ? reportMode_() : 0; }

  // ---- Event-list CSV and trace-page BMP files (ZeltoLibExport.cpp). Both write atomically:
  // a failed write leaves no part of a file. result (when given) says why a write failed.
  // The event list of the current trace; the report data keeps the path on success.
  bool ExportEventListCsv(const char* path, OutputResult* result = nullptr);
  // The trace page of trace drawn by bitmap set 0 (Save As) or 1 (Convert) into a BMP file.
  bool SaveTraceBitmap(const platform::Window* window, const char* path, ZeltoOtdrData* trace, int32_t set,
                       OutputResult* result = nullptr);

  // The event-list text object of a running CSV export; null otherwise.
  DspEventList* ExportList = nullptr;

 private:
  char* Scratch();
  const char* ProgramDirectory() const;
  const ZeltoAppData* Settings() const;

  std::unique_ptr<char[]> versionText_;
  std::unique_ptr<char[]> fullVersionText_;
  std::unique_ptr<char[]> iniPath_;
  MessageDialogRunner* dialogRunner_ = nullptr;
  bool messageOncePending_ = true;
  MdiClientAreaSource clientArea_ = nullptr;
  ReportModeSource reportMode_ = nullptr;
  char levelText_[32] = {};
  std::unique_ptr<char[]> ownScratch_;  // when no global object holds one
  WindowLayout layout_;
  WindowLayout defaultLayout_;
};
