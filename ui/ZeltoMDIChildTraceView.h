// The trace view: the MDI child that frames the graph pane with its scales and controls. Around
// the pane it writes the band (label and distance range of the current trace, the distances at
// the view's edges or the averaging progress, the LNK, SFT and LSA/TPA flags, the mask strip);
// it places the two scroll bars of the zoomed view, the small bar of the current trace's
// vertical shift and four scale buttons. At most one exists; it receives the update broadcast.
#pragma once

#include <cstdint>
#include <string>

#include "core/UpdateBroadcast.h"
#include "platform/MdiChild.h"
#include "ui/ZeltoButton.h"

class DspWave;
class TraceViewGraph;
class ZeltoMDIChildTraceView;
class ZeltoOtdrData;
namespace platform {
class MdiClient;
class ScrollBar;
}  // namespace platform

// Scroll bars and their range.
inline constexpr int32_t kTraceViewHorzBar = 201;
inline constexpr int32_t kTraceViewVertBar = 202;
inline constexpr int32_t kTraceViewShiftBar = 203;
inline constexpr int32_t kTraceViewBarRange = 30000;

// A button of the trace view's frame; its caption and action read the current trace.
class TraceViewButton : public ZeltoButton {
 public:
  TraceViewButton(ZeltoMDIChildTraceView& view, const platform::Rect& place, int32_t style);

 protected:
  ZeltoMDIChildTraceView& View() const { return view_; }

 private:
  ZeltoMDIChildTraceView& view_;
};

// The distance of one of the ten grid columns; a left click steps to the next finer scale, a
// right click to the next coarser one.
class XDivisionButton : public TraceViewButton {
 public:
  using TraceViewButton::TraceViewButton;

 protected:
  void DrawCaption(platform::Dc& dc) override;
  void Clicked() override;
};

// The level of one of the eight grid rows, stepped like the distance.
class YDivisionButton : public TraceViewButton {
 public:
  using TraceViewButton::TraceViewButton;

 protected:
  void DrawCaption(platform::Dc& dc) override;
  void Clicked() override;
};

// The approximated samples on (down) or off.
class FILButton : public TraceViewButton {
 public:
  using TraceViewButton::TraceViewButton;

 protected:
  void DrawCaption(platform::Dc& dc) override;
  void Clicked() override;
};

// The reference point REF at the cursor (down) or cleared.
class REFButton : public TraceViewButton {
 public:
  using TraceViewButton::TraceViewButton;

 protected:
  void DrawCaption(platform::Dc& dc) override;
  void Clicked() override;
};

// Where the controls go for a client area of W x H with font cells of cw x ch and scroll bars
// s thick; shared by the layout and the band's flags.
struct TraceViewLayout {
  int32_t L = 0, T = 0, B = 0;  // margins of the pane (the right one is 20)
  platform::Rect Pane, HorzBar, VertBar, XButton, YButton, FilButton, RefButton, ShiftBar;
  int32_t FlagTop = 0;          // t: the top of the flag column
};
TraceViewLayout LayoutTraceView(int32_t width, int32_t height, int32_t cw, int32_t ch, int32_t s);

// What a scroll bar of the view is set to.
struct BarSetting {
  int32_t Line = kTraceViewBarRange;
  int32_t Page = kTraceViewBarRange;
  bool SetPosition = false;
  int32_t Position = 0;
};
// The horizontal and the vertical bar for a trace shown in a pane of that width and height.
BarSetting HorizontalBarSetting(const ZeltoOtdrData& trace, int32_t paneWidth);
BarSetting VerticalBarSetting(const ZeltoOtdrData& trace, int32_t paneHeight, double diffYShift);

class ZeltoMDIChildTraceView : public platform::MdiChild, public UpdateReceiver {
 public:
  ZeltoMDIChildTraceView(platform::MdiClient& client, const char* caption);
  ~ZeltoMDIChildTraceView() override;

  // The open trace view, or null.
  static ZeltoMDIChildTraceView* Open();

  void UpdateView(int32_t code) override;
  // The band around the pane; the pane and the controls paint themselves.
  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;
  // The pane's wave of a slot (-1: the current slot); null when there is none.
  DspWave* GetWave(int32_t slot) const;
  // The division buttons' actions: which 0 a finer, 1 a coarser scale, then centred on the cursor.
  void ZoomX(int32_t which);
  void ZoomY(int32_t which);

  TraceViewGraph* Graph() const { return graph_; }
  platform::ScrollBar* HorzBar() const { return horzBar_; }
  platform::ScrollBar* VertBar() const { return vertBar_; }
  platform::ScrollBar* ShiftBar() const { return shiftBar_; }
  ZeltoButton* XButton() const { return xButton_; }
  ZeltoButton* YButton() const { return yButton_; }
  ZeltoButton* FilButton() const { return filButton_; }
  ZeltoButton* RefButton() const { return refButton_; }
  const TraceViewLayout& Layout() const { return layout_; }

 protected:
  void SetupWindow() override;
  void CleanupWindow() override;
  void EvSize(uint32_t sizeType, const platform::Extent& clientSize) override;
  void EvGetMinMaxInfo(platform::MinMaxInfo& info) override;
  void EvChildNotify(int32_t childId, int32_t code) override;

 private:
  void LayoutControls();
  void PlaceShiftBar();
  void UpdateScrollBars();
  void RenewCaption();
  void DropCachedTexts();
  void SetUpRefButton();
  void HorzBarMoved();
  void VertBarMoved();
  void ShiftBarMoved();
  // The shift of the current slot: DiffYShift for a difference trace, else its YShift.
  double CurrentShift() const;
  int32_t FilStyle() const;
  int32_t RefStyle() const;
  void DrawBand(platform::Dc& dc);
  const std::string& EdgeText(std::string& cache, bool right);

  platform::ScrollBar* horzBar_ = nullptr;
  platform::ScrollBar* vertBar_ = nullptr;
  ZeltoButton* xButton_ = nullptr;
  ZeltoButton* yButton_ = nullptr;
  ZeltoButton* filButton_ = nullptr;
  ZeltoButton* refButton_ = nullptr;
  TraceViewGraph* graph_ = nullptr;
  int32_t cw_ = 8;
  int32_t ch_ = 16;
  TraceViewLayout layout_;
  std::string leftText_;   // empty until made
  std::string rightText_;
  platform::ScrollBar* shiftBar_ = nullptr;
};
