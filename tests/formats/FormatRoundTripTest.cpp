// A trace loaded, saved under a new name and loaded again keeps what its file held: the fibre
// totals of the result table, the event entries and the fibre end, in every format the program
// writes. SOR files are also read field by field here, as another program would read them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/ZeltoAppData.h"
#include "formats/DataFileRW.h"
#include "formats/SorFile.h"
#include "formats/VtdFile.h"
#include "platform/Bytes.h"
#include "tests/support/SyntheticTrace.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TraFileBuilder.h"
#include "trace/TraceServices.h"
#include "trace/ZeltoOtdrData.h"

namespace {

using testing_support::BlockFileBuilder;
using testing_support::Bytes;
using testing_support::TempDir;

constexpr int32_t kTotalLoss = 2564;        // 2.564 dB
constexpr int32_t kTotalReturnLoss = 30279;  // 30.279 dB
constexpr int32_t kTotalUnitLoss = 341;
// The loss and return loss the canonical TRA and TRB files hold.
constexpr int32_t kBlockFileTotalLoss = 950;
constexpr int32_t kBlockFileTotalReturnLoss = 30000;
// A total the reader recomputes from the samples: only known to be there.
constexpr int32_t kComputed = -1;

std::string DemoSor() { return std::string(ZELTO_SOURCE_DIR) + "/fuzz/corpus/sor/demo_ab.sor"; }

Bytes ReadBytes(const std::string& path) {
  const std::string s = testing_support::ReadFileBytes(path);
  return {s.begin(), s.end()};
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  testing_support::WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
}

void PutI32(Bytes& bytes, size_t offset, int32_t v) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

// ---- SOR key events as another reader sees them ----

struct SorKeyEvent {
  int32_t time = 0;
  std::string code;
  size_t codeAt = 0;  // offset of the code in the image
};

struct SorSummary {
  bool present = false;
  size_t end = 0;  // offset just after the block
  std::vector<SorKeyEvent> events;
  int32_t totalLoss = 0;
  int32_t lossMarkers[2] = {};
  uint16_t returnLoss = 0;
  int32_t returnLossMarkers[2] = {};
};

// The KeyEvents block of a version 1 image, walked by the map and parsed field by field.
SorSummary ReadKeyEvents(const Bytes& image) {
  SorSummary s;
  platform::ByteReader map(image);
  int16_t version = 0, blocks = 0;
  int32_t mapSize = 0;
  if (!map.ReadI16(version) || !map.ReadI32(mapSize) || !map.ReadI16(blocks)) return s;
  size_t offset = static_cast<size_t>(mapSize);
  for (int32_t b = 1; b < blocks; ++b) {
    std::string name(reinterpret_cast<const char*>(image.data() + map.Position()));
    int16_t blockVersion = 0;
    int32_t size = 0;
    if (!map.Skip(name.size() + 1) || !map.ReadI16(blockVersion) || !map.ReadI32(size)) return s;
    if (name != "KeyEvents") {
      offset += static_cast<size_t>(size);
      continue;
    }
    platform::ByteReader in(image);
    int16_t n = 0;
    if (!in.Seek(offset) || !in.ReadI16(n)) return s;
    for (int16_t k = 0; k < n; ++k) {
      SorKeyEvent e;
      int16_t number = 0, attenuation = 0, loss = 0;
      int32_t reflectance = 0;
      char code[6];
      if (!in.ReadI16(number) || !in.ReadI32(e.time) || !in.ReadI16(attenuation) || !in.ReadI16(loss) ||
          !in.ReadI32(reflectance))
        return s;
      e.codeAt = in.Position();
      if (!in.ReadBytes(code, 6) || !in.Skip(2)) return s;
      e.code.assign(code, 6);
      while (in.Remaining() && image[in.Position()] != 0) in.Skip(1);  // the comment
      in.Skip(1);
      s.events.push_back(e);
    }
    s.present = in.ReadI32(s.totalLoss) && in.ReadI32(s.lossMarkers[0]) && in.ReadI32(s.lossMarkers[1]) &&
                in.ReadU16(s.returnLoss) && in.ReadI32(s.returnLossMarkers[0]) && in.ReadI32(s.returnLossMarkers[1]);
    s.end = in.Position();
    return s;
  }
  return s;
}

// demo_ab.sor with its end-to-end loss and optical return loss set, as an instrument that
// measured them writes the file; the checksum is made right again.
Bytes DemoWithTotals() {
  Bytes image = ReadBytes(DemoSor());
  const SorSummary s = ReadKeyEvents(image);
  if (!s.present) return {};
  PutI32(image, s.end - 22, kTotalLoss);
  image[s.end - 10] = static_cast<uint8_t>(kTotalReturnLoss & 0xFF);
  image[s.end - 9] = static_cast<uint8_t>(kTotalReturnLoss >> 8);
  const uint16_t sum = CalcSorCrc16(image.data(), image.size() - 2);
  image[image.size() - 2] = static_cast<uint8_t>(sum & 0xFF);
  image[image.size() - 1] = static_cast<uint8_t>(sum >> 8);
  return image;
}

// ---- source files ----

class PlainSorHost final : public SorFileHost {
 public:
  ZeltoAppData& AppData() override { return GetTraceServices().Settings(); }
  void ShowWarning(int32_t, int32_t) override {}
  int32_t GetLoadZoomMode() override { return 0; }
  int32_t FiberTypeForWavelength(int32_t) override { return 0; }
  int32_t LoadEventsFromTables(ZeltoOtdrData& trace, int32_t mode) override { return trace.LoadEventsFromTables(mode); }
  void ApplyApproximation(ZeltoOtdrData& trace) override { trace.ApplyApproximation(); }
};

// A measured fibre with a splice and a connector, searched with or without REF; the totals
// are then set as a file would hold them. Without events it has no entries at all.
void MakeMeasuredTrace(ZeltoOtdrData& t, bool events, bool ref) {
  SyntheticTraceSetup setup;
  setup.SampleCount = 3000;
  setup.Events = {Splice(800, 0.5), Connector(1500, 0.3, 45.0)};
  setup.EndIndex = 2500;
  BuildSyntheticTrace(setup, t);
  t.SetLabel("round trip");
  t.Header->FixedPoints[FixedPointRef] = ref ? PositionOfIndex(setup, 300) : -1;
  if (events) {
    ASSERT_EQ(t.RunAutoSearch(), 1);
    ASSERT_GE(t.EventCount, 3);
  } else {
    t.EventCount = 0;
  }
  OtdrResultTable& rt = *t.ResultTable;
  rt.TotalLoss = kTotalLoss;
  rt.TotalReturnLoss = kTotalReturnLoss;
  rt.TotalUnitLoss = kTotalUnitLoss;
}

std::string WriteSorSource(TempDir& dir, const std::string& name, bool events, bool ref) {
  ZeltoOtdrData t;
  MakeMeasuredTrace(t, events, ref);
  PlainSorHost host;
  SorFile sor(host);
  const std::string path = dir.File(name);
  EXPECT_EQ(sor.WriteSorFile(path.c_str(), t), 1);
  return path;
}

std::string WriteVtdSource(TempDir& dir, const std::string& name, bool events, bool ref) {
  ZeltoOtdrData t;
  MakeMeasuredTrace(t, events, ref);
  VtdFile vtd;
  const std::string path = dir.File(name);
  EXPECT_EQ(vtd.Write(path.c_str(), t), 1);
  return path;
}

// A canonical block file with or without its event and REF.
std::string WriteBlockSource(TempDir& dir, const std::string& name, BlockFileBuilder f, bool v2, bool events, bool ref) {
  const int32_t conditionsId = v2 ? 1 : 3, eventsId = v2 ? 4 : 7, resultsId = v2 ? 5 : 8;
  for (testing_support::FileBlock& b : f.Blocks()) {
    if (b.Id == conditionsId && !ref) PutI32(b.Body, 164, -1);
    if (!events && b.Id == eventsId) b.Body = testing_support::EventTableBody(0);
    if (!events && b.Id == resultsId) {
      b.Body = testing_support::ResultTableBody(0);
      PutI32(b.Body, 2226, 0);  // no fibre end: no entries
    }
  }
  const std::string path = dir.File(name);
  WriteBytes(path, f.Build(v2 ? testing_support::kSummaryV2 : testing_support::kSummaryV1));
  return path;
}

// ---- comparing two loads ----

void ExpectSameTrace(const ZeltoOtdrData& a, const ZeltoOtdrData& b, const std::string& what) {
  EXPECT_EQ(b.Header->FixedPoints[FixedPointRef], a.Header->FixedPoints[FixedPointRef]) << what << ": REF";
  const OtdrResultTable &ra = *a.ResultTable, &rb = *b.ResultTable;
  EXPECT_EQ(rb.TotalLoss, ra.TotalLoss) << what << ": total loss";
  EXPECT_EQ(rb.TotalReturnLoss, ra.TotalReturnLoss) << what << ": total return loss";
  EXPECT_EQ(rb.TotalUnitLoss, ra.TotalUnitLoss) << what << ": total loss per length";
  EXPECT_EQ(rb.EndAtLastSample, ra.EndAtLastSample) << what << ": end at the last sample";
  EXPECT_EQ(rb.EndPosition, ra.EndPosition) << what << ": end position";
  ASSERT_EQ(b.EventCount, a.EventCount) << what;
  for (int32_t i = 0; i < a.EventCount; ++i) {
    const OtdrEventData &x = a.Events[i], &y = b.Events[i];
    const std::string at = what + " entry " + std::to_string(i);
    EXPECT_EQ(y.Role, x.Role) << at;
    EXPECT_EQ(y.Position, x.Position) << at;
    for (int32_t k : {MarkerM1, MarkerM2, MarkerY2, MarkerM3}) EXPECT_EQ(y.Markers[k], x.Markers[k]) << at << " marker " << k;
    EXPECT_EQ(y.SpliceLoss, x.SpliceLoss) << at;
    EXPECT_EQ(y.ReturnLoss, x.ReturnLoss) << at;
    EXPECT_EQ(y.ReturnLossExact, x.ReturnLossExact) << at;
    EXPECT_EQ(y.CumulativeLoss, x.CumulativeLoss) << at;
    EXPECT_EQ(y.LossPerDistance, x.LossPerDistance) << at;
  }
}

struct FormatRoundTrip : ::testing::Test {
  TempDir dir;
};

// formats x with/without events x REF set/unset: load, save under a new name, load that.
TEST_F(FormatRoundTrip, TotalsEntriesAndTheEndSurviveASave) {
  struct Case {
    std::string name;
    std::string source;
    const char* ext;
    int32_t totalLoss, totalReturnLoss;  // what the loaded source holds
  };
  std::vector<Case> cases;
  for (bool events : {true, false}) {
    for (bool ref : {true, false}) {
      const std::string v = std::string(events ? "-events" : "-none") + (ref ? "-ref" : "-noref");
      const int32_t blockLoss = kBlockFileTotalLoss, blockRl = kBlockFileTotalReturnLoss;
      cases.push_back({"TRA v1" + v, WriteBlockSource(dir, "v1" + v + ".TRA", testing_support::TraV1(), false, events, ref),
                       "TRA", blockLoss, blockRl});
      cases.push_back({"TRA v2" + v, WriteBlockSource(dir, "v2" + v + ".TRA", testing_support::TraV2(), true, events, ref),
                       "TRA", blockLoss, blockRl});
      cases.push_back({"TRB" + v, WriteBlockSource(dir, "b" + v + ".TRB", testing_support::TrbV2(), true, events, ref),
                       "TRB", blockLoss, blockRl});
      // The text reader recomputes the results of the events it reads.
      cases.push_back({"VTD" + v, WriteVtdSource(dir, "t" + v + ".vtd", events, ref), "vtd",
                       events ? kComputed : kTotalLoss, events ? kComputed : kTotalReturnLoss});
      // Without key events a SOR file has nowhere to keep the totals.
      cases.push_back({"SOR" + v, WriteSorSource(dir, "s" + v + ".sor", events, ref), "sor",
                       events ? kTotalLoss : 0, events ? kTotalReturnLoss : 0});
    }
  }
  WriteBytes(dir.File("demo-totals.sor"), DemoWithTotals());
  cases.push_back({"demo_ab.sor", DemoSor(), "sor", 0, 0});
  cases.push_back({"demo_ab.sor with totals", dir.File("demo-totals.sor"), "sor", kTotalLoss, kTotalReturnLoss});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataFileRW rw;
    ZeltoOtdrData a;
    ASSERT_EQ(rw.Load(c.source.c_str(), a), 1);
    if (c.totalLoss == kComputed) {
      EXPECT_GT(a.ResultTable->TotalLoss, 0);
      EXPECT_GT(a.ResultTable->TotalReturnLoss, 0);
    } else {
      EXPECT_EQ(a.ResultTable->TotalLoss, c.totalLoss);
      EXPECT_EQ(a.ResultTable->TotalReturnLoss, c.totalReturnLoss);
    }
    const ZeltoOtdrData loaded(a);
    const std::string first = dir.File(c.name + "-1." + c.ext), second = dir.File(c.name + "-2." + c.ext);
    ASSERT_EQ(rw.Save(first.c_str(), a), 1);
    ExpectSameTrace(loaded, a, c.name + " after its save");
    ZeltoOtdrData b;
    ASSERT_EQ(rw.Load(first.c_str(), b), 1);
    ExpectSameTrace(loaded, b, c.name + " loaded again");
    // The second save changes nothing more.
    ASSERT_EQ(rw.Save(second.c_str(), b), 1);
    EXPECT_TRUE(ReadBytes(first) == ReadBytes(second));
  }
}

// The key events of a SOR file the program writes, read as another program reads them: the
// same totals, marker positions and event codes as the file it was loaded from.
TEST_F(FormatRoundTrip, SorKeyEventsKeepTotalsMarkersAndTheEndCode) {
  WriteBytes(dir.File("demo-totals.sor"), DemoWithTotals());
  struct Case {
    const char* name;
    std::string source;
    int32_t totalLoss;
    uint16_t returnLoss;
  };
  const Case kCases[] = {
      {"demo_ab.sor", DemoSor(), 0, 0},
      {"demo_ab.sor with totals", dir.File("demo-totals.sor"), kTotalLoss, kTotalReturnLoss},
      {"written by the program", WriteSorSource(dir, "own.sor", true, false), kTotalLoss, kTotalReturnLoss},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const SorSummary original = ReadKeyEvents(ReadBytes(c.source));
    ASSERT_TRUE(original.present);
    ASSERT_FALSE(original.events.empty());
    EXPECT_EQ(original.totalLoss, c.totalLoss);
    EXPECT_EQ(original.returnLoss, c.returnLoss);
    EXPECT_EQ(original.events.back().code.substr(1), "E9999");

    DataFileRW rw;
    ZeltoOtdrData t;
    ASSERT_EQ(rw.Load(c.source.c_str(), t), 1);
    const std::string copy = dir.File(std::string(c.name) + "-copy.sor");
    ASSERT_EQ(rw.Save(copy.c_str(), t), 1);
    const SorSummary written = ReadKeyEvents(ReadBytes(copy));
    ASSERT_TRUE(written.present);
    EXPECT_EQ(written.totalLoss, original.totalLoss);
    EXPECT_EQ(written.returnLoss, original.returnLoss);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(written.lossMarkers[i], original.lossMarkers[i]) << i;
      EXPECT_EQ(written.returnLossMarkers[i], original.returnLossMarkers[i]) << i;
    }
    ASSERT_EQ(written.events.size(), original.events.size());
    for (size_t k = 0; k < original.events.size(); ++k) {
      EXPECT_EQ(written.events[k].time, original.events[k].time) << k;
      EXPECT_EQ(written.events[k].code, original.events[k].code) << k;
    }
  }
}

// A file of an older build marks its fibre end "F" like every other event; it loads as it did.
TEST_F(FormatRoundTrip, AnEndMarkedFByAnOlderBuildLoadsTheSame) {
  Bytes marked = DemoWithTotals();
  ASSERT_FALSE(marked.empty());
  const std::string e = dir.File("e.sor"), f = dir.File("f.sor");
  WriteBytes(e, marked);
  const SorSummary s = ReadKeyEvents(marked);
  ASSERT_TRUE(s.present);
  ASSERT_EQ(s.events.back().code, "1E9999");
  marked[s.events.back().codeAt + 1] = 'F';
  WriteBytes(f, marked);

  DataFileRW rw;
  ZeltoOtdrData withE, withF;
  ASSERT_EQ(rw.Load(e.c_str(), withE), 1);
  ASSERT_EQ(rw.Load(f.c_str(), withF), 1);
  ExpectSameTrace(withE, withF, "older end code");
  EXPECT_EQ(withF.Events[withF.EventCount - 1].Role, EventRoleEnd);
}

// Every writable format also converts to SOR with the totals the trace holds.
TEST_F(FormatRoundTrip, ConversionToSorCarriesTheTotals) {
  struct Case {
    const char* name;
    std::string source;
  };
  const Case kCases[] = {
      {"TRA", WriteBlockSource(dir, "c.TRA", testing_support::TraV1(), false, true, true)},
      {"TRB", WriteBlockSource(dir, "c.TRB", testing_support::TrbV2(), true, true, true)},
      {"VTD", WriteVtdSource(dir, "c.vtd", true, true)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DataFileRW rw;
    ZeltoOtdrData t;
    ASSERT_EQ(rw.Load(c.source.c_str(), t), 1);
    const int32_t loss = t.ResultTable->TotalLoss, returnLoss = t.ResultTable->TotalReturnLoss;
    ASSERT_GT(loss, 0);
    const std::string copy = dir.File(std::string(c.name) + ".sor");
    ASSERT_EQ(rw.Save(copy.c_str(), t), 1);
    const SorSummary s = ReadKeyEvents(ReadBytes(copy));
    ASSERT_TRUE(s.present);
    EXPECT_EQ(s.totalLoss, loss);
    EXPECT_EQ(s.returnLoss, static_cast<uint16_t>(returnLoss));
    EXPECT_EQ(s.lossMarkers[1], t.ResultTable->EndPosition / 20);
    ASSERT_FALSE(s.events.empty());
    EXPECT_EQ(s.events.back().code[1], 'E');
    for (size_t k = 0; k + 1 < s.events.size(); ++k) EXPECT_EQ(s.events[k].code[1], 'F') << k;
  }
}

}  // namespace
