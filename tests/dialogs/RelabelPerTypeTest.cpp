// Relabelling as the label-open dialog does it, per trace type: the file loads afterwards as it
// loaded before but for its label, the settings stay as they were, and the bytes outside the
// label are the file's own. A file the reader refuses is left exactly as it was.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/TraceFiles.h"
#include "formats/DataFileRW.h"
#include "formats/Kx4340File.h"
#include "formats/NoExtWavFile.h"
#include "formats/SorFile.h"
#include "platform/Bytes.h"
#include "tests/core/GlobalFixture.h"
#include "tests/support/SyntheticTrace.h"
#include "tests/support/TestFiles.h"
#include "trace/ZeltoOtdrData.h"

namespace {

using Bytes = std::string;

// Relabels sample files with RelabelFile and compares each with its state before, once as loaded
// data and once as bytes. The samples are corpus files and one synthetic trace saved as VTD and as
// SOR. For each sample the first test writes the bytes, loads, relabels and loads again; Loaded
// turns both traces into text for one comparison, and Case::layout then picks the check that knows
// which bytes may differ. The second test feeds files that must be refused and expects the result
// 0 and unchanged bytes.
const std::string kLabel = "Span 7 \x93\x8c\x8b\x9e";  // with two double-byte characters

std::string Corpus(const char* name) {
  return testing_support::ReadFileBytes(std::string(ZELTO_SOURCE_DIR) + "/fuzz/corpus/" + name);
}

// Everything a load gives but the label, the path, the kept image and the modified flag.
std::string Loaded(const ZeltoOtdrData& t) {
  std::ostringstream o;
  std::vector<uint8_t> block;
  platform::ByteWriter w(block);
  // The block is serialised so that its whole content enters the comparison as bytes; the string
  // is built from iterators, so zero bytes do not cut it short.
  t.Block->Serialise(w);
  o << std::string(block.begin(), block.end()) << '|' << t.EventCount;
  for (int32_t i = 0; i < t.UsedEventCount(); ++i) {
    const OtdrEventData& e = t.Events[i];
    o << '|' << e.Code << ' ' << e.Position << ' ' << e.SpliceLoss << ' ' << e.ReturnLoss << ' ' << e.CumulativeLoss
      << ' ' << e.LossPerDistance << ' ' << e.Role << ' ' << e.ReturnLossExact << ' ' << e.Comment;
    for (int32_t m : e.Markers) o << ' ' << m;
  }
  o << '|' << t.Ior << ' ' << t.Date << ' ' << t.AverageDone << ' ' << t.AverageSet << ' ' << t.AveragingMode << ' '
    << t.FileType << ' ' << t.FiberType << ' ' << t.DbRange << ' ' << t.LevelOffset << ' ' << t.TraceKind << ' '
    << t.InitialDisplayTop << ' ' << t.ApproximationApplied << ' ' << t.LanguageCode << ' ' << t.LevelStepData.Count;
  o << '|' << t.ViewState.XZoom << ' ' << t.ViewState.YZoom << ' ' << t.ViewState.XOffset << ' ' << t.ViewState.YOffset;
  for (double ior : t.SectionIors) o << ' ' << ior;
  // The bar before each text keeps the fields apart: "ab" and "c" give |ab|c, while "a" and "bc"
  // give |a|bc, so text that slips into a neighbouring field is noticed.
  for (const char* text : {t.GetOtdrModel(), t.GetUnitModel(), t.GetOperator(), t.GetCableId(), t.GetFiberId(),
                           t.GetOriginatingLocation(), t.GetTerminatingLocation(), t.GetCableCode(),
                           t.GetInfoOperator(), t.GetSupplierName(), t.GetMainframeSerial(), t.GetModuleSerial(),
                           t.GetSoftwareRevision(), t.GetOtherInfo()})
    o << '|' << text;
  return o.str();
}

// Removes blanks at the end only; a string of nothing but blanks becomes empty.
std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Little-endian: the bytes 34 12 give 0x1234. The casts to uint8_t matter where char is signed,
// since a byte such as 9E would otherwise be negative and fill the upper bits. The caller must
// make sure that at + 1 is inside the string.
uint16_t U16(const Bytes& b, size_t at) { return static_cast<uint16_t>(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }
// The upper half is widened to uint32_t before the shift, so that a set top bit does not overflow
// an int: FE FF FF FF gives -2.
int32_t I32(const Bytes& b, size_t at) { return static_cast<int32_t>(U16(b, at) | uint32_t{U16(b, at + 2)} << 16); }

// ---- what may differ, by layout

// A fixed label field: nothing outside it.
void ExpectOnlyField(const Bytes& before, const Bytes& after, size_t offset, size_t size) {
  // A failed ASSERT leaves only this helper; the test goes on with the next sample.
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) {
    // The field is the half-open range from offset to offset + size; the first differing byte
    // outside it ends the check.
    if (i < offset || i >= offset + size) {
      ASSERT_EQ(before[i], after[i]) << "byte " << i;
    }
  }
}

// Block files: the same blocks in the same order, every body the same but the label's and the
// running sums of the summary blocks.
void ExpectSameBlocks(const Bytes& before, const Bytes& after) {
  // Each file has its own position, because the label block may change its length and shift
  // everything behind it.
  size_t a = 0, b = 0;
  while (a < before.size() && b < after.size()) {
    const int32_t id = static_cast<int16_t>(U16(before, a));
    ASSERT_EQ(id, static_cast<int16_t>(U16(after, b)));
    // A block has a 14-byte header with the id at 0 and the body length at 4; the length does not
    // count the header.
    const size_t lengthA = static_cast<size_t>(I32(before, a + 4));
    const size_t lengthB = static_cast<size_t>(I32(after, b + 4));
    // Block 0 holds the label, so neither its length nor its body is compared.
    if (id != 0) {
      ASSERT_EQ(lengthA, lengthB) << "block " << id;
      // In blocks 7 and 10 the first six body bytes hold the running sums and are left out; the
      // comparison starts 20 bytes into the block.
      const size_t from = id == 7 || id == 10 ? 6 : 0;
      EXPECT_EQ(before.substr(a + 14 + from, lengthA - from), after.substr(b + 14 + from, lengthB - from)) << "block " << id;
    }
    // A body of 100 bytes moves the position by 114.
    a += 14 + lengthA;
    b += 14 + lengthB;
  }
  // Both walks must stop exactly at the end of their file, so a missing block, an extra one or a
  // length that points past the end fails here.
  EXPECT_EQ(a, before.size());
  EXPECT_EQ(b, after.size());
}

// SOR: the map but for the general parameters' size, and every block after them but the
// checksum.
struct SorMap {
  // Where the map keeps the size of the general parameters, and that size. Entries start at offset
  // 8, so genSizeAt 0 means that the map has no such entry.
  size_t mapSize = 0;
  size_t genSizeAt = 0;
  size_t genSize = 0;
};
SorMap ReadSorMap(const Bytes& b) {
  SorMap m;
  m.mapSize = static_cast<size_t>(I32(b, 2));
  size_t at = 8;
  while (at < m.mapSize) {
    // An entry is a zero-terminated name, two bytes that are skipped and a four-byte size. If
    // GenParams came first, its size would be at 8 + 9 + 1 + 2 = 20.
    const std::string name(b.c_str() + at);
    at += name.size() + 1 + 2;
    if (name == "GenParams") {
      m.genSizeAt = at;
      m.genSize = static_cast<size_t>(I32(b, at));
    }
    at += 4;
  }
  return m;
}
void ExpectSorBlocksKept(const Bytes& before, const Bytes& after) {
  const SorMap a = ReadSorMap(before), b = ReadSorMap(after);
  // Relabelling changes a number in the map, not the map's length.
  ASSERT_EQ(a.mapSize, b.mapSize);
  ASSERT_NE(a.genSizeAt, 0u);
  EXPECT_EQ(before.substr(0, a.genSizeAt), after.substr(0, b.genSizeAt));
  // The rest of the map, from behind the four-byte size to the map's end.
  EXPECT_EQ(before.substr(a.genSizeAt + 4, a.mapSize - a.genSizeAt - 4), after.substr(b.genSizeAt + 4, b.mapSize - b.genSizeAt - 4));
  // The general parameters follow the map directly, so the other blocks start at mapSize +
  // genSize; the last two bytes are the checksum and stay out. With 1000 bytes, a map of 200 and
  // parameters of 60, the 738 bytes from 260 on are compared.
  EXPECT_EQ(before.substr(a.mapSize + a.genSize, before.size() - a.mapSize - a.genSize - 2),
            after.substr(b.mapSize + b.genSize, after.size() - b.mapSize - b.genSize - 2));
  // A checksum that held holds again; one that did not is left as the file had it.
  auto holds = [](const Bytes& b) {
    // The checksum covers everything before its own two bytes.
    return U16(b, b.size() - 2) == CalcSorCrc16(reinterpret_cast<const uint8_t*>(b.data()), b.size() - 2);
  };
  if (holds(before)) {
    EXPECT_TRUE(holds(after));
  } else {
    EXPECT_EQ(before.substr(before.size() - 2), after.substr(after.size() - 2));
  }
}

// VTD: the text of the label line and nothing else.
void ExpectLabelLine(const Bytes& before, const Bytes& after, const std::string& label) {
  const size_t at = before.find("Label=");
  ASSERT_NE(at, std::string::npos);
  // The old label runs from behind the six characters of "Label=" to the carriage return, which
  // the sample must have: substr throws if find returned npos.
  const size_t end = before.find('\r', at);
  EXPECT_EQ(after, before.substr(0, at + 6) + label + before.substr(end));
}

enum class Layout { Field, Blocks, Sor, VtdLine };

// One sample: the name it is written under, its bytes and the check it gets. The field offset and
// size count only for Layout::Field.
struct Case {
  const char* name;
  Bytes bytes;
  Layout layout;
  size_t fieldOffset = 0;
  size_t fieldSize = 0;
};

class RelabelPerType : public GlobalFixture {};

TEST_F(RelabelPerType, ALoadAfterARelabelIsTheLoadBeforeButForTheLabel) {
  testing_support::TempDir dir;
  ASSERT_TRUE(dir.Ok());
  Bytes programVtd, programSor;
  {
    SyntheticTraceSetup setup;
    setup.FileType = FileTypeVtd;
    setup.Events = {Splice(5000, 0.5), Connector(9000, 0.3, 45.0)};
    setup.EndIndex = 15000;
    ZeltoOtdrData trace;
    BuildSyntheticTrace(setup, trace);
    trace.SetLabel("synthetic");
    ASSERT_EQ(DataFileRW().Save(dir.File("p.vtd").c_str(), trace), 1);
    // The same trace is saved twice and only the path differs, so the extension decides the
    // format.
    ASSERT_EQ(DataFileRW().Save(dir.File("p.sor").c_str(), trace), 1);
    programVtd = testing_support::ReadFileBytes(dir.File("p.vtd"));
    programSor = testing_support::ReadFileBytes(dir.File("p.sor"));
  }
  const Case kCases[] = {
      {"v0.TRA", Corpus("tra/v0.TRA"), Layout::Blocks},
      {"v1.TRA", Corpus("tra/v1.TRA"), Layout::Blocks},
      {"v2.TRA", Corpus("tra/v2.TRA"), Layout::Blocks},
      {"v2.TRB", Corpus("tra/v2.TRB"), Layout::Blocks},
      {"e.4", Corpus("kx45/dot4_events"), Layout::Field, kDot4LabelOffset, kDot4LabelSize},
      {"e.5", Corpus("kx45/dot5_events"), Layout::Field, kDot4LabelOffset, kDot4LabelSize},
      {"NOEXT", Corpus("noext/noext_basic"), Layout::Field, kNoExtLabelOffset, kNoExtLabelSize},
      {"e.WAV", Corpus("wav/wav_events"), Layout::Field, kWavLabelOffset, kWavLabelSize},
      {"seed.vtd", Corpus("vtd/seed-text"), Layout::VtdLine},
      {"binary.vtd", Corpus("vtd/seed-binary"), Layout::VtdLine},
      {"program.vtd", programVtd, Layout::VtdLine},
      {"demo.sor", Corpus("sor/demo_ab.sor"), Layout::Sor},
      {"vendor.sor", Corpus("sor/no_events_vendor_block.sor"), Layout::Sor},
      {"program.sor", programSor, Layout::Sor},
  };
  for (int32_t zoomMode : {0, 1}) {
    Settings().LoadZoomMode = zoomMode;
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.name) + " zoom mode " + std::to_string(zoomMode));
      const std::string path = dir.File(c.name);
      // Written anew in each round, so the second zoom mode also starts from the original label
      // and not from the one just set.
      testing_support::WriteFileBytes(path, c.bytes);
      DataFileRW io;
      ZeltoOtdrData before;
      ASSERT_EQ(io.Load(path.c_str(), before), 1);
      // A SOR load takes the file's distance unit; the relabelling must take nothing.
      Settings().DistanceUnit = 2;
      ASSERT_EQ(RelabelFile(path.c_str(), kLabel.c_str(), io), 1);
      // Checked before the next load, which may set the unit itself.
      EXPECT_EQ(Settings().DistanceUnit, 2);
      const Bytes after = testing_support::ReadFileBytes(path);
      ZeltoOtdrData reloaded;
      ASSERT_EQ(io.Load(path.c_str(), reloaded), 1);
      // A fixed field can return the label padded with blanks, hence the trimming.
      EXPECT_EQ(TrimRight(reloaded.Label), kLabel);
      EXPECT_EQ(Loaded(reloaded), Loaded(before));
      switch (c.layout) {
        case Layout::Field: ExpectOnlyField(c.bytes, after, c.fieldOffset, c.fieldSize); break;
        case Layout::Blocks: ExpectSameBlocks(c.bytes, after); break;
        case Layout::Sor: ExpectSorBlocksKept(c.bytes, after); break;
        case Layout::VtdLine: ExpectLabelLine(c.bytes, after, kLabel); break;
      }
    }
  }
}

TEST_F(RelabelPerType, AFileTheReaderRefusesIsLeftAsItWas) {
  testing_support::TempDir dir;
  ASSERT_TRUE(dir.Ok());
  // The last two hold a label line of their own, yet they must be refused like the junk.
  const std::pair<const char*, Bytes> kFiles[] = {
      {"junk.sor", "not a sor"},
      {"short.4", "abc"},
      {"junk.TRA", std::string(40, '\x7f')},
      {"junk.vtd", "no keys here\r\n"},
      {"junk.WAV", "RIFF"},
      {"m.STD", "Label          Cable 7\r\nMeasMode       1Way\r\n"},
      {"notes.txt", "Label=x\r\n"},
  };
  for (const auto& [name, bytes] : kFiles) {
    const std::string path = dir.File(name);
    testing_support::WriteFileBytes(path, bytes);
    DataFileRW io;
    EXPECT_EQ(RelabelFile(path.c_str(), "x", io), 0) << name;
    EXPECT_EQ(testing_support::ReadFileBytes(path), bytes) << name;
  }
  // The refused files stay in the directory, so exactly these seven entries may be there.
  EXPECT_EQ(dir.EntryCount(), static_cast<int>(std::size(kFiles))) << "a temporary file was left behind";
  DataFileRW io;
  // A file that does not exist also gives 0.
  EXPECT_EQ(RelabelFile(dir.File("missing.sor").c_str(), "x", io), 0);
}

}  // namespace
