/*
 * Runs a save dialog on a FileDialogRequest, which brings the starting values and takes the
 * results while the user works, not just on OK. The browser works on the directory, drive and file
 * lists; the name, the type and the label are handled here. A change of name, type or directory
 * leads to ComposePath, which builds the path in the request and records in composed_ whether that
 * worked. CanClose and a double click on a file both depend on that flag.
 */
#include "dialogs/ZeltoSaveDlg.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "core/GlobalObject.h"
#include "core/TraceFiles.h"
#include "core/ZeltoLib.h"
#include "dialogs/DialogTexts.h"
#include "dialogs/ZeltoEventCommentDlg.h"
#include "dialogs/ZeltoSetupBitmapDlg.h"
#include "platform/DialogTemplate.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/controls/Button.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Static.h"

namespace {

using platform::ControlKind;
using platform::kNoText;

constexpr int32_t kDefaultHelpTopic = 23;
constexpr int32_t kNeedNameText = 555;
constexpr int32_t kCannotMakeDirectoryText = 545;
constexpr int32_t kDirectoryNameDialogKind = 35;
constexpr int32_t kSaveAsBitmapSet = 0;

const platform::ControlTemplate kControls[] = {
    {kSaveDlgNameCaption, ControlKind::Static, 68, "File Name", 9, 6, 60, 8, platform::kSsNoWrap},
    {kSaveDlgName, ControlKind::Edit, kNoText, "", 9, 15, 81, 12, 0},
    {kSaveDlgFiles, ControlKind::ListBox, kNoText, "", 9, 30, 81, 42, platform::kLbsSort},
    {kSaveDlgTypeCaption, ControlKind::Static, 70, "File Type", 9, 75, 60, 8, platform::kSsNoWrap},
    {kSaveDlgTypes, ControlKind::ComboBox, kNoText, "", 9, 84, 81, 39, 0},
    {kSaveDlgLabelCaption, ControlKind::Static, 72, "Label", 9, 99, 60, 8, platform::kSsNoWrap},
    {kSaveDlgLabel, ControlKind::Edit, kNoText, "", 9, 108, 168, 12, 0},
    {kSaveDlgDirectoryCaption, ControlKind::Static, 69, "Directory", 96, 6, 60, 8, platform::kSsNoWrap},
    {kSaveDlgDirectoryLine, ControlKind::Static, kNoText, "", 96, 18, 81, 8, platform::kSsNoWrap},
    {kSaveDlgDirectories, ControlKind::ListBox, kNoText, "", 96, 30, 81, 42, platform::kLbsSort},
    {kSaveDlgPlaceCaption, ControlKind::Static, 71, "Drive", 96, 75, 60, 8, platform::kSsNoWrap},
    {kSaveDlgPlaces, ControlKind::ComboBox, kNoText, "", 96, 84, 81, 39, 0},
    {kIdDlgOk, ControlKind::Button, 34, "OK", 185, 6, 63, 12, platform::kBsDefault},
    {kIdDlgCancel, ControlKind::Button, 35, "Cancel", 185, 21, 63, 12, 0},
    {kIdDlgHelp, ControlKind::Button, 36, "Help", 185, 36, 63, 12, 0},
    {kSaveDlgMakeDirectory, ControlKind::Button, 544, "Make Directory", 185, 54, 63, 12, 0},
    {kSaveDlgBitmapSetting, ControlKind::Button, 547, "Setting of BMP", 185, 108, 63, 12, 0},
};

const platform::DialogTemplate kTemplate{
    kSaveDlgTemplateId, kNoText, "Save", platform::kDsCaption | platform::kDsSysMenu | platform::kDsModalFrame,
    20, 20, 254, 126, kControls, std::size(kControls)};
const platform::DialogTemplateRegistration kRegistration(kTemplate);

const char* Text(int32_t id) { return gZeltoLib ? gZeltoLib->GetText(id) : ""; }

// Text too long for the target is cut, and the result is still terminated.
void CopyInto(char* to, size_t size, const std::string& text) { std::snprintf(to, size, "%s", text.c_str()); }

// Works on A to Z alone and ignores the locale, so the bytes of non-ASCII names pass through
// unchanged.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// For extensions; the type's own are plain ASCII.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
  // The sizes are compared first because this form of std::equal reads as many characters from b
  // as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiLower(x) == AsciiLower(y);
         });
}

}  // namespace

// The request must not be null, as it is dereferenced during construction, and it must outlive the
// dialog, which keeps only the pointer.
ZeltoSaveDlg::ZeltoSaveDlg(platform::Window* parent, FileDialogRequest* request, int32_t templateId)
    : ZeltoDialog(parent, templateId),
      request_(request),
      name_(new platform::Edit(this, kSaveDlgName)),
      files_(new platform::ListBox(this, kSaveDlgFiles)),
      types_(new FileFilter(this, kSaveDlgTypes)),
      directories_(new platform::ListBox(this, kSaveDlgDirectories)),
      places_(new DriveSelect(this, kSaveDlgPlaces)),
      directoryLine_(new platform::Static(this, kSaveDlgDirectoryLine)),
      label_(new platform::Edit(this, kSaveDlgLabel, kSaveDlgLabelLength + 1)),
      bitmapSetting_(new platform::Button(this, kSaveDlgBitmapSetting)),
      browser_(*request, FileDialogControls{directoryLine_, directories_, files_, types_, places_}) {
  // A negative HelpIndex asks for the default topic; 0 counts as a real one.
  HelpTopic = request_->HelpIndex < 0 ? kDefaultHelpTopic : request_->HelpIndex;
  CreateOkButton();
  CreateCancelButton();
  CreateHelpButton();
  SetCaption(request_->Caption);
  // The filter is built before FileTypes and FilterText are read from the request below, so this
  // call has to stay ahead of them.
  BuildFileDialogFilter(*request_);
  std::copy(std::begin(request_->FileTypes), std::end(request_->FileTypes), fileTypes_);
  // A negative entry ends the list of types. Forcing one into the last slot gives the list an end
  // even if the request filled the whole array.
  fileTypes_[FileDialogRequest::kTypeCount - 1] = -1;
  types_->SetFilterText(request_->FilterText);
  types_->SetSelection(request_->SelectedType);
}

ZeltoSaveDlg::~ZeltoSaveDlg() = default;

void ZeltoSaveDlg::SetupWindow() {
  ZeltoDialog::SetupWindow();
  SetCaption(request_->Caption);
  ApplyTemplateTexts(*this);
  bitmapSetting_->EnableWindow(false);
  // Brings the request in line with the list, so that TypeChanged at the end of this method finds
  // no new type and does not replace the extension again.
  if (types_->GetSelection() >= 0) request_->SelectedType = types_->GetSelection();

  const std::string path = request_->Path;
  std::string fileName;
  if (!path.empty()) {
    // Done before browser_.Start, which works on the same request. With an empty path, the
    // Directory that came with the request stays.
    CopyInto(request_->Directory, sizeof request_->Directory, platform::PathDirectory(path));
    fileName = platform::PathFileName(path);
  }
  browser_.Start(*this);

  // The name as it was, only its extension following the chosen type.
  const size_t dot = fileName.rfind('.');
  // Without a dot, rfind gives npos and substr returns the whole name. "line.A2.sor" splits into
  // "line.A2" and ".sor".
  const std::string stem = fileName.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : fileName.substr(dot);
  std::string name = fileName;
  // With no types listed the name is left alone. An extension that differs only in case is kept as
  // well, so "LINE.SOR" stays as it is for ".sor".
  if (fileTypes_[0] >= 0 && !SameIgnoringCase(extension, TypeExtension())) name = stem + TypeExtension();
  name_->SetText(name.c_str());
  label_->SetText(request_->Label);
  // Also sets the state of the bitmap button, fills the lists and composes the path, so composed_
  // is valid before the user does anything.
  TypeChanged();
}

bool ZeltoSaveDlg::CanClose() {
  const std::string name = name_->GetText();
  // Refuses an empty name, one that starts with a space, and one for which no path could be
  // composed.
  if (name.empty() || name[0] == ' ' || !composed_) {
    if (gZeltoLib) gZeltoLib->ShowMessageOwned(this, Text(kNeedNameText), platform::kMbOk | platform::kMbIconWarning);
    return false;
  }
  platform::Window* focus = platform::Window::GetFocus();
  // Enter triggers OK while the focus stays in a control. In the directory list it opens the
  // selected directory instead of saving.
  if (focus == directories_) {
    if (browser_.EnterSelectedDirectory()) Refresh();
    return false;
  }
  // Enter in the type list, the drive list or the label edit does not close the dialog.
  if (focus == types_ || focus == places_ || focus == label_) return false;
  return ZeltoDialog::CanClose();
}

bool ZeltoSaveDlg::Find(int32_t id) {
  switch (id) {
    case kSaveDlgMakeDirectory:
      CmMakeDirectory();
      return true;
    case kSaveDlgBitmapSetting:
      CmBitmapSetting();
      return true;
    default:
      return ZeltoDialog::Find(id);
  }
}

void ZeltoSaveDlg::EvChildNotify(int32_t childId, int32_t code) {
  switch (childId) {
    case kSaveDlgName:
      if (code == platform::kEnChange) ComposePath();
      break;
    case kSaveDlgLabel:
      if (code == platform::kEnChange) CopyInto(request_->Label, sizeof request_->Label, label_->GetText());
      break;
    case kSaveDlgFiles:
      if (code == platform::kLbnSelChange) FileSelected();
      if (code == platform::kLbnDblClk) {
        // Puts the row's name into the edit first, so that composed_ is judged for this file.
        // EndDialog is called directly, without the checks in CanClose.
        FileSelected();
        if (composed_) EndDialog(1);
      }
      break;
    case kSaveDlgDirectories:
      if (code == platform::kLbnDblClk && browser_.EnterSelectedDirectory()) Refresh();
      break;
    case kSaveDlgPlaces:
      // Waits until the list closes, so that moving through its items does not visit each drive on
      // the way.
      if (code == platform::kCbnCloseUp) {
        browser_.PlaceChanged(*this);
        Refresh();
      }
      break;
    case kSaveDlgTypes:
      if (code == platform::kCbnCloseUp) TypeChanged();
      break;
    default:
      ZeltoDialog::EvChildNotify(childId, code);
      break;
  }
}

void ZeltoSaveDlg::TypeChanged() {
  const int32_t selected = types_->GetSelection();
  if (selected < 0) return;
  // The extension is replaced only when the type really changes; calling this again for the same
  // type leaves a typed extension alone. A name without a dot simply gains one, and a type without
  // an extension removes the old one.
  if (selected != request_->SelectedType) {
    // Only the extension goes: "line.A2.sor" keeps "line.A2".
    std::string name = name_->GetText();
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    name += TypeExtension();
    name_->SetText(name.c_str());
  }
  // Stored before Refresh, so that the lists and the path are built from a request that holds the
  // new type.
  request_->SelectedType = selected;
  bitmapSetting_->EnableWindow(TypeIdOf(selected) == FileTypeBmp);
  Refresh();
}

// The path is composed last, after the browser has finished with the directory.
void ZeltoSaveDlg::Refresh() {
  browser_.Refresh();
  ComposePath();
}

void ZeltoSaveDlg::ComposePath() {
  nameText_ = name_->GetText();
  std::string name = nameText_;
  // A dot anywhere counts as an extension given by the user: with ".sor" as the type's, "trace"
  // becomes "trace.sor", while "trace.x" stays. nameText_ keeps the text as typed.
  if (name.find('.') == std::string::npos) name += TypeExtension();
  composed_ = ComposeFileDialogName(*request_, name);
}

void ZeltoSaveDlg::FileSelected() {
  // With no row selected the name stays empty, which CanClose refuses. The path is not composed
  // here but in the kEnChange case of EvChildNotify.
  name_->SetText("");
  const int32_t row = files_->GetSelIndex();
  if (row >= 0) name_->SetText(files_->GetString(row).c_str());
}

void ZeltoSaveDlg::CmMakeDirectory() {
  if (AskAndMakeDirectory(this, request_->Directory)) Refresh();
}

// Returns true only if a directory was made, which tells the caller to refresh its lists.
// Cancelling or leaving the name empty returns false without a message.
bool AskAndMakeDirectory(platform::Window* owner, const char* directory) {
  const int32_t templateId =
      gZeltoLib ? gZeltoLib->ResourceIdOf(kDirectoryNameDialogKind) : kEventCommentDlgTemplateId;
  ZeltoEventCommentDlg dialog(owner, kDirectoryNameMode, templateId);
  if (dialog.Execute() != 1 || dialog.Text().empty()) return false;
  // The checks below run from left to right, so nothing is created for a refused name or for a
  // path that would not fit kPathSize with its terminator.
  const std::string path = platform::JoinPath(directory, dialog.Text());
  // A name that leaves the directory is refused like one the file system refuses.
  const bool made = !IsRefusedFileDialogName(dialog.Text()) && path.size() < FileDialogRequest::kPathSize &&
                    platform::MakeDirectory(path.c_str());
  if (!made && gZeltoLib) {
    const std::string message = std::string(Text(kCannotMakeDirectoryText)) + "\n" + path;
    gZeltoLib->ShowMessageOwned(owner, message.c_str(), platform::kMbOk | platform::kMbIconWarning);
  }
  return made;
}

void ZeltoSaveDlg::CmBitmapSetting() { EditBitmapSettings(this, kSaveAsBitmapSet); }

std::string ZeltoSaveDlg::TypeExtension() const {
  // Turns the pattern of the chosen type into an extension: "*.SOR" gives ".sor". "*.*" gives an
  // empty string, and so does a pattern that lists several, such as "*.a;*.b", because the text
  // after its first dot still holds a wildcard.
  const std::string pattern = types_->GetPattern(types_->GetSelection());
  const size_t dot = pattern.find('.');
  if (dot == std::string::npos) return "";
  std::string extension = pattern.substr(dot);
  // "*." stands for names without an extension; a wildcard is no extension to give a file.
  if (extension == "." || extension.find_first_of("*?") != std::string::npos) return "";
  for (char& c : extension) c = AsciiLower(c);
  return extension;
}

int32_t ZeltoSaveDlg::TypeIdOf(int32_t entry) const {
  // Walks the list instead of indexing it, so an entry that is negative or beyond the end mark
  // gives -1, which matches no type.
  for (int32_t i = 0; i < static_cast<int32_t>(FileDialogRequest::kTypeCount) && fileTypes_[i] >= 0; ++i)
    if (i == entry) return fileTypes_[i];
  return -1;
}
