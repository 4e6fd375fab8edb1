/*
 * Fills two traces that show the same fibre from opposite ends, each with synthetic samples and a
 * hand-written entry list. Build makes the samples and clears the entries; AddEntry then appends
 * them in ascending position, which FibreLength relies on when it takes the last entry as the
 * fibre's end.
 */
#include "tests/support/BothEndsPair.h"

#include "tests/support/SyntheticTrace.h"
#include "trace/BothEndsCompose.h"
#include "trace/ZeltoOtdrData.h"

namespace both_ends {

namespace {

bool Build(ZeltoOtdrData& t, const SyntheticTraceSetup& setup) {
  if (!t.HasBlock() && !t.AllocateDataBlock()) return false;
  BuildSyntheticTrace(setup, t);
  t.EventCount = 0;
  return true;
}

}  // namespace

// Does nothing when the entry list is full. M1 and M3 lie 40 samples either side of the index, but
// M1 stops at 0: index 100 gives 60 and 140, index 0 gives 0 and 40.
void AddEntry(ZeltoOtdrData& t, int32_t index, int32_t role, int32_t spliceLoss) {
  const int32_t n = t.UsedEventCount();
  if (n >= kMaxEventEntries) return;
  OtdrEventData& e = t.Events[n];
  e = OtdrEventData();
  e.Position = t.IndexToDistance(index);
  e.Role = role;
  e.SpliceLoss = spliceLoss;
  e.Markers[MarkerM1] = index > 40 ? index - 40 : 0;
  e.Markers[MarkerM2] = index;
  e.Markers[MarkerY2] = index + 10;
  e.Markers[MarkerM3] = index + 40;
  t.SectionIors[n] = t.GetIor();
  t.EventCount = n + 1;
}

int32_t FibreLength(const ZeltoOtdrData& a) {
  const int32_t n = a.UsedEventCount();
  return n > 0 ? static_cast<int32_t>(a.GetLengthBetween(0, a.Events[n - 1].Position)) : 0;
}

std::string LengthTextOf(const ZeltoOtdrData* a, int32_t length) {
  char text[32];
  LengthText(a, length, text, sizeof text);
  return text;
}

bool BuildSiteOne(ZeltoOtdrData& a) {
  SyntheticTraceSetup s;
  s.Events = {Splice(kSplice, 0.5), Connector(kConnector, 0.3, 45.0)};
  s.EndIndex = kEnd;
  if (!Build(a, s)) return false;
  AddEntry(a, kStart, EventRoleStart, NoValue);
  AddEntry(a, kSplice, EventRoleEvent, 500);
  AddEntry(a, kConnector, EventRoleEvent, 300);
  AddEntry(a, kEnd, EventRoleEnd, NoValue);
  return true;
}

bool BuildSiteTwo(ZeltoOtdrData& b) {
  SyntheticTraceSetup s;
  // Subtracting from kEnd mirrors A's indexes, so A's order is reversed to keep this list
  // ascending.
  s.Events = {Splice(kEnd - kSiteTwoOnly, 0.4), Connector(kEnd - kConnector, 0.3, 45.0), Splice(kEnd - kSplice, 0.5)};
  s.EndIndex = kEnd;
  if (!Build(b, s)) return false;
  AddEntry(b, 0, EventRoleStart, NoValue);
  AddEntry(b, kEnd - kSiteTwoOnly, EventRoleEvent, kSiteTwoOnlyLoss);
  // A's entries hold 300 for this connector and 500 for the splice below, so the means of both
  // ends are 320 and 480, values that neither end has by itself.
  AddEntry(b, kEnd - kConnector, EventRoleEvent, 340);
  AddEntry(b, kEnd - kSplice, EventRoleEvent, 460);
  AddEntry(b, kEnd, EventRoleEnd, NoValue);
  return true;
}

}  // namespace both_ends
