/*
 * Runs one site's page of the report set-up, where numbered files are given to cores. SetupWindow
 * and RefreshSite take folder, type and modes from the shared ReportData, ListFiles turns the
 * folder into FileList, and Paint and the button updates show the names held in that data. Mouse
 * and keys arrive through EvLButtonDown, EvKeyDown and EvChar, control events through EvCommand,
 * which sorts them by id. CurrentRow, CurrentCore, Cell and the scroll position together describe
 * the selected cell. Folder and ListType must be set before ListFiles runs. Finish checks the
 * sites before the page is left.
 */
#include "report/MakeReportWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/GlobalObject.h"
#include "core/KeywordTable.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "dialogs/FileDialogRequest.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/ScrollBar.h"
#include "platform/controls/Button.h"
#include "platform/controls/Static.h"
#include "platform/gdi/Dc.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "ui/ZeltoControls.h"

namespace {

constexpr int32_t kPaneFont = 1;
constexpr int32_t kLightGrey = 7;
constexpr int32_t kDarkGrey = 14;
constexpr int32_t kWhite = 15;
constexpr int32_t kBlack = 0;
constexpr int32_t kResetMasterEvents = 102;
constexpr int32_t kCellEditorLimit = 5;  // four digits

// Falls back to an empty string, so the captions can be built without gZeltoLib.
const char* Text(int32_t id) { return gZeltoLib ? gZeltoLib->GetText(id) : ""; }

// Accepts 1 to 8 digits, because a FileList row has room for eight characters and the terminator.
// 00000012 passes; 123456789, 12a and an empty stem do not.
bool IsNumberStem(const std::string& stem) {
  return !stem.empty() && stem.size() <= static_cast<size_t>(kFileNumberLength) &&
         std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// CeNone and CeEnter both count as pressing a button. The Tab kinds do not, since they move the
// focus through TabFrom.
bool IsActivation(int32_t kind) { return kind == CeNone || kind == CeEnter; }

}  // namespace

// A site other than 2 becomes 1, so Direction() can only give 0 or 1. The pane keeps the pointer
// and makes no copy, so its edits are seen at once by whoever shares the object.
MakeReportWindow::MakeReportWindow(platform::Window* parent, ReportData* copy, int32_t site)
    : platform::Window(parent), Site(site == 2 ? 2 : 1), data_(copy) {
  SetStyle(platform::kWsChild | platform::kWsTabStop);
  SetPlacement(0, 0, 800, 800);
  SetBkgndColour(ZeltoResource::GetColor(kLightGrey));
  grid_ = ReportCellGrid::Current();
  const int32_t cw = grid_.cw, ch = grid_.ch, rowH = grid_.RowH();
  const int32_t x0 = 2 * cw, y0 = 8 * ch;
  next_ = new ZeltoTButton(this, kSiteNext, Text(40), 40 * cw, 2 * ch, 10 * cw, rowH);
  back_ = new ZeltoTButton(this, kSiteBack, Text(41), 40 * cw, 4 * ch, 10 * cw, rowH);
  cancel_ = new ZeltoTButton(this, kSiteCancel, Text(35), 40 * cw, 6 * ch, 10 * cw, rowH);
  help_ = new ZeltoTButton(this, kSiteHelp, Text(36), 40 * cw, 8 * ch, 10 * cw, rowH);
  folder_ = new platform::Static(this, kSiteFolder, "", 2 * cw + 1, 3 * ch + 1, 36 * cw - 2, rowH - 2,
                                 platform::kSsNoWrap);
  fileType_ = new platform::Static(this, kSiteFileType, "", 2 * cw + 1, 6 * ch + 1, 20 * cw - 2, rowH - 2,
                                   platform::kSsNoWrap);
  // Rows share a border pixel, hence the - i: with a row height of 20 the buttons start 20, 39 and
  // 58 pixels below y0. They are two pixels smaller than the cell, which leaves the frame drawn by
  // Paint visible.
  for (int32_t i = 0; i < kSiteGridRows; ++i)
    cores_[i] = new ZeltoTButton(this, kSiteCoreButton0 + i, "", x0 + 1, y0 + rowH + i * rowH - i, 10 * cw - 2,
                                 rowH - 2);
  // One editor serves whichever cell is current. It is created at 0,0 without the visible style,
  // and OpenEditor moves it over the cell.
  editor_ = new ZeltoTEdit(this, kSiteCellEditor, "", 0, 0, 10 * cw, rowH, kCellEditorLimit);
  editor_->SetFilter("0-9");
  editor_->SetStyle(editor_->Style() & ~platform::kWsVisible);
  scroll_ = new platform::ScrollBar(this, kSiteScroll, 22 * cw, y0 + rowH, 2 * cw, 6 * rowH - 6, false);
  modeGroup_ = new platform::GroupBox(this, kSiteModeGroup, Text(207), 28 * cw, 7 * rowH, 22 * cw - cw / 2,
                                      8 * ch - rowH / 8);
  auto_ = new ZeltoTRadioButton(this, kSiteAuto, Text(208), 29 * cw, 7 * rowH + rowH / 4 + rowH / 2 - 2, 13 * cw,
                                rowH, modeGroup_);
  manual_ = new ZeltoTRadioButton(this, kSiteManual, Text(209), 29 * cw, 10 * rowH + rowH / 4 + rowH / 2 + 6,
                                  13 * cw, rowH, modeGroup_);
  // The order pair has a group box of its own, which SetupWindow hides, so that it stays apart
  // from the automatic/manual pair.
  orderGroup_ = new platform::GroupBox(this, kSiteOrderGroup, "", 30 * cw, 8 * rowH + rowH / 2 - rowH / 4 + 3,
                                       20 * cw - cw / 2 - cw / 4, 2 * rowH + rowH / 2);
  ascending_ = new ZeltoTRadioButton(this, kSiteAscending, Text(210), 31 * cw, rowH / 6 + 8 * rowH + rowH / 2 + 6,
                                     18 * cw, rowH, orderGroup_);
  descending_ = new ZeltoTRadioButton(this, kSiteDescending, Text(211), 31 * cw,
                                      rowH / 6 + 9 * rowH + rowH / 2 + 3, 18 * cw, rowH, orderGroup_);
}

// Measurement mode 1 is the two-way set-up. The site-2 pane exists in a one-way report as well, so
// SetupWindow, RefreshSite and ListFiles test this before they touch the folder or the list.
bool MakeReportWindow::InUse() const { return Site == 1 || data_->GetMeasMode() == 1; }

// Gives null while there is no dialog, so a caller has to test the result.
MakeReportWindow* MakeReportWindow::Other() const {
  return gReportDlg ? gReportDlg->SitePane(Site == 1 ? 2 : 1) : nullptr;
}

const char* MakeReportWindow::NameOf(int32_t core) const { return data_->GetDataFileName(Direction(), core); }

void MakeReportWindow::SetName(int32_t core, const char* name) { data_->SetDataFileName(Direction(), core, name); }

// Runs to kMaxReportCores and not to NumberOfCore, so names left from a larger core count go too.
// ClearNames(3) keeps cores 0 to 2; a negative start counts as 0.
void MakeReportWindow::ClearNames(int32_t from) {
  for (int32_t core = std::max(from, 0); core < kMaxReportCores; ++core)
    if (*NameOf(core)) SetName(core, "");
}

// A hidden bar counts as position 0. Otherwise a position left from a larger core count would
// shift the rows although they now fit without scrolling.
int32_t MakeReportWindow::ScrollPosition() const { return scroll_->IsWindowVisible() ? scroll_->GetPosition() : 0; }

bool MakeReportWindow::Ascending() const { return ascending_->GetCheck() == platform::kChecked; }

bool MakeReportWindow::IsEditorOpen() const { return editorOpen_; }

// The pitch is one pixel less than the height, so neighbours overlap by a pixel. With ch 16 and a
// row height of 20, y0 is 128 and rows 0, 1 and 2 start at 146, 165 and 184. Row is the place on
// screen, not the core index.
platform::Rect MakeReportWindow::CellRect(int32_t row) const {
  const int32_t cw = grid_.cw, rowH = grid_.RowH();
  const int32_t x0 = 2 * cw, y0 = 8 * grid_.ch;
  const int32_t top = y0 + rowH + row * (rowH - 1) - 2;
  return {x0 + 10 * cw - 1, top, x0 + 20 * cw, top + rowH};
}

platform::Point MakeReportWindow::TabPoint(int32_t site) const {
  return {site == 2 ? 24 * grid_.cw : 8 * grid_.cw, grid_.ch / 2};
}

// Brings the controls in line with the data and puts the focus state back on the tab header.
// ListFiles comes last because it reads the site folder and ListType set further up.
void MakeReportWindow::SetupWindow() {
  platform::Window::SetupWindow();
  if (gZeltoResource) {
    folder_->SetWindowFont(gZeltoResource->GetFont(kPaneFont), false);
    fileType_->SetWindowFont(gZeltoResource->GetFont(kPaneFont), false);
    editor_->SetWindowFont(gZeltoResource->GetFont(kPaneFont), false);
  }
  orderGroup_->ShowWindow(platform::kSwHide);
  editor_->ShowWindow(platform::kSwHide);
  scroll_->SetLineMagnitude(1);
  scroll_->SetPageMagnitude(10);
  const int32_t d = Direction();
  if (InUse()) {
    // An empty folder is replaced in the data itself and not just on screen, so ShowFolder and
    // ListFiles work with the same home directory.
    if (!*data_->GetSiteDirectory(d)) data_->SetSiteDirectory(d, platform::UserHomeDirectory().c_str());
    ShowFolder();
  }
  ShowFileType();
  // Values other than 1 fall back to 0, which means automatic allocation and ascending order. The
  // SetCheck calls below therefore leave exactly one radio of each pair checked.
  AutoManual = data_->GetFileAutoManual(d) == 1 ? 1 : 0;
  Order = data_->GetFileOrder(d) == 1 ? 1 : 0;
  auto_->SetCheck(AutoManual == 0 ? platform::kChecked : platform::kUnchecked);
  manual_->SetCheck(AutoManual == 1 ? platform::kChecked : platform::kUnchecked);
  ascending_->SetCheck(Order == 0 ? platform::kChecked : platform::kUnchecked);
  descending_->SetCheck(Order == 1 ? platform::kChecked : platform::kUnchecked);
  editorOpen_ = false;
  GridActive = 0;
  FocusToTab = 1;
  TabFocus = 1;
  CurrentRow = SavedRow = 0;
  ReferenceCore = 0;
  // -1 marks an empty FileList; otherwise this is the index of the last entry.
  LastFileIndex = -1;
  if (InUse()) ListType = data_->FileType;
  UpdateRows();
  UpdateNextButton();
  ListFiles();
}

// Abbreviates a local copy to suit the control. The stored directory stays complete, as ListFiles
// needs the real path.
void MakeReportWindow::ShowFolder() {
  char path[kSiteDirectoryLength + 1];
  std::snprintf(path, sizeof path, "%s", data_->GetSiteDirectory(Direction()));
  AbbreviatePathFor(*folder_, path, sizeof path);
  folder_->SetText(path);
}

void MakeReportWindow::ShowFileType() { fileType_->SetText(ReportFileTypeText(data_->FileType).c_str()); }

void MakeReportWindow::RefreshSite() {
  if (!InUse()) return;
  const int32_t d = Direction();
  if (!*data_->GetSiteDirectory(d)) data_->SetSiteDirectory(d, platform::UserHomeDirectory().c_str());
  ShowFolder();
  // The list follows the report's type, so a typed number always names a file of that type.
  ListType = data_->FileType;
  ShowFileType();
  // A change on the data page makes the old allocation void: the names go and the order returns to
  // ascending, while the automatic or manual mode stays. This precedes the button updates, because
  // they derive their state from the names.
  if (gReportDlg && gReportDlg->DataPane()->Changed) {
    ClearNames(0);
    ascending_->SetCheck(platform::kChecked);
    descending_->SetCheck(platform::kUnchecked);
    data_->SetFileOrder(d, 0);
    Order = 0;
  }
  ListFiles();
  UpdateCoreButtons();
  UpdateNextButton();
  Invalidate();
}

// With 10 cores the range is 0 to 4, so the last position shows core indexes 4 to 9. The bar is
// shown or hidden before UpdateCoreButtons runs, since ScrollPosition depends on its visibility.
void MakeReportWindow::UpdateRows() {
  const int32_t cores = data_->NumberOfCore;
  scroll_->SetRange(0, std::max(cores - kSiteGridRows, 0));
  for (int32_t i = 0; i < kSiteGridRows; ++i) cores_[i]->ShowWindow(i < cores ? platform::kSwShow : platform::kSwHide);
  scroll_->ShowWindow(cores > kSiteGridRows ? platform::kSwShow : platform::kSwHide);
  UpdateCoreButtons();
}

void MakeReportWindow::ListFiles() {
  if (!InUse()) return;
  // The old list is dropped before the lookup, so an unknown file type or a folder that cannot be
  // listed leaves an empty list and not the previous files.
  std::memset(FileList, 0, sizeof FileList);
  LastFileIndex = -1;
  const char* pattern = KeywordTextById(GetKeywordTable(KwFileExtension), ListType);
  std::vector<std::string> names;
  if (!pattern || !platform::ListDirectory(data_->GetSiteDirectory(Direction()), pattern, platform::ListKind::Files, names))
    return;
  // Two names that differ only in case are one file to the report: one entry.
  std::unordered_set<std::string> seen;
  int32_t count = 0;
  for (const std::string& name : names) {
    if (count >= kFileListCapacity) break;
    // The stem ends at the first dot; a name with no dot is taken whole. Leading zeros are kept,
    // so 12 and 0012 make two entries.
    const std::string stem = name.substr(0, name.find('.'));
    if (!IsNumberStem(stem) || !seen.insert(stem).second) continue;
    // The + 1 copies the terminator. It fits because IsNumberStem has limited the stem to eight
    // characters.
    std::memcpy(FileList[count], stem.c_str(), stem.size() + 1);
    ++count;
  }
  LastFileIndex = count - 1;
}

// In automatic mode a core can be picked only if it lies before the first gap in the names, apart
// from core 0, where an empty report starts. With names for cores 0 to 2, firstEmpty is 3: rows 0
// to 2 are enabled at scroll 0, and just row 0 at scroll 2. Manual mode enables the six buttons
// regardless.
void MakeReportWindow::UpdateCoreButtons() {
  const int32_t scroll = ScrollPosition();
  int32_t firstEmpty = kMaxReportCores;
  for (int32_t core = 0; core < kMaxReportCores; ++core)
    if (!*NameOf(core)) {
      firstEmpty = core;
      break;
    }
  for (int32_t i = 0; i < kSiteGridRows; ++i) {
    char caption[16];
    // The caption is a core number and not an index: StartCoreNo 5, scroll 2 and row 1 give 8.
    std::snprintf(caption, sizeof caption, "%d", data_->StartCoreNo + scroll + i);
    cores_[i]->SetText(caption);
    const bool on = AutoManual == 1 || (scroll == 0 && i == 0) || scroll + i < firstEmpty;
    cores_[i]->EnableWindow(on);
  }
}

// Either pane may call this. A site counts as ready once its core 0 has a name. In a two-way
// report both Next buttons get the same state, so a change on one page also frees or blocks the
// other, and the two list types must match. Without a dialog the pane takes itself for site 1.
void MakeReportWindow::UpdateNextButton() {
  MakeReportWindow* site1 = gReportDlg ? gReportDlg->SitePane(1) : this;
  MakeReportWindow* site2 = gReportDlg ? gReportDlg->SitePane(2) : nullptr;
  const bool has1 = *data_->GetDataFileName(0, 0) != 0;
  if (data_->GetMeasMode() != 1 || !site2) {
    site1->next_->EnableWindow(has1);
    return;
  }
  const bool on = site1->ListType == site2->ListType && has1 && *data_->GetDataFileName(1, 0) != 0;
  site1->next_->EnableWindow(on);
  site2->next_->EnableWindow(on);
}

// Takes a row on screen and ignores the column. It does not scroll: rows outside 0 to 5 or past
// the last core are refused, so the arrow keys stop at the edges.
void MakeReportWindow::MoveCell(int32_t, int32_t row) {
  if (row < 0 || row >= kSiteGridRows) return;
  const int32_t core = ScrollPosition() + row;
  if (core >= data_->NumberOfCore) return;
  // The typed text belongs to the cell being left, so it is committed while CurrentCore still
  // points there.
  if (editorOpen_) {
    CommitCellEdit();
    CloseEditor();
  }
  EditedCore = CurrentCore;
  CurrentCore = core;
  CurrentRow = row;
  // Both cells need repainting. The old one is invalidated before Cell[1] is overwritten, or its
  // frame would stay on screen.
  InvalidateRect(CellRect(Cell[1]));
  Cell[0] = 0;
  Cell[1] = row;
  InvalidateRect(CellRect(row));
}

// ---- The editor over the current cell

void MakeReportWindow::OpenEditor() {
  // The editor lies one pixel inside the cell. Its whole text is selected at the end, so that
  // typing replaces the old number.
  const platform::Rect r = CellRect(CurrentRow);
  EditedCore = CurrentCore;
  editor_->MoveWindow(r.left + 1, r.top + 1, r.right - r.left - 2, r.bottom - r.top - 2);
  editor_->SetText(NameOf(CurrentCore));
  editor_->ShowWindow(platform::kSwShow);
  editorOpen_ = true;
  editor_->SetFocus();
  editor_->SetSelection(0, -1);
  Invalidate();
}

// Stores nothing; a caller that wants the text kept calls CommitCellEdit first. The flag is
// cleared before the editor is hidden, so that a kill-focus notification arriving meanwhile finds
// it closed and returns at once.
void MakeReportWindow::CloseEditor() {
  if (!editorOpen_) return;
  editorOpen_ = false;
  editor_->ShowWindow(platform::kSwHide);
  Invalidate();
}

// ---- Focus

void MakeReportWindow::FocusTabHeader() {
  // The flags are set before SetFocus, because EvSetFocus reads FocusToTab. TabFocus makes Paint
  // draw the frame of the header, GridActive that of the cell.
  TabFocus = 1;
  FocusToTab = 1;
  GridActive = 0;
  SetFocus();
  Invalidate();
}

// FocusToTab has to be cleared first: with it still set, EvSetFocus would switch straight back to
// the tab header.
void MakeReportWindow::FocusGrid() {
  TabFocus = 0;
  FocusToTab = 0;
  GridActive = 1;
  SetFocus();
  Invalidate();
}

// Tabbing enters the pair at its checked radio, with Manual as the fallback.
void MakeReportWindow::FocusCheckedMode() { (auto_->GetCheck() == platform::kChecked ? auto_ : manual_)->SetFocus(); }

void MakeReportWindow::FocusCheckedOrder() {
  (ascending_->GetCheck() == platform::kChecked ? ascending_ : descending_)->SetFocus();
}

// FocusToTab decides where a returning focus lands. If it is set the header takes over, otherwise
// TabFocus and GridActive stay as they were.
void MakeReportWindow::EvSetFocus(platform::Window*) {
  HasFocus = 1;
  if (FocusToTab) {
    TabFocus = 1;
    GridActive = 0;
  }
  Invalidate();
}

void MakeReportWindow::EvKillFocus(platform::Window*) {
  HasFocus = 0;
  Invalidate();
}

// from: 0 the tab header, 1 the grid, else a control id.
void MakeReportWindow::TabFrom(int32_t from, bool back) {
  // The ring runs header, core buttons, grid, Next, Back, Cancel, Help, checked mode radio and
  // header again; back walks it the other way. Core buttons and Next are skipped while hidden or
  // disabled. The order radios are not a stop of their own but are left like the mode radios.
  const auto usable = [](platform::Window* w) { return w->IsWindowVisible() && w->IsWindowEnabled(); };
  const auto toGrid = [this]() {
    FocusGrid();
    MoveCell(0, 0);
  };
  // Leaving the grid for a button: the page comes back to its tab header.
  const auto toControl = [this](platform::Window* w) {
    FocusToTab = 1;
    GridActive = 0;
    w->SetFocus();
    Invalidate();
  };
  if (from == 0) {
    if (back) return FocusCheckedMode();
    if (usable(cores_[0])) return toControl(cores_[0]);
    return toGrid();
  }
  if (from == 1) {
    if (!back) return toControl(usable(next_) ? next_ : back_);
    // Going back from the grid leads to the last usable core button. In automatic mode with three
    // cores filled and no scrolling, that is row 2.
    for (int32_t i = kSiteGridRows - 1; i >= 0; --i)
      if (usable(cores_[i])) return toControl(cores_[i]);
    return FocusTabHeader();
  }
  if (from >= kSiteCoreButton0 && from < kSiteCoreButton0 + kSiteGridRows) {
    const int32_t i = from - kSiteCoreButton0;
    if (!back) {
      if (i + 1 < kSiteGridRows && usable(cores_[i + 1])) return toControl(cores_[i + 1]);
      return toGrid();
    }
    if (i > 0 && usable(cores_[i - 1])) return toControl(cores_[i - 1]);
    return FocusTabHeader();
  }
  switch (from) {
    case kSiteNext: return back ? toGrid() : toControl(back_);
    case kSiteBack:
      if (!back) return toControl(cancel_);
      return usable(next_) ? toControl(next_) : toGrid();
    case kSiteCancel: return toControl(back ? back_ : help_);
    case kSiteHelp: return back ? toControl(cancel_) : FocusCheckedMode();
    case kSiteAuto:
    case kSiteManual:
    case kSiteAscending:
    case kSiteDescending: return back ? toControl(help_) : FocusTabHeader();
    default: return;
  }
}

// ---- Input

void MakeReportWindow::EvKeyDown(uint32_t key, uint32_t, uint32_t) {
  // Left and Right change pages, and Right needs a two-way report. Up from row 0 asks for row -1,
  // which MoveCell refuses.
  switch (key) {
    case platform::kVkRight:
      if (Site == 1 && data_->GetMeasMode() == 1 && gReportDlg) gReportDlg->SelectPage(2);
      break;
    case platform::kVkLeft:
      if (Site == 2 && gReportDlg) gReportDlg->SelectPage(1);
      break;
    case platform::kVkUp: MoveCell(0, CurrentRow - 1); break;
    case platform::kVkDown: MoveCell(0, CurrentRow + 1); break;
    default: break;
  }
}

void MakeReportWindow::EvChar(uint32_t ch, uint32_t, uint32_t) {
  if (ch == 9) TabFrom(GridActive ? 1 : 0, platform::IsKeyDown(platform::kVkShift));
  // Enter opens the editor from the tab header as well, so the core is worked out afresh from
  // scroll position and row. The test keeps it within the report's cores.
  if (ch == 13 && ScrollPosition() + CurrentRow < data_->NumberOfCore) {
    FocusGrid();
    Cell[1] = CurrentRow;
    CurrentCore = ScrollPosition() + CurrentRow;
    OpenEditor();
  }
}

void MakeReportWindow::EvLButtonDown(uint32_t, const platform::Point& p) {
  const int32_t cw = grid_.cw, ch = grid_.ch;
  // The tab strip is one text line high, with 16 cells for each tab. The dividing pixel at 16 * cw
  // belongs to neither, and the second tab reacts only in a two-way report.
  if (p.y >= 1 && p.y <= ch - 1) {
    int32_t site = 0;
    if (p.x >= 1 && p.x <= 16 * cw - 1) site = 1;
    if (p.x >= 16 * cw + 1 && p.x <= 32 * cw - 1 && data_->GetMeasMode() == 1) site = 2;
    if (!site || !gReportDlg) return;
    MakeReportWindow* pane = gReportDlg->SitePane(site);
    // The target page's flags are set before SelectPage, so that a focus arriving there goes to
    // its header and not to the cell it was left in.
    pane->TabFocus = 1;
    pane->FocusToTab = 1;
    pane->GridActive = 0;
    gReportDlg->SelectPage(site);
    pane->CheckFileType();
    return;
  }
  for (int32_t row = 0; row < kSiteGridRows; ++row) {
    const platform::Rect r = CellRect(row);
    // Right and bottom are exclusive. The pixel line shared by two rows goes to the upper one,
    // since the first hit ends the search.
    if (p.x < r.left || p.x >= r.right || p.y < r.top || p.y >= r.bottom) continue;
    if (row >= data_->NumberOfCore) return;
    EditedCore = CurrentCore;
    CurrentCore = ScrollPosition() + row;
    SavedRow = CurrentRow = row;
    if (CurrentCore < data_->NumberOfCore) {
      FocusGrid();
      MoveCell(0, row);
      OpenEditor();
    }
    return;
  }
}

// SavedRow takes the old row before it is zeroed, because the Manual branch of OnModeRadio brings
// it back.
void MakeReportWindow::ResetToTop() {
  scroll_->SetPosition(0);
  SavedRow = CurrentRow;
  CurrentRow = 0;
  CurrentCore = 0;
  Cell[1] = 0;
  UpdateCoreButtons();
  Invalidate();
}

// Afterwards exactly one of the two is checked, whatever the state before, as both follow from the
// first. Nothing changes if either id is not a radio button. The arrow-key branches use it; the
// click branches do not swap.
void MakeReportWindow::SwapPair(int32_t a, int32_t b) {
  auto* first = dynamic_cast<platform::RadioButton*>(ChildWithId(a));
  auto* second = dynamic_cast<platform::RadioButton*>(ChildWithId(b));
  if (!first || !second) return;
  const bool firstOn = first->GetCheck() == platform::kChecked;
  first->SetCheck(firstOn ? platform::kUnchecked : platform::kChecked);
  second->SetCheck(firstOn ? platform::kChecked : platform::kUnchecked);
}

void MakeReportWindow::OnCoreButton(int32_t row, int32_t kind) {
  if (kind == CeTab || kind == CeShiftTab) return TabFrom(kSiteCoreButton0 + row, kind == CeShiftTab);
  if (!IsActivation(kind)) return;
  SavedRow = CurrentRow = row;
  CurrentCore = ScrollPosition() + row;
  Cell[1] = row;
  // Cleared before the call and read after it: if choosing the file has set it, the focus goes to
  // the first button, else back to the one pressed.
  ResetDone = 0;
  ChooseFile();
  (ResetDone ? cores_[0] : cores_[row])->SetFocus();
  ResetDone = 0;
}

// AutoManual still holds the mode from before the event, so a click on Automatic does nothing if
// that mode is already on. The grid returns to the top only when ChangeToAuto reports 1, that is,
// when files were allocated again.
void MakeReportWindow::OnModeRadio(int32_t id, int32_t kind) {
  switch (kind) {
    case CeTab:
    case CeShiftTab: return TabFrom(id, kind == CeShiftTab);
    case CeRight: return FocusCheckedOrder();
    case CeNone:
      if (id == kSiteAuto && AutoManual == 1) {
        if (ChangeToAuto(false) == 1) ResetToTop();
      } else if (id == kSiteManual) {
        CurrentRow = SavedRow;
        StoreAutoManual();
        UpdateCoreButtons();
        Invalidate();
        UpdateNextButton();
      }
      return;
    case CeUp:
      if (id == kSiteManual && ChangeToAuto(true) == 1) ResetToTop();
      return;
    case CeDown:
      if (id == kSiteAuto) {
        SwapPair(kSiteAuto, kSiteManual);
        StoreAutoManual();
        UpdateCoreButtons();
      }
      return;
    default: return;
  }
}

// In automatic mode a new order affects the allocation and goes through ChangeOrder; in manual
// mode it is just stored. Ascending stands above Descending, so only Down on the first and Up on
// the second count as a switch.
void MakeReportWindow::OnOrderRadio(int32_t id, int32_t kind) {
  const bool swapKey = (id == kSiteAscending && kind == CeDown) || (id == kSiteDescending && kind == CeUp);
  switch (kind) {
    case CeTab:
    case CeShiftTab: return TabFrom(id, kind == CeShiftTab);
    case CeLeft: return FocusCheckedMode();
    case CeNone:
      if (AutoManual == 0) ChangeOrder(false);
      else StoreOrder();
      return;
    default:
      if (!swapKey) return;
      if (AutoManual == 0) {
        ChangeOrder(true);
      } else {
        SwapPair(kSiteAscending, kSiteDescending);
        StoreOrder();
      }
      return;
  }
}

// A control without an event kind is reported as not handled. Core buttons, radios and the editor
// come first because they treat Tab in their own way; what remains shares the Tab and activation
// handling further down.
bool MakeReportWindow::EvCommand(int32_t id) {
  auto* reporting = dynamic_cast<ZeltoControlEventType*>(ChildWithId(id));
  if (!reporting) return false;
  const int32_t kind = reporting->GetEventType();
  if (id >= kSiteCoreButton0 && id < kSiteCoreButton0 + kSiteGridRows) {
    OnCoreButton(id - kSiteCoreButton0, kind);
    return true;
  }
  switch (id) {
    case kSiteAuto:
    case kSiteManual: OnModeRadio(id, kind); return true;
    case kSiteAscending:
    case kSiteDescending: OnOrderRadio(id, kind); return true;
    case kSiteCellEditor:
      // Enter and Tab store the text before the editor closes, Esc closes without storing. If
      // FocusGrid then causes a kill-focus notification, CloseEditor has nothing left to do.
      if (kind == CeEnter || kind == CeTab) {
        CommitCellEdit();
        CloseEditor();
        FocusGrid();
      } else if (kind == CeEsc) {
        CloseEditor();
        FocusGrid();
      }
      return true;
    default: break;
  }
  if (kind == CeTab || kind == CeShiftTab) {
    TabFrom(id, kind == CeShiftTab);
    return true;
  }
  if (!IsActivation(kind)) return true;
  switch (id) {
    case kSiteNext: Finish(); break;
    case kSiteBack: Back(); break;
    case kSiteCancel:
      if (gReportDlg) gReportDlg->Command(1);
      break;
    case kSiteHelp:
      if (gReportDlg) gReportDlg->Command(2);
      break;
    default: break;
  }
  return true;
}

void MakeReportWindow::EvChildNotify(int32_t childId, int32_t code) {
  // Losing the focus closes the editor without a commit, so text that is to be kept must be
  // committed beforehand.
  if (childId == kSiteCellEditor && code == platform::kEnKillFocus) {
    CloseEditor();
    return;
  }
  if (childId != kSiteScroll) return;
  // Scrolling keeps the selected row and changes the core under it: position 3 and row 2 give core
  // 5, capped at the last core. The inner max keeps the index at 0 when the report has no cores.
  CurrentCore = std::min(ScrollPosition() + CurrentRow, std::max(data_->NumberOfCore - 1, 0));
  if (editorOpen_) {
    const platform::Rect r = CellRect(CurrentRow);
    editor_->MoveWindow(r.left + 1, r.top + 1, r.right - r.left - 2, r.bottom - r.top - 2);
  }
  UpdateCoreButtons();
  Invalidate();
}

void MakeReportWindow::EvCtlColor(platform::Window& control, int32_t kind, platform::Colour&, platform::Colour& back) {
  // Radios and group boxes take the pane's own background colour, so they do not stand out as
  // blocks. Push buttons keep theirs.
  if (kind != platform::kCtlColorButton) return;
  if (dynamic_cast<platform::RadioButton*>(&control) || dynamic_cast<platform::GroupBox*>(&control))
    back = ZeltoResource::GetColor(kLightGrey);
}

// ---- Leaving the page

void MakeReportWindow::Finish() {
  // The state of Next is worked out afresh and then serves as the gate, so the conditions for
  // leaving are kept in UpdateNextButton alone.
  UpdateNextButton();
  if (!next_->IsWindowEnabled()) return;
  const bool twoWay = data_->GetMeasMode() == 1;
  if (twoWay) {
    std::string a = data_->GetSiteDirectory(0), b = data_->GetSiteDirectory(1);
    // Two different paths can lead to one directory, so IsSameFile backs up the text comparison.
    // Equal folders keep the user on the page.
    if (a == b || platform::IsSameFile(a.c_str(), b.c_str())) {
      if (gZeltoLib)
        gZeltoLib->ShowMessageDialogOwned(gReportDlg, gZeltoLib->JoinTexts(213, 414), 80,
                                          kMessageDlgOk | kMessageDlgHelp);
      return;
    }
  }
  if (gReportDlg) {
    for (int32_t site : {1, 2}) {
      if (site == 2 && !twoWay) continue;
      const MakeReportWindow* pane = gReportDlg->SitePane(site);
      data_->SetFileOrder(site - 1, pane->Ascending() ? 0 : 1);
    }
    gReportDlg->Command(0);
  }
  // data_ is used again after Command(0), so that call must leave this pane and its data alive.
  if (gReportFlow->GetStep() == 0 || gReportFlow->GetChangeState() == 2)
    for (int32_t n = 0; n < kResetMasterEvents; ++n) data_->Event[n].Init();
}

void MakeReportWindow::Back() {
  if (!gReportDlg) return;
  // Set on both panes, so that a later visit starts at the tab header.
  for (int32_t site : {1, 2}) gReportDlg->SitePane(site)->FocusToTab = 1;
  gReportDlg->SelectPage(0);
  gReportDlg->DataPane()->Refresh();
}

// ---- Painting

void MakeReportWindow::Paint(platform::Dc& dc, bool, const platform::Rect&) {
  // After help the focus returns to the Help button. The flag is cleared first, so that later
  // paints do not take the focus again.
  if (gReportDlg && gReportDlg->HelpShown && gReportDlg->Page == Site) {
    gReportDlg->HelpShown = 0;
    help_->SetFocus();
  }
  grid_ = ReportCellGrid::Current();
  const int32_t cw = grid_.cw, ch = grid_.ch, rowH = grid_.RowH();
  const int32_t x0 = 2 * cw, y0 = 8 * ch;
  const bool twoWay = data_->GetMeasMode() == 1;
  const platform::Colour black = ZeltoResource::GetColor(kBlack);
  const platform::Colour grey = ZeltoResource::GetColor(kLightGrey);
  const platform::Colour dark = ZeltoResource::GetColor(kDarkGrey);
  const platform::Colour white = ZeltoResource::GetColor(kWhite);
  if (gZeltoResource) dc.SelectFont(gZeltoResource->GetFont(kPaneFont));
  dc.SetBackMode(platform::BackMode::Transparent);

  // The two tabs: the own one open towards the page.
  dc.SetTextAlign(platform::kAlignCenter | platform::kAlignTop);
  dc.SetTextColour(black);
  dc.TextOut({8 * cw, 0}, Text(203), -1);
  dc.SetTextColour(twoWay ? black : dark);
  dc.TextOut({24 * cw, 0}, Text(204), -1);
  // The edge below the tabs is drawn to the left and right of the own tab but not under it, which
  // joins that tab to the page. Site 1 has nothing to its left, hence the test of ownLeft.
  const int32_t ownLeft = Site == 1 ? 0 : 16 * cw, ownRight = Site == 1 ? 16 * cw : 32 * cw;
  const auto line = [&dc](platform::Colour c, platform::Point a, platform::Point b) {
    dc.SelectPen(platform::Pen{platform::PenStyle::Solid, 0, c});
    dc.MoveTo(a);
    dc.LineTo(b);
  };
  for (int32_t x : {16 * cw, 32 * cw}) {
    line(dark, {x - 1, 0}, {x - 1, ch - 1});
    line(black, {x, 0}, {x, ch - 1});
    line(white, {x + 1, 0}, {x + 1, ch - 1});
  }
  if (ownLeft > 0) {
    line(black, {0, ch - 1}, {ownLeft, ch - 1});
    line(white, {0, ch}, {ownLeft, ch});
  }
  line(black, {ownRight, ch - 1}, {52 * cw, ch - 1});
  line(white, {ownRight, ch}, {52 * cw, ch});
  // The focus frame of the tab header, every other pixel.
  const int32_t fx = Site == 1 ? 2 : 16 * cw + 2, fw = 16 * cw - 4, fh = ch - 2;
  // Without the focus the dots are drawn in the background grey, which wipes out an earlier frame.
  const platform::Colour frame = TabFocus && HasFocus ? black : grey;
  for (int32_t x = fx; x < fx + fw; x += 2) {
    dc.SetPixel({x, 0}, frame);
    dc.SetPixel({x, fh - 1}, frame);
  }
  for (int32_t y = 0; y < fh; y += 2) {
    dc.SetPixel({fx, y}, frame);
    dc.SetPixel({fx + fw - 1, y}, frame);
  }

  dc.SetTextAlign(platform::kAlignLeft | platform::kAlignTop);
  dc.SetTextColour(black);
  dc.TextOut({2 * cw, 2 * ch - ch / 4}, Text(69), -1);
  dc.TextOut({2 * cw, 5 * ch - ch / 4}, Text(70), -1);
  dc.SelectPen(platform::Pen{platform::PenStyle::Solid, 0, black});
  dc.SelectBrush(platform::Brush{platform::BrushStyle::Null, {}});
  dc.Rectangle({2 * cw, 3 * ch, 38 * cw, 3 * ch + rowH});
  dc.Rectangle({2 * cw, 6 * ch, 22 * cw, 6 * ch + rowH});

  // The grid: a header and six rows, each overlapping the one above by a pixel.
  const int32_t cores = data_->NumberOfCore;
  // With a row height of 20, row 1 runs from y0 + 19 to y0 + 39 and row 2 starts at y0 + 38. Rows
  // past the core count are filled grey, the left column not at all, as the core buttons lie
  // there.
  for (int32_t i = 0; i <= kSiteGridRows; ++i) {
    const int32_t top = y0 + i * rowH - i, bottom = y0 + (i + 1) * rowH - i;
    const platform::Brush fill{platform::BrushStyle::Solid, i > 0 && i <= cores ? white : grey};
    dc.SelectBrush(platform::Brush{platform::BrushStyle::Null, {}});
    dc.Rectangle({x0, top, x0 + 10 * cw, bottom});
    dc.SelectBrush(i == 0 ? platform::Brush{platform::BrushStyle::Null, {}} : fill);
    dc.Rectangle({x0 + 10 * cw - 1, top, x0 + 20 * cw, bottom});
  }
  dc.SetTextAlign(platform::kAlignCenter | platform::kAlignTop);
  dc.TextOut({x0 + 5 * cw, y0 + ch / 4}, Text(205), -1);
  dc.TextOut({x0 + 15 * cw, y0 + ch / 4}, Text(206), -1);
  dc.SetTextAlign(platform::kAlignLeft | platform::kAlignTop);
  dc.SetBackMode(platform::BackMode::Opaque);
  dc.SetBackColour(white);
  const int32_t scroll = ScrollPosition();
  for (int32_t i = 0; i < std::min(cores, kSiteGridRows); ++i) {
    std::string name = NameOf(scroll + i);
    // Shows the part before the first dot, the same stem that ListFiles puts in the list.
    name = name.substr(0, name.find('.'));
    if (!name.empty()) dc.TextOut({x0 + 10 * cw + 10 * cw / 4 - 1, y0 + (i + 1) * rowH}, name.c_str(), -1);
  }
  // The selection frame is left out while the editor covers the cell or the focus is elsewhere.
  if (HasFocus && GridActive && !editorOpen_) {
    platform::Rect r = CellRect(Cell[1]);
    dc.SelectPen(platform::Pen{platform::PenStyle::Solid, 0, black});
    dc.SelectBrush(platform::Brush{platform::BrushStyle::Null, {}});
    dc.Rectangle({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1});
  }
}
