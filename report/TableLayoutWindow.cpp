/*
 * Builds the two pages of the total-table layout editor and keeps their controls in step with the
 * report settings. The handlers of the layout page write each change straight to data_, while
 * ShowSwitches and Paint read it back, so data_ and not the controls holds the state. The header
 * page is the shared LayoutHeaderPage, steered by the accessors in kHeaderFields.
 */
#include "report/TableLayoutWindow.h"

#include "core/ZeltoResource.h"
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/gdi/Dc.h"
#include "report/ReportData.h"
#include "report/ReportText.h"
#include "report/ZeltoChgLossDlg.h"

namespace {

enum : int32_t { kRefGroup = 104, kLossGroup = 107 };

// Counted in halves so that a top can fall between two rows: with ch 16, 13 gives 13 * 16 / 2 =
// 104, six and a half rows. A picture is six halves high and the tops lie seven apart, which
// leaves half a row between pictures.
constexpr int32_t kPictureTops2[kTableFormats] = {6, 13, 20, 27};  // half cells
// Texts of each picture: left cell upper, lower; right part upper, lower.
constexpr int32_t kPictureTexts[kTableFormats][4] = {
    {300, 301, 302, 303}, {304, 305, 306, 307}, {558, 559, 560, 561}, {308, 309, 310, 311}};

const LayoutTabs kTabs{2, 295, {296, 297, 0}, {73, 74, 0}, true};

// Member pointers let the shared header page edit the total table's title and items, so
// TtItemWindow needs nothing but its constructor.
const LayoutHeaderFields kHeaderFields{&RptLayoutData::GetTableTitle, &RptLayoutData::SetTableTitle,
                                       &RptLayoutData::GetTableItem, &RptLayoutData::SetTableItem, 315, 316};

}  // namespace

TtLayoutWindow::TtLayoutWindow(LayoutTabFrame& frame, ReportData* report) : LayoutPage(frame, report, 1) {
  SetGreyButtons(true);
  const int32_t cw = cw_, ch = ch_, rowH = ch + ch / 2;
  for (int32_t f = 0; f < kTableFormats; ++f) {
    const int32_t top = kPictureTops2[f] * ch / 2;
    pictures_[f] = {13 * cw, top, 56 * cw, top + 3 * ch};
  }
  // The height covers the list as well: three rows for the three entries that SetupWindow adds,
  // plus a pixel.
  new platform::ComboBox(this, kTableConnect, 13 * cw, 18 * ch, 15 * cw, 3 * rowH + 1);
  // The group box has to exist before its radio buttons, which take it as their last argument.
  auto* ref = new platform::GroupBox(this, kRefGroup, "", 30 * cw, 18 * ch, 19 * cw, 5 * ch);
  new platform::RadioButton(this, kTableRefOn, "ON", 32 * cw, 19 * ch + ch / 2, 14 * cw, ch, ref);
  new platform::RadioButton(this, kTableRefOff, "OFF", 32 * cw, 21 * ch, 14 * cw, ch, ref);
  auto* loss = new platform::GroupBox(this, kLossGroup, "", 50 * cw, 18 * ch, 18 * cw, 5 * ch);
  // Only 5 cells wide, ending at 57, because the Change button starts at 58 in the same row.
  new platform::RadioButton(this, kTableLossOn, "ON", 52 * cw, 19 * ch + ch / 2, 5 * cw, ch, loss);
  new platform::RadioButton(this, kTableLossOff, "OFF", 52 * cw, 21 * ch, 14 * cw, ch, loss);
  new platform::Button(this, kTableChangeLoss, "", 58 * cw, 19 * ch + ch / 2, 9 * cw, rowH);
  new platform::CheckBox(this, kTableAddition, "", 2 * cw, 21 * ch, 28 * cw, ch);
  new platform::CheckBox(this, kTableCsv, "", 2 * cw, 22 * ch, 28 * cw, ch);
}

void TtLayoutWindow::SetupWindow() {
  LayoutPage::SetupWindow();
  if (auto* connect = dynamic_cast<platform::ComboBox*>(ChildWithId(kTableConnect))) {
    UseLayoutFont(*connect);
    // The order of these texts is the stored value: the list index goes to SetConnectDisplay
    // unchanged.
    for (int32_t text : {312, 313, 314}) connect->AddString(ReportText(text));
  }
  const int32_t captions[][2] = {{kRefGroup, 461}, {kLossGroup, 187}, {kTableChangeLoss, 289},
                                 {kTableAddition, 497}, {kTableCsv, 546}};
  for (const auto& c : captions)
    if (auto* w = dynamic_cast<platform::Control*>(ChildWithId(c[0]))) w->SetText(ReportText(c[1]));
  // Comes after the list is filled, since it also selects an entry there.
  ShowSwitches();
  SetCheck(kTableAddition, data_->GetTableAddition() == 1);
  SetCheck(kTableCsv, data_->GetTableCsv() == 1);
}

// Sets both buttons of each pair from data_; any stored value other than 1 shows as OFF.
void TtLayoutWindow::ShowSwitches() {
  const bool ref = data_->GetTableRefMeasurement() == 1;
  SetCheck(kTableRefOn, ref);
  SetCheck(kTableRefOff, !ref);
  const bool loss = data_->GetTableTotalLoss() == 1;
  SetCheck(kTableLossOn, loss);
  SetCheck(kTableLossOff, !loss);
  EnableControl(kTableChangeLoss, loss);
  if (auto* connect = dynamic_cast<platform::ComboBox*>(ChildWithId(kTableConnect)))
    connect->SetSelIndex(data_->GetConnectDisplay());
}

bool TtLayoutWindow::EvCommand(int32_t id) {
  switch (id) {
    case kTableRefOn:
    // The value comes from which button sent the command, not from its check.
    case kTableRefOff: data_->SetTableRefMeasurement(id == kTableRefOn ? 1 : 0); return true;
    case kTableLossOn:
    case kTableLossOff:
      data_->SetTableTotalLoss(id == kTableLossOn ? 1 : 0);
      // Needed for the Change button, which is enabled only while total loss is on.
      ShowSwitches();
      return true;
    case kTableAddition: data_->SetTableAddition(IsChecked(id) ? 1 : 0); return true;
    case kTableCsv: data_->SetTableCsv(IsChecked(id) ? 1 : 0); return true;
    case kTableChangeLoss: RunChgLossDlg(this, *data_, 0); return true;
    default: return LayoutPage::EvCommand(id);
  }
}

void TtLayoutWindow::EvChildNotify(int32_t childId, int32_t code) {
  if (childId != kTableConnect || code != platform::kCbnSelChange) return;
  auto* connect = dynamic_cast<platform::ComboBox*>(ChildWithId(kTableConnect));
  const int32_t sel = connect ? connect->GetSelIndex() : -1;
  // A missing list or an empty selection gives -1 and leaves the stored value alone.
  if (sel >= 0 && sel < 3) data_->SetConnectDisplay(sel);
}

bool TtLayoutWindow::ClickPage(const platform::Point& p) {
  const int32_t f = ChoosePicture(pictures_, kTableFormats, data_->GetTableFormat(), p);
  // A negative result means there is no format to store, and the click is reported as not taken.
  if (f < 0) return false;
  data_->SetTableFormat(f);
  return true;
}

void TtLayoutWindow::DrawPicture(platform::Dc& dc, int32_t format, bool chosen) {
  const platform::Rect& r = pictures_[format];
  LayoutPictureInk::Of(chosen).Select(dc);
  dc.Rectangle(r);
  dc.MoveTo({r.left + 7 * cw_, r.top});
  dc.LineTo({r.left + 7 * cw_, r.bottom});
  const int32_t* texts = kPictureTexts[format];
  // The two text lines start half a row and one and a half rows below the top, inside a box three
  // rows high.
  const int32_t upper = r.top + ch_ / 2, lower = r.top + ch_ + ch_ / 2;
  dc.TextOut({r.left + cw_, upper}, ReportText(texts[0]), -1);
  dc.TextOut({r.left + cw_, lower}, ReportText(texts[1]), -1);
  dc.TextOut({r.left + 8 * cw_, upper}, ReportText(texts[2]), -1);
  dc.TextOut({r.left + 8 * cw_, lower}, ReportText(texts[3]), -1);
}

void TtLayoutWindow::Paint(platform::Dc& dc, bool, const platform::Rect&) {
  dc.FillRect(GetClientRect(), platform::Brush{platform::BrushStyle::Solid, ZeltoResource::GetColor(7)});
  BeginPaint(dc);
  dc.TextOut({2 * cw_, 3 * ch_}, ReportText(298), -1);
  dc.TextOut({2 * cw_, 18 * ch_}, ReportText(299), -1);
  const int32_t chosen = data_->GetTableFormat();
  for (int32_t f = 0; f < kTableFormats; ++f) DrawPicture(dc, f, f == chosen);
  // The dc still holds the ink of the last picture here, so text and back colour are set to the
  // page's own; 7 is also the fill colour above.
  dc.SetTextColour(ZeltoResource::GetColor(0));
  dc.SetBackColour(ZeltoResource::GetColor(7));
}

TtItemWindow::TtItemWindow(LayoutTabFrame& frame, ReportData* report) : LayoutHeaderPage(frame, report, kHeaderFields) {}

// Pages are added in the order of the tabs in kTabs; TtLayoutWindow passes 1 to LayoutPage as the
// first of them.
TableLayoutWindow::TableLayoutWindow(platform::Window* parent, ReportData* report)
    : LayoutTabFrame(parent, report, kTabs) {
  AddPage(new TtLayoutWindow(*this, report));
  AddPage(new TtItemWindow(*this, report));
}
