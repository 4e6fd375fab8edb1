// The one table of formats: every trace format is a complete row, and each row's reader
// answers with the shared status (the SOR reader's own code for a failed read included).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "analysis/AnalysisParams.h"
#include "core/TraceFiles.h"
#include "formats/FileFormatTable.h"
#include "formats/Kx4340File.h"
#include "formats/SorFile.h"
#include "formats/TraFile.h"
#include "tests/support/TestFiles.h"
#include "trace/TraceServices.h"
#include "trace/ZeltoOtdrData.h"

namespace {

// Answers the SOR reader's callbacks with fixed values: no warning is shown and the event hooks
// report success (1) without touching the trace. Only AppData reaches real state, the settings
// held by the trace services, so a change made through it outlives this object.
class QuietSorHost final : public SorFileHost {
 public:
  ZeltoAppData& AppData() override { return GetTraceServices().Settings(); }
  void ShowWarning(int32_t, int32_t) override {}
  int32_t GetLoadZoomMode() override { return 0; }
  int32_t FiberTypeForWavelength(int32_t) override { return 0; }
  int32_t LoadEventsFromTables(ZeltoOtdrData&, int32_t) override { return 1; }
  void ApplyApproximation(ZeltoOtdrData&) override {}
};

class QuietInstrumentHost final : public Kx4340FileHost {
 public:
  int32_t GetLoadZoomMode() override { return 0; }
  AnalysisContext GetAnalysisContext() override { return {}; }
  int32_t LoadEventsFromTables(ZeltoOtdrData&, int32_t) override { return 1; }
};

// Owns both reader hosts and hands out references to them, so it must outlive every Read call it
// is passed to.
class QuietFormatHost final : public FileFormatHost {
 public:
  SorFileHost& SorHost() override { return sor_; }
  Kx4340FileHost& InstrumentHost() override { return instrument_; }
  TraFileContext TraContext() override { return {}; }
  int32_t ExportEventListCsv(const char*) override { return 0; }

 private:
  QuietSorHost sor_;
  QuietInstrumentHost instrument_;
};

// Drives the per-format checks of both tests. It is kept by hand, apart from the table: a trace
// format missing here is checked only for a duplicate type.
const int32_t kTraceTypes[] = {FileTypeTra, FileTypeTrb, FileType4,   FileType5,
                               FileTypeNoExtension, FileTypeWav, FileTypeVtd, FileTypeSor};

TEST(FileFormatTable, EveryTraceFormatIsOneCompleteRowAndNoTypeIsListedTwice) {
  std::set<int32_t> types;
  // insert().second is false when the type is already in the set, so a second row with the same
  // type fails here.
  for (const FileFormat& f : FileFormatTable) EXPECT_TRUE(types.insert(f.Type).second) << "type " << f.Type;
  for (int32_t type : kTraceTypes) {
    const FileFormat* f = FindFileFormat(type);
    ASSERT_NE(f, nullptr) << type;
    EXPECT_EQ(f->Type, type);
    EXPECT_TRUE(f->Read && f->Write && f->Label && f->Relabel) << "type " << type;
    EXPECT_FALSE(f->LabelNeedsReport) << type;
  }
  // Files the program reads but that are not traces.
  for (int32_t type : {FileTypeStd, FileTypeItm}) {
    const FileFormat* f = FindFileFormat(type);
    ASSERT_NE(f, nullptr) << type;
    // Relabel is left unchecked for these rows; a row with no Read or Write must still give a
    // label.
    EXPECT_TRUE(!f->Read && !f->Write && f->Label && f->LabelNeedsReport) << type;
  }
  for (int32_t type : {FileTypeUnknown, FileTypeAll, FileTypeBmp}) EXPECT_EQ(FindFileFormat(type), nullptr) << type;
}

TEST(FileFormatTable, EveryReaderAnswersAMissingFileWithTheSharedIoStatus) {
  testing_support::TempDir dir;
  QuietFormatHost host;
  for (int32_t type : kTraceTypes) {
    const FileFormat* f = FindFileFormat(type);
    ASSERT_NE(f, nullptr);
    // Nothing is ever written to the temporary directory, so the path cannot exist whatever name
    // the type gives it.
    const std::string missing = JoinTracePath(dir.Path().c_str(), "missing", type);
    ZeltoOtdrData trace;
    EXPECT_EQ(f->Read(missing.c_str(), trace, host), ReaderIoFailed) << missing;
    // Label has no status to return, so a null pointer is its answer for a missing file.
    EXPECT_EQ(f->Label(missing.c_str()), nullptr) << missing;
  }
}

}  // namespace
