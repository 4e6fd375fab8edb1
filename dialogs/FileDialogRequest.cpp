/*
 * Carries a file dialog's request record from its first filling to the composed result, and keeps
 * the dialog's combos and lists in step with it. The record's Directory is the shared state: Start
 * settles it, EnterSelectedDirectory and PlaceChanged only rewrite it, and Refresh has to follow
 * them to list it and show its place. The type combo's pattern decides which files Refresh lists,
 * and the place combo's roots decide where a failed listing falls back to. ComposeFileDialogPath
 * or ComposeFileDialogName then joins Directory and the name text into Path.
 */
#include "dialogs/FileDialogRequest.h"

#include <cstring>
#include <map>

#include "core/GlobalObject.h"
#include "core/TraceFiles.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "platform/DialogTemplate.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Static.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/ImageDc.h"

namespace {

constexpr int32_t kLabelText = 72;
constexpr PaletteColor kBlack = 0;
constexpr PaletteColor kWhite = 15;
constexpr int32_t kPaneFontKind = 4;

// Cuts at size - 1 bytes and terminates the result; size must be at least 1, or size - 1 wraps.
// ComposeFrom and EnterSelectedDirectory test the length beforehand, because a cut path would name
// something else.
void CopyText(char* to, size_t size, std::string_view text) {
  const size_t n = std::min(text.size(), size - 1);
  std::memcpy(to, text.data(), n);
  to[n] = 0;
}

// The last directory of each place in this run, by the place's root.
PlaceDirectories& LastDirectories() {
  // Made on first use and kept until the program ends, so the reference a browser holds stays
  // valid.
  static PlaceDirectories last;
  return last;
}

}  // namespace

int32_t PrepareFileDialogRequest(FileDialogRequest& request, int32_t defaultTopic) {
  request.Path[0] = 0;
  BuildFileDialogFilter(request);
  // Topic 0 counts as the caller's own choice; only a negative index gives way to the default.
  return request.HelpIndex < 0 ? defaultTopic : request.HelpIndex;
}

void BuildFileDialogFilter(FileDialogRequest& request) {
  // Once the text is filled it is not built again, so a request used a second time keeps its
  // SelectedType and does not follow a changed FileTypes.
  if (request.FilterText[0] == 0 && gAppData) {
    request.SelectedType =
        BuildFileFilter(request.FileTypes, request.FilterText, sizeof request.FilterText, 0, *gAppData);
  }
}

// Walks the list instead of indexing it, so an entry at or behind the end mark gives 0. With
// FileTypes {5, 7, -1}, entry 1 gives 7 and entries 2 and 3 give 0.
int32_t FileDialogTypeOf(const FileDialogRequest& request, int32_t entry) {
  if (entry < 0) return 0;
  for (int32_t i = 0; i < static_cast<int32_t>(FileDialogRequest::kTypeCount); ++i) {
    if (request.FileTypes[i] < 0) return 0;
    if (i == entry) return request.FileTypes[i];
  }
  return 0;
}

std::string DialogNameText(std::string_view editText) {
  if (editText.size() <= kDialogNameTextLength) return std::string(editText);
  // A name cut short would name another file: the text ends after the last whole name.
  const size_t semicolon = editText.substr(0, kDialogNameTextLength + 1).rfind(';');
  // The search covers one byte more than the limit, so a ';' at index 255 still closes a whole
  // name of 255 bytes. Without a ';' in that range the result is empty.
  return semicolon == std::string_view::npos ? std::string() : std::string(editText.substr(0, semicolon));
}

bool IsRefusedFileDialogName(std::string_view name) {
  return name.find('/') != std::string_view::npos || name == "." || name == "..";
}

namespace {

// With Directory "/d", the name "x" gives "/d/x" and the list "x;y" gives "/d;x;y". With Directory
// "/", the name "x" gives "/x", not "//x".
bool ComposeFrom(FileDialogRequest& request, std::string_view nameText, bool list) {
  std::string path = request.Directory;
  if (list) path += ';';
  else if (path.empty() || path.back() != '/') path += '/';
  path += nameText;
  // The terminator needs a byte too, so the longest result is 2048 bytes.
  if (path.size() >= sizeof request.Path) return false;
  CopyText(request.Path, sizeof request.Path, path);
  return true;
}

}  // namespace

bool ComposeFileDialogPath(FileDialogRequest& request, std::string_view nameText) {
  // Emptied before the checks, so each early return leaves no earlier result behind.
  request.Path[0] = 0;
  // The inclusive bound makes an empty text one empty piece; after the last piece at passes the
  // size and the loop ends. For "a;.." the pieces are "a" and "..", and the second refuses the
  // whole text.
  for (size_t at = 0; at <= nameText.size();) {
    size_t end = nameText.find(';', at);
    if (end == std::string_view::npos) end = nameText.size();
    if (IsRefusedFileDialogName(nameText.substr(at, end - at))) return false;
    at = end + 1;
  }
  return ComposeFrom(request, nameText, nameText.find(';') != std::string_view::npos);
}

bool ComposeFileDialogName(FileDialogRequest& request, std::string_view name) {
  request.Path[0] = 0;
  // Passing false keeps a ';' inside the name: "a;b" in "/d" becomes "/d/a;b".
  return !IsRefusedFileDialogName(name) && ComposeFrom(request, name, false);
}

std::string CutToCharacters(std::string_view text, size_t maxBytes) {
  size_t n = 0;
  // Walks from the start because a CP932 trail byte can have the value of a lead byte, so looking
  // back from the cut could not tell them apart. For a single-byte character and two double-byte
  // ones with maxBytes 4, n goes 1, 3 and stops, as 5 exceeds 4.
  while (n < text.size()) {
    const bool lead = platform::IsCp932LeadByte(static_cast<unsigned char>(text[n]));
    // A lead byte without its trail is half a character that an earlier cut left.
    if (lead && n + 1 >= text.size()) break;
    const size_t step = lead ? 2 : 1;
    if (n + step > maxBytes) break;
    n += step;
  }
  return std::string(text.substr(0, n));
}

// ---- FileFilter

FileFilter::FileFilter(platform::Window* parent, int32_t resourceId) : ComboBox(parent, resourceId) {}

// GetPattern reads the new text at once, but the list takes it only in SetupWindow; set it before
// then, or entries and patterns disagree.
void FileFilter::SetFilterText(const char* text) { CopyText(filterText_, sizeof filterText_, text ? text : ""); }

// Used by SetupWindow alone; GetSelection asks the combo, not this field.
void FileFilter::SetSelection(int32_t index) { selection_ = index; }

int32_t FileFilter::GetSelection() const { return GetSelIndex(); }

// Drops one piece per step up to the entry: for "A (*.x)|B (*.y)", entry 1 drops "A (*.x)" and
// gives "*.y". A negative entry drops nothing and reads the first piece.
std::string FileFilter::GetPattern(int32_t entry) const {
  std::string_view text(filterText_);
  for (int32_t i = 0; i < entry; ++i) {
    const size_t bar = text.find('|');
    if (bar == std::string_view::npos) return "";
    text.remove_prefix(bar + 1);
  }
  const size_t open = text.find('(');
  if (open == std::string_view::npos) return "";
  const size_t close = text.find(')', open + 1);
  if (close == std::string_view::npos) return "";
  return std::string(text.substr(open + 1, close - open - 1));
}

void FileFilter::SetupWindow() {
  ComboBox::SetupWindow();
  ClearList();
  std::string_view text(filterText_);
  while (!text.empty()) {
    const size_t bar = text.find('|');
    // Without a further '|', substr takes the whole rest, which is the last piece.
    AddString(std::string(text.substr(0, bar)).c_str());
    if (bar == std::string_view::npos) break;
    text.remove_prefix(bar + 1);
  }
  if (SetSelIndex(selection_) < 0 && GetCount() > 0) SetSelIndex(0);
}

// ---- DriveSelect

DriveSelect::DriveSelect(platform::Window* parent, int32_t resourceId) : ComboBox(parent, resourceId) {}

void DriveSelect::SetupWindow() {
  ComboBox::SetupWindow();
  places_ = platform::ListPlaces();
  ClearList();
  // The combo index is used directly as an index into places_, so the entries must stay in this
  // order.
  for (const std::string& place : places_) AddString(place.c_str());
}

int32_t DriveSelect::GetDrive() const { return GetSelIndex(); }

void DriveSelect::SetDrive(int32_t place) { SetSelIndex(place >= 0 && place < PlaceCount() ? place : -1); }

std::string DriveSelect::PlaceRoot(int32_t place) const {
  return place >= 0 && place < PlaceCount() ? places_[static_cast<size_t>(place)] : std::string();
}

int32_t DriveSelect::PlaceOf(std::string_view directory) const {
  int32_t best = -1;
  size_t bestLength = 0;
  for (int32_t i = 0; i < PlaceCount(); ++i) {
    const std::string& root = places_[static_cast<size_t>(i)];
    // A matching prefix must end at a path piece: the root "/mnt/a" holds "/mnt/a/x" but not
    // "/mnt/ab". The root "/" is let through by itself because its slash is already part of the
    // prefix. The size test comes before the index, which is therefore read only in a longer
    // directory.
    const bool inside = directory.substr(0, root.size()) == root &&
                        (directory.size() == root.size() || root == "/" || directory[root.size()] == '/');
    if (inside && (best < 0 || root.size() > bestLength)) {
      best = i;
      bestLength = root.size();
    }
  }
  return best;
}

// ---- OpenStaticWindow

OpenStaticWindow::OpenStaticWindow(platform::Window* parent)
    : Window(parent),
      cw_(gZeltoResource ? gZeltoResource->GetCellWidth(kPaneFontKind) : 8),
      ch_(gZeltoResource ? gZeltoResource->GetCellHeight(kPaneFontKind) : 16) {
  SetStyle(platform::kWsChild | platform::kWsVisible);
  SetPlacement(2 * cw_, 13 * ch_, 42 * cw_, 2 * ch_);
  SetBkgndColour(ZeltoResource::GetColor(kWhite));
  // Takes the lower line and leaves the upper one to Paint. With the fallback cell height of 16 it
  // covers rows 14 to 27, above the frame's bottom line at row 31.
  text_ = new platform::Static(this, kTextId, "", 1, ch_ - 2, 41 * cw_ - 2, ch_ - 2, platform::kSsNoWrap);
  if (gZeltoResource) text_->SetWindowFont(gZeltoResource->GetFont(kPaneFontKind), false);
}

void OpenStaticWindow::SetLabel(const char* text) { text_->SetText(text ? text : ""); }

std::string OpenStaticWindow::GetLabel() const { return text_->GetText(); }

void OpenStaticWindow::Paint(platform::Dc& dc, bool, const platform::Rect&) {
  if (gZeltoResource) dc.SelectFont(gZeltoResource->GetFont(kPaneFontKind));
  dc.SetBackMode(platform::BackMode::Opaque);
  dc.SetTextColour(ZeltoResource::GetColor(kBlack));
  dc.SetBackColour(ZeltoResource::GetColor(kWhite));
  dc.TextOut(platform::Point{0, 0}, gZeltoLib ? gZeltoLib->GetText(kLabelText) : "Label", -1);
  dc.SelectPen(platform::Pen{platform::PenStyle::Solid, 0, ZeltoResource::GetColor(kBlack)});
  // The last column and row of the pane: with 8 by 16 cells it is 336 by 32, so right is 335 and
  // bottom 31.
  const int32_t right = 42 * cw_ - 1;
  const int32_t bottom = 2 * ch_ - 1;
  dc.MoveTo(platform::Point{0, 0});
  dc.LineTo(platform::Point{right, 0});
  dc.MoveTo(platform::Point{0, 0});
  dc.LineTo(platform::Point{0, bottom});
  dc.MoveTo(platform::Point{0, bottom});
  dc.LineTo(platform::Point{right, bottom});
  dc.MoveTo(platform::Point{right, 0});
  dc.LineTo(platform::Point{right, 2 * ch_});
}

// Gives the label text the colours Paint uses, so both lines look like one pane.
void OpenStaticWindow::EvCtlColor(platform::Window&, int32_t, platform::Colour& text, platform::Colour& back) {
  text = ZeltoResource::GetColor(kBlack);
  back = ZeltoResource::GetColor(kWhite);
}

// ---- FileDialogBrowser

FileDialogBrowser::FileDialogBrowser(FileDialogRequest& request, const FileDialogControls& controls,
                                     PlaceDirectories* lastDirectories)
    : request_(request), controls_(controls), last_(lastDirectories ? *lastDirectories : LastDirectories()) {}

void FileDialogBrowser::Start(const platform::Window& owner) {
  std::string dir = request_.Directory;
  if (!platform::DirectoryExists(dir.c_str()) && gGlobalObject) dir = gGlobalObject->GetProgramDirectory();
  // Made absolute before PlaceOf, which compares text from the root on.
  dir = platform::FullPath(dir);
  CopyText(request_.Directory, sizeof request_.Directory, dir);
  // The place combo must have run its SetupWindow by now; with its list still empty this gives -1
  // and no place is selected.
  const int32_t place = controls_.places->PlaceOf(dir);
  if (gZeltoLib && place >= 0) gZeltoLib->CheckDriveReady(controls_.places->PlaceRoot(place).c_str(), &owner);
  controls_.places->SetDrive(place);
}

void FileDialogBrowser::Refresh() {
  std::vector<std::string> directories;
  const char* dir = request_.Directory;
  if (!platform::DirectoryExists(dir) || !platform::ListDirectory(dir, "*", platform::ListKind::Directories, directories)) {
    // dir points into request_.Directory, so the place is found before the copy overwrites it.
    const int32_t place = controls_.places->PlaceOf(dir);
    CopyText(request_.Directory, sizeof request_.Directory, place >= 0 ? controls_.places->PlaceRoot(place) : "/");
    platform::ListDirectory(request_.Directory, "*", platform::ListKind::Directories, directories);
  }
  // Comes after the fallback, so a directory that is gone is not remembered as its place's last
  // one.
  SelectPlaceOfDirectory();
  ShowDirectoryLine();

  controls_.directories->ClearList();
  for (const std::string& name : directories) controls_.directories->AddString(("[" + name + "]").c_str());

  if (!controls_.files) return;
  controls_.files->ClearList();
  const std::string pattern = Pattern();
  // Emptied on failure, so FileNames() agrees with the cleared list.
  if (!platform::ListDirectory(request_.Directory, pattern.c_str(), platform::ListKind::Files, fileNames_))
    fileNames_.clear();
  for (const std::string& name : fileNames_) controls_.files->AddString(name.c_str());
}

void FileDialogBrowser::SelectPlaceOfDirectory() {
  const int32_t place = controls_.places->PlaceOf(request_.Directory);
  controls_.places->SetDrive(place);
  // Keyed by root path, not by index, so the entry still fits when another dialog lists the places
  // in a different order.
  if (place >= 0) last_[controls_.places->PlaceRoot(place)] = request_.Directory;
}

void FileDialogBrowser::ShowDirectoryLine() {
  platform::Static& line = *controls_.directoryLine;
  // Shortened in a copy, since Directory must keep the full path for listing and composing.
  char text[FileDialogRequest::kPathSize];
  CopyText(text, sizeof text, request_.Directory);
  AbbreviatePathFor(line, text, sizeof text);
  line.SetText(text);
}

void AbbreviatePathFor(const platform::Window& control, char* path, size_t size) {
  // Measured in the control's own font, as it will show.
  platform::Bitmap probe(1, 1);
  // Serves only to measure text; nothing is drawn on the bitmap.
  platform::ImageDc dc(probe);
  const platform::FontSpec* font = control.WindowFont();
  dc.SelectFont(font ? *font : platform::DialogFont());
  AbbreviatePath(dc, path, size, control.GetClientRect().right);
}

bool FileDialogBrowser::EnterSelectedDirectory() {
  const int32_t selected = controls_.directories->GetSelIndex();
  if (selected < 0) return false;
  std::string entry = controls_.directories->GetString(selected);
  // Undoes the brackets Refresh adds, one pair only: a directory named "[x]" is listed as "[[x]]"
  // and comes back as "[x]".
  if (entry.size() >= 2 && entry.front() == '[' && entry.back() == ']') entry = entry.substr(1, entry.size() - 2);
  const std::string dir = request_.Directory;
  const std::string next = entry == ".." ? platform::PathDirectory(dir) : platform::JoinPath(dir, entry);
  // A path the record cannot hold is not entered.
  if (!next.empty() && next.size() < sizeof request_.Directory) CopyText(request_.Directory, sizeof request_.Directory, next);
  // True says only that an entry was selected; Directory is unchanged when the new path was empty
  // or too long.
  return true;
}

void FileDialogBrowser::PlaceChanged(const platform::Window& owner) {
  const std::string root = controls_.places->PlaceRoot(controls_.places->GetDrive());
  // With no place selected the root is empty and Directory stays as it is.
  if (!root.empty() && (!gZeltoLib || gZeltoLib->CheckDriveReady(root.c_str(), &owner) == 1)) {
    const auto last = last_.find(root);
    // The remembered directory may have vanished since it was stored; the root then takes its
    // stead.
    const bool keep = last != last_.end() && platform::DirectoryExists(last->second.c_str());
    CopyText(request_.Directory, sizeof request_.Directory, keep ? last->second : root);
  }
}

std::string FileDialogBrowser::Pattern() const { return controls_.types->GetPattern(controls_.types->GetSelection()); }

// Joins to the current Directory, so names from FileNames() fit only until Directory changes;
// Refresh brings them together again.
std::string FileDialogBrowser::PathOf(const std::string& name) const { return platform::JoinPath(request_.Directory, name); }
