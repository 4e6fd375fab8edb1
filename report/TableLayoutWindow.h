// The total-table layout editor: on the Layout tab the table format (by its example
// picture), how connect types are written, the REF and total-loss columns, the quality column
// and the event type in the CSV file; on the Header tab the title and the twelve header slots.
// OK also tells the report controller to build the total table's labels again.
#pragma once

#include <cstdint>

#include "report/LayoutTabFrame.h"

enum TableLayoutControlId : int32_t {
  kTableConnect = 200,
  kTableRefOn = 105,
  kTableRefOff = 106,
  kTableLossOn = 108,
  kTableLossOff = 109,
  kTableChangeLoss = 110,
  kTableAddition = 260,
  kTableCsv = 261,
};

inline constexpr int32_t kTableFormats = 4;

class TtLayoutWindow : public LayoutPage {
 public:
  TtLayoutWindow(LayoutTabFrame& frame, ReportData* report);

  void SetupWindow() override;
  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;
  bool EvCommand(int32_t id) override;
  void EvChildNotify(int32_t childId, int32_t code) override;

  // The example picture of a table format, page pixels.
  const platform::Rect& Picture(int32_t format) const { return pictures_[format]; }

 protected:
  bool ClickPage(const platform::Point& p) override;

 private:
  // The REF and Total Loss switches, Change and the connect list as the copy has them.
  void ShowSwitches();
  void DrawPicture(platform::Dc& dc, int32_t format, bool chosen);

  platform::Rect pictures_[kTableFormats];
};

class TtItemWindow : public LayoutHeaderPage {
 public:
  TtItemWindow(LayoutTabFrame& frame, ReportData* report);
};

class TableLayoutWindow : public LayoutTabFrame {
 public:
  // Edits report, which must outlive the window.
  TableLayoutWindow(platform::Window* parent, ReportData* report);
};
