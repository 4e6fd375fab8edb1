/*
 * Builds a synthetic trace, writes its event table by hand instead of searching for events, and
 * lets the analyzer and LoadEventsFromTables turn the rows into entries.
 */
#include "tests/support/EditableTrace.h"

#include "analysis/EventAnalyzer.h"
#include "tests/support/SyntheticTrace.h"
#include "trace/ZeltoOtdrData.h"

bool BuildEditableTrace(ZeltoOtdrData& t, int32_t endIndex, double event2ReturnLossDb) {
  const bool connector = event2ReturnLossDb > 0.0;
  SyntheticTraceSetup s;
  s.Events = {Splice(kEditEvent1, 0.5), Connector(kEditEvent2, 0.3, event2ReturnLossDb)};
  s.EndIndex = endIndex;
  BuildSyntheticTrace(s, t);
  OtdrEventTable& et = *t.EventTable;
  et.Count = 2;
  et.StartIndex = kEditStart;
  et.EndIndex = static_cast<uint16_t>(endIndex);
  et.LastIndex = 19999;
  // The table holds 16-bit indexes, so endIndex must not exceed 65535.
  const auto u16 = [](int32_t v) { return static_cast<uint16_t>(v); };
  et.Rows[0] = OtdrEventRow{4, u16(kEditStart + 150), u16(kEditEvent1), u16(kEditEvent1 + 150), u16(kEditEvent2 - 20)};
  et.Rows[1] = OtdrEventRow{u16(connector ? 1 : 4), u16(kEditEvent1 + 150), u16(kEditEvent2), u16(kEditEvent2 + 150), u16(endIndex - 20)};
  // The end row stands behind the two counted ones. Loading yields the start, two events and the
  // end, hence the 4 tested below.
  et.Rows[2] = OtdrEventRow{14, u16(kEditEvent2 + 150), u16(endIndex), u16(endIndex), u16(endIndex)};
  EventAnalyzer().CalcEventResults(t, 1);
  return t.LoadEventsFromTables(1) == 4;
}
