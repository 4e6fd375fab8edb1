// The MDI client: the area that holds the views, and the program's command dispatcher. Every
// menu and tool-bar command is a row of its response table, with an enabler that greys, enables
// or checks its item; a row whose handler is not there shows greyed. It builds the menu bar
// from the current language's texts, keeps three toggle buttons of the tool bar in step with
// the settings, opens the files it is handed and runs the report workflow's posted step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/TraceFiles.h"
#include "core/UpdateBroadcast.h"
#include "core/ZeltoAppData.h"
#include "platform/MdiClient.h"
#include "platform/ResponseTable.h"

class ReportData;
class ZeltoFrame;
class ZeltoOtdrData;
struct MdiClientArea;

// What the client asks of the report workflow: its controller installs itself here, tests a
// stand-in. Without one the posted step does nothing and no master window holds traces.
class ReportStepper {
 public:
  virtual void NextStep() = 0;
  virtual void CancelReport() = 0;
  // Whether the open master set-up window holds traces.
  virtual bool MasterHasTraces() const = 0;

 protected:
  ~ReportStepper() = default;
};
// Returns the one it replaces.
ReportStepper* SetReportStepper(ReportStepper* stepper);

class ZeltoMDIClient : public platform::MdiClient, public UpdateReceiver {
 public:
  static constexpr int32_t kReportNextStep = 0;
  static constexpr int32_t kReportEnd = 1;

  ZeltoMDIClient();
  ~ZeltoMDIClient() override;

  void SetupWindow() override;
  void CleanupWindow() override;

  // Builds the bar from the current language's texts and puts it on the frame; while a report
  // runs the View, Trace and Report titles are greyed. Kept as it was when the new bar has no
  // View title, unless there is no bar yet.
  void BuildMenuBar();
  // Codes 2, 13, 10 and 18 set the Cursor Link, Slope Fit and Set Reference buttons; 0, 6, 8
  // and 18 rebuild the bar.
  void UpdateView(int32_t code) override;

  // Opens the traces of a list as the open dialogs return it (one full path, or a directory and
  // ";"-separated names), at most ten.
  void OpenFiles(const char* list);
  // The same for paths that are already whole (dropped files, whose names may hold ';').
  void OpenFiles(const std::vector<std::string>& paths);

  // Posts command 900 to this window: the step runs once the caller's handling has returned.
  // False when the window does not exist.
  bool PostReportCommand(int32_t selector);
  // The application's printer, made on first use, has no error (from the kept printer list).
  bool IsPrinterReady();
  // The total-table printout of report (ZeltoMDIClientReport.cpp): the print dialog, then the
  // pages on the application's printer. 1 when printed; 0 when no printer is ready or the
  // dialog was cancelled.
  int32_t PrintReport(ReportData& report);

  // Handlers.
  // The File menu and the two pair modes of the Trace menu (ZeltoMDIClientFile.cpp).
  void CmFileNew();
  void CmFileOpen();
  void CmFileClose();
  void CmTraceInformation();
  void CmFileSave();
  void CmFileSaveAs();
  void CmFileConvert();
  void CmDifferentialDisplay();
  void CmBothEnds();
  void CmExit();
  void CmPrinterSetup();
  // Printing the current trace (ZeltoMDIClientPrint.cpp).
  void CmFilePrint();
  // A trace item of the View menu: its slot becomes current.
  void CmSelectTrace(int32_t id);
  void CmReportStep();
  void CmNothing() {}

  // ---- The Report menu and the remote-control program (ZeltoMDIClientReportMenu.cpp).
  void CmTotalTable();
  void CmWaveformPrint();
  void CmTotalTableLayout();
  void CmPageSetup();
  // Starts the remote-control program with the language number as its one argument.
  void CmRemote();

  // ---- The tool bar's commands on the current trace (ZeltoMDIClientToolBar.cpp). Each asks
  // its own enabler first and does nothing when it would be greyed.
  void CmMarker1();
  void CmMarker2();
  void CmMarker3();
  void CmMarkerY1();
  void CmMarkerY2();
  void CmMarkerY3();
  void CmClearMarkers();
  void CmZoomIn();
  void CmZoomOut();
  void CmZoomInitialize();
  void CmCursorLink();
  void CmSlopeFit();
  void CmSetReference();
  void CmPreviousEvent();
  void CmNextEvent();
  void CmInsertEvent();
  void CmDeleteEvent();
  void CmEventComment();
  void CmLsa();
  void CmTpa();

  // ---- The views and the main window's placement (ZeltoMDIClientViews.cpp).
  // kind (ViewKind) 0 the main window, 1..4 the open view of that kind; null for any other.
  platform::Window* GetView(int32_t kind) const;
  // Opens (when closed), places and shows a view, or the main window, by the layout; a view
  // whose layout shows nothing is closed once the running command has returned.
  void ShowView(int32_t kind, const WindowLayout& layout);
  // Closes an open view; opens a closed one normal at its stored place.
  void ToggleView(int32_t kind);
  // Places the main window and the views by the stored layouts, the last active one on top.
  void CmDefaultExecute();
  void CmTraceView();

  // ---- The rest of the View and Trace menus, language and print font (ZeltoMDIClientViewMenu.cpp).
  void CmMarkerView();
  void CmOverview();
  void CmEventList();
  // Keeps the normal place of each open window (and maximised or not), and shows nothing for
  // each closed one, after the user agreed.
  void CmDefaultMemory();
  // Opens every view at its default place, shown normal; the main window stays.
  void CmDefaultInitialize();
  void CmEventListCustomize();
  void CmColor();
  void CmUnit();
  void CmViewCondition();
  void CmEventEditMode();
  void CmAutoSearchExecute();
  void CmThresholds();
  void CmBackScatterLevel();
  void CmTraceCondition();
  void CmNormalMode();
  void CmSectionIor();
  void CmLanguageEnglish();
  void CmLanguageJapanese();
  void CmLanguageUser();
  // Commands CmFontFamily0Id + i choose kPrintFontFamilies[i].
  void CmFontFamily(int32_t id);

  // The size of the open client's area and the frame of its children, for the default
  // placement of the views (installed into ZeltoLib while the client exists).
  static MdiClientArea ClientArea();

  bool EvCommand(int32_t id) override;
  void EvCommandEnable(platform::CommandEnabler& ce) override;
  static const platform::ResponseTable<ZeltoMDIClient>& Responses();

  ZeltoFrame* Frame() const;
  // The waveform report's preview on the application's printer, the views closed while it
  // runs (ZeltoMDIClientPreview.cpp); 1 when it ran, 0 when no printer is ready.
  int32_t PreviewReport();
  // The pictures of the trace items of the bar now installed.
  const TraceItemPictures& TraceItemBitmaps() const { return itemBitmaps_; }

 private:
  // Enablers.
  void CeNoReport(platform::CommandEnabler& ce);
  void CeTraceNoReport(platform::CommandEnabler& ce);
  void CeTraceInformation(platform::CommandEnabler& ce);
  void CeFileSave(platform::CommandEnabler& ce);
  void CeFilePrint(platform::CommandEnabler& ce);
  void CeTraceView(platform::CommandEnabler& ce);
  void CeMarkerView(platform::CommandEnabler& ce);
  void CeOverview(platform::CommandEnabler& ce);
  void CeEventList(platform::CommandEnabler& ce);
  void CeSelectTrace(platform::CommandEnabler& ce);
  void CeEventEditMode(platform::CommandEnabler& ce);
  void CeNotBothEnds(platform::CommandEnabler& ce);
  void CeTrace(platform::CommandEnabler& ce);
  void CeNormalMode(platform::CommandEnabler& ce);
  void CeDifferentialDisplay(platform::CommandEnabler& ce);
  void CeSectionIor(platform::CommandEnabler& ce);
  void CeMarker(platform::CommandEnabler& ce);
  void CeClearMarkers(platform::CommandEnabler& ce);
  void CeTraceInView(platform::CommandEnabler& ce);
  void CeSetReference(platform::CommandEnabler& ce);
  void CePreviousEvent(platform::CommandEnabler& ce);
  void CeNextEvent(platform::CommandEnabler& ce);
  void CeInsertEvent(platform::CommandEnabler& ce);
  void CeDeleteEvent(platform::CommandEnabler& ce);
  void CeEventComment(platform::CommandEnabler& ce);
  void CeApproximation(platform::CommandEnabler& ce);
  void CeRemote(platform::CommandEnabler& ce);
  void CeLanguage(platform::CommandEnabler& ce);
  void CeFontFamily(platform::CommandEnabler& ce);
  // What the enabler of id says now.
  bool CommandAllowed(int32_t id);
  void PlaceMarkerAtCursor(int32_t id, uint32_t kind);
  void SwitchApproximation(int32_t id, int32_t method);

  // Whether the command's enabler would enable it now: a handler asks again before it runs.
  bool MayRun(void (ZeltoMDIClient::*enabler)(platform::CommandEnabler&), int32_t id);
  // Asks to close the open traces and closes them; false when the user declined.
  bool ClosePresentTraces();

  TraceItemPictures itemBitmaps_;
  int32_t reportSelector_ = kReportNextStep;
};

// The print-font families of the six font commands, in command order: roman, decorative, any,
// modern, script, swiss.
inline constexpr int32_t kPrintFontFamilies[] = {16, 80, 0, 48, 64, 32};

// Gives a view about to be created the stored place of its kind (ViewKind 1..4, or the default
// place) and its show state: maximised (when it may be) or minimised.
void SetViewPlacement(platform::Window& view, int32_t kind, bool mayMaximize);

// The client while its window exists, else null.
extern ZeltoMDIClient* gMdiClient;

// The types Save As offers for the trace, in combo order, ended by -1: its own type, then
// VTD, SOR and BMP each unless it is the own type, then the event-list CSV when the trace has
// events. A both-ends trace is offered the CSV alone.
std::vector<int32_t> SaveAsFileTypes(const ZeltoOtdrData& trace);
// Where the difference trace of a standard trace is named: DIFF and the standard's extension
// in the data directory, or beside the standard file while that directory is unset or gone.
std::string DifferenceTracePath(const char* dataDirectory, const ZeltoOtdrData& standard);

// The command rules on a trace (the current one, or none), apart from the windows: each says
// whether its command may run now.
bool CanSelectPreviousEvent(const ZeltoOtdrData* trace);
bool CanSelectNextEvent(const ZeltoOtdrData* trace);
bool CanInsertEvent(const ZeltoOtdrData* trace, int32_t eventEditMode);
bool CanDeleteEvent(const ZeltoOtdrData* trace, int32_t eventEditMode);
// The event Previous and Next Event select on a trace; -1 when they select none. twoTraceMode 2
// (both ends) steps from the edited event even when the cursor is elsewhere.
int32_t PreviousEventIndex(const ZeltoOtdrData& trace);
int32_t NextEventIndex(const ZeltoOtdrData& trace, int32_t twoTraceMode);
// The remote-control program in the program directory that may run: "REMOTE.EXE" in any case
// of letters, else "remote"; empty when there is none.
std::string RemoteProgramPath(const char* programDirectory);
