// The total-table editor window. The column labels it writes into its working copy and the
// geometry of its frame bars are kept apart from the window, so that both are tested on numbers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Geometry.h"
#include "platform/MdiChild.h"
#include "platform/ScrollBar.h"
#include "tables/TteData.h"

namespace platform {
class Dc;
class MdiClient;
}  // namespace platform

class ReportData;

// Writes the 106 column labels of the report from its reference columns, its visible events
// and the total-loss setting. Labels past the last slot are dropped.
void ResetColumnLabels(ReportData& data);

// Where the editor's client pane and its two frame bars go in a frame client area of
// clientWidth x clientHeight for a pane that wants extentWidth x extentHeight.
struct TteFrameLayout {
  bool horizontalBar = false;  // bar 900 along the bottom
  bool verticalBar = false;    // bar 901 along the right edge
  platform::Rect client;       // what remains for the pane
  platform::Rect horizontal;   // bar 900 when shown
  platform::Rect vertical;     // bar 901 when shown
};
TteFrameLayout LayoutTteFrame(int32_t clientWidth, int32_t clientHeight, int32_t extentWidth, int32_t extentHeight,
                              int32_t hBarHeight, int32_t vBarWidth);

// The fibre lengths and total losses a working copy shares with the global report, as they
// stood when the editor opened: Cancel puts them back, so that it drops the cell edits too.
class TteSharedArrays {
 public:
  void Take(const ReportData& data);
  void Restore(ReportData& data) const;

 private:
  std::vector<int32_t> fiberLength_;
  std::vector<int32_t> totalLoss_;
};

// ---- The editor window and its panes

// Ids of the frame's bars and what the window shows.
inline constexpr int32_t kTteFrameHBar = 900;
inline constexpr int32_t kTteFrameVBar = 901;
inline constexpr int32_t kTteCaptionText = 236;  // "Calculation Result/Edit"
inline constexpr int32_t kTteHelpTopic = 64;
inline constexpr int32_t kTteIcon = 116;
inline constexpr int32_t kTteBackground = 7;  // light grey of the palette

// How every paint of the editor starts: the window's background colour, a transparent text
// background and font 0 of the run's resources.
void PrepareTteDc(platform::Dc& dc, platform::Colour background);

// The base of every pane of the editor: it knows the shared record and the working copy and
// sits on the light grey, as do its buttons, group boxes and static texts.
class TteBase : public platform::Window {
 public:
  TteBase(platform::Window* parent, TteData& data);

  TteData& GetTteData() const { return *data_; }
  ReportData& GetReportData() const { return data_->GetReportData(); }

  // A derived pane calls it first, then draws.
  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;
  void EvCtlColor(platform::Window& control, int32_t kind, platform::Colour& text, platform::Colour& back) override;

 private:
  TteData* data_;
};

// One of the two children of the client: the grid container on the left, the button panel on
// the right. Both hear every notification, the grid container first.
class TtePane : public TteBase {
 public:
  using TteBase::TteBase;
  // The grid container: the least size it needs; the button panel: its size.
  virtual platform::Extent GetExtent() const = 0;
  virtual int32_t Notify(int32_t code) = 0;
};

class TteClient;
// What makes the two panes of a client; an empty maker leaves that pane out.
struct TtePaneMakers {
  std::function<TtePane*(TteClient& parent, TteData& data)> preview;
  std::function<TtePane*(TteClient& parent, TteData& data)> operate;
};
// The makers the next editors use; returns the ones they replace.
TtePaneMakers SetTtePaneMakers(TtePaneMakers makers);

// Holds the grid container and the button panel side by side and shifts both by the frame's
// scroll offsets when the frame is smaller than they need.
class TteClient : public TteBase {
 public:
  TteClient(platform::Window* parent, TteData& data);

  // Width: the grid container's and the button panel's side by side; height: the larger one.
  platform::Extent GetExtent() const;
  // Passes the code on, the grid container first; recomputes the offsets for the frame bars.
  int32_t Notify(int32_t code);

  TtePane* GetPreview() const { return preview_; }
  TtePane* GetOperate() const { return operate_; }
  platform::Point GetScrollOffset() const { return offset_; }

  void EvSize(uint32_t sizeType, const platform::Extent& clientSize) override;

 private:
  void LayoutPanes();
  void UpdateScrollOffsets();

  TtePane* preview_ = nullptr;
  TtePane* operate_ = nullptr;
  platform::Point offset_{0, 0};
};

// The steps of a frame scroll state for a pane that needs extent pixels in client pixels: none
// needed puts the position at the minimum, else a line is one pixel and a page the client,
// in the state's range.
void SetTteFrameSteps(TteScrollState& state, int32_t extent, int32_t client);
// The pane's shift for a scroll position at that fraction of its range.
int32_t TteScrollOffset(double fraction, int32_t extent, int32_t client);

// The total-table editor: an MDI child that edits a copy of the global report. End installs
// the copy when the window goes; Cancel or a close drops it and every cell edit with it.
// Either way the window hands control back to the report when it is cleaned up.
class TotalTableEdit : public platform::MdiChild, public TteNotifyTarget {
 public:
  explicit TotalTableEdit(platform::MdiClient& client);
  ~TotalTableEdit() override;

  // The frame's part of a code, then the client's; returns the client's answer.
  int32_t Notify(int32_t code) override;

  TteData& GetTteData() const { return *data_; }
  TteClient& GetClient() const { return *client_; }
  platform::ScrollBar& GetFrameBar(int32_t id) const { return id == kTteFrameVBar ? *vBar_ : *hBar_; }
  int32_t IsApplied() const { return applied_; }

  void SetupWindow() override;
  void CleanupWindow() override;
  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;
  void EvSize(uint32_t sizeType, const platform::Extent& clientSize) override;
  void EvChildNotify(int32_t childId, int32_t code) override;

 private:
  void LayoutFrame(const platform::Extent& clientSize);

  std::unique_ptr<ReportData> copy_;
  std::unique_ptr<TteData> data_;
  platform::ScrollBar* hBar_;
  platform::ScrollBar* vBar_;
  TteClient* client_;
  int32_t applied_ = 0;
  TteSharedArrays atOpening_;
};

// Makes and shows the editor on a copy of the global report; 1 when it is open.
int32_t OpenTotalTableEdit(platform::MdiClient& client);
