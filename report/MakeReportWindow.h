// A test site's page of the data-file definition window: the site's folder and the report's file
// type, the numbered trace files found there, and a grid that gives every core its file number.
// Files are picked per core through the program's open dialog; in automatic allocation the
// following cores get the following numbers, in manual allocation only the picked core changes.
// The site-1 page writes direction 0 of the per-core file names, the site-2 page direction 1.
#pragma once

#include <cstdint>

#include "platform/Geometry.h"
#include "platform/Window.h"
#include "report/ReportDlg.h"

namespace platform {
class GroupBox;
class ScrollBar;
class Static;
}  // namespace platform
struct FileDialogRequest;
class ReportData;
class ZeltoTButton;
class ZeltoTEdit;
class ZeltoTRadioButton;

enum ReportSiteControlId : int32_t {
  kSiteFolder = 200,
  kSiteFileType = 201,
  kSiteCoreButton0 = 301,  // 301..306: the core numbers of the six grid rows
  kSiteCellEditor = 401,
  kSiteScroll = 700,
  kSiteModeGroup = 800,
  kSiteAuto = 801,
  kSiteManual = 802,
  kSiteOrderGroup = 803,
  kSiteAscending = 804,
  kSiteDescending = 805,
  kSiteNext = 901,
  kSiteBack = 903,
  kSiteCancel = 904,
  kSiteHelp = 905,
};

inline constexpr int32_t kSiteGridRows = 6;
inline constexpr int32_t kFileListCapacity = 1000;
inline constexpr int32_t kFileNumberLength = 8;

class MakeReportWindow : public platform::Window {
 public:
  // site 1 or 2; copy must outlive the pane.
  MakeReportWindow(platform::Window* parent, ReportData* copy, int32_t site);

  void SetupWindow() override;
  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;
  bool EvCommand(int32_t id) override;
  void EvChildNotify(int32_t childId, int32_t code) override;
  void EvLButtonDown(uint32_t modKeys, const platform::Point& p) override;
  void EvKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) override;
  void EvChar(uint32_t ch, uint32_t repeatCount, uint32_t flags) override;
  void EvSetFocus(platform::Window* lost) override;
  void EvKillFocus(platform::Window* getting) override;
  void EvCtlColor(platform::Window& control, int32_t kind, platform::Colour& text, platform::Colour& back) override;

  // ---- The page
  // Page 0's Next and Clear: folder, file type, (after a change) the names cleared, files listed.
  void RefreshSite();
  void UpdateRows();
  // FileList from the site folder and ListType.
  void ListFiles();
  void UpdateCoreButtons();
  void UpdateNextButton();
  void MoveCell(int32_t column, int32_t row);
  int32_t ScrollPosition() const;
  bool InUse() const;  // site 1, or site 2 of a two-way set-up

  // ---- Allocation of files to cores
  void ChooseFile();
  void ApplyChosenFile(const FileDialogRequest& request);
  // Fills cores from startCore with files from listIndex on; returns the first core not filled.
  int32_t AllocateFiles(int32_t startCore, int32_t listIndex);
  // 1 re-allocated, 2 nothing to do, 0 the user refused.
  int32_t ChangeToAuto(bool fromKeyboard);
  int32_t ChangeOrder(bool fromKeyboard);
  void CommitCellEdit();
  void CheckFileType();
  void StoreAutoManual();
  void StoreOrder();

  // Where the grid cell of a row and the caption of a site's tab are (client pixels).
  platform::Rect CellRect(int32_t row) const;
  platform::Point TabPoint(int32_t site) const;
  bool IsEditorOpen() const;

  int32_t CurrentRow = 0;
  int32_t SavedRow = 0;
  int32_t FocusToTab = 1;
  int32_t GridActive = 0;
  int32_t CurrentCore = 0;
  int32_t EditedCore = 0;
  uint8_t HasFocus = 0;
  int32_t Cell[2] = {0, 0};
  int32_t Site;
  int32_t ReferenceCore = 0;
  int32_t LastFileIndex = -1;
  int32_t ListType = 0;
  int32_t TabFocus = 1;
  int32_t ResetDone = 0;
  char FileList[kFileListCapacity][kFileNumberLength + 1] = {};
  int32_t AutoManual = 0;
  int32_t Order = 0;

 private:
  int32_t Direction() const { return Site - 1; }
  MakeReportWindow* Other() const;
  const char* NameOf(int32_t core) const;
  void SetName(int32_t core, const char* name);
  void ClearNames(int32_t from);
  void RemoveDuplicates();
  int32_t FindInList(const char* name, int32_t last) const;
  bool HeldByOtherCore(const char* name, int32_t selected) const;
  bool HeldByOtherCoreOfSite(const char* name) const;
  void ShowFolder();
  void ShowFileType();
  void OpenEditor();
  void CloseEditor();
  void Finish();
  void Back();
  void FocusTabHeader();
  void FocusGrid();
  void TabFrom(int32_t from, bool back);
  void OnCoreButton(int32_t row, int32_t kind);
  void OnModeRadio(int32_t id, int32_t kind);
  void OnOrderRadio(int32_t id, int32_t kind);
  void SwapPair(int32_t a, int32_t b);
  void FocusCheckedMode();
  void FocusCheckedOrder();
  bool Ascending() const;
  void ResetToTop();

  ReportData* data_;
  ReportCellGrid grid_;
  bool editorOpen_ = false;
  ZeltoTButton* next_;
  ZeltoTButton* back_;
  ZeltoTButton* cancel_;
  ZeltoTButton* help_;
  platform::Static* folder_;
  platform::Static* fileType_;
  ZeltoTButton* cores_[kSiteGridRows];
  ZeltoTEdit* editor_;
  platform::ScrollBar* scroll_;
  platform::GroupBox* modeGroup_;
  ZeltoTRadioButton* auto_;
  ZeltoTRadioButton* manual_;
  platform::GroupBox* orderGroup_;
  ZeltoTRadioButton* ascending_;
  ZeltoTRadioButton* descending_;
};
