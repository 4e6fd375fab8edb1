/*
 * Runs the main window's MDI client: it builds the menu bar from a table of rows, maps command ids
 * to handlers and decides which commands are enabled or checked. Enablers read the current trace,
 * the application settings and the registered views at the moment they are asked, so they keep no
 * state of their own. Down states of the tool bar's toggles and the rebuilds of the menu travel
 * another way, through UpdateView, which the update broadcast reaches once SetupWindow has
 * registered the client. Report steps are posted as commands and passed on to the stepper that was
 * set last.
 */
#include "ui/ZeltoMDIClient.h"

#include <cstring>
#include <memory>

#include "core/GlobalObject.h"
#include "core/NumericHelpers.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "platform/FileDrop.h"
#include "platform/Files.h"
#include "platform/Menu.h"
#include "platform/Printer.h"
#include "trace/OtdrDataList.h"
#include "trace/OtdrEventData.h"
#include "trace/ZeltoOtdrData.h"
#include "ui/ZeltoApp.h"
#include "ui/ZeltoCommands.h"
#include "ui/ZeltoFrame.h"
#include "ui/ZeltoTButtonGadget.h"

ZeltoMDIClient* gMdiClient = nullptr;

namespace {

// Caps both forms of OpenFiles; with 12 paths given, the first 10 are opened and the rest are
// ignored.
constexpr int32_t kMaxOpenedFiles = 10;
// Only this much of an item's text is searched for its mnemonic, so a mnemonic further along in a
// translated text would not be found.
constexpr int32_t kTitleTextLength = 32;
constexpr char kRemoteProgram[] = "REMOTE.EXE";

// Not owned: nothing here deletes it, so whoever sets a stepper must replace it before that object
// goes away.
ReportStepper* g_reportStepper = nullptr;

// ---- The menu bar as rows: a pop-up begins with its title and ends with End; items name
// their command and text.
enum class Row { Popup, Item, Separator, End };
// The kind decides which fields count: separators and ends use none of the others, and a pop-up
// has no command, so its id stays 0. Texts are numbers, not strings, which lets the same table
// serve whatever language is loaded when the menu is built.
struct MenuRow {
  Row row;
  int32_t id;
  int32_t text;
  uint32_t flags;
};
constexpr MenuRow Popup(int32_t text) { return {Row::Popup, 0, text, 0}; }
constexpr MenuRow Item(int32_t id, int32_t text, uint32_t flags = 0) { return {Row::Item, id, text, flags}; }
constexpr MenuRow kSeparator{Row::Separator, 0, 0, 0};
constexpr MenuRow kEnd{Row::End, 0, 0, 0};
constexpr uint32_t kGrey = platform::kMfGrayed;

// Popup and End must balance. A lost End would pull the following menus into the pop-up before it,
// and one too many at the outer level would end the whole bar early. The bar itself has no End; it
// stops at the end of the table.
constexpr MenuRow kMenuBar[] = {
    Popup(357),  // &File
    Item(CmFileNewId, 358), Item(CmFileOpenId, 359), Item(CmFileCloseId, 360), kSeparator,
    Item(CmTraceInformationId, 478), kSeparator,
    Item(CmFileSaveId, 361, kGrey), Item(CmFileSaveAsId, 362, kGrey), kSeparator,
    Item(CmFileConvertId, 465, kGrey), kSeparator,
    Item(CmFilePrintId, 363, kGrey), Item(CmPrinterSetupId, 364, kGrey), kSeparator,
    Item(CmExitId, 365),
    kEnd,
    Popup(366),  // &View
    Item(CmTraceViewId, 367), Item(CmMarkerViewId, 368), Item(CmOverviewId, 369), Item(CmEventListId, 370),
    kSeparator,
    Item(CmEventListCustomizeId, 371), Item(CmColorId, 372), Item(CmUnitId, 373), Item(CmViewConditionId, 374),
    kSeparator,
    Popup(375),  // &Default
    Item(CmDefaultExecuteId, 376), Item(CmDefaultMemoryId, 377), kSeparator, Item(CmDefaultInitializeId, 378),
    kEnd,
    kEnd,
    Popup(379),  // &Trace
    Item(CmEventEditModeId, 380), kSeparator,
    Popup(381),  // &Auto Search
    Item(CmAutoSearchExecuteId, 382), Item(CmThresholdsId, 383), Item(CmBackScatterLevelId, 384),
    kEnd,
    Item(CmTraceConditionId, 385), kSeparator,
    Popup(386),  // &2-Waveform Analysis
    Item(CmNormalModeId, 387), kSeparator, Item(CmDifferentialDisplayId, 388), Item(CmBothEndsId, 389),
    kEnd,
    Item(CmSectionIorId, 390),
    kEnd,
    Popup(391),  // &Report
    Item(CmTotalTableId, 392), Item(CmWaveformPrintId, 393), kSeparator,
    Popup(394),  // &Setup Layout
    Item(CmTotalTableLayoutId, 395), Item(CmPageSetupId, 396),
    kEnd,
    kEnd,
    Popup(401),  // &Help
    Item(CmHelpContentsId, 402), Item(CmHelpUsingId, 403), kSeparator, Item(CmAboutId, 404),
    kEnd,
};

// Builds the menu of rows from `at` up to the End of its pop-up (or the table's end).
std::unique_ptr<platform::Menu> BuildMenu(const MenuRow* rows, size_t count, size_t& at) {
  // Recursion follows the nesting, with `at` shared by all levels. For Default inside View, the
  // inner call starts after the Default title, returns at the first End, and the outer call goes
  // on with the second End, which closes View.
  auto menu = std::make_unique<platform::Menu>();
  while (at < count) {
    // The index moves on before the switch, so a nested call starts behind the pop-up's title
    // instead of reading it again. The reference stays good during that call because the table
    // does not change; the title's text and flags are still needed afterwards.
    const MenuRow& r = rows[at++];
    switch (r.row) {
      case Row::Popup: {
        auto popup = BuildMenu(rows, count, at);
        menu->AppendPopup(std::move(popup), gZeltoLib->GetText(r.text), r.flags);
        break;
      }
      case Row::Item:
        menu->AppendString(r.id, gZeltoLib->GetText(r.text), r.flags);
        break;
      case Row::Separator:
        menu->AppendSeparator();
        break;
      case Row::End:
        return menu;
    }
  }
  return menu;
}

// The first item whose text (read as at most 32 bytes) holds the mnemonic; -1 when none.
int32_t FindItemWith(const platform::Menu& menu, const char* mnemonic) {
  // The match may lie anywhere in the text, is case-sensitive, and the first hit wins, so two
  // titles sharing a mnemonic resolve to the left or upper one.
  for (int32_t pos = 0; pos < menu.ItemCount(); ++pos)
    if (menu.ItemText(pos, kTitleTextLength).find(mnemonic) != std::string::npos) return pos;
  return -1;
}

// ---- What the enablers read

ZeltoOtdrData* Current() { return gOtdrDataList ? gOtdrDataList->CurrentTrace : nullptr; }
// Missing application data counts as no report running, so commands are not blocked by its
// absence.
bool NoReport() { return !gAppData || gAppData->ReportRunning != 1; }
bool IsOpen(int32_t receiver) { return GetUpdateReceiver(receiver) != nullptr; }
bool TraceViewOpen() { return IsOpen(ReceiverTraceView); }
bool IsBothEnds(const ZeltoOtdrData* t) { return t && t->TraceKind == TraceKindBothEnds; }
// Gives -1 when the trace has no header. A result of 0 or more therefore also proves that the
// header exists.
int32_t CursorOf(const ZeltoOtdrData& t) { return t.Header ? t.Header->Cursor : -1; }
// A negative fixed point means that the reference is not set; position 0 is a valid reference.
bool HasReference(const ZeltoOtdrData& t) { return t.Header && t.Header->FixedPoints[FixedPointRef] >= 0; }

// The Y3 command falls to the default, as would any foreign id, so use this only for the six
// marker commands.
constexpr uint32_t MarkerOfCommand(int32_t id) {
  switch (id) {
    case CmMarker1Id: return MarkerM1;
    case CmMarker2Id: return MarkerM2;
    case CmMarker3Id: return MarkerM3;
    case CmMarkerY1Id: return MarkerY1;
    case CmMarkerY2Id: return MarkerY2;
    default: return MarkerY3;
  }
}

}  // namespace

// Returns the stepper that was set before, so a caller can put it back when it is done. Null is
// accepted and makes posted report steps do nothing.
ReportStepper* SetReportStepper(ReportStepper* stepper) {
  ReportStepper* old = g_reportStepper;
  g_reportStepper = stepper;
  return old;
}

// ---- The event rules

bool CanSelectPreviousEvent(const ZeltoOtdrData* t) {
  if (!t) return false;
  const int32_t n = t->UsedEventCount();
  if (n <= 0) return false;
  const int32_t x = CursorOf(*t);
  return x < 0 ? t->CurrentEvent != 0 : x > t->Events[0].Position;
}

// Mirrors the previous-event rule at the far end. With five events, the last at 9000, a cursor at
// 8999 allows the step and one at 9000 does not; without a cursor, current event 4 is the last and
// refuses it.
bool CanSelectNextEvent(const ZeltoOtdrData* t) {
  if (!t) return false;
  const int32_t n = t->UsedEventCount();
  if (n <= 0) return false;
  const int32_t x = CursorOf(*t);
  return x < 0 ? t->CurrentEvent != n - 1 : x < t->Events[n - 1].Position;
}

// Needs edit mode, a cursor and at least one event; the count is checked before the events are
// indexed. Example with events at 0 and 500 and the first one current: cursor and M2 both at 600
// refuse the insert, both at 400 allow it, and so does a cursor at 600 with M2 elsewhere.
bool CanInsertEvent(const ZeltoOtdrData* t, int32_t eventEditMode) {
  if (!t || eventEditMode != 1) return false;
  const int32_t n = t->UsedEventCount();
  const int32_t x = CursorOf(*t);
  if (x < 0 || n <= 0) return false;
  // On the start event with M2 at the cursor past the first event the insert has no place.
  const bool startAtCursor = t->CurrentEvent == 0 && t->GetMarker(MarkerM2) == x && n > 1 && x >= t->Events[1].Position;
  return !startAtCursor;
}

// The first and the last event can never be deleted, so at least three are needed: with n = 3 only
// event 1 passes. The cursor must also lie strictly between the outer two events, though it need
// not be on the current one.
bool CanDeleteEvent(const ZeltoOtdrData* t, int32_t eventEditMode) {
  if (!t || eventEditMode != 1) return false;
  const int32_t n = t->UsedEventCount();
  const int32_t e = t->CurrentEvent;
  // This also covers an empty event list: with n = 0 one of the two tests holds for any index, so
  // the events below are not read.
  if (e < 1 || e >= n - 1) return false;
  const int32_t x = CursorOf(*t);
  return x > t->Events[0].Position && x < t->Events[n - 1].Position;
}

// ---- The client

ZeltoMDIClient::ZeltoMDIClient() { SetBkgndColour(platform::Colour(0, 0, 0)); }

// Repeats the check of CleanupWindow for a client that is destroyed without having gone through
// it.
ZeltoMDIClient::~ZeltoMDIClient() {
  if (gMdiClient == this) gMdiClient = nullptr;
}

// Null when there is no parent or it is another kind of window; the callers here test for that.
ZeltoFrame* ZeltoMDIClient::Frame() const { return dynamic_cast<ZeltoFrame*>(Parent()); }

const platform::ResponseTable<ZeltoMDIClient>& ZeltoMDIClient::Responses() {
  using C = ZeltoMDIClient;
  // Built once, on first use, and shared by all clients. An entry without an enabler leaves the
  // command's state alone here, and CmRemoteId has an enabler but no handler. Runs of ids such as
  // the trace slots and font families share one enabler, which works out its index from the id, so
  // those ids must stay consecutive.
  static const platform::ResponseTable<C> table({
      // File
      {CmFileNewId, &C::CmFileNew, &C::CeNoReport},
      {CmFileOpenId, &C::CmFileOpen, &C::CeNoReport},
      {CmFileCloseId, &C::CmFileClose, &C::CeTraceNoReport},
      {CmTraceInformationId, &C::CmTraceInformation, &C::CeTraceInformation},
      {CmFileSaveId, &C::CmFileSave, &C::CeFileSave},
      {CmFileSaveAsId, &C::CmFileSaveAs, &C::CeTraceNoReport},
      {CmFileConvertId, &C::CmFileConvert, &C::CeNoReport},
      {CmFilePrintId, &C::CmFilePrint, &C::CeFilePrint},
      {CmPrinterSetupId, &C::CmPrinterSetup},
      {CmExitId, &C::CmExit},
      // View
      {CmTraceViewId, &C::CmTraceView, &C::CeTraceView},
      {CmMarkerViewId, &C::CmMarkerView, &C::CeMarkerView},
      {CmOverviewId, &C::CmOverview, &C::CeOverview},
      {CmEventListId, &C::CmEventList, &C::CeEventList},
      {CmEventListCustomizeId, &C::CmEventListCustomize},
      {CmColorId, &C::CmColor},
      {CmUnitId, &C::CmUnit},
      {CmViewConditionId, &C::CmViewCondition},
      {CmDefaultExecuteId, &C::CmDefaultExecute},
      {CmDefaultMemoryId, &C::CmDefaultMemory},
      {CmDefaultInitializeId, &C::CmDefaultInitialize},
      {CmSelectTrace0Id + 0, &C::CmSelectTrace, &C::CeSelectTrace},
      {CmSelectTrace0Id + 1, &C::CmSelectTrace, &C::CeSelectTrace},
      {CmSelectTrace0Id + 2, &C::CmSelectTrace, &C::CeSelectTrace},
      {CmSelectTrace0Id + 3, &C::CmSelectTrace, &C::CeSelectTrace},
      {CmSelectTrace0Id + 4, &C::CmSelectTrace, &C::CeSelectTrace},
      {CmSelectTrace0Id + 5, &C::CmSelectTrace, &C::CeSelectTrace},
      {CmSelectTrace0Id + 6, &C::CmSelectTrace, &C::CeSelectTrace},
      {CmSelectTrace0Id + 7, &C::CmSelectTrace, &C::CeSelectTrace},
      // Trace
      {CmEventEditModeId, &C::CmEventEditMode, &C::CeEventEditMode},
      {CmAutoSearchExecuteId, &C::CmAutoSearchExecute, &C::CeNotBothEnds},
      {CmThresholdsId, &C::CmThresholds, &C::CeNotBothEnds},
      {CmBackScatterLevelId, &C::CmBackScatterLevel, &C::CeNotBothEnds},
      {CmTraceConditionId, &C::CmTraceCondition, &C::CeTrace},
      {CmNormalModeId, &C::CmNormalMode, &C::CeNormalMode},
      {CmDifferentialDisplayId, &C::CmDifferentialDisplay, &C::CeDifferentialDisplay},
      {CmBothEndsId, &C::CmBothEnds},
      {CmSectionIorId, &C::CmSectionIor, &C::CeSectionIor},
      // Tool bar
      {CmMarker1Id, &C::CmMarker1, &C::CeMarker},
      {CmMarker2Id, &C::CmMarker2, &C::CeMarker},
      {CmMarker3Id, &C::CmMarker3, &C::CeMarker},
      {CmMarkerY1Id, &C::CmMarkerY1, &C::CeMarker},
      {CmMarkerY2Id, &C::CmMarkerY2, &C::CeMarker},
      {CmMarkerY3Id, &C::CmMarkerY3, &C::CeMarker},
      {CmClearMarkersId, &C::CmClearMarkers, &C::CeClearMarkers},
      {CmZoomInId, &C::CmZoomIn, &C::CeTraceInView},
      {CmZoomOutId, &C::CmZoomOut, &C::CeTraceInView},
      {CmZoomInitializeId, &C::CmZoomInitialize, &C::CeTraceInView},
      {CmCursorLinkId, &C::CmCursorLink, &C::CeTraceInView},
      {CmSlopeFitId, &C::CmSlopeFit, &C::CeTraceInView},
      {CmSetReferenceId, &C::CmSetReference, &C::CeSetReference},
      {CmPreviousEventId, &C::CmPreviousEvent, &C::CePreviousEvent},
      {CmNextEventId, &C::CmNextEvent, &C::CeNextEvent},
      {CmInsertEventId, &C::CmInsertEvent, &C::CeInsertEvent},
      {CmDeleteEventId, &C::CmDeleteEvent, &C::CeDeleteEvent},
      {CmEventCommentId, &C::CmEventComment, &C::CeEventComment},
      {CmLsaId, &C::CmLsa, &C::CeApproximation},
      {CmTpaId, &C::CmTpa, &C::CeApproximation},
      // Without a menu item or button
      {CmReportStepId, &C::CmReportStep},
      {CmRemoteId, nullptr, &C::CeRemote},
      {CmLanguageEnglishId, &C::CmLanguageEnglish, &C::CeLanguage},
      {CmLanguageJapaneseId, &C::CmLanguageJapanese, &C::CeLanguage},
      {CmLanguageUserId, &C::CmLanguageUser, &C::CeLanguage},
      {CmFontFamily0Id + 0, &C::CmFontFamily, &C::CeFontFamily},
      {CmFontFamily0Id + 1, &C::CmFontFamily, &C::CeFontFamily},
      {CmFontFamily0Id + 2, &C::CmFontFamily, &C::CeFontFamily},
      {CmFontFamily0Id + 3, &C::CmFontFamily, &C::CeFontFamily},
      {CmFontFamily0Id + 4, &C::CmFontFamily, &C::CeFontFamily},
      {CmFontFamily0Id + 5, &C::CmFontFamily, &C::CeFontFamily},
      {CmNothingId, &C::CmNothing},
  });
  return table;
}

bool ZeltoMDIClient::EvCommand(int32_t id) { return Responses().Dispatch(*this, id); }

void ZeltoMDIClient::EvCommandEnable(platform::CommandEnabler& ce) { Responses().Enable(*this, ce); }

void ZeltoMDIClient::SetupWindow() {
  // The base class goes first, since the steps after it need the window to exist.
  platform::MdiClient::SetupWindow();
  // Files dropped on the client are the application's to open, as those dropped on the frame.
  platform::AcceptDroppedFiles(*this, [](const std::vector<platform::DroppedFile>& files) {
    // The application pointer is read when files are dropped, not when the handler is installed,
    // so it may be set later than this window.
    if (gZeltoApp) gZeltoApp->EvDropFiles(files);
  });
  BuildMenuBar();
  if (ZeltoFrame* frame = Frame()) frame->BuildToolBar();
  gMdiClient = this;
  if (gZeltoLib) gZeltoLib->SetMdiClientAreaSource(&ZeltoMDIClient::ClientArea);
  // Registered last, so that a broadcast finds the menu and the tool bar already built.
  SetUpdateReceiver(ReceiverMdiClient, this);
}

void ZeltoMDIClient::CleanupWindow() {
  // The global and the receiver are cleared only if they still point here; otherwise the
  // registration of another client that has taken over would be wiped out.
  if (gMdiClient == this) gMdiClient = nullptr;
  if (GetUpdateReceiver(ReceiverMdiClient) == this) SetUpdateReceiver(ReceiverMdiClient, nullptr);
  platform::MdiClient::CleanupWindow();
}

// ---- The menu bar

void ZeltoMDIClient::BuildMenuBar() {
  // Rebuilds the whole bar instead of editing the one on display, so changes made to the old bar
  // are lost with each call. Without a frame, text library or application data it does nothing and
  // the present bar stays.
  ZeltoFrame* frame = Frame();
  if (!frame || !gZeltoLib || !gAppData) return;
  size_t at = 0;
  std::unique_ptr<platform::Menu> bar = BuildMenu(kMenuBar, std::size(kMenuBar), at);

  // Menus are found by mnemonic, because their positions are not fixed by anything the code could
  // rely on; one that is not found is skipped.
  if (gAppData->ReportRunning == 1)
    for (const char* mnemonic : {"&V", "&T", "&O", "&R"})
      if (const int32_t pos = FindItemWith(*bar, mnemonic); pos >= 0) bar->EnableItemByPosition(pos, false);

  // An Option menu offers the language and font choices only in the multi-language mode.
  if (const int32_t option = FindItemWith(*bar, "&O"); option >= 0 && gAppData->MultiLanguageMode != 1) {
    platform::Menu* popup = bar->SubMenu(option);
    for (const char* mnemonic : {"&L", "&F"})
      if (popup)
        if (const int32_t pos = FindItemWith(*popup, mnemonic); pos >= 0) popup->DeleteItemByPosition(pos);
    // Once both choices are removed the pop-up may have nothing left to show, so its title is
    // greyed.
    if (popup && popup->ItemCount() == 0) bar->EnableItemByPosition(option, false);
  }

  TraceItemPictures pictures;
  const int32_t view = FindItemWith(*bar, "&V");
  if (view >= 0) {
    platform::Menu* popup = bar->SubMenu(view);
    // The separator is added only when there are traces to list, so the View menu does not end in
    // a bare line.
    if (popup && gOtdrDataList && gOtdrDataList->GetCount() > 0) {
      popup->AppendSeparator();
      gZeltoLib->AppendTraceMenuItems(*popup, pictures);
    }
  } else if (frame->GetMenu()) {
    // Only an existing bar is kept. On the first build, when the frame has no menu yet, a bar
    // without the View mnemonic is still installed.
    return;  // a text set without the View mnemonic: the bar stays as it is
  }
  // The old bar goes with the call; its item pictures with it.
  frame->SetMenu(std::move(bar));
  // Moved in after SetMenu on purpose: the assignment frees the former pictures, which the old
  // bar's items may use until that bar is replaced. Until then the new ones live in the local
  // variable.
  itemBitmaps_ = std::move(pictures);
}

void ZeltoMDIClient::UpdateView(int32_t code) {
  ZeltoFrame* frame = Frame();
  using State = platform::ButtonGadget::State;
  // Tolerates a missing button, so updates may arrive while the tool bar lacks it.
  auto set = [](ZeltoTButtonGadget* button, bool down) {
    if (button) button->SetButtonState(down ? State::Down : State::Up);
  };
  // The button follows the current trace: down if it has a reference point, up if it has none or
  // there is no trace.
  auto setReference = [&] {
    const ZeltoOtdrData* t = Current();
    if (frame) set(frame->SetReferenceButton(), t && HasReference(*t));
  };
  switch (code) {
    case UpdCursorLink:
      if (frame && gAppData) set(frame->CursorLinkButton(), gAppData->CursorLink == 1);
      break;
    case UpdSlopeFit:
      if (frame && gAppData) set(frame->SlopeFitButton(), gAppData->SlopeFit == 1);
      break;
    case UpdReferencePoint:
      setReference();
      break;
    // A change of the list can also change the current trace, so the reference button is set again
    // along with the menu's trace items.
    case UpdTraceList:
      setReference();
      BuildMenuBar();
      break;
    case UpdColor:
    case UpdFileName:
    // Menu texts are fetched while the bar is built, so a new language shows only after a rebuild.
    case UpdLanguage:
      BuildMenuBar();
      break;
    default:
      break;
  }
}

// ---- Files

void ZeltoMDIClient::OpenFiles(const char* list) {
  // The buffer and the limit passed to SplitPathList must have the same size, as the function gets
  // only a bare pointer to the entries.
  std::vector<PathListEntry> entries(kMaxOpenedFiles);
  const int32_t count = SplitPathList(list, entries.data(), kMaxOpenedFiles);
  std::vector<std::string> paths;
  for (int32_t i = 0; i < count; ++i) paths.emplace_back(entries[i]);
  OpenFiles(paths);
}

// The list is broadcast once, after the loop, and a trace view is opened if there is none. Both
// happen even when no file could be opened, since the results of Open are not looked at.
void ZeltoMDIClient::OpenFiles(const std::vector<std::string>& paths) {
  BeginWaitCursor();
  const size_t count = paths.size() < kMaxOpenedFiles ? paths.size() : kMaxOpenedFiles;
  for (size_t i = 0; i < count; ++i)
    if (gOtdrDataList) gOtdrDataList->Open(paths[i].c_str(), -1);  // a failure shows its own warning
  if (gZeltoLib) gZeltoLib->BroadcastUpdate(UpdTraceList);
  if (!GetView(ViewTraceView)) CmTraceView();
  EndWaitCursor();
}

// ---- The report step and the printer

bool ZeltoMDIClient::PostReportCommand(int32_t selector) {
  // Returns false, with nothing stored, while the window does not exist. On success the step runs
  // later, from the message queue, and not inside this call. There is room for one selector only,
  // so a second call before the first command is handled replaces it.
  if (!IsCreated()) return false;
  reportSelector_ = selector;
  PostCommand(CmReportStepId);
  return true;
}

void ZeltoMDIClient::CmReportStep() {
  // The stepper may have been withdrawn between posting and arrival, so it is tested again here.
  // Selectors other than the two known ones are ignored.
  if (!g_reportStepper) return;
  if (reportSelector_ == kReportNextStep) g_reportStepper->NextStep();
  else if (reportSelector_ == kReportEnd) g_reportStepper->CancelReport();
}

bool ZeltoMDIClient::IsPrinterReady() { return gZeltoApp && gZeltoApp->GetPrinter().IsReady(); }

void ZeltoMDIClient::CmPrinterSetup() {
  if (gZeltoApp) gZeltoApp->GetPrinter().Setup(nullptr);
}

void ZeltoMDIClient::CmExit() {
  if (ZeltoFrame* frame = Frame()) frame->CloseWindow();
}

// ---- Enablers

void ZeltoMDIClient::CeNoReport(platform::CommandEnabler& ce) { ce.Enable(NoReport()); }

// Does not ask for an open trace view; a loaded current trace is enough.
void ZeltoMDIClient::CeTraceNoReport(platform::CommandEnabler& ce) { ce.Enable(Current() && NoReport()); }

void ZeltoMDIClient::CeTraceInformation(platform::CommandEnabler& ce) {
  const ZeltoOtdrData* t = Current();
  ce.Enable(t && (t->FileType == FileTypeTrb || t->FileType == FileTypeSor) && NoReport());
}

void ZeltoMDIClient::CeFileSave(platform::CommandEnabler& ce) {
  const ZeltoOtdrData* t = Current();
  // Both-ends traces cannot be saved by this command even when modified.
  ce.Enable(t && t->Modified && !IsBothEnds(t) && NoReport());
}

void ZeltoMDIClient::CeFilePrint(platform::CommandEnabler& ce) {
  // The printer is asked last: there is nothing to print without a trace.
  ce.Enable(Current() && NoReport() && IsPrinterReady());
}

void ZeltoMDIClient::CeTraceView(platform::CommandEnabler& ce) { ce.SetCheck(TraceViewOpen()); }

void ZeltoMDIClient::CeMarkerView(platform::CommandEnabler& ce) {
  // Two-trace mode 2 is the one that bars the marker view. The check mark is set independently, so
  // an open view stays checked while the item is disabled.
  ce.Enable(!gAppData || gAppData->TwoTraceMode != 2);
  ce.SetCheck(IsOpen(ReceiverMarkerView));
}

void ZeltoMDIClient::CeOverview(platform::CommandEnabler& ce) { ce.SetCheck(IsOpen(ReceiverOverview)); }

void ZeltoMDIClient::CeEventList(platform::CommandEnabler& ce) { ce.SetCheck(IsOpen(ReceiverEventList)); }

void ZeltoMDIClient::CeSelectTrace(platform::CommandEnabler& ce) {
  // The id's distance from the first one is the slot: CmSelectTrace0Id + 3 is checked while slot 3
  // is current.
  ce.SetCheck(gOtdrDataList && gOtdrDataList->GetCurrentSlot() == ce.Id() - CmSelectTrace0Id);
}

void ZeltoMDIClient::CeEventEditMode(platform::CommandEnabler& ce) { ce.SetCheck(gAppData && gAppData->EventEditMode == 1); }

void ZeltoMDIClient::CeNotBothEnds(platform::CommandEnabler& ce) {
  const ZeltoOtdrData* t = Current();
  ce.Enable(t && !IsBothEnds(t));
}

void ZeltoMDIClient::CeTrace(platform::CommandEnabler& ce) { ce.Enable(Current() != nullptr); }

void ZeltoMDIClient::CeNormalMode(platform::CommandEnabler& ce) { ce.SetCheck(gAppData && gAppData->TwoTraceMode == 0); }

void ZeltoMDIClient::CeDifferentialDisplay(platform::CommandEnabler& ce) {
  // Any mode but 0 counts, so mode 2 checks this item just as mode 1 does; it is the exact
  // opposite of the normal mode item as long as the application data exists.
  ce.SetCheck(gAppData && gAppData->TwoTraceMode != 0);
}

void ZeltoMDIClient::CeSectionIor(platform::CommandEnabler& ce) {
  const ZeltoOtdrData* t = Current();
  ce.Enable(TraceViewOpen() && t && t->UsedEventCount() > 0);
}

void ZeltoMDIClient::CeMarker(platform::CommandEnabler& ce) {
  const ZeltoOtdrData* t = Current();
  // Without a cursor there is no place: the order check alone would let M1 be "placed" at -1,
  // which unsets it.
  ce.Enable(TraceViewOpen() && t && CursorOf(*t) >= 0 && t->CanPlaceMarker(MarkerOfCommand(ce.Id()), CursorOf(*t)));
}

void ZeltoMDIClient::CeClearMarkers(platform::CommandEnabler& ce) {
  const ZeltoOtdrData* t = Current();
  // Stays enabled without a cursor if markers remain, so that they can still be cleared.
  ce.Enable(TraceViewOpen() && t && (CursorOf(*t) >= 0 || t->CountMarkers() > 0));
}

// The toggles among these (Cursor Link, Slope Fit) only enable: their down state comes from
// UpdateView alone.
void ZeltoMDIClient::CeTraceInView(platform::CommandEnabler& ce) { ce.Enable(TraceViewOpen() && Current()); }

void ZeltoMDIClient::CeSetReference(platform::CommandEnabler& ce) {
  const ZeltoOtdrData* t = Current();
  // Either a cursor to set the reference at or an existing reference to clear is enough.
  ce.Enable(TraceViewOpen() && t && (CursorOf(*t) >= 0 || HasReference(*t)));
}

void ZeltoMDIClient::CePreviousEvent(platform::CommandEnabler& ce) { ce.Enable(CanSelectPreviousEvent(Current())); }

void ZeltoMDIClient::CeNextEvent(platform::CommandEnabler& ce) { ce.Enable(CanSelectNextEvent(Current())); }

void ZeltoMDIClient::CeInsertEvent(platform::CommandEnabler& ce) {
  // Without application data the mode is taken as 0, which the rule treats as edit mode off.
  ce.Enable(CanInsertEvent(Current(), gAppData ? gAppData->EventEditMode : 0));
}

void ZeltoMDIClient::CeDeleteEvent(platform::CommandEnabler& ce) {
  ce.Enable(CanDeleteEvent(Current(), gAppData ? gAppData->EventEditMode : 0));
}

void ZeltoMDIClient::CeEventComment(platform::CommandEnabler& ce) {
  const ZeltoOtdrData* t = Current();
  // Needs a selected event, where 0 is the first, but neither a cursor nor an open trace view.
  ce.Enable(t && gAppData && gAppData->EventEditMode == 1 && t->CurrentEvent >= 0);
}

void ZeltoMDIClient::CeApproximation(platform::CommandEnabler& ce) {
  const ZeltoOtdrData* t = Current();
  // The order matters: a both-ends trace rules the command out even during a report. While a
  // report runs, the stepper's answer replaces the test for a current trace, and no stepper means
  // disabled.
  if (IsBothEnds(t)) {
    ce.Enable(false);
  } else if (!NoReport()) {
    ce.Enable(g_reportStepper && g_reportStepper->MasterHasTraces());
  } else {
    ce.Enable(t != nullptr);
  }
}

void ZeltoMDIClient::CeRemote(platform::CommandEnabler& ce) {
  const std::string dir = gGlobalObject ? gGlobalObject->GetProgramDirectory() : "";
  // An unknown program directory disables the command before any file is looked for. The disk is
  // asked each time the state is requested, so a program added or removed later is noticed.
  ce.Enable(!dir.empty() && platform::FileExists(platform::JoinPath(dir, kRemoteProgram).c_str()));
}

void ZeltoMDIClient::CeLanguage(platform::CommandEnabler& ce) {
  // Anything but the English and Japanese ids falls to the user language, which suits the three
  // entries that use this enabler.
  const int32_t language = ce.Id() == CmLanguageEnglishId ? LanguageEnglish
                           : ce.Id() == CmLanguageJapaneseId ? LanguageJapanese
                                                             : LanguageUser;
  ce.SetCheck(gAppData && gAppData->Language == language);
}

void ZeltoMDIClient::CeFontFamily(platform::CommandEnabler& ce) {
  const int32_t i = ce.Id() - CmFontFamily0Id;
  // The range test must come before the table is indexed. The setting is compared with the table's
  // value at that index, not with the index itself, so the order of kPrintFontFamilies has to
  // match the order of the command ids.
  ce.SetCheck(gAppData && i >= 0 && i < 6 && gAppData->PrintFontFamily == kPrintFontFamilies[i]);
}
