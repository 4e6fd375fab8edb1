// The program's save-as dialog: a directory of one place, a name, a type and the label of the
// thing saved; it can make a directory and, for the BMP type, set up the bitmap output. It
// writes nothing itself: it fills the caller's request (Path, Directory, SelectedType, Label)
// and returns 1 (OK, a double click on a file) or 2 (Cancel, the close box). The caller asks
// about overwriting and writes the file.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/FileDialogRequest.h"
#include "ui/ZeltoDialog.h"

namespace platform {
class Button;
class Edit;
class ListBox;
class Static;
}  // namespace platform

inline constexpr int32_t kSaveDlgTemplateId = 2260;

enum SaveDlgControlId : int32_t {
  kSaveDlgName = 2261,
  kSaveDlgFiles = 2262,
  kSaveDlgTypes = 2263,
  kSaveDlgDirectories = 2264,
  kSaveDlgPlaces = 2265,
  kSaveDlgDirectoryLine = 2266,
  kSaveDlgLabel = 2267,
  kSaveDlgNameCaption = 2268,
  kSaveDlgDirectoryCaption = 2269,
  kSaveDlgTypeCaption = 2270,
  kSaveDlgPlaceCaption = 2271,
  kSaveDlgLabelCaption = 2272,
  kSaveDlgMakeDirectory = 2273,
  kSaveDlgBitmapSetting = 2274,
};

// The bytes the label edit takes.
inline constexpr int32_t kSaveDlgLabelLength = 70;

// Asks the name of a new directory and makes it in directory; a name the file system refuses
// or that leaves the directory is reported. True when the directory was made.
bool AskAndMakeDirectory(platform::Window* owner, const char* directory);

class ZeltoSaveDlg : public ZeltoDialog {
 public:
  // The request must outlive the dialog; its Path is where the dialog starts (it may be empty).
  ZeltoSaveDlg(platform::Window* parent, FileDialogRequest* request, int32_t templateId = kSaveDlgTemplateId);
  ~ZeltoSaveDlg() override;

  void SetupWindow() override;
  // OK: a name is needed that stays inside Directory and makes a Path the record holds; the
  // directory list takes OK as entering its directory, the combos and the label edit ignore it.
  bool CanClose() override;
  bool Find(int32_t id) override;
  void EvChildNotify(int32_t childId, int32_t code) override;

  // The chosen type: its extension on the name, the bitmap button, the list of its files.
  void TypeChanged();
  // Lists Directory again; the name stays.
  void Refresh();

 private:
  void ComposePath();
  void FileSelected();
  void CmMakeDirectory();
  void CmBitmapSetting();
  // The extension of the chosen type, lower case, "" for the type without one.
  std::string TypeExtension() const;
  // The TraceFileType of an entry of the dialog's own type list; -1 past its end.
  int32_t TypeIdOf(int32_t entry) const;

  FileDialogRequest* request_;
  int32_t fileTypes_[FileDialogRequest::kTypeCount];
  std::string nameText_;
  bool composed_ = false;
  platform::Edit* name_;
  platform::ListBox* files_;
  FileFilter* types_;
  platform::ListBox* directories_;
  DriveSelect* places_;
  platform::Static* directoryLine_;
  platform::Edit* label_;
  platform::Button* bitmapSetting_;
  FileDialogBrowser browser_;
};
