// The progress dialog that composes the master trace of one direction in the Marker Editing
// method: core after core the core's trace is read, analysed and its events merged into the
// master trace. Only the first four and the last four cores of a long run are composed; a quick
// run covers the four cores the page shows.
#pragma once

#include <cstdint>
#include <vector>

#include "report/ExecutingDlg.h"
#include "report/MasterMkEditWindow.h"

class ZeltoOtdrData;

// The core composed after current in a run from start over cores cores.
int32_t NextComposeCore(int32_t current, int32_t start, int32_t cores);
// 1 when a run that reached current is over.
int32_t ComposeRunEnds(int32_t current, int32_t start, int32_t cores, int32_t quick);

class RptComposeDlg final : public ExecutingDlg {
 public:
  // A core whose trace could not be read, and the DataFileResult of the read.
  struct Unreadable {
    int32_t Core;
    int32_t Result;
  };

  // master and work are the caller's; work is reused for every core.
  RptComposeDlg(platform::Window* parent, int32_t startCore, int32_t quick, int32_t direction, ZeltoOtdrData& master,
                ZeltoOtdrData& work);

  // Status text 1 names the site.
  int32_t Start() override;
  // One core: its number in status text 2, then read, analysed and merged.
  int32_t Step() override;

  const std::vector<Unreadable>& UnreadableCores() const { return unreadable_; }

 private:
  int32_t currentCore_;
  int32_t startCore_;
  int32_t quick_;
  int32_t direction_;
  ZeltoOtdrData& master_;
  ZeltoOtdrData& work_;
  std::vector<Unreadable> unreadable_;
  MasterEventMerger merger_;  // without an open window
};
