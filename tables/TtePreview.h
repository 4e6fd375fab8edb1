// The grid of the total-table editor: the container that lays out the page from six panes
// and draws the corner cells, and its header panes (column labels, event types, distances,
// loss types, core numbers). The value cells are TteDataEdit. The panes share the grid's
// horizontal scroll position; the core column and the cells share the vertical one.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Geometry.h"
#include "platform/ScrollBar.h"
#include "tables/TotalTableEdit.h"

class ZeltoTEdit;
class ZeltoTComboBox;
class TteDataEdit;

inline constexpr int32_t kTteGridHBar = 900;
inline constexpr int32_t kTteGridVBar = 901;
inline constexpr int32_t kTtePaneEdit = 900;  // the edit box of a pane, and its first combo

// Where the grid container puts its panes and bars in a client area of that size. cw, ch:
// the character cell of font 0; cores: the rows of a page; twoSub: formats A2/A3.
struct TteGridLayout {
  int32_t right = 0, bottom = 0;  // the grid's right and bottom edges
  int32_t rowA = 1, rowB = 0, rowC = 0, rowD = 0, dataTop = 0;  // tops of the rows
  platform::Rect item, eventType, distance, lossType, fiberNum, dataEdit;
  bool horizontalBar = false, verticalBar = false;
  platform::Rect horizontal, vertical;
};
TteGridLayout LayoutTteGrid(int32_t width, int32_t height, int32_t cw, int32_t ch, int32_t cores, bool twoSub,
                            int32_t vBarWidth, int32_t hBarHeight);

// A pane's scroll origin on one axis: none when the content fits, else the fraction of the
// overflow to the left or up.
int32_t TteOrigin(double fraction, int32_t content, int32_t client);

// A pane of the grid: its full content, the grid states it follows, and the codes it hears.
class TteGridPane : public TteBase {
 public:
  using TteBase::TteBase;

  virtual platform::Extent ContentExtent() const = 0;
  virtual void Notify(int32_t code) = 0;
  // Which grid states move the pane: horizontal (state 2) and vertical (state 3).
  virtual bool ScrollsHorizontally() const { return true; }
  virtual bool ScrollsVertically() const { return false; }
  platform::Point Origin() const;

 protected:
  int32_t Cw() const { return GetTteData().GetCellWidth(); }
  int32_t Ch() const { return GetTteData().GetRowHeight() - 8; }
  int32_t Cores() const { return GetReportData().GetCoresPerPage(); }
  bool TwoSub() const;
  // A rectangle of the content moved by the origin into client coordinates.
  platform::Rect Moved(const platform::Rect& r) const;
  void Line(platform::Dc& dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
  // A white cell from (left + 1, top + 1) to (right, bottom) and the text centred in it.
  void WhiteCell(platform::Dc& dc, const platform::Rect& cell, const char* text) const;
  // Text centred in width pixels from x, at y (both in content coordinates).
  void CentredText(platform::Dc& dc, int32_t x, int32_t width, int32_t y, const char* text) const;
};

// A pane of cells with an edit box: selecting a cell, the focus frame, opening the box on a
// cell, storing its text and moving the grid so that the current cell is in view.
class TteEditPane : public TteGridPane {
 public:
  TteEditPane(platform::Window* parent, TteData& data, int32_t editLimit);

  platform::Point GetCurrentCell() const { return current_; }
  ZeltoTEdit& GetEdit() const { return *edit_; }
  bool IsEditing() const { return editing_; }
  // Selects a cell of the page; false (the current cell stays) when it cannot be selected.
  bool SelectCell(int32_t column, int32_t row);
  void OpenEdit();
  // Writes the edit box's text to the cell while the box is visible.
  virtual void StoreEdit() = 0;

  void SetupWindow() override;
  void EvLButtonDown(uint32_t modKeys, const platform::Point& p) override;
  void EvKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) override;
  void EvChar(uint32_t ch, uint32_t repeatCount, uint32_t flags) override;
  void EvSetFocus(platform::Window* lost) override;
  void EvKillFocus(platform::Window* getting) override;
  void EvSize(uint32_t sizeType, const platform::Extent& clientSize) override;
  bool EvCommand(int32_t id) override;
  void EvChildNotify(int32_t childId, int32_t code) override;

 protected:
  // The cell's rectangle in content coordinates.
  virtual platform::Rect CellRect(int32_t column, int32_t row) const = 0;
  // The cell under a content point, or false.
  virtual bool CellAtPoint(const platform::Point& p, int32_t& column, int32_t& row) const = 0;
  virtual bool CanSelect(int32_t column, int32_t row) const = 0;
  // Whether a click or Enter opens the box on the cell.
  virtual bool CanEdit(int32_t column, int32_t row) const { return CanSelect(column, row); }
  virtual std::string LoadText() const = 0;
  virtual int32_t FocusIndex() const = 0;
  // A key the pane moves the current cell with; false when it does not.
  virtual bool MoveByKey(uint32_t key) = 0;
  // Moves the grid states so that the client shows the rectangle (client coordinates).
  virtual void ScrollIntoView(const platform::Rect& cell);
  // Called once a new cell became current.
  virtual void Selected() {}

  // The focus frame around the current cell while the pane has the focus and no box is open.
  void PaintFocusFrame(platform::Dc& dc) const;
  void PlaceEdit();
  void CloseEdit();
  bool HasFocusFrame() const { return focused_; }
  void InvalidateCell(int32_t column, int32_t row);
  // Page Up / Page Down of a column of rows: whole rows in the client, held to the page and
  // to the table's last core.
  int32_t PageRows() const;
  int32_t ClampRow(int32_t row) const;

  platform::Point current_{0, 0};

 private:
  ZeltoTEdit* edit_;
  bool focused_ = false;
  bool editing_ = false;
  bool closing_ = false;
};

// A header row of the page's columns whose cells are edited: Left and Right move along it.
class TteHeaderRow : public TteEditPane {
 public:
  using TteEditPane::TteEditPane;
  void Notify(int32_t code) override;

 protected:
  platform::Rect CellRect(int32_t column, int32_t row) const override;
  bool CellAtPoint(const platform::Point& p, int32_t& column, int32_t& row) const override;
  bool MoveByKey(uint32_t key) override;
  // The white cells of the page's columns in that row, but the one being edited.
  void PaintCells(platform::Dc& dc, int32_t row, const char* (*text)(const ReportData&, int32_t slot)) const;
  // The slot of the current cell.
  int32_t Slot() const { return GetTteData().GetFirstColumn() + current_.x; }
};

// The title and the column labels.
class TteItem final : public TteHeaderRow {
 public:
  TteItem(platform::Window* parent, TteData& data);
  platform::Extent ContentExtent() const override;
  void StoreEdit() override;
  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;

 protected:
  bool CanSelect(int32_t column, int32_t row) const override;
  std::string LoadText() const override;
  int32_t FocusIndex() const override { return TteFocusItem; }
};

// One combo box of event types per column of the page.
class TteEventType final : public TteGridPane {
 public:
  TteEventType(platform::Window* parent, TteData& data);
  platform::Extent ContentExtent() const override;
  void Notify(int32_t code) override;
  // Takes every event's type code from its use and fills the combos.
  void SetupWindow() override;
  void FillCombos();
  ZeltoTComboBox& GetCombo(int32_t k) const { return *combos_[k]; }
  // The combo of page column k chose item; what a selection change does.
  void Choose(int32_t k, int32_t item);
  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;
  void EvSetFocus(platform::Window* lost) override;
  bool EvCommand(int32_t id) override;
  void EvChildNotify(int32_t childId, int32_t code) override;

 private:
  // The column type code of page column k and where it is stored (null: no combo there).
  int32_t* TypeOf(int32_t k);
  void PlaceCombo(int32_t k);
  void PlaceCombos();

  ZeltoTComboBox* combos_[8] = {};
  int32_t current_ = 0;
  bool focused_ = false;
};

// The section distances above the columns.
class TteDistance final : public TteHeaderRow {
 public:
  TteDistance(platform::Window* parent, TteData& data);
  platform::Extent ContentExtent() const override;
  void StoreEdit() override;
  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;
  // The distance texts from the master and the reference traces.
  static void ResetDistanceTexts(ReportData& r, double kmPerUnit);

 protected:
  bool CanSelect(int32_t column, int32_t row) const override;
  std::string LoadText() const override;
  int32_t FocusIndex() const override { return TteFocusDistance; }
};

// The captions of the sub-columns (A2/A3).
class TteLossType final : public TteGridPane {
 public:
  TteLossType(platform::Window* parent, TteData& data);
  platform::Extent ContentExtent() const override;
  void Notify(int32_t code) override;
  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;
  // The caption of sub-column i of the page.
  std::string Caption(int32_t i) const;
};

// The core numbers or names down the left.
class TteFiberNum final : public TteEditPane {
 public:
  TteFiberNum(platform::Window* parent, TteData& data);
  platform::Extent ContentExtent() const override;
  bool ScrollsHorizontally() const override { return false; }
  bool ScrollsVertically() const override { return true; }
  void Notify(int32_t code) override;
  void StoreEdit() override;
  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;
  // Every core's name from its number.
  static void ResetCoreNames(ReportData& r);

 protected:
  platform::Rect CellRect(int32_t column, int32_t row) const override;
  bool CellAtPoint(const platform::Point& p, int32_t& column, int32_t& row) const override;
  bool CanSelect(int32_t column, int32_t row) const override;
  std::string LoadText() const override;
  int32_t FocusIndex() const override { return TteFocusFiberNum; }
  bool MoveByKey(uint32_t key) override;
  void ScrollIntoView(const platform::Rect& cell) override;
};

// The grid container: the corner cells, the six panes and the grid's two bars.
class TtePreview final : public TtePane {
 public:
  TtePreview(TteClient& parent, TteData& data);

  platform::Extent GetExtent() const override;
  int32_t Notify(int32_t code) override;

  TteItem& GetItem() const { return *item_; }
  TteEventType& GetEventType() const { return *eventType_; }
  TteDistance& GetDistance() const { return *distance_; }
  TteLossType& GetLossType() const { return *lossType_; }
  TteFiberNum& GetFiberNum() const { return *fiberNum_; }
  TteDataEdit& GetDataEdit() const { return *dataEdit_; }
  platform::ScrollBar& GetGridBar(int32_t id) const { return id == kTteGridVBar ? *vBar_ : *hBar_; }
  const TteGridLayout& GetLayout() const { return layout_; }

  // Lays the panes out again for the rows a page has now.
  void Relayout();

  void SetupWindow() override;
  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;
  void EvSize(uint32_t sizeType, const platform::Extent& clientSize) override;
  void EvChildNotify(int32_t childId, int32_t code) override;

 private:
  void Layout(const platform::Extent& clientSize);

  platform::ScrollBar* hBar_;
  platform::ScrollBar* vBar_;
  TteItem* item_;
  TteEventType* eventType_;
  TteDistance* distance_;
  TteLossType* lossType_;
  TteFiberNum* fiberNum_;
  TteDataEdit* dataEdit_;
  TteGridLayout layout_;
};

// The km per distance unit the editor shows lengths in.
double TteKmPerUnit();
