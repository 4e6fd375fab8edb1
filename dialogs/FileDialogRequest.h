// The record a caller fills for the program's own file dialogs and reads back afterwards, the
// controls every file dialog shares (the type combo, the place combo, the label pane) and the
// browsing they share: a directory, the place it lies in, its sub-directories and its files of
// the chosen type.
//
// Directories are absolute paths without a trailing '/' ("/" alone at the root); a name is
// joined to one with '/'. The places (home, "/" and the mounted file systems) stand where the
// original listed drives: the place shown is the one whose root is the longest prefix of the
// directory. The dialogs never change the process's current directory; each remembers the last
// directory of every place for the run, as the system once did per drive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Window.h"
#include "platform/controls/ComboBox.h"

namespace platform {
class ListBox;
class Static;
}  // namespace platform

// A plain record, owned by the caller. A fresh one holds what every caller starts from.
struct FileDialogRequest {
  static constexpr size_t kCaptionSize = 80;
  static constexpr size_t kPathSize = 2049;
  static constexpr size_t kFilterSize = 256;
  static constexpr size_t kTypeCount = 80;
  static constexpr size_t kLabelSize = 128;

  char Caption[kCaptionSize] = {};
  // Result: one path, or the directory followed by names each preceded by ';'.
  char Path[kPathSize] = {};
  // In and out: the directory shown.
  char Directory[kPathSize] = {};
  // The entries of the type combo ("name (pattern)" joined by '|'); built from FileTypes when empty.
  char FilterText[kFilterSize] = {};
  // In and out: the chosen entry of FilterText, also the index into FileTypes.
  int32_t SelectedType = 0;
  // The TraceFileType ids offered, in combo order, ended by -1.
  int32_t FileTypes[kTypeCount] = {-1};
  char Label[kLabelSize] = {};
  // -1: the dialog's own help topic.
  int32_t HelpIndex = -1;
  // In and out for the open dialogs: 1 Saved State, 0 Initial State.
  int32_t WaveformState = 0;
  // Non-zero shows the waveform choice.
  uint8_t ShowWaveformChoice = 0;
  // Out of the convert dialog's target request: 1 deletes each source once converted.
  int32_t DeleteSource = 0;
};

// What the open dialogs do to the request when they are made: Path emptied, the filter text
// built from FileTypes and the FileType setting when the caller left it empty (the stored
// type's entry becomes SelectedType). Returns the help topic: HelpIndex, or defaultTopic when
// it is negative.
int32_t PrepareFileDialogRequest(FileDialogRequest& request, int32_t defaultTopic);
// The filter text alone, as above, for a dialog that keeps the caller's Path.
void BuildFileDialogFilter(FileDialogRequest& request);

// The TraceFileType of the request's entry (0 for a request without a type list), for the
// label reader.
int32_t FileDialogTypeOf(const FileDialogRequest& request, int32_t entry);

// The name text of a file dialog: the text of its name edit, at most 255 bytes. A longer text
// keeps only its whole names up to that length, never a part of one.
inline constexpr size_t kDialogNameTextLength = 255;
std::string DialogNameText(std::string_view editText);

// Path from Directory and the name text: a text holding ';' is a list and follows Directory
// after a ';', a single name after a '/' (none when Directory ends with one). Names are kept
// exactly as listed or typed. When a name holds '/' or is "." or "..", or the result does not
// fit Path, nothing is composed: Path is left empty and the result is false.
bool ComposeFileDialogPath(FileDialogRequest& request, std::string_view nameText);
// The same for exactly one name, whatever it holds (a ';' is part of it): the save dialog's.
bool ComposeFileDialogName(FileDialogRequest& request, std::string_view name);
// A name that would not name an entry of its directory: one holding '/', or "." or "..".
bool IsRefusedFileDialogName(std::string_view name);

// Shortens the path in place to the control's client width in the control's font.
void AbbreviatePathFor(const platform::Window& control, char* path, size_t size);

// At most maxBytes of text, cut before a double-byte character the limit would split; a lead
// byte left alone at the end by an earlier cut goes too.
std::string CutToCharacters(std::string_view text, size_t maxBytes);

// The type combo: one entry per '|'-separated piece of its filter text, in order.
class FileFilter : public platform::ComboBox {
 public:
  FileFilter(platform::Window* parent, int32_t resourceId);

  void SetFilterText(const char* text);
  // The entry selected when the combo is made (the first when it is none of them).
  void SetSelection(int32_t index);
  int32_t GetSelection() const;
  // The text between the '(' and the ')' of entry i ("*.TRA"); "" when it has none.
  std::string GetPattern(int32_t entry) const;

  void SetupWindow() override;

 private:
  char filterText_[FileDialogRequest::kFilterSize] = {};
  int32_t selection_ = 0;
};

// The place combo: one entry per place, its root path.
class DriveSelect : public platform::ComboBox {
 public:
  DriveSelect(platform::Window* parent, int32_t resourceId);

  void SetupWindow() override;
  // The index of the selected place; -1 when none.
  int32_t GetDrive() const;
  void SetDrive(int32_t place);
  int32_t PlaceCount() const { return static_cast<int32_t>(places_.size()); }
  // "" for an index outside the places.
  std::string PlaceRoot(int32_t place) const;
  // The place whose root is the longest prefix of the directory (by whole path pieces); -1
  // when none is.
  int32_t PlaceOf(std::string_view directory) const;

 private:
  std::vector<std::string> places_;
};

// The framed label pane over the open dialog's label line: "Label" and the label, black on
// white, in cells of the system font.
class OpenStaticWindow : public platform::Window {
 public:
  static constexpr int32_t kTextId = 100;

  explicit OpenStaticWindow(platform::Window* parent);

  void SetLabel(const char* text);
  std::string GetLabel() const;

  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;
  void EvCtlColor(platform::Window& control, int32_t kind, platform::Colour& text, platform::Colour& back) override;

 private:
  int32_t cw_;
  int32_t ch_;
  platform::Static* text_;
};

// The browsing of a file dialog over its controls (bound by the dialog): the directory line,
// the directory list, the file list (none for a side that only picks a directory), the type
// combo and the place combo.
struct FileDialogControls {
  platform::Static* directoryLine = nullptr;
  platform::ListBox* directories = nullptr;
  platform::ListBox* files = nullptr;
  FileFilter* types = nullptr;
  DriveSelect* places = nullptr;
};

// The last directory of each place, by the place's root.
using PlaceDirectories = std::map<std::string, std::string>;

class FileDialogBrowser {
 public:
  // Without a memory of its own the browser shares the run's, as the file dialogs do.
  FileDialogBrowser(FileDialogRequest& request, const FileDialogControls& controls,
                    PlaceDirectories* lastDirectories = nullptr);

  // At set-up, once the controls exist: a directory that does not exist becomes the program
  // directory; its place is asked to be ready (the answer changes nothing) and shown.
  void Start(const platform::Window& owner);
  // Lists Directory: the directory line, the sub-directories ("[name]", "[..]" below the root)
  // and the files of the chosen type. A directory that is gone or cannot be listed falls back
  // to the root of its place.
  void Refresh();
  // Directory becomes the selected entry of the directory list; false when none is selected.
  // Refresh lists it.
  bool EnterSelectedDirectory();
  // The place picked in the combo: once its root can be read, Directory becomes its last
  // directory of this run (or its root); when the user gives up, Directory stays and Refresh
  // puts the combo back on its place.
  void PlaceChanged(const platform::Window& owner);

  // The pattern of the chosen type ("*.SOR").
  std::string Pattern() const;
  // The file's path in Directory.
  std::string PathOf(const std::string& name) const;
  const std::vector<std::string>& FileNames() const { return fileNames_; }

 private:
  void ShowDirectoryLine();
  void SelectPlaceOfDirectory();

  FileDialogRequest& request_;
  FileDialogControls controls_;
  PlaceDirectories& last_;
  std::vector<std::string> fileNames_;
};
