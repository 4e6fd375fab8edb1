// The page list of the total table: one line per page with its page number, its cores, its
// columns and its NG cells (red when there are any), in core order, in event (column) order or
// by NG count, from which the user jumps to a page. A pop-up window run modally.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Window.h"

namespace platform {
class ScrollBar;
}
class ReportData;
class ZeltoTButton;
class PageListDlg;

// Made by the caller: the report whose pages are listed and its current page (0-based); the
// chosen page comes back in it.
struct PageListRequest {
  ReportData* report = nullptr;
  int32_t page = 0;
};

// One page of the list.
struct PageListEntry {
  int32_t PageNo = 0;     // 1-based
  int32_t CoreEnd = 0;    // cores up to and including the page's core group
  int32_t ColumnEnd = 0;  // the column number that ends the page's column group
  int32_t NgCount = 0;
};

enum PageListOrder : int32_t { PageListCoreOrder = 0, PageListEventOrder = 1, PageListNgOrder = 2 };

// How the report falls into pages, from the report itself.
struct PageListShape {
  int32_t Cores = 0;             // N
  int32_t CoresPerPage = 40;     // R
  int32_t StartCore = 1;         // S
  int32_t ColumnsPerPage = 8;
  int32_t ColumnCount = 0;       // T: REF1, the events, REF2 and the total-loss columns
  int32_t EventColumns = 0;      // E: the events, and REF1 when it is there
  int32_t Ref1 = 0;
  int32_t Ref2 = 0;
  int32_t TotalLossColumns = 0;  // 0, or 2 in A(2)/A(3) and 3 in A(1)/B
  int32_t ColumnPages = 1;
  int32_t CorePages = 1;
  int32_t PageCount = 1;
};
PageListShape PageListShapeOf(const ReportData& report);
// The entry of core page r and column page k, without its NG count.
PageListEntry PageListEntryAt(const PageListShape& shape, int32_t r, int32_t k);
// What a line of the list reads: the core range, the first and last column and the NG count.
std::string PageListLineText(const PageListShape& shape, const PageListEntry& entry);

enum PageListControlId : int32_t {
  kPageListCoreOrder = 101,
  kPageListEventOrder = 102,
  kPageListNgOrder = 103,
  kPageListCancel = 104,
  kPageListHelp = 105,
  kPageListFirstLine = 501,
  kPageListScrollBar = 600,
};
inline constexpr int32_t kPageListLines = 8;

// The list itself, child of the dialog: the table of entries and the eight line buttons.
class MakePageListWindow : public platform::Window {
 public:
  MakePageListWindow(PageListDlg& dialog, int32_t cw, int32_t ch);

  std::vector<PageListEntry>& Entries() { return table_; }
  const std::vector<PageListEntry>& Entries() const { return table_; }
  ZeltoTButton& LineButton(int32_t j) const { return *lines_[j]; }
  // Line j's button: its page number and whether it shows, for the entries at the scroll position.
  void UpdateLines();
  // Goes to the page of line j.
  void ChooseLine(int32_t j);

  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;
  bool EvCommand(int32_t id) override;
  void EvCtlColor(platform::Window& control, int32_t kind, platform::Colour& text, platform::Colour& back) override;

 private:
  PageListDlg& dialog_;
  std::vector<PageListEntry> table_;
  ZeltoTButton* lines_[kPageListLines];
  int32_t cw_;
  int32_t ch_;
};

class PageListDlg : public platform::Window {
 public:
  // The request must outlive the dialog; it gets the chosen page when the dialog goes.
  PageListDlg(platform::Window* parent, PageListRequest* request);
  ~PageListDlg() override;

  // Runs the list modally: 1 when it ends, whether a line was chosen or not.
  int32_t Execute();

  void BuildPageTable();
  void CmCoreOrder();
  void CmEventOrder();
  void CmNgOrder();
  void CmCancel();
  void CmHelp();

  const PageListShape& Shape() const { return shape_; }
  const ReportData& Report() const { return *copy_.report; }
  MakePageListWindow& Pane() const { return *pane_; }
  platform::ScrollBar& ScrollBar() const { return *bar_; }
  int32_t ScrollPosition() const;
  // The line of the pane was chosen: the page to go to.
  void Choose(int32_t page);
  // Where Tab (kind 3) or Shift+Tab (kind 4) goes from the button with that id.
  void MoveFocus(int32_t from, int32_t kind);

  void SetupWindow() override;
  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;
  bool EvCommand(int32_t id) override;
  void EvChildNotify(int32_t childId, int32_t code) override;
  void EvCtlColor(platform::Window& control, int32_t kind, platform::Colour& text, platform::Colour& back) override;
  void EvClose() override;

  int32_t Order = PageListCoreOrder;
  int32_t PreviousOrder = PageListCoreOrder;
  int32_t LastBuiltOrder = -1;
  int32_t FirstBuild = 1;
  int32_t NgSorted = 0;
  int32_t Chosen = 0;
  int32_t HelpShown = 0;

 private:
  // Whether line button j shows and takes the focus.
  bool LineUsable(int32_t j) const;
  void Focus(int32_t id);
  void Rebuild(int32_t outer, int32_t inner, bool eventOrder);
  void Reverse();

  PageListRequest* request_;
  PageListRequest copy_;
  PageListShape shape_;
  MakePageListWindow* pane_;
  ZeltoTButton* buttons_[5];
  platform::ScrollBar* bar_;
  int32_t cw_;
  int32_t ch_;
};
