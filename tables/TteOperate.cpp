/*
 * Builds the column of buttons and group boxes beside the table and runs the action behind each
 * button. One constant table gives order, captions and gaps; the layout turns it into slots, and
 * the controls share the slots' index. A button report first moves the focus ring, then is either
 * used up as a Tab or sent to its action. Actions change the report directly and tell the other
 * panes through TteData, while painting fills the two group boxes with the limits and NG counts
 * read at that moment.
 */
#include "tables/TteOperate.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/GlobalObject.h"
#include "core/TraceFiles.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "dialogs/FileDialogRequest.h"
#include "dialogs/ZeltoPageNumDlg.h"
#include "dialogs/ZeltoSaveDlg.h"
#include "platform/Cursor.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Printer.h"
#include "platform/gdi/Dc.h"
#include "report/PageListDlg.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "report/RptRequireDlg.h"
#include "report/ZeltoItemInputDlg.h"
#include "tables/TtePreview.h"
#include "ui/ZeltoApp.h"
#include "ui/ZeltoControls.h"
#include "ui/ZeltoMDIClient.h"

namespace {

constexpr int32_t kPanelFont = 0;
constexpr int32_t kTextColour = 0;
constexpr int32_t kCsvType = 8;
constexpr int32_t kCsvHelpIndex = 65;
constexpr int32_t kSaveDialogKind = 37;
enum : int32_t { kSaveCaptionText = 67, kFileExistsText = 455 };
enum : int32_t { kLossNText = 176, kLossCText = 175, kReflectCText = 178, kReturnLossCText = 564,
                 kPageTotalText = 241, kTotalText = 242 };

struct SlotSpec {
  int32_t id;
  int32_t kind;
  int32_t textId;
  int32_t gapQuarters;  // the gap above in quarters of ch
};
// The order is the order on screen, top to bottom. The same index reaches slots_ and controls_,
// and the last entry's bottom edge sets the height of the panel.
constexpr SlotSpec kSlotSpecs[kTteOperateSlots] = {
    {kTteIdEntry, 0, 237, 0},  {kTteList, 0, 238, 1},     {kTteLimits, 0, 239, 2},
    {kTteLimitsBox, 1, 180, 1}, {kTteNgBox, 1, 240, 2},    {kTteCsvStore, 0, 243, 2},
    {kTtePrintout, 0, 244, 2}, {kTtePrinterSetup, 0, 269, 1}, {kTtePageNo, 0, 480, 1},
    {kTteEnd, 0, 245, 2},      {kTteCancel, 0, 246, 1},   {kTteHelp, 0, 247, 1},
};

const char* Text(int32_t id) { return gZeltoLib ? gZeltoLib->GetText(id) : ""; }

// The fixed sizes stand in while no resource object exists, so the layout never works with a zero
// cell.
int32_t CellWidth() { return gZeltoResource ? gZeltoResource->GetCellWidth(kPanelFont) : 8; }
int32_t CellHeight() { return gZeltoResource ? gZeltoResource->GetCellHeight(kPanelFont) : 16; }

bool ShowsReturnLimit(const ReportData& r) { return r.GetTableFormat() == 1 || r.GetTableFormat() == 2; }

// The text is cut to N - 1 before it is copied, which leaves room for the terminator; a null text
// is copied as an empty one.
template <size_t N>
void CopyText(char (&to)[N], const char* text) {
  std::snprintf(to, N, "%s", CutToCharacters(text ? text : "", N - 1).c_str());
}

}  // namespace

// Each slot hangs below the one before it. For ch 16 the first button takes 16 to 40, the second,
// after a gap of 4, 44 to 68, the third, after 8, 76 to 100, and the limits box starts at 104.
void LayoutTteOperate(int32_t cw, int32_t ch, bool returnLimit, TteOperateSlot (&slots)[kTteOperateSlots]) {
  int32_t bottom = ch;
  for (int32_t i = 0; i < kTteOperateSlots; ++i) {
    const SlotSpec& s = kSlotSpecs[i];
    // A gap of a quarter or a half of ch, each divided on its own.
    const int32_t gap = s.gapQuarters == 0 ? 0 : s.gapQuarters == 1 ? ch / 4 : ch / 2;
    int32_t height = ch + 8;
    // The heights must match what PaintLimits and PaintNgCounts draw: their fourth line starts at
    // 4.5 ch and ends at 5.5 ch, inside 6 ch. The third pair of the limits ends at 7.75 ch, inside
    // 8 ch.
    if (s.id == kTteLimitsBox) height = 6 * ch + (returnLimit ? 2 * ch : 0);
    if (s.id == kTteNgBox) height = 6 * ch;
    const int32_t top = bottom + gap;
    slots[i] = {{cw, top, 14 * cw + 8, top + height}, s.kind, s.id};
    bottom = top + height;
  }
}

// The ring's indexes run from 0, so the -1 of a group box never matches the focus in Notify, and
// in EvCommand it sends the id on to the base class.
int32_t TteFocusIndexOfButton(int32_t id) {
  switch (id) {
    case kTteIdEntry: return TteFocusIdEntry;
    case kTteList: return TteFocusList;
    case kTteLimits: return TteFocusLimits;
    case kTteCsvStore: return TteFocusCsvStore;
    case kTtePrintout: return TteFocusPrintout;
    case kTtePrinterSetup: return TteFocusPrinterSetup;
    case kTtePageNo: return TteFocusPageNo;
    case kTteEnd: return TteFocusEnd;
    case kTteCancel: return TteFocusCancel;
    case kTteHelp: return TteFocusHelp;
    default: return -1;
  }
}

TteOperate::TteOperate(TteClient& parent, TteData& data)
    : TtePane(&parent, data), cw_(CellWidth()), ch_(CellHeight()) {
  // The slots are worked out once, from the table format at this moment; EvSize later puts the
  // controls back on the same places.
  LayoutTteOperate(cw_, ch_, ShowsReturnLimit(data.GetReportData()), slots_);
  for (int32_t i = 0; i < kTteOperateSlots; ++i) {
    const TteOperateSlot& s = slots_[i];
    const platform::Rect& p = s.place;
    const char* caption = Text(kSlotSpecs[i].textId);
    if (s.kind == 1)
      controls_[i] = new platform::GroupBox(this, s.id, caption, p.left, p.top, p.right - p.left, p.bottom - p.top);
    else
      controls_[i] = new ZeltoTButton(this, s.id, caption, p.left, p.top, p.right - p.left, p.bottom - p.top);
  }
  // Without a usable printer there is nothing to print on or set up for the editor's life.
  if (!gMdiClient || !gMdiClient->IsPrinterReady())
    for (int32_t i = 0; i < kTteOperateSlots; ++i)
      if (slots_[i].id == kTtePrintout || slots_[i].id == kTtePrinterSetup)
        controls_[i]->SetStyle(controls_[i]->Style() | platform::kWsDisabled);
}

// Slots start at cw and end at 14 cw + 8, so the panel has a left margin and none on the right.
platform::Extent TteOperate::GetExtent() const { return {14 * cw_ + 8, slots_[kTteOperateSlots - 1].place.bottom}; }

void TteOperate::SetupWindow() {
  TtePane::SetupWindow();
  // The base class runs first, so the fonts go to controls whose windows have been set up.
  if (gZeltoResource)
    for (platform::Window* c : controls_) c->SetWindowFont(gZeltoResource->GetFont(kPanelFont), false);
}

void TteOperate::EvSize(uint32_t sizeType, const platform::Extent& clientSize) {
  TtePane::EvSize(sizeType, clientSize);
  for (int32_t i = 0; i < kTteOperateSlots; ++i) {
    const platform::Rect& p = slots_[i].place;
    controls_[i]->MoveWindow(p.left, p.top, p.right - p.left, p.bottom - p.top, true);
  }
  Invalidate(true);
}

int32_t TteOperate::Notify(int32_t code) {
  switch (code) {
    case TteNotifyDataChanged:
    case TteNotifyLimitsChanged:
    case TteNotifyRepaint:
      // A repaint is enough after a change, because limits and counts are fetched while painting
      // and no copy is kept here.
      Invalidate(true);
      break;
    case TteNotifyFocus:
      for (int32_t i = 0; i < kTteOperateSlots; ++i)
        if (TteFocusIndexOfButton(slots_[i].id) == GetTteData().GetFocusIndex()) controls_[i]->SetFocus();
      break;
    default:
      break;
  }
  return 1;
}

// Handles a report from a button, which may be a click or a key. Ids without a place in the ring
// go to the base class.
bool TteOperate::EvCommand(int32_t id) {
  const int32_t focus = TteFocusIndexOfButton(id);
  if (focus < 0) return TtePane::EvCommand(id);
  auto* button = dynamic_cast<ZeltoControlEventType*>(ChildWithId(id));
  TteData& d = GetTteData();
  // The ring goes on from the button that has the focus, however it got there.
  d.SetFocusIndex(focus);
  // A Tab only moves the focus; without this exit, tabbing past a button would also run its
  // action.
  if (d.HandleTabKey(button ? button->GetEventType() : CeNone) == 1) return true;
  switch (id) {
    case kTteIdEntry: CmIdEntry(); break;
    case kTteList: CmList(); break;
    case kTteLimits: CmLimits(); break;
    case kTteCsvStore: CmCsvStore(); break;
    case kTtePrintout: CmPrintout(); break;
    case kTtePrinterSetup: CmPrinterSetup(); break;
    case kTtePageNo: CmPageNo(); break;
    case kTteEnd: CmEnd(); break;
    case kTteCancel: CmCancel(); break;
    // Ids outside the panel have already left above, so only Help arrives here.
    default: CmHelp(); break;
  }
  return true;
}

// ---- Button actions

void TteOperate::CmIdEntry() {
  // The dialog edits a copy of the header texts. They go back into the report only on answer 1, so
  // a cancelled dialog leaves it as it was.
  ReportData& r = GetReportData();
  ItemTextBlock block = {};
  for (int32_t i = 0; i < kHeaderSlots; ++i) CopyText(block[i], r.GetItemValue(r.GetTableItem(i)));
  int32_t result = 0;
  {
    ZeltoItemInputDlg dialog(this, &block, gReportFlow->GetMode());
    result = dialog.Execute();
  }
  if (result != 1) return;
  for (int32_t i = 0; i < kHeaderSlots; ++i) r.SetItemValue(r.GetTableItem(i), block[i]);
}

void TteOperate::CmList() {
  TteData& d = GetTteData();
  // The request carries the page both ways: the current one goes in, and on answer 1 the chosen
  // one comes out.
  PageListRequest request{&GetReportData(), d.GetPageNumber()};
  int32_t result = 0;
  {
    PageListDlg dialog(this, &request);
    result = dialog.Execute();
  }
  if (result == 1) d.SetPage(request.page);
}

void TteOperate::CmLimits() {
  TteData& d = GetTteData();
  ReportData& r = GetReportData();
  // Page and rows per page are noted before the dialog, since it works on the report itself and
  // can change how the table is divided.
  const int32_t page = d.GetPageNumber();
  const int32_t coresPerPage = r.GetCoresPerPage();
  int32_t result = 0;
  {
    RptRequireDlg dialog(this, &r);
    result = dialog.Execute();
  }
  // The summary mode may have changed the rows of a page, and with them the pages.
  if (r.GetCoresPerPage() != coresPerPage)
    if (auto* client = dynamic_cast<TteClient*>(Parent()))
      if (auto* grid = dynamic_cast<TtePreview*>(client->GetPreview())) grid->Relayout();
  // This runs on a cancelled dialog too. Page 9 of a table that shrank to 8 pages becomes page 7,
  // and the inner max keeps the bounds in order when there are no pages.
  d.SetPage(std::clamp(page, 0, std::max(d.GetPageCount() - 1, 0)));
  if (result != 1) return;
  // The recount comes before the notification so that the repaint it causes shows counts made with
  // the new limits.
  d.RecountNg();
  d.Notify(TteNotifyLimitsChanged);
}

void TteOperate::CmCsvStore() {
  if (!gZeltoLib || !gAppData) return;
  ReportData& r = GetReportData();
  auto request = std::make_unique<FileDialogRequest>();
  CopyText(request->Caption, Text(kSaveCaptionText));
  CopyText(request->Path, r.GetCsvFile());
  // The list of file types ends with -1.
  const int32_t types[] = {kCsvType, -1};
  request->SelectedType = BuildFileFilter(types, request->FilterText, sizeof request->FilterText, 0, *gAppData);
  request->HelpIndex = kCsvHelpIndex;
  CopyText(request->Label, r.GetCsvLabel());
  {
    ZeltoSaveDlg dialog(this, request.get(), gZeltoLib->ResourceIdOf(kSaveDialogKind));
    if (dialog.Execute() != 1) return;
  }
  // From here to the write, leaving means that neither the report's label nor the file has been
  // touched.
  const std::string path = request->Path;
  // As the file commands do: an existing file is replaced only when the user says so.
  if (platform::FileExists(path.c_str()) &&
      gZeltoLib->ShowMessageOwned(this, Text(kFileExistsText), platform::kMbOkCancel | platform::kMbIconQuestion) !=
          platform::kIdOk)
    return;
  platform::WaitCursor wait;
  // The label is kept only after the user has agreed to replace an existing file.
  r.SetCsvLabel(request->Label);
  // A failed write has told the user and left the old file whole.
  r.WriteCsvFile(path.c_str());
}

void TteOperate::CmPrintout() {
  if (gMdiClient) gMdiClient->PrintReport(GetReportData());
}

void TteOperate::CmPrinterSetup() {
  if (gZeltoApp) gZeltoApp->GetPrinter().Setup(this);
}

// The dialog is given the report itself, and its answer is not used here.
void TteOperate::CmPageNo() { ZeltoPageNumDlg(this, &GetReportData(), kPageNumDlgTemplateId).Execute(); }

void TteOperate::CmEnd() {
  // While this state is nonzero, the distance and fibre panes overwrite their texts with computed
  // ones when they are built. Clearing it lets the user's texts live on when the editor is next
  // opened; Cancel leaves it alone.
  gReportFlow->SetChangeState(0);
  GetTteData().Notify(TteNotifyEnd);
}

void TteOperate::CmCancel() { GetTteData().Notify(TteNotifyCancel); }

void TteOperate::CmHelp() { GetTteData().Notify(TteNotifyHelp); }

// ---- Painting

void TteOperate::EvCtlColor(platform::Window& control, int32_t kind, platform::Colour& text, platform::Colour& back) {
  // The group boxes stay see-through, so that the limits and counts painted inside them show.
  if (dynamic_cast<platform::GroupBox*>(&control)) return platform::Window::EvCtlColor(control, kind, text, back);
  TtePane::EvCtlColor(control, kind, text, back);
}

// A text wider than the box gets offset 0 and starts at its left edge.
void TteOperate::CentredText(platform::Dc& dc, const platform::Rect& box, int32_t y, const char* text) {
  dc.TextOut({box.left + GetTteData().CenterOffset(text, box.right - box.left), y}, text,
             static_cast<int32_t>(std::strlen(text)));
}

// Draws pairs of caption and value, a quarter of ch apart, starting below the box's own caption.
// The steps must stay in line with the box height in LayoutTteOperate.
void TteOperate::PaintLimits(platform::Dc& dc, const platform::Rect& box) {
  const ReportData& r = GetReportData();
  const int32_t set = r.GetLimitSet();
  const int32_t ch = ch_;
  // Limits are held in thousandths of a dB: 350 becomes 0.35dB, padded to six places before the
  // unit.
  auto limit = [](int32_t v) {
    char text[32];
    std::snprintf(text, sizeof text, "%6.2lfdB", v * 0.001);
    return std::string(text);
  };
  int32_t y = box.top + ch + ch / 4;
  CentredText(dc, box, y, Text(kLossNText));
  y += ch;
  CentredText(dc, box, y, limit(r.GetSpliceLimit(set, 0)).c_str());
  y += ch + ch / 4;
  CentredText(dc, box, y, Text(kLossCText));
  y += ch;
  CentredText(dc, box, y, limit(r.GetSpliceLimit(set, 1)).c_str());
  y += ch;
  // The third pair belongs to formats 1 and 2 only, the same test that made the box 2 ch taller.
  if (!ShowsReturnLimit(r)) return;
  y += ch / 4;
  CentredText(dc, box, y, Text(r.GetTableFormat() == 1 ? kReflectCText : kReturnLossCText));
  y += ch;
  CentredText(dc, box, y, limit(r.GetReturnLimit(set, 1)).c_str());
}

void TteOperate::PaintNgCounts(platform::Dc& dc, const platform::Rect& box) {
  TteData& d = GetTteData();
  const int32_t ch = ch_;
  // Sixteen bytes hold any 32-bit number: at most eleven characters and the terminator.
  char count[16];
  int32_t y = box.top + ch + ch / 4;
  CentredText(dc, box, y, Text(kPageTotalText));
  y += ch;
  std::snprintf(count, sizeof count, "%6d", d.GetPageNgCount());
  CentredText(dc, box, y, count);
  y += ch + ch / 4;
  CentredText(dc, box, y, Text(kTotalText));
  y += ch;
  std::snprintf(count, sizeof count, "%6d", d.GetTotalNgCount());
  CentredText(dc, box, y, count);
}

void TteOperate::Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) {
  TtePane::Paint(dc, erase, rect);
  dc.SetTextColour(ZeltoResource::GetColor(kTextColour));
  dc.SetTextAlign(platform::kAlignLeft | platform::kAlignTop);
  for (int32_t i = 0; i < kTteOperateSlots; ++i) {
    // Where the box really stands, in case it was moved.
    const platform::Rect outer = controls_[i]->GetWindowRect();
    // The window rectangle is in screen coordinates, while the drawing below needs those of this
    // panel.
    const platform::Point origin = ScreenToClient({outer.left, outer.top});
    const platform::Rect box{origin.x, origin.y, origin.x + outer.right - outer.left,
                             origin.y + outer.bottom - outer.top};
    if (slots_[i].id == kTteLimitsBox) PaintLimits(dc, box);
    if (slots_[i].id == kTteNgBox) PaintNgCounts(dc, box);
  }
}
