/*
 * Builds the three pages of the waveform print layout: page format and image kind, header, and the
 * parts of the core number. The pages share the settings in data_ and do not call each other. The
 * event print setting links two of them: the first page derives it from the image kind, the format
 * and a check box, and NoWindow reads it to decide whether its second row of lists is visible. The
 * total-loss item also ties the lists of NoWindow to its Change button.
 */
#include "report/WaveLayoutWindow.h"

#include <iterator>

#include "core/ZeltoResource.h"
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/gdi/Dc.h"
#include "report/ReportData.h"
#include "report/ReportText.h"
#include "report/ZeltoChgLossDlg.h"

namespace {

// Index of the total loss in the list of core number items; FillParts gives this entry the name
// set for the waveform print.
constexpr int32_t kTotalLossKind = 2;
// Indexed by the stored wave format, so its order must match the corners in the WvLayoutWindow
// constructor.
constexpr int32_t kCellsOfFormat[kWaveFormats] = {1, 2, 4, 6, 8};
// The position is the stored image kind. ApplyImageKind treats the odd positions 1, 3 and 5 as
// kinds with markers, so a text moved here changes that rule too.
constexpr int32_t kImageTexts[kWaveImageKinds] = {282, 283, 284, 285, 498, 499};

const LayoutTabs kTabs{3, 276, {277, 278, 279}, {75, 76, 77}, false};

const LayoutHeaderFields kHeaderFields{&RptLayoutData::GetWaveTitle, &RptLayoutData::SetWaveTitle,
                                       &RptLayoutData::GetWaveItem, &RptLayoutData::SetWaveItem, 286, 287};

// The sample trace of the Core No. page, in percent of its box.
constexpr platform::Point kSampleTrace[] = {
    {0, 80},  {40, 62}, {40, 58}, {80, 40}, {82, 80}, {84, 0},  {85, 30}, {86, 0},  {87, 10}, {88, 0},  {89, 20},
    {90, 0},  {91, 10}, {92, 0},  {93, 30}, {94, 0},  {95, 10}, {96, 0},  {97, 20}, {98, 0},  {99, 10}, {99, 0}};

platform::ComboBox* ComboOf(platform::Window& page, int32_t id) {
  return dynamic_cast<platform::ComboBox*>(page.ChildWithId(id));
}

void Line(platform::Dc& dc, int32_t x0, int32_t y, int32_t x1) {
  dc.MoveTo({x0, y});
  dc.LineTo({x1, y});
}

}  // namespace

// Draws a small page in the current ink: a header band of a quarter of the height, then one box
// per cell. With H 112, q and hb are 28 and d is 42. Four cells give rows 84 / 2 = 42 apart, six
// give 84 / 3 = 28, and eight, without a band, 112 / 4 = 28, so boxes of height q less their
// margins fit in each case.
void DrawWavePagePicture(platform::Dc& dc, const platform::Rect& r, int32_t cells) {
  const int32_t l = r.left, t = r.top, H = r.bottom - r.top, W = r.right - r.left;
  const int32_t q = H / 4;
  const int32_t hb = cells < 7 ? q : 0;  // pages of eight have no header band
  const int32_t d = (H - hb) / 2;
  dc.Rectangle(r);
  if (hb > 0)
    for (int32_t i = 1; i <= 6; ++i) {
      // Dividing first rounds the spacing down, so the six lines stay inside the band: with hb 30
      // they lie 4 apart and end at 24.
      const int32_t y = t + (hb / 7) * i;
      Line(dc, l + 6, y, l + W / 2 - 3);
      Line(dc, l + W / 2 + 3, y, r.right - 6);
    }
  if (cells == 1) {
    dc.Rectangle({l + 10, t + hb + 5, r.right - 10, t + hb + d - 5});
    // A single waveform fills the upper half below the band and ten list lines the lower. With H
    // 112 they run from 28 + 42 + 4 = 74 to 110, just above the bottom edge.
    for (int32_t j = 1; j <= 10; ++j) {
      const int32_t y = t + hb + d + (hb / 7) * j;
      Line(dc, l + 6, y, l + W / 5 - 3);
      Line(dc, l + W / 5 + 3, y, r.right - 6);
    }
  } else if (cells == 2) {
    for (int32_t j = 0; j < 2; ++j) {
      const int32_t e = t + hb + ((H - hb) / 2) * j;
      dc.Rectangle({l + 10, e + 5, r.right - 10, e + d - 5});
    }
  } else {
    for (int32_t j = 0; j < cells; ++j) {
      // Cells run left to right, then down: j / 2 is the row and j % 2 the column, so cell 3 is
      // the right one of the second row.
      const int32_t e = t + hb + ((H - hb) / (cells / 2)) * (j / 2);
      const int32_t g = l + (W / 2) * (j % 2);
      dc.Rectangle({g + 3, e + 3, g + W / 2 - 3, e + q - 3});
    }
  }
}

// ---- Layout

WvLayoutWindow::WvLayoutWindow(LayoutTabFrame& frame, ReportData* report) : LayoutPage(frame, report, 1) {
  SetGreyButtons(true);
  const int32_t cw = cw_, ch = ch_, rowH = ch + ch / 2;
  // In format order, not in screen order: format 0 stands rightmost in the upper row after 1 and
  // 2, and formats 3 and 4 share the lower row. A picture is seven rows high, so the lower row
  // begins cw pixels below the upper one.
  const platform::Point corners[kWaveFormats] = {
      {39 * cw, 2 * ch}, {15 * cw, 2 * ch}, {27 * cw, 2 * ch}, {15 * cw, 9 * ch + cw}, {27 * cw, 9 * ch + cw}};
  for (int32_t f = 0; f < kWaveFormats; ++f)
    pictures_[f] = {corners[f].x, corners[f].y, corners[f].x + 11 * cw, corners[f].y + 7 * ch};
  new platform::ComboBox(this, kWaveImageList, 15 * cw, 17 * ch + ch / 2, 35 * cw, 6 * rowH + 1);
  new platform::CheckBox(this, kWaveEventPrint, "", 15 * cw, 19 * ch + ch / 2, 35 * cw, rowH);
  new platform::RadioButton(this, kWaveOrderCore, "", 15 * cw, 21 * ch + ch / 2, 19 * cw, ch, nullptr);
  new platform::RadioButton(this, kWaveOrderEvent, "", 34 * cw, 21 * ch + ch / 2, 19 * cw, ch, nullptr);
}

void WvLayoutWindow::SetupWindow() {
  LayoutPage::SetupWindow();
  const int32_t captions[][2] = {{kWaveEventPrint, 519}, {kWaveOrderCore, 520}, {kWaveOrderEvent, 522}};
  for (const auto& c : captions)
    if (auto* w = dynamic_cast<platform::Control*>(ChildWithId(c[0]))) w->SetText(ReportText(c[1]));
  if (platform::ComboBox* images = ComboOf(*this, kWaveImageList)) {
    UseLayoutFont(*images);
    for (int32_t text : kImageTexts) images->AddString(ReportText(text));
    images->SetSelIndex(data_->GetWaveImage());
  }
  // Has to be set before ApplyImageKind, which ends by copying the check box back into data_; with
  // the box still empty, a stored 1 would be lost. The list must be filled and selected by then
  // for the same reason.
  SetCheck(kWaveEventPrint, data_->GetEventPrint() == 1);
  ShowOrder();
  ApplyImageKind();
}

// The stored order decides both checks; any value other than 1 shows as order by core.
void WvLayoutWindow::ShowOrder() {
  const bool byEvent = data_->GetWaveOrder() == 1;
  SetCheck(kWaveOrderCore, !byEvent);
  SetCheck(kWaveOrderEvent, byEvent);
}

// Stores the selected image kind and settles whether event printing can be chosen. It needs a kind
// with markers and a format other than 0; otherwise the box is cleared, 0 is stored and all three
// controls are disabled.
void WvLayoutWindow::ApplyImageKind() {
  platform::ComboBox* images = ComboOf(*this, kWaveImageList);
  const int32_t k = images ? images->GetSelIndex() : -1;
  if (k >= 0 && k < kWaveImageKinds) data_->SetWaveImage(k);
  const bool markers = k == 1 || k == 3 || k == 5;
  if (markers && data_->GetWaveFormat() != 0) {
    for (int32_t id : {kWaveEventPrint, kWaveOrderCore, kWaveOrderEvent}) EnableControl(id, true);
  } else {
    SetCheck(kWaveEventPrint, false);
    data_->SetEventPrint(0);
    for (int32_t id : {kWaveEventPrint, kWaveOrderCore, kWaveOrderEvent}) EnableControl(id, false);
  }
  // Narrows what was enabled above. With kind 3, format 2 and an empty box, the three controls are
  // enabled first, then 0 is stored and both order buttons are disabled again, leaving just the
  // check box.
  SyncEventPrint();
}

// The check box leads and data_ follows; the order buttons have a use only while events are
// printed. The stored order itself is not touched.
void WvLayoutWindow::SyncEventPrint() {
  data_->SetEventPrint(IsChecked(kWaveEventPrint) ? 1 : 0);
  const bool on = data_->GetEventPrint() == 1;
  EnableControl(kWaveOrderCore, on);
  EnableControl(kWaveOrderEvent, on);
}

bool WvLayoutWindow::EvCommand(int32_t id) {
  switch (id) {
    case kWaveEventPrint: SyncEventPrint(); return true;
    // Two radio buttons without a group: each keeps the other's check right itself.
    case kWaveOrderCore:
      // If the click left this button unchecked, the other order is stored and ShowOrder checks
      // the other button, so one of the two is checked after either click.
      data_->SetWaveOrder(IsChecked(id) ? 0 : 1);
      ShowOrder();
      return true;
    case kWaveOrderEvent:
      data_->SetWaveOrder(IsChecked(id) ? 1 : 0);
      ShowOrder();
      return true;
    default: return LayoutPage::EvCommand(id);
  }
}

void WvLayoutWindow::EvChildNotify(int32_t childId, int32_t code) {
  if (childId == kWaveImageList && code == platform::kCbnSelChange) ApplyImageKind();
}

bool WvLayoutWindow::ClickPage(const platform::Point& p) {
  const int32_t f = ChoosePicture(pictures_, kWaveFormats, data_->GetWaveFormat(), p);
  if (f < 0) return false;
  data_->SetWaveFormat(f);
  return true;
}

void WvLayoutWindow::Paint(platform::Dc& dc, bool, const platform::Rect&) {
  BeginPaint(dc);
  dc.TextOut({2 * cw_, 2 * ch_}, ReportText(280), -1);
  dc.TextOut({2 * cw_, 17 * ch_ + ch_ / 2}, ReportText(281), -1);
  const int32_t chosen = data_->GetWaveFormat();
  for (int32_t f = 0; f < kWaveFormats; ++f) {
    LayoutPictureInk::Of(f == chosen).Select(dc);
    DrawWavePagePicture(dc, pictures_[f], kCellsOfFormat[f]);
  }
}

// ---- Header

WvItemWindow::WvItemWindow(LayoutTabFrame& frame, ReportData* report) : LayoutHeaderPage(frame, report, kHeaderFields) {}

// ---- Core No.

NoWindow::NoWindow(LayoutTabFrame& frame, ReportData* report) : LayoutPage(frame, report, 3) {
  const int32_t cw = cw_, ch = ch_, rowH = ch + ch / 2;
  new platform::Button(this, kCoreNoChange, "", 58 * cw, 10 * ch, 9 * cw, rowH);
  // Columns are 17 cells apart and lists 16 wide, which leaves a gap of one cell. The lists of a
  // row have consecutive ids, which FillParts and EvChildNotify use to get from an id to a part.
  for (int32_t i = 0; i < kCoreNoParts; ++i) {
    new platform::ComboBox(this, kCoreNoFirst + i, 4 * cw + 17 * cw * i, 3 * ch, 16 * cw, 10 * rowH + 1);
    new platform::ComboBox(this, kCoreNoSecond + i, 4 * cw + 17 * cw * i, 6 * ch, 16 * cw, 10 * rowH + 1);
  }
}

void NoWindow::SetupWindow() {
  LayoutPage::SetupWindow();
  if (auto* change = dynamic_cast<platform::Control*>(ChildWithId(kCoreNoChange))) change->SetText(ReportText(289));
  FillParts();
}

// Looks at both sets, also while the second one is hidden.
bool NoWindow::UsesTotalLoss() const {
  for (int32_t i = 0; i < kCoreNoParts; ++i)
    if (data_->GetCoreNoItem(i) == kTotalLossKind || data_->GetCoreNoItem2(i) == kTotalLossKind) return true;
  return false;
}

void NoWindow::FillParts() {
  // The names are reset before the total loss gets its own, because the loop would overwrite it.
  // When no part uses the total loss, the entry keeps the name from the reset.
  for (int32_t i = 0; i < kCoreNoItemKinds; ++i) data_->SetCoreNoItemName(i, data_->GetCoreNoItemName(i, 1));
  if (UsesTotalLoss()) data_->SetCoreNoItemName(kTotalLossKind, data_->GetWaveTotalLossName());
  // One index runs through both rows, so kCoreNoSecond must equal kCoreNoFirst + kCoreNoParts. If
  // there were four parts, i = 5 would be part 1 of the second set.
  for (int32_t i = 0; i < 2 * kCoreNoParts; ++i) {
    platform::ComboBox* combo = ComboOf(*this, kCoreNoFirst + i);
    if (!combo) continue;
    // FillParts runs again after the Change dialog; without clearing, the entries would pile up.
    combo->ClearList();
    UseLayoutFont(*combo);
    for (int32_t j = 0; j < kCoreNoItemKinds; ++j) combo->AddString(data_->GetCoreNoItemName(j, 0));
    const int32_t part = i % kCoreNoParts;
    combo->SetSelIndex(i < kCoreNoParts ? data_->GetCoreNoItem(part) : data_->GetCoreNoItem2(part));
  }
  EnableChange();
}

void NoWindow::EnableChange() { EnableControl(kCoreNoChange, UsesTotalLoss()); }

bool NoWindow::EvCommand(int32_t id) {
  if (id != kCoreNoChange) return LayoutPage::EvCommand(id);
  // Only a result of 1 refills the lists, to show a changed total-loss name. The last argument is
  // 1 here and 0 on the total-table page.
  if (RunChgLossDlg(this, *data_, 1) == 1) FillParts();
  return true;
}

void NoWindow::EvChildNotify(int32_t childId, int32_t code) {
  const int32_t i = childId - kCoreNoFirst;
  // Drops notifications from other controls and those that are not a new selection.
  if (i < 0 || i >= 2 * kCoreNoParts || code != platform::kCbnSelChange) return;
  platform::ComboBox* combo = ComboOf(*this, childId);
  const int32_t kind = combo ? combo->GetSelIndex() : -1;
  if (kind < 0 || kind >= kCoreNoItemKinds) return;
  if (i < kCoreNoParts) data_->SetCoreNoItem(i, kind);
  else data_->SetCoreNoItem2(i - kCoreNoParts, kind);
  // The new choice may be the first total-loss part or may have replaced the last one.
  EnableChange();
}

void NoWindow::ShowSecondSet() {
  const int32_t show = data_->GetEventPrint() == 1 ? platform::kSwShow : platform::kSwHide;
  for (int32_t i = 0; i < kCoreNoParts; ++i)
    if (platform::Window* w = ChildWithId(kCoreNoSecond + i)) w->ShowWindow(show);
}

void NoWindow::EvShowWindow(bool show, uint32_t status) {
  LayoutPage::EvShowWindow(show, status);
  // Checked on each showing, because the event print setting is changed on another page after
  // SetupWindow has run here.
  if (show) ShowSecondSet();
}

void NoWindow::Paint(platform::Dc& dc, bool, const platform::Rect&) {
  BeginPaint(dc);
  dc.TextOut({2 * cw_, 2 * ch_}, ReportText(525), -1);
  if (data_->GetEventPrint() == 1) dc.TextOut({2 * cw_, 5 * ch_}, ReportText(526), -1);
  const platform::Rect box{12 * cw_, 8 * ch_, 46 * cw_, 19 * ch_};
  LayoutPictureInk::Of(false).Select(dc);
  dc.Rectangle(box);
  platform::Point line[std::size(kSampleTrace)];
  // Scales the percentages into the box, with y counted upwards from the last row inside it. With
  // cw 8 and ch 16 the box is 272 by 176 at (96, 128), so {40, 62} becomes x = 96 + 108 = 204 and
  // y = 303 - 109 = 194. Multiplying before dividing keeps the integer quotient from falling to 0.
  for (size_t i = 0; i < std::size(kSampleTrace); ++i)
    line[i] = {box.left + (box.right - box.left) * kSampleTrace[i].x / 100,
               box.bottom - 1 - (box.bottom - box.top) * kSampleTrace[i].y / 100};
  dc.Polyline(line, std::size(line));
}

// The order must follow the tabs in kTabs: WvLayoutWindow passes 1 to LayoutPage and NoWindow 3,
// with the header page between them.
WaveLayoutWindow::WaveLayoutWindow(platform::Window* parent, ReportData* report)
    : LayoutTabFrame(parent, report, kTabs) {
  AddPage(new WvLayoutWindow(*this, report));
  AddPage(new WvItemWindow(*this, report));
  AddPage(new NoWindow(*this, report));
}
