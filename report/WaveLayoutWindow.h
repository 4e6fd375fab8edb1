// The waveform page set-up: on the Layout tab the waveforms per page (by page picture), the
// image kind, whether each event gets its own cell and in which order; on the Header tab the
// title and the twelve header slots; on the Core No. tab the two compositions of the
// core-number field and the name of its total-loss item.
#pragma once

#include <cstdint>

#include "report/LayoutTabFrame.h"

enum WaveLayoutControlId : int32_t {
  kWaveImageList = 200,
  kWaveEventPrint = 260,
  kWaveOrderCore = 270,
  kWaveOrderEvent = 271,
  kCoreNoChange = 104,
  kCoreNoFirst = 200,   // 200..202
  kCoreNoSecond = 203,  // 203..205
};

inline constexpr int32_t kWaveFormats = 5;
inline constexpr int32_t kWaveImageKinds = 6;

// The page picture with `cells` waveform cells (1, 2, 4, 6 or 8) in r.
void DrawWavePagePicture(platform::Dc& dc, const platform::Rect& r, int32_t cells);

class WvLayoutWindow : public LayoutPage {
 public:
  WvLayoutWindow(LayoutTabFrame& frame, ReportData* report);

  void SetupWindow() override;
  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;
  bool EvCommand(int32_t id) override;
  void EvChildNotify(int32_t childId, int32_t code) override;

  // Takes the list's image kind; only an image with event markers and more than one waveform
  // per page lets each event have its own cell.
  void ApplyImageKind();
  // Takes "Output of each event"; the order radios answer only while it is on.
  void SyncEventPrint();

  const platform::Rect& Picture(int32_t format) const { return pictures_[format]; }

 protected:
  bool ClickPage(const platform::Point& p) override;
  void AfterClick() override { ApplyImageKind(); }

 private:
  void ShowOrder();

  platform::Rect pictures_[kWaveFormats];
};

class WvItemWindow : public LayoutHeaderPage {
 public:
  WvItemWindow(LayoutTabFrame& frame, ReportData* report);
};

class NoWindow : public LayoutPage {
 public:
  NoWindow(LayoutTabFrame& frame, ReportData* report);

  void SetupWindow() override;
  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;
  bool EvCommand(int32_t id) override;
  void EvChildNotify(int32_t childId, int32_t code) override;
  void EvShowWindow(bool show, uint32_t status) override;

  // The ten item names back to their defaults (the total-loss one named as set while a part
  // uses it) and the six lists filled with them.
  void FillParts();
  // Change answers only while a part is the total loss.
  void EnableChange();

 private:
  // The second composition is shown only while each event has its own cell.
  void ShowSecondSet();
  bool UsesTotalLoss() const;
};

class WaveLayoutWindow : public LayoutTabFrame {
 public:
  // Edits report, which must outlive the window.
  WaveLayoutWindow(platform::Window* parent, ReportData* report);
};
