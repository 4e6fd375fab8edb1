// The dispatcher over the real SOR files of other makers' instruments.
#include "formats/DataFileRW.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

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
  testing_support::TempDir dir;
  ZeltoOtdrData sor;
  DataFileRW rw;
  ASSERT_EQ(rw.Load(testing_support::ShippedSor("demo_ab.sor").c_str(), sor), 1);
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

// Every SOR file of the shared folder, not only the ones named above: the layout version is
// taken from the file itself (a version 1 map starts with the number 100, a version 2 map with
// its name "Map"), a version 1 file must load and come back from a write with its samples and
// events, a version 2 file must be refused with the layout result and leave no trace behind.
TEST(DataFileRW, EverySharedSorFileLoadsAndRoundTripsOrIsRefused) {
  const std::string dir = std::string(ZELTO_SHARED_DIR) + "/fixtures/sor";
  if (!platform::DirectoryExists(dir.c_str())) GTEST_SKIP() << "shared fixtures absent";
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".sor") paths.push_back(entry.path().string());
  }
  std::sort(paths.begin(), paths.end());
  ASSERT_GE(paths.size(), 3u);
  testing_support::TempDir out;
  int versionOne = 0;
  for (const std::string& path : paths) {
    const std::string bytes = testing_support::ReadFileBytes(path);
    ASSERT_GE(bytes.size(), 3u) << path;
    const bool v2 = bytes.compare(0, 3, "Map") == 0;
    const bool v1 = static_cast<uint8_t>(bytes[0]) == 100 && bytes[1] == 0;
    ASSERT_TRUE(v1 || v2) << path << ": neither layout";
    ZeltoOtdrData t;
    DataFileRW rw;
    if (v2) {
      EXPECT_EQ(rw.Load(path.c_str(), t), 0) << path;
      EXPECT_EQ(rw.GetResult(), DataFileLayout) << path;
      EXPECT_EQ(t.Modified, 0) << path;
      EXPECT_EQ(t.EventCount, 0) << path;
      continue;
    }
    ++versionOne;
    ASSERT_EQ(rw.Load(path.c_str(), t), 1) << path;
    ASSERT_GT(t.GetSampleCount(), 0) << path;
    const std::string copy = out.File("copy-" + std::to_string(versionOne) + ".sor");
    ASSERT_EQ(rw.Save(copy.c_str(), t), 1) << path;
    ZeltoOtdrData back;
    ASSERT_EQ(rw.Load(copy.c_str(), back), 1) << path;
    ASSERT_EQ(back.GetSampleCount(), t.GetSampleCount()) << path;
    EXPECT_TRUE(std::equal(t.Samples, t.Samples + t.GetSampleCount(), back.Samples)) << path;
    ASSERT_EQ(back.EventCount, t.EventCount) << path;
    for (int32_t e = 0; e < t.EventCount; ++e) {
      EXPECT_EQ(back.Events[e].Position, t.Events[e].Position) << path << " event " << e;
      EXPECT_EQ(back.Events[e].SpliceLoss, t.Events[e].SpliceLoss) << path << " event " << e;
      EXPECT_EQ(back.Events[e].ReturnLoss, t.Events[e].ReturnLoss) << path << " event " << e;
    }
  }
  EXPECT_GE(versionOne, 1);
}

// The event entries the program shows for demo_ab.sor, loaded through the dispatcher and after
// a write and read back, against the file's own key events as another tool reads them
// (demo_ab-dump.json): distance in km, splice loss, reflectance (as a return loss) and slope in
// dB. The first four key events are entries 1 to 4, the fifth is the fibre end. A value the file
// leaves at 0 (no reflection, no loss measured at the launch) is shown as no value.
TEST(DataFileRW, DemoEventsMatchTheKeyEventsOfTheFile) {
  struct KeyEvent {
    double km, splice, reflectance, slope;
  };
  const KeyEvent kKeyEvents[] = {
      {0.000, 0.000, -50.000, 0.000}, {12.711, 0.209, 0.000, 0.344},  {25.351, 0.087, -51.514, 0.342},
      {38.047, 0.149, 0.000, 0.344},  {50.728, 13.232, -16.726, 0.344},
  };
  testing_support::TempDir dir;
  ZeltoOtdrData loaded;
  DataFileRW rw;
  ASSERT_EQ(rw.Load(testing_support::ShippedSor("demo_ab.sor").c_str(), loaded), 1);
  ASSERT_EQ(rw.Save(dir.File("demo.sor").c_str(), loaded), 1);
  ZeltoOtdrData back;
  ASSERT_EQ(rw.Load(dir.File("demo.sor").c_str(), back), 1);
  for (const ZeltoOtdrData* t : {&loaded, &back}) {
    const char* which = t == &loaded ? "loaded" : "read back";
    ASSERT_EQ(t->EventCount, 6) << which;
    EXPECT_EQ(t->Events[0].Role, EventRoleStart) << which;
    EXPECT_EQ(t->Events[5].Role, EventRoleEnd) << which;
    const double kmPerUnit = ZeltoOtdrData::GetDistanceFactor(t->GetIor()) * 1e-6;
    auto shown = [](double db) { return db == 0 ? NoValue : static_cast<int32_t>(std::lround(db * 1000)); };
    for (int32_t k = 0; k < 5; ++k) {
      const OtdrEventData& e = t->Events[k + 1];
      const KeyEvent& x = kKeyEvents[k];
      EXPECT_NEAR(e.Position * kmPerUnit, x.km, 0.0005) << which << " key event " << k + 1;
      EXPECT_EQ(e.SpliceLoss, shown(x.splice)) << which << " key event " << k + 1;
      EXPECT_EQ(e.ReturnLoss, shown(-x.reflectance)) << which << " key event " << k + 1;
      EXPECT_EQ(e.LossPerDistance, shown(x.slope)) << which << " key event " << k + 1;
    }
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
