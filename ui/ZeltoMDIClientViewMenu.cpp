// ZeltoMDIClient: the rest of the View and Trace menus (the view windows, the layouts kept for
// them, the display settings, the event search and the analysis condition of the current trace)
// and the language and print-font commands that have no menu item. The dialogs only edit what
// they are given; the values are stored and the views told here.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <type_traits>

#include "core/GlobalObject.h"
#include "core/NumericHelpers.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "dialogs/ZeltoBackScatterLevelDlg.h"
#include "dialogs/ZeltoColorDlg.h"
#include "dialogs/ZeltoEventListCustomizeDlg.h"
#include "dialogs/ZeltoTConditionDlg.h"
#include "dialogs/ZeltoThresholdsDlg.h"
#include "dialogs/ZeltoUnitDlg.h"
#include "dialogs/ZeltoVConditionDlg.h"
#include "platform/MdiChild.h"
#include "platform/MdiFrame.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"
#include "ui/ZeltoCommands.h"
#include "ui/ZeltoMDIChildBothEnds.h"
#include "ui/ZeltoMDIChildIOREventList.h"
#include "ui/ZeltoMDIClient.h"

namespace {

constexpr int32_t kMemorizeText = 143;
constexpr int32_t kAreYouSureText = 425;
constexpr int32_t kMemorizeHelpTopic = 48;

// Null without a list or a current trace. CmThresholds, CmBackScatterLevel and CmTraceCondition
// dereference the result right after MayRun, so they count on their enablers to refuse when there
// is no trace.
ZeltoOtdrData* Current() { return gOtdrDataList ? gOtdrDataList->CurrentTrace : nullptr; }

void Broadcast(int32_t code) {
  if (gZeltoLib) gZeltoLib->BroadcastUpdate(code);
}

// Rounded, not truncated: a stored 50 is edited as 0.05 and must come back as 50 despite the
// binary error of the factor, or an untouched value would pass for a change.
int32_t Milli(double value) { return RoundToInt(value * 1000.0); }

// The far edges become sizes: left 10 and right 110 give a width of 100.
WindowLayout LayoutOf(const platform::Rect& r, int32_t showState) {
  return WindowLayout{r.left, r.top, r.right - r.left, r.bottom - r.top, showState};
}

// Where a window stands when shown normal, also while it is maximised or minimised, so that a
// memorised layout brings it back at its real place.
platform::Rect NormalPlace(const platform::Window& window) {
  if (const auto* child = dynamic_cast<const platform::MdiChild*>(&window)) return child->GetPlacement();
  if (const auto* frame = dynamic_cast<const platform::MdiFrame*>(&window)) return frame->GetPlacement();
  return window.GetWindowRect();
}

}  // namespace

// ---- Views

void ZeltoMDIClient::CmMarkerView() {
  if (MayRun(&ZeltoMDIClient::CeMarkerView, CmMarkerViewId)) ToggleView(ViewMarkerView);
}

void ZeltoMDIClient::CmOverview() { ToggleView(ViewOverview); }

void ZeltoMDIClient::CmEventList() { ToggleView(ViewEventList); }

void ZeltoMDIClient::CmDefaultMemory() {
  if (!gZeltoLib || !gAppData) return;
  const char* question = gZeltoLib->JoinTexts(kMemorizeText, kAreYouSureText);
  if (gZeltoLib->ShowMessageDialog(question, kMemorizeHelpTopic, kMessageDlgOk | kMessageDlgCancel | kMessageDlgHelp) !=
      1)
    return;
  // The main window is memorised along with the views, unlike in CmDefaultInitialize, which starts
  // at ViewTraceView. The view kinds have to stay consecutive for both loops.
  for (int32_t kind = ViewMainWindow; kind <= ViewEventList; ++kind) {
    // Starting from the stored layout lets a closed view keep its last place; only its show state
    // becomes ShowNothing.
    WindowLayout layout = gAppData->WindowLayouts[kind];
    // A minimised window is not zoomed, so it is stored as ShowNormal at its normal place.
    if (const platform::Window* window = GetView(kind))
      layout = LayoutOf(NormalPlace(*window), window->IsZoomed() ? ShowMaximize : ShowNormal);
    else
      layout.ShowState = ShowNothing;
    gAppData->SetWindowLayout(kind, layout);
  }
}

void ZeltoMDIClient::CmDefaultInitialize() {
  for (int32_t kind = ViewTraceView; kind <= ViewEventList; ++kind) ShowView(kind, WindowLayout{});
}

// ---- Display settings

void ZeltoMDIClient::CmEventListCustomize() {
  if (!gAppData) return;
  ZeltoEventListCustomizeDlg dialog(this);
  if (dialog.Execute() != 1) return;
  // Reached only when the dialog returned 1; any other result leaves the settings as they were and
  // tells no view. The colour, unit and view condition commands follow the same pattern.
  StoreEventListColumns(dialog, *gAppData);
  Broadcast(UpdEventTable);
}

void ZeltoMDIClient::CmColor() {
  if (!gAppData) return;
  ZeltoColorDlg dialog(this);
  if (dialog.Execute() != 1) return;
  gAppData->SetBackgroundColor(dialog.BackgroundColor());
  gAppData->SetGridColor(dialog.GridColor());
  gAppData->SetEventMarkerColor(dialog.EventMarkerColor());
  for (int32_t slot = 0; slot < ZeltoAppData::kTraceSlots; ++slot) gAppData->SetWaveformColor(slot, dialog.TraceColor(slot));
  // Sent after the last colour is stored, so a view that reads the settings on this notice finds
  // the whole new set.
  Broadcast(UpdColor);
}

void ZeltoMDIClient::CmUnit() {
  if (!gAppData) return;
  ZeltoUnitDlg dialog(this);
  if (dialog.Execute() != 1) return;
  gAppData->SetDbScale(dialog.DbScale());
  gAppData->SetDistanceUnit(dialog.DistanceUnit());
  Broadcast(UpdUnit);
}

void ZeltoMDIClient::CmViewCondition() {
  if (!gAppData) return;
  ZeltoVConditionDlg dialog(this);
  if (dialog.Execute() != 1) return;
  gAppData->SetLineType(dialog.LineType());
  gAppData->SetAverage(dialog.Average());
  gAppData->SetGrid(dialog.Grid());
  gAppData->SetCursorType(dialog.CursorType());
  gAppData->SetGhostCursor(dialog.GhostCursor());
  Broadcast(UpdViewCondition);
}

// ---- The event search and the analysis condition

void ZeltoMDIClient::CmEventEditMode() {
  if (!gAppData) return;
  // Any value but 1 counts as off, so the first switch from such a value gives 1.
  gAppData->EventEditMode = gAppData->EventEditMode != 1 ? 1 : 0;  // a switch of the run, not a stored change
  Broadcast(UpdEventEditMode);
}

void ZeltoMDIClient::CmAutoSearchExecute() {
  if (!MayRun(&ZeltoMDIClient::CeNotBothEnds, CmAutoSearchExecuteId)) return;
  gAppData->EventEditMode = 1;
  gZeltoLib->RunAutoSearch(0);
  // CmEventList toggles, so it may be called only while the list is closed; otherwise it would
  // close the list that is to show the result.
  if (!GetView(ViewEventList)) CmEventList();
}

void ZeltoMDIClient::CmThresholds() {
  if (!MayRun(&ZeltoMDIClient::CeNotBothEnds, CmThresholdsId)) return;
  ZeltoOtdrData& t = *Current();
  if (!t.Header) return;
  OtdrHeader& h = *t.Header;
  ThresholdsData data;
  // The header keeps whole thousandths and the dialog edits the plain value: 500 becomes 0.5 here
  // and Milli turns it back into 500.
  data.SpliceLoss = h.SpliceLossThreshold * 0.001;
  data.ReturnLoss = h.ReturnLossThreshold * 0.001;
  data.FiberEnd = h.FiberEndThreshold * 0.001;
  ZeltoThresholdsDlg dialog(this, data);
  if (dialog.Execute() != 1) return;
  // The dialog clamps on accept; held again here so that no value wraps in its field.
  HoldThresholdsInRange(data, &t);
  bool changed = false;
  // Writes a field only when the value differs and notes that in changed. The parameter is generic
  // so that the value is cast to whatever integer type the field has, which is why the range must
  // be held before this point.
  auto store = [&](auto& field, int32_t value) {
    if (field == value) return;
    field = static_cast<std::remove_reference_t<decltype(field)>>(value);
    changed = true;
  };
  store(h.SpliceLossThreshold, Milli(data.SpliceLoss));
  store(h.ReturnLossThreshold, Milli(data.ReturnLoss));
  store(h.FiberEndThreshold, Milli(data.FiberEnd));
  // Accepting the dialog with the old values neither marks the trace as modified nor starts a new
  // search.
  if (!changed) return;
  t.Modified = 1;
  // A trace without events is not searched here; it just keeps the new thresholds in its header.
  if (t.UsedEventCount() > 0) {
    gZeltoLib->RunAutoSearch(0);
    Broadcast(UpdViewCondition);
  }
}

void ZeltoMDIClient::CmBackScatterLevel() {
  if (!MayRun(&ZeltoMDIClient::CeNotBothEnds, CmBackScatterLevelId)) return;
  ZeltoOtdrData& t = *Current();
  if (!t.Header) return;
  BackScatterLevelData data;
  data.Wavelength = t.Header->Wavelength * 0.0001;
  // The dialog shows the level with its sign turned: a stored 50000 is edited as -50, and the
  // second negation below brings back 50000.
  data.Level = -t.GetBackscatterLevel() * 0.001;
  ZeltoBackScatterLevelDlg dialog(this, data);
  if (dialog.Execute() != 1) return;
  const int32_t level = Milli(-data.Level);
  // Compared as whole thousandths, so the trip through floating point does not count as a change.
  if (level == t.GetBackscatterLevel()) return;
  t.SetBackscatterLevel(level);
  if (t.UsedEventCount() > 0) gZeltoLib->RunAutoSearch(0);
}

void ZeltoMDIClient::CmTraceCondition() {
  if (!MayRun(&ZeltoMDIClient::CeTrace, CmTraceConditionId)) return;
  ZeltoOtdrData& t = *Current();
  const bool hasEvents = t.UsedEventCount() > 0;
  TraceConditionData data;
  data.Ior = t.GetIor();
  data.FilOn = t.ApproximationApplied;
  data.FilPossible = t.SupportsApproximation();
  data.Method = t.IsTwoPointMethod();
  data.AutoSearch = t.AutoSearchEnabled;
  data.HasEvents = hasEvents ? 1 : 0;
  data.BothEnds = t.TraceKind == TraceKindBothEnds ? 1 : 0;
  // The dialog edits data in place, so this copy is what the changes are measured against.
  const TraceConditionData before = data;
  ZeltoTConditionDlg dialog(this, data);
  if (dialog.Execute() != 1) return;

  // Compared to six decimals: 1.4682 and 1.4682001 both give 1468200 and count as equal, while
  // 1.468201 is a change.
  const bool iorChanged = RoundToInt(data.Ior * 1e6) != RoundToInt(before.Ior * 1e6);
  if (iorChanged) {
    t.SetIor(data.Ior);
    // The new value replaces the index of each used event's section, including those that differed
    // from one another.
    for (int32_t i = 0; i < t.UsedEventCount(); ++i) t.SectionIors[i] = data.Ior;
  }
  const bool methodChanged = data.Method != before.Method;
  if (methodChanged) gZeltoLib->SetApproximation(data.Method, 0);
  // Uses the support flag read before the dialog, so a trace that cannot take the approximation
  // never has it switched.
  const bool filChanged = data.FilOn != before.FilOn && before.FilPossible;
  if (filChanged) gZeltoLib->ApplyApproximation(data.FilOn, 0);
  // Stored before the test below, so the choice just made decides whether this change starts a
  // search. Changing it alone sends no notice.
  t.AutoSearchEnabled = data.AutoSearch;

  if (methodChanged || filChanged || iorChanged) Broadcast(UpdAnalysisCondition);
  // A new method or approximation calls for a new search, if the trace has events and the
  // automatic search is on. A new index alone starts none: only the event table is told, after the
  // general notice.
  if (methodChanged || filChanged) {
    if (hasEvents && t.AutoSearchEnabled == 1) gZeltoLib->RunAutoSearch(0);
  } else if (iorChanged) {
    Broadcast(UpdEventTable);
  }
}

void ZeltoMDIClient::CmNormalMode() {
  if (!gAppData) return;
  // The close is only posted, so TwoTraceMode is already 0 when the window handles it.
  if (ZeltoMDIChildBothEnds* pair = ZeltoMDIChildBothEnds::Open()) pair->PostClose();
  gAppData->TwoTraceMode = 0;
}

void ZeltoMDIClient::CmSectionIor() {
  if (!MayRun(&ZeltoMDIClient::CeSectionIor, CmSectionIorId) || !Current()) return;
  auto window = std::make_unique<ZeltoMDIChildIOREventList>(this);
  window->Execute();
}

// ---- Language and print font

void ZeltoMDIClient::CmLanguageEnglish() {
  if (gZeltoLib) gZeltoLib->SetLanguage(LanguageEnglish);
}

void ZeltoMDIClient::CmLanguageJapanese() {
  if (gZeltoLib) gZeltoLib->SetLanguage(LanguageJapanese);
}

void ZeltoMDIClient::CmLanguageUser() {
  if (gZeltoLib) gZeltoLib->SetLanguage(LanguageUser);
}

void ZeltoMDIClient::CmFontFamily(int32_t id) {
  // The command ids must run consecutively in the order of kPrintFontFamilies: CmFontFamily0Id + 2
  // picks entry 2. An id outside the table changes nothing.
  const int32_t i = id - CmFontFamily0Id;
  if (!gAppData || i < 0 || i >= static_cast<int32_t>(std::size(kPrintFontFamilies))) return;
  gAppData->PrintFontFamily = kPrintFontFamilies[i];  // read at the next print; not a stored change
}
