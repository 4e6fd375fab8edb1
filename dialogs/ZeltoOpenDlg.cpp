/*
 * Builds the open dialog from a control table and keeps the caller's request in step with what the
 * user picks. SetupWindow fills the controls and starts the browser, after which notifications
 * lead to Refresh or SelectionChanged, and both of these end up in NameChanged. NameChanged turns
 * the name text into a path and records in composed_ whether that worked. OK and a double click on
 * a file close the dialog only when composed_ is true.
 */
#include "dialogs/ZeltoOpenDlg.h"

#include <iterator>
#include <vector>

#include "core/GlobalObject.h"
#include "core/TraceFiles.h"
#include "core/ZeltoLib.h"
#include "platform/DialogTemplate.h"
#include "platform/controls/Button.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Static.h"
#include "report/ReportData.h"

namespace {

using platform::ControlKind;
using platform::kNoText;

constexpr int32_t kDefaultHelpTopic = 26;
constexpr size_t kMostNames = 8;
constexpr size_t kNameTextSize = 256;

// Each row gives id, kind, text id, built-in caption, position, size and style. SetupWindow walks
// the same table to replace captions, so a new captioned control needs just a row with its text
// id.
const platform::ControlTemplate kControls[] = {
    {kOpenDlgNameCaption, ControlKind::Static, 68, "File Name", 9, 6, 60, 8, platform::kSsNoWrap},
    {kOpenDlgName, ControlKind::Edit, kNoText, "", 9, 15, 81, 12, 0},
    {kOpenDlgFiles, ControlKind::ListBox, kNoText, "", 9, 30, 81, 42, platform::kLbsSort | platform::kLbsExtendedSel},
    {kOpenDlgTypeCaption, ControlKind::Static, 70, "File Type", 9, 75, 60, 8, platform::kSsNoWrap},
    {kOpenDlgTypes, ControlKind::ComboBox, kNoText, "", 9, 84, 81, 39, 0},
    {kOpenDlgLabelCaption, ControlKind::Static, 72, "Label", 9, 99, 60, 8, platform::kSsNoWrap | platform::kCsHidden},
    {kOpenDlgDirectoryCaption, ControlKind::Static, 69, "Directory", 96, 6, 60, 8, platform::kSsNoWrap},
    {kOpenDlgDirectoryLine, ControlKind::Static, kNoText, "", 96, 18, 81, 8, platform::kSsNoWrap},
    {kOpenDlgDirectories, ControlKind::ListBox, kNoText, "", 96, 30, 81, 42, platform::kLbsSort},
    {kOpenDlgPlaceCaption, ControlKind::Static, 71, "Drive", 96, 75, 60, 8, platform::kSsNoWrap},
    {kOpenDlgPlaces, ControlKind::ComboBox, kNoText, "", 96, 84, 81, 39, 0},
    {kOpenDlgLabelLine, ControlKind::Static, kNoText, "", 9, 108, 168, 8, platform::kSsNoWrap},
    {kOpenDlgWaveformGroup, ControlKind::GroupBox, 73, "Waveform", 180, 84, 63, 33, 0},
    {kOpenDlgSavedState, ControlKind::RadioButton, 74, "Saved State", 183, 93, 57, 9, platform::kCsGroup},
    {kOpenDlgInitialState, ControlKind::RadioButton, 75, "Initial State", 183, 105, 54, 9, 0},
    {kIdDlgOk, ControlKind::Button, 34, "OK", 195, 6, 42, 12, platform::kBsDefault},
    {kIdDlgCancel, ControlKind::Button, 35, "Cancel", 195, 21, 42, 12, 0},
    {kIdDlgHelp, ControlKind::Button, 36, "Help", 195, 36, 42, 12, 0},
    {kOpenDlgLabelList, ControlKind::Button, 438, "Label", 195, 54, 42, 12, 0},
};

const platform::DialogTemplate kTemplate{
    kOpenDlgTemplateId, kNoText, "Open", platform::kDsCaption | platform::kDsSysMenu | platform::kDsModalFrame,
    20, 20, 246, 124, kControls, std::size(kControls)};
const platform::DialogTemplateRegistration kRegistration(kTemplate);

// Does nothing when the control is missing, is no Control, or gZeltoLib is not set; the caption
// from kControls then stays.
void SetCaptionText(platform::Window* control, int32_t textId) {
  if (auto* c = dynamic_cast<platform::Control*>(control); c && gZeltoLib) c->SetText(gZeltoLib->GetText(textId));
}

}  // namespace

// browser_ is declared last in the class, so the control pointers it receives are already set.
// Moving it above them in the header would hand it uninitialized pointers.
ZeltoOpenDlg::ZeltoOpenDlg(platform::Window* parent, FileDialogRequest* request, int32_t templateId)
    : ZeltoDialog(parent, templateId),
      request_(request),
      name_(new platform::Edit(this, kOpenDlgName)),
      files_(new platform::ListBox(this, kOpenDlgFiles)),
      types_(new FileFilter(this, kOpenDlgTypes)),
      directories_(new platform::ListBox(this, kOpenDlgDirectories)),
      places_(new DriveSelect(this, kOpenDlgPlaces)),
      directoryLine_(new platform::Static(this, kOpenDlgDirectoryLine)),
      labelLine_(new platform::Static(this, kOpenDlgLabelLine)),
      waveformGroup_(new platform::GroupBox(this, kOpenDlgWaveformGroup)),
      savedState_(new platform::RadioButton(this, kOpenDlgSavedState)),
      initialState_(new platform::RadioButton(this, kOpenDlgInitialState)),
      labelPane_(new OpenStaticWindow(this)),
      browser_(*request, FileDialogControls{directoryLine_, directories_, files_, types_, places_}) {
  HelpTopic = PrepareFileDialogRequest(*request_, kDefaultHelpTopic);
  CreateOkButton();
  CreateCancelButton();
  CreateHelpButton();
  SetCaption(request_->Caption);
  types_->SetFilterText(request_->FilterText);
  types_->SetSelection(request_->SelectedType);
}

void ZeltoOpenDlg::SetupWindow() {
  ZeltoDialog::SetupWindow();
  SetCaption(request_->Caption);
  // Rows without a text id, and ids up to kIdDlgHelp, are passed over and keep the caption they
  // have.
  for (const platform::ControlTemplate& row : kControls)
    if (row.textId != kNoText && row.id > kIdDlgHelp) SetCaptionText(ChildWithId(row.id), row.textId);
  // A negative selection is not copied, so the request keeps its own type.
  if (types_->GetSelection() >= 0) request_->SelectedType = types_->GetSelection();
  browser_.Start(*this);
  Refresh();
  labelLine_->SetText("");
  // Just the value 1 checks savedState_; any other value checks initialState_, so one of the two
  // starts checked.
  savedState_->SetCheck(request_->WaveformState == 1 ? platform::kChecked : platform::kUnchecked);
  initialState_->SetCheck(request_->WaveformState == 1 ? platform::kUnchecked : platform::kChecked);
  // Hiding does not change the check marks, so CleanupWindow still reads them: 1 goes back as 1,
  // any other value as 0.
  if (request_->ShowWaveformChoice == 0) {
    waveformGroup_->ShowWindow(platform::kSwHide);
    savedState_->ShowWindow(platform::kSwHide);
    initialState_->ShowWindow(platform::kSwHide);
  }
  // The label pane stands in for both.
  if (platform::Window* caption = ChildWithId(kOpenDlgLabelCaption)) caption->ShowWindow(platform::kSwHide);
  labelLine_->ShowWindow(platform::kSwHide);
}

void ZeltoOpenDlg::CleanupWindow() {
  // Read before the base class cleans up, while the radio buttons can still be asked.
  request_->WaveformState = savedState_->GetCheck() == platform::kChecked ? 1 : 0;
  ZeltoDialog::CleanupWindow();
}

bool ZeltoOpenDlg::Find(int32_t id) {
  // Ends without looking at composed_, so the button works with no file chosen.
  if (id == kOpenDlgLabelList) {
    EndDialog(4);
    return true;
  }
  return ZeltoDialog::Find(id);
}

void ZeltoOpenDlg::EvChildNotify(int32_t childId, int32_t code) {
  switch (childId) {
    case kOpenDlgName:
      if (code == platform::kEnChange) NameChanged();
      break;
    case kOpenDlgFiles:
      if (code == platform::kLbnSelChange) SelectionChanged();
      if (code == platform::kLbnDblClk) {
        // The path is made again from the list, so a name typed into the edit before the double
        // click does not count.
        SelectionChanged();
        if (composed_) EndDialog(1);
      }
      break;
    case kOpenDlgDirectories:
      if (code == platform::kLbnDblClk && browser_.EnterSelectedDirectory()) Refresh();
      break;
    case kOpenDlgPlaces:
      if (code == platform::kCbnSelChange) {
        browser_.PlaceChanged(*this);
        Refresh();
      }
      break;
    case kOpenDlgTypes:
      if (code == platform::kCbnSelChange) {
        // Stored before Refresh, because composing the path and finding the type for the label
        // both work from the request.
        request_->SelectedType = types_->GetSelection();
        Refresh();
      }
      break;
    default:
      break;
  }
}

// Running SelectionChanged after the new listing brings name text, composed_ and label into line
// with the list, so none of them still refers to the old directory.
void ZeltoOpenDlg::Refresh() {
  browser_.Refresh();
  name_->SetText("");
  SelectionChanged();
}

void ZeltoOpenDlg::SelectionChanged() {
  name_->SetText("");
  std::vector<int32_t> chosen = files_->GetSelIndexes();
  // With ten files chosen, the first eight stay, and the label shown below is that of the eighth.
  if (chosen.size() > kMostNames) chosen.resize(kMostNames);
  std::string text;
  for (int32_t row : chosen) {
    const std::string name = files_->GetString(row);
    // The 1 counts the separator, so text stays below 256 bytes: after 240 bytes a name of 14
    // still fits (255), one of 15 ends the loop. Names are taken whole or not at all.
    if (text.size() + name.size() + 1 >= kNameTextSize) break;
    text += name;
    text += ';';
  }
  // Drops the last separator: "a;b;" becomes "a;b".
  if (!text.empty()) text.pop_back();
  name_->SetText(text.c_str());
  // Called directly, so composed_ is up to date on return whether or not SetText sends a change
  // notification; the double click tests it right afterwards.
  NameChanged();

  std::string label;
  if (!chosen.empty()) {
    const std::string path = browser_.PathOf(files_->GetString(chosen.back()));
    const int32_t type = FileDialogTypeOf(*request_, types_->GetSelection());
    // A null result leaves label empty, which clears the label of the file shown before.
    if (const char* read = ReadFileLabel(path.c_str(), type, GlobalReportData())) label = read;
  }
  ShowLabel(label.c_str());
}

// Runs for typed text and for names put in from the list, so both pass the same check before OK
// can close the dialog.
void ZeltoOpenDlg::NameChanged() {
  nameText_ = DialogNameText(name_->GetText());
  composed_ = ComposeFileDialogPath(*request_, nameText_);
}

// labelLine_ is hidden in SetupWindow, so the user reads the pane; both get the same text.
void ZeltoOpenDlg::ShowLabel(const char* label) {
  labelLine_->SetText(label);
  labelPane_->SetLabel(label);
}

void ZeltoOpenDlg::CmOk() {
  platform::Window* focus = platform::Window::GetFocus();
  // Returns even when no directory was entered, so OK never closes the dialog while this list has
  // the focus, even with a valid name in the edit.
  if (focus == directories_) {
    if (browser_.EnterSelectedDirectory()) Refresh();
    return;
  }
  if (focus == types_ || focus == places_) return;
  if (!composed_) return;
  ZeltoDialog::CmOk();
}
