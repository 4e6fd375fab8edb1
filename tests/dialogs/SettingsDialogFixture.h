// For the tests of the trace viewer's settings dialogs: the global object with a trace of a
// chosen file kind loaded from a file into the trace list and made current, the records filled
// from it as the menu commands fill them, and the user's ways of replacing an edit's text.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/ZeltoBackScatterLevelDlg.h"
#include "dialogs/ZeltoTConditionDlg.h"
#include "dialogs/ZeltoThresholdsDlg.h"
#include "dialogs/ZeltoTraceInfoDlg.h"
#include "platform/testing/DialogDriver.h"
#include "tests/core/GlobalFixture.h"

class ZeltoOtdrData;

enum class TraceFile { None, Vtd, VtdNoEvents, Sor, TraV1, TraV2, Trb };
const char* NameOf(TraceFile kind);

class SettingsDialogFixture : public GlobalFixture {
 protected:
  // Writes a file of that kind, loads it with DataFileRW into a new record and attaches it as
  // the current trace; null (and a test failure) when that fails, null for None.
  ZeltoOtdrData* LoadCurrentTrace(TraceFile kind);
  // Closes every trace.
  void CloseTraces();

  testing_support::TempDir files_;
};

// The records as the menu commands fill them from a trace.
ThresholdsData ThresholdsOf(const ZeltoOtdrData& trace);
BackScatterLevelData BackScatterLevelOf(const ZeltoOtdrData& trace);
TraceConditionData TraceConditionOf(ZeltoOtdrData& trace);
TraceInfoData TraceInfoOf(const ZeltoOtdrData& trace);

// Focuses the edit, selects all of it, deletes it and types utf8 key by key.
void Retype(platform::testing::DialogDriver& d, int32_t id, const std::string& utf8);
