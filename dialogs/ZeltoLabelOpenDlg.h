// The second form of the open dialog: every file of the chosen type with its label and date in
// fixed-width columns. Files are chosen as in the open dialog; the label of one or more files
// can be rewritten in place (each in its own format), and a button goes back to the plain open
// dialog. Returns 1 (OK, a double click on a file), 2 (Cancel, the close box) or 4 (the file-list
// button). Labels written stay written whatever the dialog ends with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/FileDialogRequest.h"
#include "ui/ZeltoDialog.h"

namespace platform {
class Edit;
class GroupBox;
class ListBox;
class RadioButton;
class Static;
}  // namespace platform
class ZeltoReTListBox;

inline constexpr int32_t kLabelOpenDlgTemplateId = 2680;

enum LabelOpenDlgControlId : int32_t {
  kLabelOpenDlgNameCaption = 2681,
  kLabelOpenDlgDirectoryCaption = 2682,
  kLabelOpenDlgDirectoryLine = 2683,
  kLabelOpenDlgDirectories = 2684,
  kLabelOpenDlgFiles = 2685,
  kLabelOpenDlgTypeCaption = 2686,
  kLabelOpenDlgTypes = 2687,
  kLabelOpenDlgPlaceCaption = 2688,
  kLabelOpenDlgPlaces = 2689,
  kLabelOpenDlgWaveformGroup = 2690,
  kLabelOpenDlgSavedState = 2691,
  kLabelOpenDlgFileList = 2692,
  kLabelOpenDlgInitialState = 2693,
  kLabelOpenDlgName = 2694,
  kLabelOpenDlgEdit = 2695,
  kLabelOpenDlgLabelEdit = 101,  // the in-place label edit
};

// One row of the list: the name left-aligned in nameWidth bytes, a blank, the label
// left-aligned in 70 bytes (cut at a whole character), a blank and the date.
inline constexpr size_t kLabelColumnWidth = 70;
inline constexpr size_t kLeastNameColumnWidth = 12;
std::string FormatLabelRow(const std::string& name, size_t nameWidth, const std::string& label, const std::string& date);
// The file's last-write date as "%02u.%02u.'%02u" of month, day and year; "00.00.00" when the
// file cannot be opened for reading.
std::string FileDateText(const char* path);

class ZeltoLabelOpenDlg : public ZeltoDialog {
 public:
  // The request must outlive the dialog; its Path is emptied here.
  ZeltoLabelOpenDlg(platform::Window* parent, FileDialogRequest* request, int32_t templateId = kLabelOpenDlgTemplateId);

  void SetupWindow() override;
  void CleanupWindow() override;
  bool Find(int32_t id) override;
  void EvChildNotify(int32_t childId, int32_t code) override;
  // The close box ends the dialog with 2; an open label edit is dropped unwritten.
  void EvClose() override;

  // Lists Directory with a row per file, then forgets the choice.
  void FillList();
  void SelectionChanged();
  // Opens the in-place label edit over the first chosen row, or, when it is open, writes its
  // text into every chosen file and closes it.
  void EditLabel();
  // Cancel: drops an open label edit unwritten, else ends the dialog with 2.
  void CancelEdit();
  bool IsEditing() const { return editing_; }
  // The full names of the files the label edit writes.
  const std::vector<std::string>& EditTable() const { return editTable_; }

 protected:
  void CmOk() override;
  void CmCancel() override;

 private:
  void NameChanged();
  void EnableBrowsing(bool on);
  void CloseLabelEdit();
  void WriteLabels(const std::string& label);

  FileDialogRequest* request_;
  std::string nameText_;
  bool composed_ = false;
  // The file name of each row, in row order: rows are never cut back into names.
  std::vector<std::string> rowNames_;
  std::vector<std::string> editTable_;
  bool editing_ = false;
  platform::Edit* labelEdit_ = nullptr;
  int32_t editRow_ = -1;
  platform::Edit* name_;
  ZeltoReTListBox* files_;
  FileFilter* types_;
  platform::ListBox* directories_;
  DriveSelect* places_;
  platform::Static* directoryLine_;
  platform::GroupBox* waveformGroup_;
  platform::RadioButton* savedState_;
  platform::RadioButton* initialState_;
  platform::Button* editButton_;
  FileDialogBrowser browser_;
};
