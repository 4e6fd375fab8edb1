// The dispatcher over the real SOR files of other makers' instruments.
#include "formats/DataFileRW.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/Files.h"
#include "tests/support/EditableTrace.h"
#include "tests/support/Kx4340FileBuilder.h"
#include "tests/support/TestFiles.h"
#include "trace/ZeltoOtdrData.h"

namespace {

std::string Fixture(const char* name) { return std::string(ZELTO_SHARED_DIR) + "/fixtures/sor/" + name; }

TEST(DataFileRW, RealSorFilesLoadOrAreRefusedCleanly) {
  if (!platform::FileExists(Fixture("demo_ab.sor").c_str())) GTEST_SKIP() << "shared fixtures absent";
  struct Case { const char* name; int32_t ok; int32_t result; };
  const Case kCases[] = {
      {"demo_ab.sor", 1, DataFileLoaded},
      {"v2-example.sor", 0, DataFileLayout},
      {"v2-trailing-bytes.sor", 0, DataFileLayout},
  };
  for (const auto& c : kCases) {
    ZeltoOtdrData t;
    DataFileRW rw;
    EXPECT_EQ(rw.Load(Fixture(c.name).c_str(), t), c.ok) << c.name;
    EXPECT_EQ(rw.GetResult(), c.result) << c.name;
    EXPECT_EQ(t.Modified, 0) << c.name;
  }
}

TEST(DataFileRW, SorConvertsToTextAndBack) {
  if (!platform::FileExists(Fixture("demo_ab.sor").c_str())) GTEST_SKIP() << "shared fixtures absent";
  testing_support::TempDir dir;
  ZeltoOtdrData sor;
  DataFileRW rw;
  ASSERT_EQ(rw.Load(Fixture("demo_ab.sor").c_str(), sor), 1);
  ASSERT_GT(sor.EventCount, 1);
  ASSERT_EQ(rw.Save(dir.File("demo.vtd").c_str(), sor), 1);
  ASSERT_EQ(rw.Save(dir.File("demo.sor").c_str(), sor), 1);
  for (const char* name : {"demo.vtd", "demo.sor"}) {
    ZeltoOtdrData back;
    ASSERT_EQ(rw.Load(dir.File(name).c_str(), back), 1) << name;
    EXPECT_EQ(back.EventCount, sor.EventCount) << name;
    EXPECT_EQ(back.Header->Wavelength, sor.Header->Wavelength) << name;
    EXPECT_EQ(back.Header->PulseWidth, sor.Header->PulseWidth) << name;
    ASSERT_EQ(back.GetSampleCount(), sor.GetSampleCount()) << name;
    for (int i = 0; i < sor.GetSampleCount(); i += 101) EXPECT_EQ(back.GetLevel(i), sor.GetLevel(i)) << name << " " << i;
    for (int e = 0; e < sor.EventCount; ++e)
      EXPECT_EQ(back.Events[e].Markers[3], sor.Events[e].Markers[3]) << name << " event " << e;
  }
}

// The writers take the new name first; a write that fails must not leave the record named
// after a file that was never written (a later plain save would go there).
TEST(DataFileRW, FailedSaveKeepsTheRecordsPath) {
  testing_support::TempDir dir;
  struct Case { const char* name; std::string bytes; };
  const Case kCases[] = {
      {"a.4", testing_support::MakeDot4Image().Str()},
      {"NOEXT", testing_support::MakeNoExtImage().Str()},
      {"a.WAV", testing_support::MakeWavImage().Str()},
  };
  for (const auto& c : kCases) {
    const std::string path = dir.File(c.name);
    testing_support::WriteFileBytes(path, c.bytes);
    ZeltoOtdrData t;
    DataFileRW rw;
    ASSERT_EQ(rw.Load(path.c_str(), t), 1) << c.name;
    EXPECT_EQ(rw.Save(dir.File(std::string("missing/") + c.name).c_str(), t), 0) << c.name;
    EXPECT_EQ(std::string(t.Path), path) << c.name;
  }
  ZeltoOtdrData text;
  ASSERT_TRUE(BuildEditableTrace(text));
  std::snprintf(text.Path, sizeof text.Path, "%s", dir.File("a.vtd").c_str());
  DataFileRW rw;
  EXPECT_EQ(rw.Save(dir.File("missing/a.sor").c_str(), text), 0);
  EXPECT_EQ(std::string(text.Path), dir.File("a.vtd"));
}

// A SOR copy of an instrument trace must not take the place of the trace's own file image:
// the instrument writers patch that image when the trace is saved as its own type again.
TEST(DataFileRW, SorCopyKeepsTheInstrumentImageForItsOwnWriter) {
  testing_support::TempDir dir;
  struct Case { const char* name; std::string bytes; };
  const Case kCases[] = {
      {"a.4", testing_support::MakeDot4Image().Str()},
      {"NOEXT", testing_support::MakeNoExtImage().Str()},
      {"a.WAV", testing_support::MakeWavImage().Str()},
  };
  for (const auto& c : kCases) {
    const std::string path = dir.File(c.name);
    testing_support::WriteFileBytes(path, c.bytes);
    ZeltoOtdrData t;
    DataFileRW rw;
    ASSERT_EQ(rw.Load(path.c_str(), t), 1) << c.name;
    ASSERT_EQ(rw.Save(dir.File(std::string(c.name) + ".sor").c_str(), t), 1) << c.name;
    ASSERT_EQ(rw.Save(path.c_str(), t), 1) << c.name;  // back over the original file
    ZeltoOtdrData back;
    ASSERT_EQ(rw.Load(path.c_str(), back), 1) << c.name;
    ASSERT_EQ(back.GetSampleCount(), t.GetSampleCount()) << c.name;
    for (int32_t i = 0; i < t.GetSampleCount(); i += 37) EXPECT_EQ(back.GetLevel(i), t.GetLevel(i)) << c.name << " " << i;
  }
}

}  // namespace
