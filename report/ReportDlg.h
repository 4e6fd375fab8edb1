// The data-file definition window: what the cable is (page 0: cores, first core number, events,
// direction, file type) and where each test site keeps its trace files (pages 1 and 2, one
// MakeReportWindow per site). It runs modally on a copy of the report, which the caller
// installs when it returns 1; everything the pages change is written into the copy at once.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Window.h"

namespace platform {
class ScrollBar;
class Static;
}  // namespace platform
class MakeReportWindow;
class ReportData;
class ZeltoTButton;
class ZeltoTComboBox;
class ZeltoTEdit;

// The trace file types a report takes, in list order, ended by -1.
inline constexpr int32_t kReportFileTypeCount = 8;
extern const int32_t ReportFileTypes[kReportFileTypeCount + 1];
// The position of type in ReportFileTypes; -1 when it is not one of them.
int32_t ReportFileTypeIndex(int32_t type);
// "name (pattern)" of a type, as the lists show it.
std::string ReportFileTypeText(int32_t type);

// The cell grid of every page: font kind 1's character cell, taken again at every paint.
struct ReportCellGrid {
  int32_t cw = 8;
  int32_t ch = 16;
  int32_t RowH() const { return ch + ch / 2; }
  static ReportCellGrid Current();
};

enum ReportDataControlId : int32_t {
  kReportTableType = 100,
  kReportCores = 101,
  kReportStartCore = 102,
  kReportEvents = 103,
  kReportDirection = 104,
  kReportFileType = 105,
  kReportCoresSpin = 500,
  kReportStartSpin = 550,
  kReportEventsSpin = 600,
  kReportDataNext = 902,
  kReportDataCancel = 904,
  kReportDataHelp = 905,
  kReportDataClear = 906,
};

// The six values that define the data files; a change of any of them starts the files over.
struct ReportDefiningValues {
  int32_t TableFormat = 0;
  int32_t NumberOfCore = 1;
  int32_t StartCoreNo = 1;
  int32_t EventNum = 1;
  int32_t MeasMode = 0;
  int32_t FileType = 0;
  friend bool operator==(const ReportDefiningValues&, const ReportDefiningValues&) = default;
};

// Page 0.
class MakeReportDataWindow : public platform::Window {
 public:
  MakeReportDataWindow(platform::Window* parent, ReportData* copy);

  void SetupWindow() override;
  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;
  bool EvCommand(int32_t id) override;
  void EvChildNotify(int32_t childId, int32_t code) override;

  // Next: stores the direction, starts the files over when a defining value changed, shows page 1.
  void Apply();
  // Puts the whole copy back to its defaults (the site folders stay) after asking.
  void Clear();
  // Shows the copy's values again and takes a new entry snapshot.
  void Refresh();

  ReportDefiningValues Values() const;
  // 1 only while Apply works after a change; the site panes read it.
  int32_t Changed = 0;

 private:
  void CommitNumber(int32_t id);
  void ShowNumber(int32_t id);
  void StoreNumber(int32_t id, int32_t value);
  void Spin(int32_t id, int32_t step);
  void MoveFocus(int32_t from, int32_t kind);
  void FocusControl(int32_t id);

  ReportDefiningValues entry_;
  const ReportDefiningValues defaults_{};
  ReportData* data_;
  platform::Static* tableType_;
  ZeltoTEdit* edits_[3];
  platform::ScrollBar* spins_[3];
  ZeltoTComboBox* direction_;
  ZeltoTComboBox* fileType_;
  ZeltoTButton* buttons_[4];
};

class ReportDlg : public platform::Window {
 public:
  // Builds the three pages on the copy, which must outlive the window.
  ReportDlg(platform::Window* parent, ReportData* copy);
  ~ReportDlg() override;

  // Runs modally over the main frame: 1 finished with Next on a site page, 2 Cancel.
  int32_t Execute();
  void SetupWindow() override;
  // The window manager's close is Cancel.
  void EvClose() override;

  // 0 page 0, 1 site 1, 2 site 2.
  void SelectPage(int32_t page);
  // 0 ends with 1, 1 ends with 2, 2 opens the help of the page.
  void Command(int32_t selector);

  MakeReportDataWindow* DataPane() const { return dataPane_; }
  MakeReportWindow* SitePane(int32_t site) const { return site == 2 ? site2_ : site1_; }
  ReportData* Data() const { return data_; }

  int32_t HelpShown = 0;
  int32_t Page = 0;

 private:
  ReportData* data_;
  MakeReportDataWindow* dataPane_;
  MakeReportWindow* site1_;
  MakeReportWindow* site2_;
};

// The open definition window, null when none is open.
extern ReportDlg* gReportDlg;
