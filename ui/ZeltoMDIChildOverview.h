// The overview: an MDI child that always shows the whole current trace and, while the trace
// view is zoomed, a frame around the part the trace view shows. Dragging the frame, or
// clicking beside it, scrolls the trace view. At most one exists; it receives the update
// broadcast.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/UpdateBroadcast.h"
#include "platform/MdiChild.h"

class DspWave;
class ZeltoOtdrData;

// The frame in the overview's client area: x in pixels from the left, y as heights above the
// bottom edge; right and top lie one past the frame's inside.
struct OverviewFrame {
  int32_t Left = 0;
  int32_t Bottom = 0;
  int32_t Right = 0;
  int32_t Top = 0;
  bool operator==(const OverviewFrame&) const = default;
};

// Where the frame goes for the trace's view state over a client area (l, t, r, b), with the
// wave's level shift (dB). None when the trace has no distance or level range to map onto.
std::optional<OverviewFrame> ComputeOverviewFrame(const ZeltoOtdrData& trace, double levelShiftDb,
                                                  const platform::Rect& client);

// The view offsets that put the frame's grabbed point at p in a client area of width x height;
// grab is the point's offset from the frame's left (on a reversed trace its right) and lower
// edge. False, and nothing written, for an empty area or a trace without ranges.
bool OverviewOffsetsFor(const ZeltoOtdrData& trace, double levelShiftDb, const OverviewFrame& frame,
                        platform::Point grab, platform::Point p, int32_t width, int32_t height,
                        int32_t& xOffset, int32_t& yOffset);

class ZeltoMDIChildOverview : public platform::MdiChild, public UpdateReceiver {
 public:
  ZeltoMDIChildOverview(platform::MdiClient& client, const char* caption);
  ~ZeltoMDIChildOverview() override;

  // The open overview, or null.
  static ZeltoMDIChildOverview* Open();

  void UpdateView(int32_t code) override;
  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;

  const DspWave* Wave() const { return wave_.get(); }
  const std::optional<OverviewFrame>& Frame() const { return frame_; }
  bool Dragging() const { return grab_.has_value(); }

 protected:
  void SetupWindow() override;
  void CleanupWindow() override;
  void EvSize(uint32_t sizeType, const platform::Extent& clientSize) override;
  void EvLButtonDown(uint32_t modKeys, const platform::Point& p) override;
  void EvLButtonUp(uint32_t modKeys, const platform::Point& p) override;
  void EvMouseMove(uint32_t modKeys, const platform::Point& p) override;

 private:
  void RebuildWave();
  void ComputeFrame();
  void MoveFrame();
  void DrawFrame(platform::Dc& dc, platform::Colour colour) const;
  // Moves the trace's view so that the grabbed point follows p; true when it changed.
  bool MoveViewTo(platform::Point p);

  std::optional<platform::Point> grab_;  // only while the left button is held
  std::unique_ptr<DspWave> wave_;
  std::optional<OverviewFrame> frame_;
};
