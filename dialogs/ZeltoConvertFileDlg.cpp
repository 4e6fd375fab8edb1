/*
 * Collects what a file conversion needs: the source files, the target directory and type, and
 * whether the sources are deleted. Two FileDialogRequest records hold this state for the caller,
 * and a browser on either side ties its record to the dialog's lists. Every change of the source
 * name ends in ComposePath, which leaves the source Path either composed or empty; CanClose relies
 * on that. A change of directory, drive or type on the source side goes through RefreshSource and
 * so drops the chosen names. The two type handlers call each other to keep source and target from
 * both being VTD.
 */
#include "dialogs/ZeltoConvertFileDlg.h"

#include <iterator>

#include "core/GlobalObject.h"
#include "core/NumericHelpers.h"
#include "core/ZeltoLib.h"
#include "dialogs/DialogTexts.h"
#include "dialogs/ZeltoSaveDlg.h"
#include "dialogs/ZeltoSetupBitmapDlg.h"
#include "platform/DialogTemplate.h"
#include "platform/MessageBox.h"
#include "platform/controls/Button.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Static.h"

namespace {

using platform::ControlKind;
using platform::kNoText;

constexpr int32_t kDefaultHelpTopic = 54;
constexpr int32_t kRefusedNameText = 555;
constexpr int32_t kConvertBitmapSet = 1;
// A type number as FileDialogTypeOf returns it, while the two constants below are rows of the type
// lists; the two must not be mixed.
constexpr int32_t kVtdType = 10;
constexpr int32_t kTargetInsteadOfVtd = 1;
constexpr int32_t kSourceInsteadOfVtd = 0;

// The kinds and ids must match the control objects that the constructor attaches. The source files
// allow several selections, which is why the name field may hold a list of names.
const platform::ControlTemplate kControls[] = {
    {kConvertDlgFromGroup, ControlKind::GroupBox, 468, "From", 9, 3, 186, 102, 0},
    {kConvertDlgNameCaption, ControlKind::Static, 68, "File Name", 18, 12, 60, 8, platform::kSsNoWrap},
    {kConvertDlgName, ControlKind::Edit, kNoText, "", 18, 21, 81, 12, 0},
    {kConvertDlgSourceFiles, ControlKind::ListBox, kNoText, "", 18, 36, 81, 42, platform::kLbsSort | platform::kLbsExtendedSel},
    {kConvertDlgSourceTypeCaption, ControlKind::Static, 70, "File Type", 18, 78, 60, 8, platform::kSsNoWrap},
    {kConvertDlgSourceTypes, ControlKind::ComboBox, kNoText, "", 18, 87, 81, 39, 0},
    {kConvertDlgSourceDirectoryCaption, ControlKind::Static, 69, "Directory", 105, 12, 60, 8, platform::kSsNoWrap},
    {kConvertDlgSourceDirectoryLine, ControlKind::Static, kNoText, "", 105, 24, 81, 8, platform::kSsNoWrap},
    {kConvertDlgSourceDirectories, ControlKind::ListBox, kNoText, "", 105, 36, 81, 42, platform::kLbsSort},
    {kConvertDlgSourcePlaceCaption, ControlKind::Static, 71, "Drive", 105, 78, 60, 8, platform::kSsNoWrap},
    {kConvertDlgSourcePlaces, ControlKind::ComboBox, kNoText, "", 105, 87, 81, 39, 0},
    {kConvertDlgToGroup, ControlKind::GroupBox, 469, "To", 9, 108, 186, 75, 0},
    {kConvertDlgTargetTypeCaption, ControlKind::Static, 70, "File Type", 18, 117, 60, 8, platform::kSsNoWrap},
    {kConvertDlgTargetTypes, ControlKind::ComboBox, kNoText, "", 18, 126, 81, 39, 0},
    {kConvertDlgTargetPlaceCaption, ControlKind::Static, 71, "Drive", 18, 141, 60, 8, platform::kSsNoWrap},
    {kConvertDlgTargetPlaces, ControlKind::ComboBox, kNoText, "", 18, 150, 81, 39, 0},
    {kConvertDlgDeleteSource, ControlKind::CheckBox, 467, "Former file is deleted", 16, 165, 88, 9, 0},
    {kConvertDlgTargetDirectoryCaption, ControlKind::Static, 69, "Directory", 105, 117, 60, 8, platform::kSsNoWrap},
    {kConvertDlgTargetDirectoryLine, ControlKind::Static, kNoText, "", 105, 126, 81, 8, platform::kSsNoWrap},
    {kConvertDlgTargetDirectories, ControlKind::ListBox, kNoText, "", 105, 135, 81, 42, platform::kLbsSort},
    {kIdDlgOk, ControlKind::Button, 34, "OK", 204, 6, 64, 12, platform::kBsDefault},
    {kIdDlgCancel, ControlKind::Button, 35, "Cancel", 204, 21, 64, 12, 0},
    {kIdDlgHelp, ControlKind::Button, 36, "Help", 204, 36, 64, 12, 0},
    {kConvertDlgAll, ControlKind::Button, 466, "All", 204, 54, 64, 12, 0},
    {kConvertDlgMakeDirectory, ControlKind::Button, 544, "Make Directory", 204, 72, 64, 12, 0},
    {kConvertDlgBitmapSetting, ControlKind::Button, 547, "Setting of BMP", 204, 168, 64, 12, 0},
};

const platform::DialogTemplate kTemplate{
    kConvertFileDlgTemplateId, kNoText, "File Convert", platform::kDsCaption | platform::kDsSysMenu | platform::kDsModalFrame,
    20, 20, 276, 189, kControls, std::size(kControls)};
const platform::DialogTemplateRegistration kRegistration(kTemplate);

}  // namespace

// source and target must not be null and must outlive the dialog, which still writes to a request
// in CleanupWindow. The browsers are built from the control pointers, so those members must be
// declared before them. The target browser gets no file list, since that side chooses just a
// directory and a type.
ZeltoConvertFileDlg::ZeltoConvertFileDlg(platform::Window* parent, FileDialogRequest* source, FileDialogRequest* target,
                                         int32_t templateId)
    : ZeltoDialog(parent, templateId),
      source_(source),
      target_(target),
      name_(new platform::Edit(this, kConvertDlgName)),
      sourceFiles_(new platform::ListBox(this, kConvertDlgSourceFiles)),
      sourceTypes_(new FileFilter(this, kConvertDlgSourceTypes)),
      sourceDirectories_(new platform::ListBox(this, kConvertDlgSourceDirectories)),
      sourcePlaces_(new DriveSelect(this, kConvertDlgSourcePlaces)),
      sourceLine_(new platform::Static(this, kConvertDlgSourceDirectoryLine)),
      targetTypes_(new FileFilter(this, kConvertDlgTargetTypes)),
      targetDirectories_(new platform::ListBox(this, kConvertDlgTargetDirectories)),
      targetPlaces_(new DriveSelect(this, kConvertDlgTargetPlaces)),
      targetLine_(new platform::Static(this, kConvertDlgTargetDirectoryLine)),
      deleteSource_(new platform::CheckBox(this, kConvertDlgDeleteSource)),
      bitmapSetting_(new platform::Button(this, kConvertDlgBitmapSetting)),
      sourceBrowser_(*source, FileDialogControls{sourceLine_, sourceDirectories_, sourceFiles_, sourceTypes_, sourcePlaces_},
                     &sourceMemory_),
      targetBrowser_(*target, FileDialogControls{targetLine_, targetDirectories_, nullptr, targetTypes_, targetPlaces_},
                     &targetMemory_) {
  // An empty Path means that nothing has been chosen, so a path left from an earlier run must go.
  source_->Path[0] = 0;
  target_->Path[0] = 0;
  HelpTopic = source_->HelpIndex < 0 ? kDefaultHelpTopic : source_->HelpIndex;
  CreateOkButton();
  CreateCancelButton();
  CreateHelpButton();
  SetCaption(source_->Caption);
  if (!source_->FilterText[0]) BuildFileDialogFilter(*source_);
  if (!target_->FilterText[0]) BuildFileDialogFilter(*target_);
  sourceTypes_->SetFilterText(source_->FilterText);
  sourceTypes_->SetSelection(source_->SelectedType);
  targetTypes_->SetFilterText(target_->FilterText);
  targetTypes_->SetSelection(target_->SelectedType);
}

ZeltoConvertFileDlg::~ZeltoConvertFileDlg() = default;

void ZeltoConvertFileDlg::SetupWindow() {
  ZeltoDialog::SetupWindow();
  ApplyTemplateTexts(*this);
  // Set again after the template texts, so the request's caption is the one that stays.
  SetCaption(source_->Caption);
  bitmapSetting_->EnableWindow(false);
  // Not ticked on any opening: deleting sources is chosen afresh each time.
  deleteSource_->SetCheck(platform::kUnchecked);
  // A list without a selection must not overwrite the request's type with a negative number.
  if (sourceTypes_->GetSelection() >= 0) source_->SelectedType = sourceTypes_->GetSelection();
  if (targetTypes_->GetSelection() >= 0) target_->SelectedType = targetTypes_->GetSelection();
  sourceBrowser_.Start(*this);
  targetBrowser_.Start(*this);
  RefreshSource();
  RefreshTarget();
  // Comes last because it compares both types and then decides the state of the BMP button, which
  // is disabled until here.
  TargetTypeChanged();
}

void ZeltoConvertFileDlg::CleanupWindow() {
  // The tick is read before the base class cleans up. It goes into the target request, not the
  // source.
  target_->DeleteSource = deleteSource_->GetCheck() == platform::kChecked ? 1 : 0;
  ZeltoDialog::CleanupWindow();
}

bool ZeltoConvertFileDlg::CanClose() {
  // A name with an empty Path is one that ComposePath could not use, so the dialog stays open with
  // a message. With no name it may close and Path stays empty, which the caller has to take as
  // nothing chosen.
  if (nameText_.empty() || source_->Path[0]) return true;
  if (gZeltoLib) gZeltoLib->ShowMessageOwned(this, gZeltoLib->GetText(kRefusedNameText), platform::kMbOk);
  return false;
}

bool ZeltoConvertFileDlg::Find(int32_t id) {
  switch (id) {
    case kConvertDlgAll: CmAll(); return true;
    case kConvertDlgMakeDirectory:
      if (AskAndMakeDirectory(this, target_->Directory)) RefreshTarget();
      return true;
    case kConvertDlgBitmapSetting: EditBitmapSettings(this, kConvertBitmapSet); return true;
    default: return ZeltoDialog::Find(id);
  }
}

void ZeltoConvertFileDlg::EvChildNotify(int32_t childId, int32_t code) {
  switch (childId) {
    case kConvertDlgName:
      if (code == platform::kEnChange) {
        nameText_ = name_->GetText();
        ComposePath();
      }
      break;
    case kConvertDlgSourceFiles:
      if (code == platform::kLbnSelChange) SourceSelectionChanged();
      break;
    case kConvertDlgSourceDirectories:
      if (code == platform::kLbnDblClk && sourceBrowser_.EnterSelectedDirectory()) RefreshSource();
      break;
    case kConvertDlgTargetDirectories:
      if (code == platform::kLbnDblClk && targetBrowser_.EnterSelectedDirectory()) RefreshTarget();
      break;
    case kConvertDlgSourceTypes:
      if (code == platform::kCbnSelChange) SourceTypeChanged();
      break;
    case kConvertDlgTargetTypes:
      if (code == platform::kCbnSelChange) TargetTypeChanged();
      break;
    case kConvertDlgSourcePlaces:
      if (code == platform::kCbnSelChange) {
        sourceBrowser_.PlaceChanged(*this);
        RefreshSource();
      }
      break;
    case kConvertDlgTargetPlaces:
      if (code == platform::kCbnSelChange) {
        targetBrowser_.PlaceChanged(*this);
        RefreshTarget();
      }
      break;
    default: ZeltoDialog::EvChildNotify(childId, code);
  }
}

// The names belonged to the former directory, drive or type, so they are dropped; ComposePath then
// empties Path too.
void ZeltoConvertFileDlg::RefreshSource() {
  sourceBrowser_.Refresh();
  name_->SetText("");
  nameText_.clear();
  ComposePath();
}

void ZeltoConvertFileDlg::RefreshTarget() { targetBrowser_.Refresh(); }

void ZeltoConvertFileDlg::SourceSelectionChanged() {
  // Whole names only, as many as the Path and the caller's split take.
  const size_t room = FileDialogRequest::kPathSize - 1;
  const size_t directory = std::string(source_->Directory).size();
  std::string text;
  int32_t names = 0;
  for (const int32_t index : sourceFiles_->GetSelIndexes()) {
    if (names == kMaxPathListEntries) break;
    const std::string name = sourceFiles_->GetString(index);
    const std::string next = text.empty() ? name : text + ";" + name;
    // The 1 is the separator between directory and names. If room were 79 and the directory 10
    // long, the names could take 68 characters. The loop stops at the first name that does not
    // fit, without trying shorter ones after it.
    if (directory + 1 + next.size() > room) break;
    text = next;
    ++names;
  }
  nameText_ = text;
  name_->SetText(text.c_str());
  ComposePath();
}

void ZeltoConvertFileDlg::ComposePath() {
  if (nameText_.empty() || !ComposeFileDialogPath(*source_, nameText_)) source_->Path[0] = 0;
}

void ZeltoConvertFileDlg::CmAll() {
  // Index -1 stands for every row. The handler is called directly and its limits still apply: with
  // more files than fit, the rows are all marked but just the first ones reach the name field.
  sourceFiles_->SetSel(-1, true);
  SourceSelectionChanged();
}

void ZeltoConvertFileDlg::SourceTypeChanged() {
  source_->SelectedType = sourceTypes_->GetSelection();
  // VTD to VTD is no conversion: the other side moves off VTD.
  if (FileDialogTypeOf(*source_, source_->SelectedType) == kVtdType &&
      FileDialogTypeOf(*target_, target_->SelectedType) == kVtdType) {
    // With VTD on both sides the target goes to row 1; TargetTypeChanged stores that, finds no
    // clash if the row is another type, and updates the BMP button. If row 1 here and row 0 of the
    // source list were both VTD, the two handlers would call each other without end.
    targetTypes_->SetSelIndex(kTargetInsteadOfVtd);
    TargetTypeChanged();
  }
  RefreshSource();
}

void ZeltoConvertFileDlg::TargetTypeChanged() {
  target_->SelectedType = targetTypes_->GetSelection();
  if (FileDialogTypeOf(*target_, target_->SelectedType) == kVtdType &&
      FileDialogTypeOf(*source_, source_->SelectedType) == kVtdType) {
    sourceTypes_->SetSelIndex(kSourceInsteadOfVtd);
    // This also empties the name field, through RefreshSource: choosing VTD as the target while
    // the source is VTD loses the chosen files.
    SourceTypeChanged();
  }
  // The type is read from the record once more, after any nested call, so the button follows the
  // final choice.
  bitmapSetting_->EnableWindow(FileDialogTypeOf(*target_, target_->SelectedType) == kConvertBitmapType);
}
