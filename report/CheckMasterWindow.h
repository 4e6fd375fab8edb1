// The master check of a two-way Reference Distance master: each event's Test Site1 distance
// against the same event as Test Site2 measured it, turned into the Test Site1 direction, OK or
// NG by the master's tolerance between the sites. It reads what the site pages hold, so it
// checks what the user typed before anything is stored.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Window.h"
#include "report/MasterFile.h"

namespace platform {
class ScrollBar;
class Static;
}  // namespace platform
class MasterEditWindow;
class ZeltoTButton;

enum CheckMasterControlId : int32_t {
  kCmScroll = 100,
  kCmErrorSetup = 104,
  kCmNext = 105,
  kCmCancel = 106,
  kCmHelp = 107,
  kCmBack = 108,
  kCmColumn = 200,
  kCmSite1 = 350,
  kCmSite2 = 400,
  kCmJudge = 450,
};

// The check itself on the distances of both sites (km x 10^6, event order of each site, the
// END event last): the Test Site2 distances turned into the Test Site1 direction and the OK
// flag of each event.
struct MasterCheckResult {
  std::vector<int32_t> Converted;
  std::vector<int32_t> Ok;
};
MasterCheckResult CheckMasterDistances(const std::vector<int32_t>& site1, const std::vector<int32_t>& site2,
                                       const ToleranceValue& tolerance);

class CheckMasterWindow final : public platform::Window {
 public:
  explicit CheckMasterWindow(MasterEditWindow& owner);

  void Compute();
  void Display();
  void EnableNext(int32_t code);
  void UpdateView(int32_t code);
  void SetCaptions();
  const MasterCheckResult& Result() const { return result_; }
  int32_t ScrollPosition() const;

  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;
  void EvShowWindow(bool show, uint32_t status) override;
  bool EvCommand(int32_t id) override;
  void EvChildNotify(int32_t childId, int32_t code) override;
  void EvCtlColor(platform::Window& control, int32_t kind, platform::Colour& text, platform::Colour& back) override;

 private:
  void Next();
  void ErrorSetup();
  void Navigate(int32_t from, bool back);
  bool Highlights(const platform::Window& control) const;
  void MakeCell(int32_t row, int32_t column);

  MasterEditWindow& owner_;
  int32_t count_ = 0;
  MasterCheckResult result_;
  int32_t cw_ = 8, ch_ = 16;
  ZeltoTButton* buttons_[5] = {};  // 104, 105, 108, 106, 107
  ZeltoTButton* columns_[15] = {};
  platform::Static* cells_[3][15] = {};
  platform::ScrollBar* scroll_ = nullptr;
};
