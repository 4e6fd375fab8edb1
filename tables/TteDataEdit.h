// The value cells of the total-table editor: one row per core of the page, eight sub-columns;
// NG cells filled red; editable values overwritten in place. Made with the editor, it reads
// every core's trace files once for the fibre lengths and total losses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tables/TteCell.h"
#include "tables/TtePreview.h"

class TteDataEdit final : public TteEditPane {
 public:
  TteDataEdit(platform::Window* parent, TteData& data);

  platform::Extent ContentExtent() const override;
  bool ScrollsVertically() const override { return true; }
  void Notify(int32_t code) override;
  void StoreEdit() override;

  // The cell that sub-column j of row i shows on the current page.
  TteCell CellAt(int32_t subColumn, int32_t row) const;
  // The lengths and losses of every core from the figures read from its trace files.
  static void ComputeFiberLengths(ReportData& r, const std::vector<TteCoreFigures>& figures);
  static void ComputeTotalLosses(ReportData& r, const std::vector<TteCoreFigures>& figures);

  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;
  void EvSize(uint32_t sizeType, const platform::Extent& clientSize) override;

 protected:
  platform::Rect CellRect(int32_t column, int32_t row) const override;
  bool CellAtPoint(const platform::Point& p, int32_t& column, int32_t& row) const override;
  bool CanSelect(int32_t column, int32_t row) const override;
  bool CanEdit(int32_t column, int32_t row) const override;
  std::string LoadText() const override;
  int32_t FocusIndex() const override { return TteFocusDataEdit; }
  bool MoveByKey(uint32_t key) override;
  void ScrollIntoView(const platform::Rect& cell) override;
  void Selected() override;

 private:
  // The cell the edit box works on, as it was when it was selected.
  TteCell selected_;
};

// The grid steps of a state for content pixels in client pixels, one step a cell.
void SetTteGridSteps(TteScrollState& state, int32_t content, int32_t client, int32_t step);
