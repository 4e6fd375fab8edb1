// The button column at the right of the total-table editor: the dialogs around the table
// (header items, page list, limits, CSV file, printing, printer set-up, page numbering), End,
// Cancel and Help, and two group boxes that show the limits in force and the NG counts of the
// page and of the whole table. It works on the editor's working copy.
#pragma once

#include <cstdint>

#include "platform/Geometry.h"
#include "tables/TotalTableEdit.h"

enum TteOperateId : int32_t {
  kTteIdEntry = 900,
  kTteList = 901,
  kTteLimits = 902,
  kTteLimitsBox = 903,
  kTteNgBox = 904,
  kTteCsvStore = 905,
  kTtePrintout = 906,
  kTtePrinterSetup = 907,
  kTtePageNo = 908,
  kTteEnd = 909,
  kTteCancel = 910,
  kTteHelp = 911,
};
inline constexpr int32_t kTteOperateSlots = 12;

// One control's place in the panel and what it is.
struct TteOperateSlot {
  platform::Rect place;
  int32_t kind = 0;  // 0 button, 1 group box
  int32_t id = 0;
};
// The slots top to bottom for font 0's cell; the limits box is 2 ch taller when it also shows
// the reflect or return-loss limit (A(2), A(3)).
void LayoutTteOperate(int32_t cw, int32_t ch, bool returnLimit, TteOperateSlot (&slots)[kTteOperateSlots]);

// The focus index that a button of the panel owns; -1 for the group boxes and other ids.
int32_t TteFocusIndexOfButton(int32_t id);

class TteOperate final : public TtePane {
 public:
  TteOperate(TteClient& parent, TteData& data);

  platform::Extent GetExtent() const override;
  int32_t Notify(int32_t code) override;
  const TteOperateSlot& GetSlot(int32_t i) const { return slots_[i]; }
  platform::Window* GetControl(int32_t i) const { return controls_[i]; }

  void SetupWindow() override;
  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;
  void EvSize(uint32_t sizeType, const platform::Extent& clientSize) override;
  bool EvCommand(int32_t id) override;
  void EvCtlColor(platform::Window& control, int32_t kind, platform::Colour& text, platform::Colour& back) override;

  void CmIdEntry();
  void CmList();
  void CmLimits();
  void CmCsvStore();
  void CmPrintout();
  void CmPrinterSetup();
  void CmPageNo();
  void CmEnd();
  void CmCancel();
  void CmHelp();

 private:
  // Draws the lines of one group box from its top, each centred in its width.
  void PaintLimits(platform::Dc& dc, const platform::Rect& box);
  void PaintNgCounts(platform::Dc& dc, const platform::Rect& box);
  void CentredText(platform::Dc& dc, const platform::Rect& box, int32_t y, const char* text);

  TteOperateSlot slots_[kTteOperateSlots];
  platform::Window* controls_[kTteOperateSlots] = {};
  int32_t cw_;
  int32_t ch_;
};
