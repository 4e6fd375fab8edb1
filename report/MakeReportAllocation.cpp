// Which file number each core of a site gets: picked through the open dialog, typed into the
// grid, or re-allocated after a change of the allocation mode, the order or the file type.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/GlobalObject.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "core/TraceFiles.h"
#include "dialogs/FileDialogRequest.h"
#include "dialogs/ZeltoLabelOpenDlg.h"
#include "dialogs/ZeltoOpenDlg.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/ScrollBar.h"
#include "platform/controls/Button.h"
#include "platform/controls/Static.h"
#include "report/MakeReportWindow.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "ui/ZeltoControls.h"

namespace {

constexpr int32_t kOpenResourceKind = 36;
// The result of either open dialog that asks for the other one; ChooseFile then flips
// LabelOpenReportDlg and opens again.
constexpr int32_t kFileDialogSwitch = 4;
constexpr uint32_t kAskButtons = kMessageDlgOk | kMessageDlgCancel | kMessageDlgHelp;

// A folder named twice is the same folder, whichever way it was written.
bool SameFolder(const std::string& a, const std::string& b) {
  return a == b || platform::IsSameFile(a.c_str(), b.c_str());
}

// Joins three texts into one question. Callers go on only with an answer of 1, so the 2 returned
// without gZeltoLib counts as a refusal and nothing is re-allocated.
int32_t Ask(int32_t first, int32_t second, int32_t third, int32_t topic) {
  if (!gZeltoLib) return 2;
  return gZeltoLib->ShowMessageDialogOwned(gReportDlg, gZeltoLib->JoinTexts(first, second, third), topic, kAskButtons);
}

void WarnInUse() {
  if (gZeltoLib)
    gZeltoLib->ShowMessageOwned(gReportDlg, gZeltoLib->JoinTexts(217, 421), platform::kMbOk | platform::kMbIconWarning);
}

// Every automatic re-allocation starts the master set-up over.
void FilesChanged() {
  gReportFlow->SetStep(0);
  gReportFlow->SetChangeState(2);
}

// Expects digits only. Leading zeros do not count, so "12" and "0012" both give 12, which lets a
// typed number find a file name of another width.
int64_t NumberValue(const char* digits) {
  int64_t v = 0;
  for (const char* p = digits; *p; ++p) v = v * 10 + (*p - '0');
  return v;
}

}  // namespace

// Returns the index of the exact name, or -1 for a null, empty or unlisted name. The search
// includes last but ends at the first empty entry, so kFileListCapacity - 1 searches the whole
// list.
int32_t MakeReportWindow::FindInList(const char* name, int32_t last) const {
  if (!name || !*name) return -1;
  for (int32_t i = 0; i <= std::min(last, kFileListCapacity - 1) && FileList[i][0]; ++i)
    if (std::strcmp(FileList[i], name) == 0) return i;
  return -1;
}

// The cores of the site that may not take the file as well: in automatic allocation the ones
// before the selected core (the later ones are allocated anew), in manual allocation every other.
bool MakeReportWindow::HeldByOtherCore(const char* name, int32_t selected) const {
  // AutoManual is 1 for manual allocation. With core 3 selected in automatic allocation, only
  // cores 0, 1 and 2 are compared.
  const int32_t end = AutoManual == 1 ? std::min(data_->NumberOfCore, kMaxReportCores) : selected;
  for (int32_t core = 0; core < end; ++core)
    if (core != selected && std::strcmp(NameOf(core), name) == 0) return true;
  return false;
}

// Fills the cores from startCore on with list entries from listIndex on, forwards or backwards by
// the checked order, and returns the first core it did not reach. A listIndex of -1 assigns
// nothing and returns the start core. Names behind the returned core stay as they were, so callers
// that want them gone pass the result to ClearNames.
int32_t MakeReportWindow::AllocateFiles(int32_t startCore, int32_t listIndex) {
  const bool ascending = Ascending();
  int32_t core = std::max(startCore, 0);
  while (core < kMaxReportCores && core < data_->NumberOfCore) {
    if (listIndex < 0 || listIndex >= kFileListCapacity || !FileList[listIndex][0]) break;
    const char* file = FileList[listIndex];
    bool held = false;
    for (int32_t earlier = 0; earlier < core && !held; ++earlier) held = std::strcmp(NameOf(earlier), file) == 0;
    // A file held by an earlier core is passed over without using up a core. With 002 in core 0
    // and a start at core 1 on the list 001, 002, 003, core 1 gets 001 and core 2 gets 003; the
    // result is 3.
    if (!held) SetName(core++, file);
    listIndex += ascending ? 1 : -1;
  }
  return core;
}

// A name held twice: the later one goes and the names behind it move up a core. Every filled
// position is compared, the last one included.
void MakeReportWindow::RemoveDuplicates() {
  // The work is done on a copy, so that only the names that really changed go through SetName at
  // the end.
  char names[kMaxReportCores][kDataFileNameLength + 1];
  for (int32_t core = 0; core < kMaxReportCores; ++core) data_->GetDataFileName(Direction(), core, names[core]);
  bool changed = false;
  for (int32_t i = 0; i + 1 < kMaxReportCores && names[i + 1][0]; ++i) {
    if (!names[i][0]) continue;
    for (int32_t j = i + 1; j < kMaxReportCores && names[j][0];) {
      if (std::strcmp(names[j], names[i]) != 0) {
        ++j;
        continue;
      }
      // j stays where it is, because the name that moved up into it has not been compared yet: 3,
      // 3, 3, 5 needs two moves at j = 1 to become 3, 5.
      std::memmove(names[j], names[j + 1], sizeof(names[0]) * (kMaxReportCores - j - 1));
      names[kMaxReportCores - 1][0] = 0;
      changed = true;
    }
  }
  if (!changed) return;
  for (int32_t core = 0; core < kMaxReportCores; ++core)
    if (std::strcmp(NameOf(core), names[core]) != 0) SetName(core, names[core]);
}

void MakeReportWindow::ChooseFile() {
  ReportData& r = *data_;
  FileDialogRequest request;
  std::snprintf(request.Caption, sizeof request.Caption, "%s", gZeltoLib ? gZeltoLib->GetText(66) : "");
  std::snprintf(request.Directory, sizeof request.Directory, "%s", r.GetSiteDirectory(Direction()));
  if (gAppData) BuildFileFilter(ReportFileTypes, request.FilterText, sizeof request.FilterText, 0, *gAppData);
  // A stored type that is not in the table gives a negative index; the first entry is offered
  // instead.
  request.SelectedType = std::max(ReportFileTypeIndex(r.FileType), 0);
  // The type of each entry, so that the label list reads every file by its own format.
  for (int32_t i = 0; i <= kReportFileTypeCount; ++i) request.FileTypes[i] = ReportFileTypes[i];
  request.HelpIndex = -1;
  request.ShowWaveformChoice = 1;
  request.WaveformState = r.GetLoadZoomMode();
  const std::string started = request.Directory;

  platform::Window* owner = gReportDlg ? static_cast<platform::Window*>(gReportDlg) : this;
  for (;;) {
    const bool labels = r.LabelOpenReportDlg == 1;
    int32_t result = 0;
    if (labels) {
      result = ZeltoLabelOpenDlg(owner, &request).Execute();
    } else {
      const int32_t id = gZeltoLib ? gZeltoLib->ResourceIdOf(kOpenResourceKind) : kOpenDlgTemplateId;
      result = ZeltoOpenDlg(owner, &request, id).Execute();
    }
    // The same request goes into the other dialog, so whatever the first one left in it carries
    // over. The choice is kept in the report data and decides which dialog opens first next time.
    if (result == kFileDialogSwitch) {
      r.LabelOpenReportDlg = labels ? 0 : 1;
      r.RptDataData::Modified = 1;
      continue;
    }
    if (result == 1) {
      // The dialog tells where it ended up; the drive question compares with where it began.
      std::snprintf(request.Directory, sizeof request.Directory, "%s", started.c_str());
      ApplyChosenFile(request);
    }
    break;
  }
  UpdateNextButton();
}

// Checks the chosen path, asks before names are dropped for a new folder or type, and only then
// stores folder and type, reads the list and assigns files. The order matters: the later steps
// work on the list that ListFiles has read for the new folder and type.
void MakeReportWindow::ApplyChosenFile(const FileDialogRequest& request) {
  ReportData& r = *data_;
  const int32_t d = Direction();
  // Stored ahead of every check, so the waveform choice holds even when the file is turned down.
  r.SetLoadZoomMode(request.WaveformState);
  const std::string path = request.Path;
  if (path.empty() || path.find(';') != std::string::npos) return;
  const std::string chosenFolder = platform::PathDirectory(path);
  const std::string fileName = platform::PathFileName(path);
  // The stem ends at the first dot, so "012.a.b" gives "012". It must be all digits, since the
  // grid compares names by their number.
  const std::string stem = fileName.substr(0, fileName.find('.'));
  if (stem.empty() || !std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; })) return;

  // Another mounted volume stands where the original had another drive: the grid goes to its top.
  if (platform::DirectoryExists(request.Directory) && !platform::IsSameVolume(chosenFolder.c_str(), request.Directory)) {
    CurrentRow = 0;
    scroll_->SetPosition(0);
    ResetDone = 1;
  }

  const bool twoWay = r.GetMeasMode() == 1;
  // The two sites of a two-way measurement may not share a folder; the index picks the directory
  // of the other site, 1 for site 1 and 0 otherwise.
  if (twoWay && SameFolder(chosenFolder, r.GetSiteDirectory(Site == 1 ? 1 : 0))) {
    if (gZeltoLib)
      gZeltoLib->ShowMessageDialogOwned(gReportDlg, gZeltoLib->JoinTexts(213, 414), 80,
                                        kMessageDlgOk | kMessageDlgHelp);
    return;
  }
  // With core 0 empty there are no names to lose, so the folder changes without a question.
  if (!SameFolder(chosenFolder, r.GetSiteDirectory(d)) && *NameOf(0)) {
    if (Ask(215, 417, 418, 81) != 1) return;
    ClearNames(0);
    CurrentRow = 0;
    scroll_->SetPosition(0);
    ResetDone = 1;
  }
  const int32_t entry = request.SelectedType >= 0 && request.SelectedType < kReportFileTypeCount ? request.SelectedType : 0;
  const int32_t chosenType = ReportFileTypes[entry];
  if (chosenType != r.FileType) {
    if (Ask(216, 419, 420, 82) != 1) return;
    ClearNames(0);
  }
  // Worked out only now because the steps above may have set the scroll position and CurrentRow to
  // 0. Scrolled to 12 with row 3, the selected core is 15.
  const int32_t selected = ScrollPosition() + (AutoManual == 1 ? SavedRow : CurrentRow);
  if (HeldByOtherCore(stem.c_str(), selected)) {
    WarnInUse();
    return;
  }

  r.SetSiteDirectory(d, chosenFolder.c_str());
  ShowFolder();
  ListType = chosenType;
  r.SetFileType(chosenType);
  ShowFileType();
  ListFiles();

  // -1 when the new list lacks the file: manual allocation then empties the selected core,
  // automatic allocation assigns nothing and clears from that core on.
  const int32_t listIndex = FindInList(stem.c_str(), LastFileIndex);
  StoreOrder();
  ReferenceCore = ScrollPosition() + CurrentRow;
  BeginWaitCursor();
  // Manual allocation changes the one core at SavedRow; automatic allocation goes on from the core
  // at CurrentRow and clears what the list could not fill.
  if (AutoManual == 1) {
    ReferenceCore = ScrollPosition() + SavedRow;
    SetName(ReferenceCore, listIndex >= 0 ? FileList[listIndex] : "");
  } else {
    const int32_t end = AllocateFiles(ReferenceCore, listIndex);
    RemoveDuplicates();
    ClearNames(end);
    FilesChanged();
  }
  UpdateCoreButtons();
  Invalidate();
  EndWaitCursor();
}

// Returns 1 after a re-allocation, 0 when the user declines and the buttons are swapped back, and
// 2 when there is nothing to re-allocate. From the keyboard the button pair is swapped here first,
// which may just as well end in manual mode.
int32_t MakeReportWindow::ChangeToAuto(bool fromKeyboard) {
  if (fromKeyboard) {
    SwapPair(kSiteAuto, kSiteManual);
    StoreAutoManual();
    if (AutoManual == 1) return 2;
  }
  // The file of ReferenceCore, the core last chosen or typed, is the anchor: allocation restarts
  // at that core with that file. If it is not listed, the mode is stored but no name changes.
  const int32_t found = FindInList(NameOf(ReferenceCore), kFileListCapacity - 1);
  if (found < 0) {
    StoreAutoManual();
    return 2;
  }
  if (Ask(214, 415, 416, 83) != 1) {
    SwapPair(kSiteAuto, kSiteManual);
    StoreAutoManual();
    return 0;
  }
  BeginWaitCursor();
  StoreAutoManual();
  AllocateFiles(ReferenceCore, found);
  RemoveDuplicates();
  FocusCheckedMode();
  EndWaitCursor();
  FilesChanged();
  return 1;
}

// Returns 1 after a re-allocation, 2 when no question was needed, and 0 when the user declines or
// the file of core 0 is not listed.
int32_t MakeReportWindow::ChangeOrder(bool fromKeyboard) {
  if (!*NameOf(0)) {
    if (fromKeyboard) SwapPair(kSiteAscending, kSiteDescending);
    StoreOrder();
    return 2;
  }
  if (fromKeyboard) {
    SwapPair(kSiteAscending, kSiteDescending);
  } else if ((Ascending() ? 0 : 1) == Order) {
    return 2;
  }
  if (Ask(214, 415, 416, 83) != 1) {
    SwapPair(kSiteAscending, kSiteDescending);
    return 0;
  }
  StoreOrder();
  // The file of core 0 stays and the rest follows from it. With 001 to 005 listed and 003 in core
  // 0, descending order gives 003, 002, 001, and clearing starts at core 3.
  const int32_t found = FindInList(NameOf(0), LastFileIndex);
  if (found < 0) return 0;
  scroll_->SetPosition(0);
  const int32_t end = AllocateFiles(0, found);
  ClearNames(end);
  UpdateCoreButtons();
  Invalidate();
  FocusCheckedOrder();
  FilesChanged();
  return 1;
}

// Turns the typed text into a listed file name for EditedCore. A number that is not listed, or
// that another core holds, leaves the core empty.
void MakeReportWindow::CommitCellEdit() {
  if (!editorOpen_) return;
  const std::string old = NameOf(EditedCore);
  const std::string typed = editor_->GetText();
  if (typed.empty()) {
    SetName(EditedCore, "");
    UpdateNextButton();
  }
  if (typed != old && !typed.empty()) {
    const int64_t value = NumberValue(typed.c_str());
    int32_t match = -1;
    // Compared by value, not by text; if several entries have the same number, the last one
    // counts.
    for (int32_t i = 0; i <= LastFileIndex && i < kFileListCapacity; ++i)
      if (NumberValue(FileList[i]) == value) match = i;
    // Must come before the check below, which compares every core of the site and would otherwise
    // find the edited core's own old name.
    SetName(EditedCore, "");
    if (match >= 0) {
      if (HeldByOtherCoreOfSite(FileList[match])) {
        WarnInUse();
      } else {
        SetName(EditedCore, FileList[match]);
        FilesChanged();
        // A later change to automatic allocation starts from this core.
        ReferenceCore = EditedCore;
      }
    }
    UpdateCoreButtons();
    UpdateNextButton();
    Invalidate();
  }
  EditedCore = CurrentCore;
}

bool MakeReportWindow::HeldByOtherCoreOfSite(const char* name) const {
  for (int32_t core = 0; core < std::min(data_->NumberOfCore, kMaxReportCores); ++core)
    if (std::strcmp(NameOf(core), name) == 0) return true;
  return false;
}

// Reads the list again when the report's file type differs from the one the list was read for,
// then re-allocates without asking. A pane that is not in use or has no folder is left alone.
void MakeReportWindow::CheckFileType() {
  if (!InUse() || !*data_->GetSiteDirectory(Direction()) || ListType == data_->FileType) return;
  for (int32_t site : {1, 2})
    if (gReportDlg) gReportDlg->SitePane(site)->ListType = data_->FileType;
  ListType = data_->FileType;
  ShowFileType();
  ListFiles();
  StoreOrder();
  // Starts at the top visible core, with the first list entry in ascending order and the last one
  // in descending order.
  const int32_t end = AllocateFiles(ScrollPosition(), Ascending() ? 0 : LastFileIndex);
  ClearNames(end);
  UpdateCoreButtons();
  Invalidate();
  UpdateNextButton();
}

// Copies the radio buttons of both panes into the panes and the report data, where site 1 has
// index 0. Without gReportDlg only this pane is stored.
void MakeReportWindow::StoreAutoManual() {
  for (int32_t site : {1, 2}) {
    MakeReportWindow* pane = gReportDlg ? gReportDlg->SitePane(site) : (site == Site ? this : nullptr);
    if (!pane || !pane->InUse()) continue;
    pane->AutoManual = pane->manual_->GetCheck() == platform::kChecked ? 1 : 0;
    data_->SetFileAutoManual(site - 1, pane->AutoManual);
  }
}

// Stores 0 for ascending and 1 for descending. AllocateFiles reads the buttons themselves, so
// Order serves as the last accepted state that ChangeOrder compares with.
void MakeReportWindow::StoreOrder() {
  for (int32_t site : {1, 2}) {
    MakeReportWindow* pane = gReportDlg ? gReportDlg->SitePane(site) : (site == Site ? this : nullptr);
    if (!pane || !pane->InUse()) continue;
    pane->Order = pane->Ascending() ? 0 : 1;
    data_->SetFileOrder(site - 1, pane->Order);
  }
}
