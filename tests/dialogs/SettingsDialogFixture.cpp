/*
 * Supplies the traces and dialog records that the settings dialog tests work on. A trace is
 * written to a file in the fixture's directory, from a synthetic fibre or a built image, then
 * loaded back and attached to gOtdrDataList, so tests get it as a real load leaves it. The record
 * functions copy a trace's values into the form the dialogs edit, scaling whole-number header
 * fields to decimals. A record is a copy, so a change to the trace must be made before the record
 * is taken.
 */
#include "tests/dialogs/SettingsDialogFixture.h"

#include <memory>

#include "formats/DataFileRW.h"
#include "platform/Input.h"
#include "tests/support/SyntheticTrace.h"
#include "tests/support/TraFileBuilder.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"

namespace {

// A measured fibre with a splice and a connector; searched, it has entries.
void BuildFibre(ZeltoOtdrData& t, bool events) {
  // The fibre ends at sample 2500 of 3000, which leaves samples past its end. Thresholds are
  // stored in thousandths, so 50, 45000 and 5000 reach the dialog as 0.05, 45 and 5. The search
  // runs last, on the finished trace; without it the event count is set to 0.
  SyntheticTraceSetup setup;
  setup.SampleCount = 3000;
  setup.Events = {Splice(800, 0.5), Connector(1500, 0.3, 45.0)};
  setup.EndIndex = 2500;
  BuildSyntheticTrace(setup, t);
  t.SetLabel("settings");
  t.Header->SpliceLossThreshold = 50;
  t.Header->ReturnLossThreshold = 45000;
  t.Header->FiberEndThreshold = 5000;
  t.SetBackscatterLevel(30000);
  if (events) t.RunAutoSearch();
  else t.EventCount = 0;
}

// The string is built from the iterator range and not from a pointer, so zero bytes inside the
// image do not end it early.
void WriteImage(const std::string& path, const std::vector<uint8_t>& image) {
  testing_support::WriteFileBytes(path, std::string(image.begin(), image.end()));
}

}  // namespace

const char* NameOf(TraceFile kind) {
  switch (kind) {
    case TraceFile::None: return "no trace";
    case TraceFile::Vtd: return "VTD";
    case TraceFile::VtdNoEvents: return "VTD without events";
    case TraceFile::Sor: return "SOR";
    case TraceFile::TraV1: return "version-1 TRA";
    case TraceFile::TraV2: return "version-2 TRA";
    case TraceFile::Trb: return "TRB";
  }
  // Reached only by a value outside the enumerators; with no default label, a compiler can warn
  // when a new kind is not handled above.
  return "?";
}

// Returns null for None and for a failed load or attach, the failures also being reported to the
// test. On success the pointer is released to the list, so the caller must not delete it, and it
// is not to be used after CloseTraces.
ZeltoOtdrData* SettingsDialogFixture::LoadCurrentTrace(TraceFile kind) {
  using namespace testing_support;
  std::string path;
  switch (kind) {
    case TraceFile::None: return nullptr;
    case TraceFile::Vtd:
    case TraceFile::VtdNoEvents:
    case TraceFile::Sor: {
      ZeltoOtdrData source;
      BuildFibre(source, kind != TraceFile::VtdNoEvents);
      // The extension is all that sets the SOR case apart from the VTD one with events: both save
      // the same fibre.
      path = files_.File(kind == TraceFile::Sor ? "fibre.SOR" : "fibre.VTD");
      DataFileRW writer;
      // A failed save is only recorded here, because an ASSERT macro cannot be used in a function
      // that returns a value. The load below then reports in its turn.
      EXPECT_EQ(writer.Save(path.c_str(), source), 1) << NameOf(kind);
      break;
    }
    case TraceFile::TraV1:
      path = files_.File("v1.TRA");
      WriteImage(path, TraV1().Build(kSummaryV1));
      break;
    case TraceFile::TraV2:
      path = files_.File("v2.TRA");
      WriteImage(path, TraV2().Build(kSummaryV2));
      break;
    case TraceFile::Trb:
      path = files_.File("b.TRB");
      WriteImage(path, TrbV2().Build(kSummaryV2));
      break;
  }
  // The unique_ptr keeps the trace until the list has accepted it, so the early returns below free
  // it.
  auto trace = std::make_unique<ZeltoOtdrData>();
  DataFileRW reader;
  if (reader.Load(path.c_str(), *trace) != 1) {
    ADD_FAILURE() << NameOf(kind) << " did not load: " << reader.GetResult();
    return nullptr;
  }
  if (gOtdrDataList->Attach(trace.get(), -1) != 1) {
    ADD_FAILURE() << "no free slot";
    return nullptr;
  }
  return trace.release();
}

void SettingsDialogFixture::CloseTraces() { gOtdrDataList->CloseAll(); }

ThresholdsData ThresholdsOf(const ZeltoOtdrData& trace) {
  ThresholdsData d;
  d.SpliceLoss = trace.Header->SpliceLossThreshold * 0.001;
  d.ReturnLoss = trace.Header->ReturnLossThreshold * 0.001;
  d.FiberEnd = trace.Header->FiberEndThreshold * 0.001;
  return d;
}

BackScatterLevelData BackScatterLevelOf(const ZeltoOtdrData& trace) {
  BackScatterLevelData d;
  d.Wavelength = trace.Header->Wavelength * 0.0001;
  // The level is stored as a positive number of thousandths and shown negative: 30000 becomes
  // -30.0.
  d.Level = -trace.GetBackscatterLevel() * 0.001;
  return d;
}

TraceConditionData TraceConditionOf(ZeltoOtdrData& trace) {
  TraceConditionData d;
  d.Ior = trace.GetIor();
  d.FilOn = trace.ApproximationApplied;
  d.FilPossible = trace.SupportsApproximation();
  d.Method = trace.IsTwoPointMethod();
  d.AutoSearch = trace.AutoSearchEnabled;
  d.HasEvents = trace.EventCount > 0 ? 1 : 0;
  d.BothEnds = trace.TraceKind == TraceKindBothEnds ? 1 : 0;
  return d;
}

TraceInfoData TraceInfoOf(const ZeltoOtdrData& trace) {
  TraceInfoData d;
  // sizeof gives the whole array, terminator included, so a longer trace text is cut here at a
  // whole character.
  CopyTraceInfoText(d.CableId, sizeof d.CableId, trace.GetCableId());
  CopyTraceInfoText(d.FiberId, sizeof d.FiberId, trace.GetFiberId());
  CopyTraceInfoText(d.OriginatingLocation, sizeof d.OriginatingLocation, trace.GetOriginatingLocation());
  CopyTraceInfoText(d.TerminatingLocation, sizeof d.TerminatingLocation, trace.GetTerminatingLocation());
  CopyTraceInfoText(d.CableCode, sizeof d.CableCode, trace.GetCableCode());
  CopyTraceInfoText(d.Operator, sizeof d.Operator, trace.GetInfoOperator());
  return d;
}

// Control+A and Backspace empty the edit first, as old text would otherwise use up part of its
// length limit. The new text is typed and not set directly, so the limit applies to it; an empty
// string just leaves the edit cleared.
void Retype(platform::testing::DialogDriver& d, int32_t id, const std::string& utf8) {
  d.Focus(id);
  d.Key('A', platform::kMkControl);
  d.Key(platform::kVkBack);
  if (!utf8.empty()) d.Type(id, utf8);
}
