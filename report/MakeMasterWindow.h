// The master event table of one test site in the Reference Distance master window: the
// master's events as columns (name, type, distance from this site), distances typed or taken
// from the cursor of the current trace, and the traces of the site's cores loaded for
// reference. The page's own trace list owns those traces; while the page is in front they are
// lent to the global trace list, which is always emptied without deleting before any of them
// is freed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Window.h"
#include "report/MasterFile.h"
#include "trace/OtdrDataList.h"

namespace platform {
class ScrollBar;
class Control;
}  // namespace platform
class MasterEditWindow;
class ZeltoOtdrData;
class ZeltoTButton;
class ZeltoTComboBox;
class ZeltoTEdit;

inline constexpr int32_t kMasterPageEvents = 102;
inline constexpr int32_t kMasterPageMaxColumns = 15;

// Control ids of a site page.
enum MakeMasterControlId : int32_t {
  kMmScroll = 100,
  kMmLoadTrace = 101,
  kMmLoadMaster = 102,
  kMmSaveMaster = 103,
  kMmCondition = 104,
  kMmNext = 105,
  kMmCancel = 106,
  kMmHelp = 107,
  kMmMarker = 109,
  kMmColumn = 200,  // + visible column
  kMmType = 250,    // + visible column
  kMmDistance = 300,
};

// The distance text of a table cell: km x 10^6 in the display unit, three decimals.
std::string MasterDistanceText(int32_t distance);
// A typed distance in the display unit as km x 10^6; false for a value below 0 or beyond what
// the stored integer holds. An empty or non-numeric text reads as 0.
bool ParseMasterDistance(const std::string& text, int32_t& distance);
// The distance from the start (or from REF when set) of the cursor of trace, km x 10^6; false
// without a cursor or with an IOR that gives no length.
bool CursorMasterDistance(const ZeltoOtdrData& trace, int32_t& distance);

class MakeMasterWindow final : public platform::Window {
 public:
  MakeMasterWindow(MasterEditWindow& owner, int32_t site);
  ~MakeMasterWindow() override;

  int32_t Site() const { return site_; }
  int32_t Count() const { return count_; }
  int32_t Distance(int32_t event) const { return InRange(event) ? distance_[event] : 0; }
  void SetDistance(int32_t event, int32_t value) {
    if (InRange(event)) distance_[event] = value;
  }
  const char* Name(int32_t event) const { return InRange(event) ? name_[event] : ""; }
  int32_t Used(int32_t event) const { return InRange(event) ? type_[event].Used[0] : 0; }
  int32_t Connector(int32_t event) const { return InRange(event) ? type_[event].Connector[0] : 0; }
  void SetType(int32_t event, int32_t used, int32_t connector);
  int32_t CurrentIndex() const { return current_; }
  void SetCurrentIndex(int32_t index) { current_ = index; }
  OtdrDataList& Traces() { return traces_; }
  int32_t ScrollPosition() const;
  bool EditOpen() const { return editOpen_; }

  void LoadFromMaster();
  void StoreToMaster();
  void RefreshColumns();
  // 0 enables Next, 1 disables it.
  void EnableNext(int32_t code);
  void UpdateView(int32_t code);
  void SetCaptions();
  // Load Trace: up to four cores from the current index on.
  void LoadTraces();
  // Takes the cursor distance of the current trace into the event of visible column.
  void TakeCursorDistance(int32_t column);
  // Opens the distance box on a visible column (the event must exist).
  void OpenEdit(int32_t column);
  // Empties the global list without deleting, tells the views, then frees the page's traces.
  void ReleaseTraces();

  void SetupWindow() override;
  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;
  void EvLButtonDown(uint32_t modKeys, const platform::Point& p) override;
  void EvShowWindow(bool show, uint32_t status) override;
  bool EvCommand(int32_t id) override;
  void EvChildNotify(int32_t childId, int32_t code) override;
  void EvCtlColor(platform::Window& control, int32_t kind, platform::Colour& text, platform::Colour& back) override;

 private:
  bool InRange(int32_t event) const { return event >= 0 && event < count_; }
  int32_t Columns() const;
  MakeMasterWindow& OtherSite();
  void CommitEdit();
  void HideEdit();
  void EditKey(int32_t kind);
  void Navigate(int32_t from, bool back);
  int32_t CellLeft(int32_t column) const;
  void InvalidateColumn(int32_t column);
  void LayOut();
  void MakeEdit();

  MasterEditWindow& owner_;
  int32_t site_;
  char name_[kMasterPageEvents][12] = {};
  int32_t distance_[kMasterPageEvents] = {};
  MasterEventData type_[kMasterPageEvents];
  int32_t count_ = 0;
  int32_t current_ = 0;
  int32_t editColumn_ = 0;
  int32_t editEvent_ = -1;
  bool editOpen_ = false;
  OtdrDataList traces_;

  int32_t cw_ = 8, ch_ = 16;
  ZeltoTButton* buttons_[8] = {};  // 101..107, 109
  ZeltoTButton* columns_[kMasterPageMaxColumns] = {};
  ZeltoTComboBox* types_[kMasterPageMaxColumns] = {};
  ZeltoTEdit* edit_ = nullptr;
  platform::ScrollBar* scroll_ = nullptr;
};
