/*
 * Composes a master trace one core per Step: the core's trace is loaded into work_, merged into
 * master_, and the core is marked usable or not in the global report. The free functions
 * NextComposeCore and ComposeRunEnds decide which core follows and when the run is over. Cores
 * that cannot be read are collected in unreadable_ and do not stop the run.
 */
#include "report/RptComposeDlg.h"

#include <algorithm>
#include <cstdio>

#include "core/GlobalObject.h"
#include "core/ZeltoLib.h"
#include "formats/DataFileRW.h"
#include "report/MasterMkEditWindow.h"
#include "report/ReportData.h"
#include "report/ReportText.h"
#include "trace/ZeltoOtdrData.h"

namespace {

enum : int32_t { kTextCoreNo = 259, kTextSite1Compose = 444, kTextSite2Compose = 445 };
// A long run composes this many cores at its start and as many at its end.
constexpr int32_t kComposeEdge = 4;

const char* Text(int32_t id) { return gZeltoLib ? gZeltoLib->GetText(id) : ReportText(id); }

}  // namespace

// From start 0 over 20 cores the run takes 0 to 3, jumps to 16 and ends after 19. With 8 cores or
// fewer left from start there is no jump and each one is composed.
int32_t NextComposeCore(int32_t current, int32_t start, int32_t cores) {
  if (cores - start > 2 * kComposeEdge && current == start + kComposeEdge - 1) return cores - kComposeEdge;
  return current + 1;
}

// A quick run also stops at the jump of NextComposeCore, since its target lies beyond the first
// four cores.
int32_t ComposeRunEnds(int32_t current, int32_t start, int32_t cores, int32_t quick) {
  return current >= cores || (quick && current >= start + kComposeEdge) ? 1 : 0;
}

RptComposeDlg::RptComposeDlg(platform::Window* parent, int32_t startCore, int32_t quick, int32_t direction,
                             ZeltoOtdrData& master, ZeltoOtdrData& work)
    : ExecutingDlg(parent),
      currentCore_(startCore),
      startCore_(startCore),
      quick_(quick),
      direction_(direction),
      master_(master),
      work_(work) {}

int32_t RptComposeDlg::Start() {
  SetStatusText1(Text(direction_ == 1 ? kTextSite2Compose : kTextSite1Compose));
  return 1;
}

int32_t RptComposeDlg::Step() {
  ReportData* r = GlobalReportData();
  // Read again on every step; a missing report counts as 0 cores, so the next test returns before
  // r is used.
  const int32_t cores = r ? std::clamp(r->NumberOfCore, 0, kMaxReportCores) : 0;
  if (currentCore_ < 0 || ComposeRunEnds(currentCore_, startCore_, cores, quick_)) return 0;
  char status[64];
  std::snprintf(status, sizeof status, "%s %d", Text(kTextCoreNo), currentCore_ + 1);
  SetStatusText2(status);
  int32_t result = DataFileLoaded;
  if (r->LoadAnalysedTrace(direction_, currentCore_, work_, nullptr, &result) && work_.HasBlock()) {
    // Compared before merging, so the verdict rests on the master as it was before this core's
    // events went in.
    const bool same = SameRangeAndResolution(master_, work_);
    if (MasterMkEditWindow* w = OpenMasterMkEditWindow()) w->MergeEvents(master_, work_);
    else merger_.MergeEvents(master_, work_);
    r->SetCoreUsable(currentCore_, same ? 1 : 0);
  } else {
    // A core that cannot be read is not used either, and its caller is told why.
    r->SetCoreUsable(currentCore_, 0);
    // The result can still be DataFileLoaded here, when the load succeeded but left work_ without
    // a block.
    unreadable_.push_back({currentCore_, result});
  }
  // Advances after a failed core too, and the return value then reports the end together with the
  // last core.
  currentCore_ = NextComposeCore(currentCore_, startCore_, cores);
  return ComposeRunEnds(currentCore_, startCore_, cores, quick_) ? 0 : 1;
}
