// The marker view: a small fixed-size MDI child with the current trace's distance, splice and
// return loss at the selected event or at the cursor and markers, the measurement conditions,
// and loss, length and loss per length of the sections M1-M2 and M2-M3. Every text comes from
// DspMarkerInfo at each paint; the update broadcast says which cells to paint again.
#pragma once

#include <cstdint>
#include <vector>

#include "core/UpdateBroadcast.h"
#include "platform/MdiChild.h"

// A rectangle of character cells: x in character widths, y in character heights.
struct MarkerViewCells {
  int32_t Left, Top, Right, Bottom;
};
// The cells an update code paints again, and whether they are erased first; an empty list for
// the codes that repaint the whole window or nothing.
std::vector<MarkerViewCells> MarkerViewCellsOf(int32_t code, bool& erase);

class ZeltoMDIChildMarkerView : public platform::MdiChild, public UpdateReceiver {
 public:
  ZeltoMDIChildMarkerView(platform::MdiClient& client, const char* caption);
  ~ZeltoMDIChildMarkerView() override;

  // The open marker view, or null.
  static ZeltoMDIChildMarkerView* Open();

  void UpdateView(int32_t code) override;
  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;

 protected:
  void SetupWindow() override;
  void CleanupWindow() override;
  void EvShowWindow(bool show, uint32_t status) override;
  void EvSize(uint32_t sizeType, const platform::Extent& clientSize) override;

 private:
  void DrawFrame(platform::Dc& dc, const platform::Rect& rect) const;
  void KeepNormal();

  int32_t cw_ = 0;  // the cell of font kind 0 at the last paint
  int32_t ch_ = 0;
};
