// The convert-file dialog: the source files (type, place, directory, names) and the target
// (type, place, directory) of a batch conversion, and whether the sources are deleted. It
// converts nothing: it fills the caller's two requests and returns 1 (OK) or 2 (Cancel).
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/FileDialogRequest.h"
#include "ui/ZeltoDialog.h"

namespace platform {
class Button;
class CheckBox;
class Edit;
class ListBox;
class Static;
}  // namespace platform

inline constexpr int32_t kConvertFileDlgTemplateId = 2720;

enum ConvertFileDlgControlId : int32_t {
  kConvertDlgNameCaption = 2721,
  kConvertDlgName = 2722,
  kConvertDlgSourceFiles = 2723,
  kConvertDlgSourceTypeCaption = 2724,
  kConvertDlgSourceTypes = 2725,
  kConvertDlgSourceDirectoryCaption = 2726,
  kConvertDlgSourceDirectoryLine = 2727,
  kConvertDlgSourceDirectories = 2728,
  kConvertDlgSourcePlaceCaption = 2729,
  kConvertDlgSourcePlaces = 2730,
  kConvertDlgAll = 2731,
  kConvertDlgFromGroup = 2732,
  kConvertDlgToGroup = 2733,
  kConvertDlgTargetTypeCaption = 2734,
  kConvertDlgTargetTypes = 2735,
  kConvertDlgDeleteSource = 2736,
  kConvertDlgTargetPlaceCaption = 2737,
  kConvertDlgTargetPlaces = 2738,
  kConvertDlgTargetDirectoryCaption = 2739,
  kConvertDlgTargetDirectoryLine = 2740,
  kConvertDlgTargetDirectories = 2741,
  kConvertDlgMakeDirectory = 2273,
  kConvertDlgBitmapSetting = 2274,
};

// The type id of the target entry that writes bitmaps.
inline constexpr int32_t kConvertBitmapType = 14;

class ZeltoConvertFileDlg : public ZeltoDialog {
 public:
  // Both requests must outlive the dialog; both Paths are emptied here.
  ZeltoConvertFileDlg(platform::Window* parent, FileDialogRequest* source, FileDialogRequest* target,
                      int32_t templateId = kConvertFileDlgTemplateId);
  ~ZeltoConvertFileDlg() override;

  void SetupWindow() override;
  // The delete choice goes back on every close.
  void CleanupWindow() override;
  // A typed name that would leave the source directory is refused.
  bool CanClose() override;
  bool Find(int32_t id) override;
  void EvChildNotify(int32_t childId, int32_t code) override;

  void RefreshSource();
  void RefreshTarget();
  void SourceSelectionChanged();
  void SourceTypeChanged();
  void TargetTypeChanged();

 private:
  void ComposePath();
  void CmAll();

  FileDialogRequest* source_;
  FileDialogRequest* target_;
  std::string nameText_;
  platform::Edit* name_;
  platform::ListBox* sourceFiles_;
  FileFilter* sourceTypes_;
  platform::ListBox* sourceDirectories_;
  DriveSelect* sourcePlaces_;
  platform::Static* sourceLine_;
  FileFilter* targetTypes_;
  platform::ListBox* targetDirectories_;
  DriveSelect* targetPlaces_;
  platform::Static* targetLine_;
  platform::CheckBox* deleteSource_;
  platform::Button* bitmapSetting_;
  // Each side remembers its own directory of every place.
  PlaceDirectories sourceMemory_;
  PlaceDirectories targetMemory_;
  FileDialogBrowser sourceBrowser_;
  FileDialogBrowser targetBrowser_;
};
