/*
 * Runs an open dialog whose rows show name, label and date, and which can rewrite the label of the
 * selected files. FillList takes plain names from browser_, keeps them in rowNames_ and replaces
 * each with a formatted row; SelectionChanged maps selected rows back to names, and NameChanged
 * composes the request's path from them. While editing_ is set, an edit lies over the first
 * selected row, browsing is disabled, and OK and Cancel act on that edit instead of the dialog.
 * WriteLabels then works through editTable_ and refills the list.
 */
#include "dialogs/ZeltoLabelOpenDlg.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "core/GlobalObject.h"
#include "core/TraceFiles.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "formats/DataFileRW.h"
#include "platform/Clock.h"
#include "platform/DialogTemplate.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/controls/Button.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Static.h"
#include "report/ReportData.h"
#include "ui/ZeltoControls.h"

namespace {

using platform::ControlKind;
using platform::kNoText;

constexpr int32_t kDefaultHelpTopic = 26;
// A selection counts up to 100 rows for relabelling, while the composed path takes at most
// kMostPathNames of them.
constexpr size_t kMostRows = 100;
constexpr size_t kMostPathNames = 8;
constexpr size_t kJoinedNamesLimit = 2047;
constexpr size_t kWrittenLabelLength = 69;
constexpr int32_t kListFontKind = 0;
constexpr int32_t kExtentFontKind = 2;
constexpr int32_t kExtentCells = 94;
constexpr int32_t kEditText = 506;
constexpr int32_t kExitText = 507;
constexpr int32_t kWriteFailedText = 140;

const platform::ControlTemplate kControls[] = {
    {kLabelOpenDlgNameCaption, ControlKind::Static, 68, "File Name", 10, 5, 60, 8, platform::kSsNoWrap},
    {kLabelOpenDlgName, ControlKind::Edit, kNoText, "", 10, 14, 249, 12, 0},
    {kLabelOpenDlgFiles, ControlKind::ListBox, kNoText, "", 10, 33, 249, 87,
     platform::kLbsSort | platform::kLbsExtendedSel | platform::kLbsHScroll},
    {kLabelOpenDlgTypeCaption, ControlKind::Static, 70, "File Type", 15, 129, 60, 8, platform::kSsNoWrap},
    {kLabelOpenDlgTypes, ControlKind::ComboBox, kNoText, "", 15, 138, 81, 39, 0},
    {kLabelOpenDlgPlaceCaption, ControlKind::Static, 71, "Drive", 15, 153, 60, 8, platform::kSsNoWrap},
    {kLabelOpenDlgPlaces, ControlKind::ComboBox, kNoText, "", 15, 162, 81, 39, 0},
    {kLabelOpenDlgDirectoryCaption, ControlKind::Static, 69, "Directory", 117, 120, 60, 8, platform::kSsNoWrap},
    {kLabelOpenDlgDirectoryLine, ControlKind::Static, kNoText, "", 117, 129, 81, 8, platform::kSsNoWrap},
    {kLabelOpenDlgDirectories, ControlKind::ListBox, kNoText, "", 117, 138, 81, 42, platform::kLbsSort},
    {kLabelOpenDlgWaveformGroup, ControlKind::GroupBox, 73, "Waveform", 219, 132, 81, 33, 0},
    {kLabelOpenDlgSavedState, ControlKind::RadioButton, 74, "Saved State", 222, 141, 57, 9, platform::kCsGroup},
    {kLabelOpenDlgInitialState, ControlKind::RadioButton, 75, "Initial State", 222, 153, 54, 9, 0},
    {kIdDlgOk, ControlKind::Button, 34, "OK", 267, 9, 42, 12, platform::kBsDefault},
    {kIdDlgCancel, ControlKind::Button, 35, "Cancel", 267, 24, 42, 12, 0},
    {kIdDlgHelp, ControlKind::Button, 36, "Help", 267, 39, 42, 12, 0},
    {kLabelOpenDlgFileList, ControlKind::Button, 439, "File", 267, 57, 42, 12, 0},
    // Disabled by the set-up: a control made disabled keeps the disabled look once enabled.
    {kLabelOpenDlgEdit, ControlKind::Button, kEditText, "Edit", 267, 75, 42, 12, 0},
};

const platform::DialogTemplate kTemplate{
    kLabelOpenDlgTemplateId, kNoText, "Open", platform::kDsCaption | platform::kDsSysMenu | platform::kDsModalFrame,
    20, 20, 316, 184, kControls, std::size(kControls)};
const platform::DialogTemplateRegistration kRegistration(kTemplate);

// What the label edit disables: everything but Cancel, Help and the Edit/Exit button.
const int32_t kBrowsingControls[] = {
    kLabelOpenDlgNameCaption, kLabelOpenDlgTypeCaption, kLabelOpenDlgPlaceCaption, kLabelOpenDlgDirectoryCaption,
    kLabelOpenDlgName,        kLabelOpenDlgFiles,       kLabelOpenDlgTypes,        kLabelOpenDlgDirectoryLine,
    kLabelOpenDlgDirectories, kLabelOpenDlgPlaces,      kLabelOpenDlgWaveformGroup, kLabelOpenDlgSavedState,
    kLabelOpenDlgInitialState, kLabelOpenDlgFileList,
};

const char* Text(int32_t id) { return gZeltoLib ? gZeltoLib->GetText(id) : ""; }

// A type whose files carry a label the relabelling writes.
bool HasLabel(int32_t type) {
  // The first test is a range over the enum values, so renumbering a type into or out of it
  // changes the answer. The result only decides whether a failed write is reported.
  return (type >= FileTypeTra && type <= FileTypeWav) || type == FileTypeVtd || type == FileTypeSor;
}

// The text up to its eighth ';', so that Path names at most eight files.
std::string FirstNames(const std::string& text, size_t count) {
  // With a count of 2, "a;b;c" is searched from 0 and then from 2; the second ';' is at 3, so
  // "a;b" is returned. A text with fewer separators comes back whole.
  size_t at = 0;
  for (size_t n = 0; n < count; ++n) {
    at = text.find(';', at);
    if (at == std::string::npos) return text;
    if (n + 1 == count) return text.substr(0, at);
    ++at;
  }
  return text;
}

}  // namespace

// Pads name and label to fixed widths so that the dates line up: with a width of 12, "A.SOR" gets
// 7 spaces and then the separating one. A name longer than nameWidth is not cut and pushes the
// rest to the right.
std::string FormatLabelRow(const std::string& name, size_t nameWidth, const std::string& label, const std::string& date) {
  std::string row = name;
  if (row.size() < nameWidth) row.append(nameWidth - row.size(), ' ');
  row += ' ';
  const std::string shown = CutToCharacters(label, kLabelColumnWidth);
  row += shown;
  // The label was cut to the column width just before, which keeps this unsigned subtraction from
  // wrapping.
  row.append(kLabelColumnWidth - shown.size(), ' ');
  row += ' ';
  row += date;
  return row;
}

// Writes month, day and two-digit year, so 7 March 2005 becomes "03.07.'05". A file that cannot be
// opened gets the zero date even if its time could be read.
std::string FileDateText(const char* path) {
  platform::FileReader reader;
  int64_t seconds = 0;
  platform::LocalTime t;
  if (!reader.Open(path) || !platform::GetFileWriteTime(path, seconds) || !platform::ToLocalTime(seconds, t))
    return "00.00.00";
  char text[32];
  std::snprintf(text, sizeof text, "%02u.%02u.'%02u", static_cast<unsigned>(t.month), static_cast<unsigned>(t.day),
                static_cast<unsigned>(t.year % 100));
  return text;
}

// browser_ is given the control pointers, so those members must be declared, and with that
// initialised, ahead of it. The request is used until the dialog closes and must outlive it.
ZeltoLabelOpenDlg::ZeltoLabelOpenDlg(platform::Window* parent, FileDialogRequest* request, int32_t templateId)
    : ZeltoDialog(parent, templateId),
      request_(request),
      name_(new platform::Edit(this, kLabelOpenDlgName)),
      files_(new ZeltoReTListBox(this, kLabelOpenDlgFiles)),
      types_(new FileFilter(this, kLabelOpenDlgTypes)),
      directories_(new platform::ListBox(this, kLabelOpenDlgDirectories)),
      places_(new DriveSelect(this, kLabelOpenDlgPlaces)),
      directoryLine_(new platform::Static(this, kLabelOpenDlgDirectoryLine)),
      waveformGroup_(new platform::GroupBox(this, kLabelOpenDlgWaveformGroup)),
      savedState_(new platform::RadioButton(this, kLabelOpenDlgSavedState)),
      initialState_(new platform::RadioButton(this, kLabelOpenDlgInitialState)),
      editButton_(new platform::Button(this, kLabelOpenDlgEdit)),
      browser_(*request, FileDialogControls{directoryLine_, directories_, files_, types_, places_}) {
  HelpTopic = PrepareFileDialogRequest(*request_, kDefaultHelpTopic);
  CreateOkButton();
  CreateCancelButton();
  CreateHelpButton();
  SetCaption(request_->Caption);
  types_->SetFilterText(request_->FilterText);
  types_->SetSelection(request_->SelectedType);
}

void ZeltoLabelOpenDlg::SetupWindow() {
  ZeltoDialog::SetupWindow();
  SetCaption(request_->Caption);
  for (const platform::ControlTemplate& row : kControls) {
    // Rows without a text id, and ids up to kIdDlgHelp, keep what they have; the others get their
    // text from the library.
    if (row.textId == kNoText || row.id <= kIdDlgHelp) continue;
    if (auto* control = dynamic_cast<platform::Control*>(ChildWithId(row.id))) control->SetText(Text(row.textId));
  }
  editButton_->EnableWindow(false);
  // A negative selection means no type is chosen, and the request then keeps its own value.
  if (types_->GetSelection() >= 0) request_->SelectedType = types_->GetSelection();
  if (gZeltoResource) {
    files_->SetWindowFont(gZeltoResource->GetFont(kListFontKind));
    files_->SetHorizontalExtent(kExtentCells * gZeltoResource->GetCellWidth(kExtentFontKind));
  }
  // The browser has to be started before FillList, which refreshes the list through it and asks it
  // for the path of each name.
  browser_.Start(*this);
  FillList();
  savedState_->SetCheck(request_->WaveformState == 1 ? platform::kChecked : platform::kUnchecked);
  initialState_->SetCheck(request_->WaveformState == 1 ? platform::kUnchecked : platform::kChecked);
  if (request_->ShowWaveformChoice == 0) {
    waveformGroup_->ShowWindow(platform::kSwHide);
    savedState_->ShowWindow(platform::kSwHide);
    initialState_->ShowWindow(platform::kSwHide);
  }
}

void ZeltoLabelOpenDlg::CleanupWindow() {
  // Read before the base class cleans up, and not tied to the result of the dialog. Hidden buttons
  // still hold their state, so a request that does not show the choice gets its value back as
  // well, as 0 or 1.
  request_->WaveformState = savedState_->GetCheck() == platform::kChecked ? 1 : 0;
  ZeltoDialog::CleanupWindow();
}

bool ZeltoLabelOpenDlg::Find(int32_t id) {
  switch (id) {
    case kLabelOpenDlgFileList:
      // The result 4 makes RunOpenDialogPair switch to the other open dialog.
      EndDialog(4);
      return true;
    case kLabelOpenDlgEdit:
      // One button does both: the first press opens the edit, the next one writes the label.
      EditLabel();
      return true;
    case kLabelOpenDlgFiles:
      // The list reports F2 and the right button; only F2 edits.
      if (files_->GetEventType() == CeF2 && !editing_) EditLabel();
      return true;
    default:
      return ZeltoDialog::Find(id);
  }
}

void ZeltoLabelOpenDlg::EvChildNotify(int32_t childId, int32_t code) {
  switch (childId) {
    case kLabelOpenDlgName:
      if (code == platform::kEnChange) NameChanged();
      break;
    case kLabelOpenDlgFiles:
      if (code == platform::kLbnSelChange) SelectionChanged();
      if (code == platform::kLbnDblClk) {
        // Brings the composed path up to the clicked row before composed_ is tested, so the dialog
        // cannot close on an earlier selection.
        SelectionChanged();
        if (composed_) EndDialog(1);
      }
      break;
    case kLabelOpenDlgDirectories:
      if (code == platform::kLbnDblClk && browser_.EnterSelectedDirectory()) FillList();
      break;
    case kLabelOpenDlgPlaces:
      if (code == platform::kCbnSelChange) {
        browser_.PlaceChanged(*this);
        FillList();
      }
      break;
    case kLabelOpenDlgTypes:
      if (code == platform::kCbnSelChange) {
        request_->SelectedType = types_->GetSelection();
        FillList();
      }
      break;
    default:
      break;
  }
}

// Works in two passes: the widest name must be known before the first row is formatted, and the
// plain names must be saved before the rows replace them, since paths are built from names.
void ZeltoLabelOpenDlg::FillList() {
  browser_.Refresh();
  BeginWaitCursor();
  rowNames_.clear();
  size_t nameWidth = kLeastNameColumnWidth;
  for (int32_t i = 0; i < files_->GetCount(); ++i) {
    rowNames_.push_back(files_->GetString(i));
    nameWidth = std::max(nameWidth, rowNames_.back().size());
  }
  const int32_t type = FileDialogTypeOf(*request_, types_->GetSelection());
  for (int32_t i = 0; i < static_cast<int32_t>(rowNames_.size()); ++i) {
    const std::string& name = rowNames_[static_cast<size_t>(i)];
    const std::string path = browser_.PathOf(name);
    const char* label = ReadFileLabel(path.c_str(), type, GlobalReportData());
    const std::string row = FormatLabelRow(name, nameWidth, label ? label : "", FileDateText(path.c_str()));
    // In place, so the rows keep the order of their names.
    files_->DeleteString(i);
    files_->InsertString(row.c_str(), i);
  }
  // A wider name column widens every row.
  if (gZeltoResource) {
    // The 12 covers the two separating spaces, the nine characters of a date and one spare cell.
    // The width never falls below 94 cells.
    const int32_t cells = std::max<int32_t>(kExtentCells, static_cast<int32_t>(nameWidth + kLabelColumnWidth + 12));
    files_->SetHorizontalExtent(cells * gZeltoResource->GetCellWidth(kExtentFontKind));
  }
  EndWaitCursor();
  name_->SetText("");
  // Rebuilds the name line, editTable_ and composed_ from the new rows, so nothing refers to the
  // previous contents of the list.
  SelectionChanged();
}

// Starts from nothing each time and collects the names of the selected rows, in the edit separated
// by ';' and in editTable_ for relabelling.
void ZeltoLabelOpenDlg::SelectionChanged() {
  std::vector<int32_t> chosen = files_->GetSelIndexes();
  editButton_->EnableWindow(!chosen.empty());
  name_->SetText("");
  nameText_.clear();
  editTable_.clear();
  if (chosen.size() > kMostRows) chosen.resize(kMostRows);
  std::string joined;
  for (int32_t row : chosen) {
    // Skips an index that has no saved name, so rowNames_ is never read past its end.
    if (row < 0 || static_cast<size_t>(row) >= rowNames_.size()) continue;
    const std::string& name = rowNames_[static_cast<size_t>(row)];
    // Keeps the joined text below 2047 bytes: after 2000 bytes a name of 45 still fits and one of
    // 46 is skipped. A later, shorter name may still get in, and a skipped one is missing from
    // editTable_ too.
    if (joined.size() + name.size() + 1 >= kJoinedNamesLimit) continue;
    joined += name;
    joined += ';';
    editTable_.push_back(name);
  }
  if (!joined.empty()) joined.pop_back();
  name_->SetText(joined.c_str());
  // Called directly, so path and composed_ are current without relying on a change notice from
  // SetText.
  NameChanged();
}

// Typed and selected names both arrive here. composed_ records whether they gave a usable path,
// and both OK and a double click depend on it. editTable_ is left alone, so typing does not change
// which files are relabelled.
void ZeltoLabelOpenDlg::NameChanged() {
  nameText_ = FirstNames(DialogNameText(name_->GetText()), kMostPathNames);
  composed_ = ComposeFileDialogPath(*request_, nameText_);
}

// Works as a switch: without an edit it opens one over the first selected row, and with one open
// it takes the text, closes the edit and writes.
void ZeltoLabelOpenDlg::EditLabel() {
  if (editing_) {
    // This wait cursor is ended in WriteLabels, after the list has been refilled.
    BeginWaitCursor();
    // The text must be taken first, because CloseLabelEdit drops the pointer to the edit.
    const std::string label = CutToCharacters(labelEdit_->GetText(), kWrittenLabelLength);
    CloseLabelEdit();
    WriteLabels(label);
    return;
  }
  const std::vector<int32_t> chosen = files_->GetSelIndexes();
  if (chosen.empty()) return;
  editRow_ = chosen.front();
  // Scrolls first, since the rectangle measured below would otherwise belong to the row's earlier
  // place.
  files_->MakeVisible(editRow_);
  // Exactly over the row: as wide as the list and a pixel taller than a row.
  const platform::Rect item = files_->GetItemRect(editRow_);
  const platform::Rect outer = files_->GetWindowRect();
  const platform::Point listAt = ScreenToClient(platform::Point{outer.left, outer.top});
  // The row is measured from the list's client area but the edit is placed in the dialog: with
  // clientAt.y at 60 and item.top at 26 it starts at 86. The left edge comes from the outer frame
  // of the list, to match the width.
  const platform::Point clientAt = ScreenToClient(files_->ClientToScreen(platform::Point{0, 0}));
  std::string label;
  // One file offers its present label for editing; several start with an empty line, as one text
  // will replace all their labels.
  if (editTable_.size() == 1) {
    const std::string path = browser_.PathOf(editTable_.front());
    const char* read = ReadFileLabel(path.c_str(), FileDialogTypeOf(*request_, types_->GetSelection()), GlobalReportData());
    label = CutToCharacters(read ? read : "", kLabelColumnWidth);
  }
  labelEdit_ = new platform::Edit(this, kLabelOpenDlgLabelEdit, label.c_str(), listAt.x, clientAt.y + item.top,
                                  outer.right - outer.left, item.bottom - item.top + 1);
  labelEdit_->Create();
  // The focus moves to the edit before the list is disabled, so it is not left on a disabled
  // control.
  labelEdit_->SetFocus();
  EnableBrowsing(false);
  editing_ = true;
}

void ZeltoLabelOpenDlg::WriteLabels(const std::string& label) {
  std::vector<std::string> failed;
  DataFileRW io;
  // The loop must finish before FillList runs, because refilling the list rebuilds editTable_.
  for (const std::string& name : editTable_) {
    const std::string path = browser_.PathOf(name);
    // A failure counts only for types that HasLabel accepts; other files are passed over without a
    // message.
    if (RelabelFile(path.c_str(), label.c_str(), io) != 1 && HasLabel(FileTypeOfPath(path.c_str())))
      failed.push_back(name);
  }
  const int32_t row = editRow_;
  FillList();
  // Only the row that carried the edit is selected again, even when several files were relabelled.
  // SelectionChanged then rebuilds the name line for it.
  files_->SetSel(row, true);
  files_->SetFocus();
  SelectionChanged();
  // Ended before the message, so the user does not answer it under a wait cursor.
  EndWaitCursor();
  if (failed.empty() || !gZeltoLib) return;
  // Every file the label did not reach, in one message once the others are written.
  std::string message = Text(kWriteFailedText);
  for (const std::string& name : failed) message += "\n" + name;
  gZeltoLib->ShowMessageOwned(this, message.c_str(), platform::kMbOk | platform::kMbIconError);
}

void ZeltoLabelOpenDlg::CloseLabelEdit() {
  if (labelEdit_) {
    // The edit may be inside its own key handler (Enter): it goes once that has returned.
    labelEdit_->SetDeleteOnClose(true);
    labelEdit_->CloseWindow();
    // Cleared at once, since the edit deletes itself later and the pointer must not be used again.
    labelEdit_ = nullptr;
  }
  EnableBrowsing(true);
  editing_ = false;
}

void ZeltoLabelOpenDlg::EnableBrowsing(bool on) {
  for (int32_t id : kBrowsingControls)
    if (platform::Window* control = ChildWithId(id)) control->EnableWindow(on);
  // OK is hidden, not cut off: an OK command that still arrives during the edit reaches CmOk,
  // which finishes the edit.
  if (OkButton) OkButton->ShowWindow(on ? platform::kSwShow : platform::kSwHide);
  editButton_->SetText(Text(on ? kEditText : kExitText));
}

// Cancelling takes two steps: during an edit it only discards the typed label and returns to the
// list, and the next one closes the dialog with 2.
void ZeltoLabelOpenDlg::CancelEdit() {
  if (!editing_) {
    EndDialog(2);
    return;
  }
  CloseLabelEdit();
  files_->SetFocus();
}

// What OK does depends on the state and the focus. During an edit it writes the label, in the
// directory list it enters the selected directory, and in the type or place list it does nothing.
// Only otherwise, and with a composed path, does the base class get to accept.
void ZeltoLabelOpenDlg::CmOk() {
  if (editing_) {
    EditLabel();
    return;
  }
  platform::Window* focus = platform::Window::GetFocus();
  if (focus == directories_) {
    if (browser_.EnterSelectedDirectory()) FillList();
    return;
  }
  if (focus == types_ || focus == places_) return;
  if (!composed_) return;
  ZeltoDialog::CmOk();
}

void ZeltoLabelOpenDlg::CmCancel() { CancelEdit(); }

// Unlike Cancel, closing the window ends the dialog even during an edit; the typed label is
// dropped without being written.
void ZeltoLabelOpenDlg::EvClose() {
  if (editing_) CloseLabelEdit();
  EndDialog(2);
}
