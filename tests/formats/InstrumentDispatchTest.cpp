// The instrument formats *.4, *.5, without extension and *.WAV through the dispatcher and the
// file-list label reader.
#include <gtest/gtest.h>

#include <string>

#include "core/TraceFiles.h"
#include "formats/DataFileRW.h"
#include "tests/support/Kx4340FileBuilder.h"
#include "tests/support/TestFiles.h"
#include "trace/ZeltoOtdrData.h"

namespace {

using testing_support::FileImage;
using testing_support::MakeDot4Image;

// The record loaded here carries the *.4 type from its file, and a save under another name goes
// through only if the name asks for that same type.
TEST(InstrumentDispatch, Dot4LoadsWritesBackAndRefusesOtherTypes) {
  testing_support::TempDir dir;
  FileImage image = MakeDot4Image();
  image.Text(160, "Span 12 east                    ");
  testing_support::WriteFileBytes(dir.File("a.4"), image.Str());
  ZeltoOtdrData t;
  DataFileRW rw;
  ASSERT_EQ(rw.Load(dir.File("a.4").c_str(), t), 1);
  EXPECT_EQ(rw.GetResult(), DataFileLoaded);
  EXPECT_EQ(t.FileType, 2);
  EXPECT_EQ(t.Modified, 0);
  EXPECT_EQ(rw.Save(dir.File("a.5").c_str(), t), 0);  // another instrument type: refused
  EXPECT_EQ(rw.Save(dir.File("b.4").c_str(), t), 1);
  ZeltoOtdrData back;
  ASSERT_EQ(rw.Load(dir.File("b.4").c_str(), back), 1);
  EXPECT_EQ(back.GetSampleCount(), t.GetSampleCount());
  const char* label = ReadFileLabel(dir.File("b.4").c_str(), FileType4, nullptr);
  // Fatal, because building a std::string from a null pointer in the next check is undefined.
  ASSERT_NE(label, nullptr);
  // The label field is 32 bytes padded with blanks, so only the 12 characters of the text are
  // compared.
  EXPECT_EQ(std::string(label).substr(0, 12), "Span 12 east");
}

// Each content is shorter than its format's minimum: 500 bytes end inside the 928-byte *.4 header,
// and 11 and 40 bytes are below the 476 and 102 the other readers need.
TEST(InstrumentDispatch, DamagedFilesGiveTheLayoutOrReadResult) {
  testing_support::TempDir dir;
  const std::string good = MakeDot4Image().Str();
  struct Case { std::string name; std::string bytes; int32_t result; };
  const Case kCases[] = {
      {"short.4", good.substr(0, 500), DataFileLayout},
      {"empty.5", "", DataFileLayout},
      {"x", "not a trace", DataFileLayout},
      {"w.WAV", std::string(40, '\xFF'), DataFileLayout},
  };
  for (const auto& c : kCases) {
    // A fresh record and dispatcher are made for each case, so no result carries over.
    testing_support::WriteFileBytes(dir.File(c.name), c.bytes);
    ZeltoOtdrData t;
    DataFileRW rw;
    EXPECT_EQ(rw.Load(dir.File(c.name).c_str(), t), 0) << c.name;
    EXPECT_EQ(rw.GetResult(), c.result) << c.name;
  }
  ZeltoOtdrData t;
  DataFileRW rw;
  // A file that cannot be opened gives its own result, distinct from a file that was read and
  // refused.
  EXPECT_EQ(rw.Load(dir.File("absent.4").c_str(), t), 0);
  EXPECT_EQ(rw.GetResult(), DataFileReadFailed);
}

}  // namespace
