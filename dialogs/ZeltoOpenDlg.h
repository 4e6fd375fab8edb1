// The program's open dialog: one or more files of one type in one directory, the label of the
// last one chosen, and how the waveform shows after loading. It opens nothing: it fills the
// caller's request and returns 1 (OK, a double click on a file), 2 (Cancel, the close box) or 4
// (the label-list button: the caller runs the label-open dialog on the same request).
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/FileDialogRequest.h"
#include "ui/ZeltoDialog.h"

namespace platform {
class Button;
class Edit;
class GroupBox;
class ListBox;
class RadioButton;
class Static;
}  // namespace platform

inline constexpr int32_t kOpenDlgTemplateId = 2240;

enum OpenDlgControlId : int32_t {
  kOpenDlgName = 2241,
  kOpenDlgFiles = 2242,
  kOpenDlgTypes = 2243,
  kOpenDlgDirectories = 2244,
  kOpenDlgPlaces = 2245,
  kOpenDlgDirectoryLine = 2246,
  kOpenDlgLabelLine = 2247,
  kOpenDlgNameCaption = 2248,
  kOpenDlgDirectoryCaption = 2249,
  kOpenDlgTypeCaption = 2250,
  kOpenDlgPlaceCaption = 2251,
  kOpenDlgLabelCaption = 2252,
  kOpenDlgWaveformGroup = 2253,
  kOpenDlgSavedState = 2254,
  kOpenDlgInitialState = 2255,
  kOpenDlgLabelList = 2256,
};

class ZeltoOpenDlg : public ZeltoDialog {
 public:
  // The request must outlive the dialog; its Path is emptied here.
  ZeltoOpenDlg(platform::Window* parent, FileDialogRequest* request, int32_t templateId = kOpenDlgTemplateId);

  void SetupWindow() override;
  // The waveform choice goes back on every close.
  void CleanupWindow() override;
  bool Find(int32_t id) override;
  void EvChildNotify(int32_t childId, int32_t code) override;

  // Lists Directory again and forgets the chosen names.
  void Refresh();
  // The chosen files: at most 8 names into the name edit, the last one's label shown.
  void SelectionChanged();

 protected:
  // OK enters the selected directory while the directory list has the focus, does nothing from
  // a combo box, and keeps the dialog open while the name text cannot make a path.
  void CmOk() override;

 private:
  void NameChanged();
  void ShowLabel(const char* label);

  FileDialogRequest* request_;
  std::string nameText_;
  bool composed_ = false;
  platform::Edit* name_;
  platform::ListBox* files_;
  FileFilter* types_;
  platform::ListBox* directories_;
  DriveSelect* places_;
  platform::Static* directoryLine_;
  platform::Static* labelLine_;
  platform::GroupBox* waveformGroup_;
  platform::RadioButton* savedState_;
  platform::RadioButton* initialState_;
  OpenStaticWindow* labelPane_;
  FileDialogBrowser browser_;
};
