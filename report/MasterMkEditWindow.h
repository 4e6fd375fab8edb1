// The master set-up by markers: an MDI child with one page per test site whose master is a
// trace, the master trace of the direction, built by merging the analysed events of the site's
// cores and then corrected with the trace view's markers. The master's event count and
// distances are derived from that trace.
#pragma once

#include <cstdint>

#include "report/MasterEditWindow.h"
#include "trace/OtdrEventData.h"

class MakeMasterMkWindow;
class ZeltoOtdrData;

// 1 when both traces have a block of the same distance range and resolution.
bool SameRangeAndResolution(const ZeltoOtdrData& a, const ZeltoOtdrData& b);

// Merges a core's analysed events into the master trace of the same direction: an event that
// falls in the window around a master event moves it to the smallest position seen, any other
// one between the start and the end is inserted. The windows are those of the master before the
// merge.
class MasterEventMerger {
 public:
  void MergeEvents(ZeltoOtdrData& master, ZeltoOtdrData& core);
  // Inserts a copy of event in position order; nothing when the master is full, the event
  // lies at or outside its start and end, or strictly inside a window.
  void InsertEvent(ZeltoOtdrData& master, const OtdrEventData& event);

  int32_t WindowCount() const { return count_; }
  int32_t Lower(int32_t i) const { return i >= 0 && i < count_ ? lower_[i] : 0; }
  int32_t Upper(int32_t i) const { return i >= 0 && i < count_ ? upper_[i] : 0; }

 private:
  void BuildWindows(const ZeltoOtdrData& master);
  // The event in position order, the entries after it moved up; nothing when the master is full.
  void PutEvent(ZeltoOtdrData& master, const OtdrEventData& event);
  int32_t lower_[kMaxEventEntries] = {};
  int32_t upper_[kMaxEventEntries] = {};
  int32_t count_ = 0;
};

class MasterMkEditWindow final : public MasterSetupWindow {
 public:
  MasterMkEditWindow(platform::MdiClient& client, const char* caption);
  ~MasterMkEditWindow() override;

  // The command routine of the pages' buttons.
  enum Code : int32_t {
    CmdEnableNext = 0,
    CmdCondition = 5,
    CmdNext = 6,
    CmdCancel = 7,
    CmdHelp = 8,
    CmdDistance = 9,
  };
  void DoCommand(int32_t code);
  void ShowPage(int32_t page);
  int32_t GetPage() const { return page_; }
  void EnableNext() { DoCommand(CmdEnableNext); }
  MakeMasterMkWindow& SitePage(int32_t site) { return site == 2 ? *site2_ : *site1_; }
  MakeMasterMkWindow& ShownPage() { return SitePage(page_); }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }

  // The report's analysis settings onto the current trace of the page shown, and its master
  // built afresh once the user agreed.
  void AutoDetect();
  void MergeEvents(ZeltoOtdrData& master, ZeltoOtdrData& core) { merger_.MergeEvents(master, core); }
  void InsertEvent(ZeltoOtdrData& master, const OtdrEventData& event) { merger_.InsertEvent(master, event); }

  void UpdateView(int32_t code) override;
  int32_t HasTraces() override;
  void ReanalyseTraces() override { AutoDetect(); }
  void SetupWindow() override;

 private:
  void Distance();

  MakeMasterMkWindow* site1_ = nullptr;
  MakeMasterMkWindow* site2_ = nullptr;
  MasterEventMerger merger_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t page_ = 1;
};

// The open Marker Editing window, or null.
MasterMkEditWindow* OpenMasterMkEditWindow();
// Creates and shows it over the MDI client on the global report; 1 when open.
int32_t CreateMasterMkEditWindow(platform::MdiClient& client);
