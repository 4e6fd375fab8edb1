// The shared record of the total-table editor: which page is shown, where each scroll bar
// stands, who has the keyboard focus and how many NG cells the page and the table hold.
// Every pane of one editor keeps a pointer to it; the editor owns it.
#pragma once

#include <cstdint>

#include "report/ReportData.h"

namespace platform {
class ScrollBar;
}

// What a pane tells the editor (and through it the other panes) has changed.
enum TteNotifyCode : int32_t {
  TteNotifyDataChanged = 0,
  TteNotifyLimitsChanged = 1,
  TteNotifyEnd = 2,
  TteNotifyCancel = 3,
  TteNotifyHelp = 4,
  TteNotifyFrameHScroll = 5,
  TteNotifyFrameVScroll = 6,
  TteNotifyRepaint = 7,
  TteNotifyFocus = 8,
  TteNotifyGridHScroll = 9,
  TteNotifyGridVScroll = 10,
};

// The focus ring: the value cells, the ten buttons, then the header panes.
enum TteFocusIndex : int32_t {
  TteFocusDataEdit = 0,
  TteFocusIdEntry = 1,
  TteFocusList = 2,
  TteFocusLimits = 3,
  TteFocusCsvStore = 4,
  TteFocusPrintout = 5,
  TteFocusPrinterSetup = 6,
  TteFocusPageNo = 7,
  TteFocusEnd = 8,
  TteFocusCancel = 9,
  TteFocusHelp = 10,
  TteFocusItem = 11,
  TteFocusEventType = 12,
  TteFocusDistance = 13,
  TteFocusFiberNum = 14,
};
inline constexpr int32_t kTteFocusCount = 15;

// Which of the four scroll states: the frame's bars, then the grid's.
enum TteScrollIndex : int32_t { TteFrameHScroll = 0, TteFrameVScroll = 1, TteGridHScroll = 2, TteGridVScroll = 3 };

struct TteScrollState {
  int32_t Maximum = 100;
  int32_t Minimum = 0;
  int32_t Position = 0;
  int32_t LineStep = 1;
  int32_t PageStep = 10;
};

// Whoever receives the notifications of a TteData (the editor window); returns its answer.
class TteNotifyTarget {
 public:
  virtual int32_t Notify(int32_t code) = 0;

 protected:
  ~TteNotifyTarget() = default;
};

class TteData {
 public:
  // cellWidth and cellHeight: the character cell of the editor's font.
  TteData(TteNotifyTarget* owner, ReportData& data, int32_t cellWidth, int32_t cellHeight);

  ReportData& GetReportData() const { return *data_; }

  // ---- Grid metrics
  int32_t GetColumnsPerPage() const;
  int32_t GetColumnWidth() const;
  int32_t GetRowHeight() const { return cellHeight_ + 8; }
  int32_t GetCellWidth() const { return cellWidth_; }
  int32_t GetFirstColumn() const { return page_.ColumnPage * GetColumnsPerPage(); }
  int32_t GetFirstRow() const { return page_.RowPage * data_->GetCoresPerPage(); }
  // The editor never shows the printed limits summary page.
  int32_t GetPageCount() const { return data_->GetTotalTablePageCount(0); }
  int32_t GetPageNumber() const;
  const TtePagePosition& GetPagePosition() const { return page_; }
  // Where a text of that many bytes starts centred in width pixels; 0 when it does not fit.
  int32_t CenterOffset(const char* text, int32_t width) const;

  // ---- Pages and NG counts
  void SetPage(int32_t n);
  int32_t GetPageNgCount();
  int32_t GetTotalNgCount();
  void RecountNg();
  void InvalidateNg();

  // ---- Notification and focus; Notify answers 0 without an owner.
  int32_t Notify(int32_t code) const;
  int32_t GetFocusIndex() const { return focus_; }
  void SetFocusIndex(int32_t index);
  void FocusNext();
  void FocusPrevious();
  // Reads the kind of event that made the control report itself: 1 when it was Tab or
  // Shift+Tab and the focus moved on, else 0.
  int32_t HandleTabKey(int32_t eventKind);

  // ---- Scroll states (index TteScrollIndex)
  TteScrollState& GetScrollState(int32_t index) { return scroll_[ClampScrollIndex(index)]; }
  double GetScrollFraction(int32_t index) const;
  int32_t SetScrollFraction(int32_t index, double x);
  void ReadScrollBar(const platform::ScrollBar& bar, int32_t index);
  void ApplyScrollState(platform::ScrollBar& bar, int32_t index) const;

 private:
  static int32_t ClampScrollIndex(int32_t index) { return index < 0 ? 0 : index > 3 ? 3 : index; }
  int32_t CountTotalNg() const;

  TteNotifyTarget* owner_;
  ReportData* data_;
  TtePagePosition page_;
  int32_t pageNg_ = 0;
  int32_t totalNg_ = 0;
  int32_t pageNgValid_ = 0;
  int32_t totalNgValid_ = 0;
  TteScrollState scroll_[4];
  int32_t focus_ = TteFocusDataEdit;
  int32_t cellWidth_;
  int32_t cellHeight_;
};
