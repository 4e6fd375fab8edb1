// Every cut of a valid *.4, extension-less and *.WAV file is either read or a layout error, with
// exactly the size the layout needs as the boundary (the sanitizer run checks the reads).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "formats/Kx4340File.h"
#include "formats/NoExtWavFile.h"
#include "tests/support/Kx4340FileBuilder.h"
#include "tests/support/TestFiles.h"
#include "trace/ZeltoOtdrData.h"

using testing_support::FileImage;
using testing_support::RecordingReaderHost;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

namespace {

// Cuts each image at growing lengths and expects success from one exact size upwards, with the
// status agreeing with the return value at every cut.
TEST(InstrumentTruncation, EveryCutIsReadOrALayoutError) {
  TempDir dir;
  RecordingReaderHost host;
  Kx4340File dot4(host);
  NoExtWavFile old(host);
  struct Format {
    const char* name;
    FileImage image;
    // For *.4 this is the 928-byte header plus 60 samples of 2 bytes, 1048 in all. The other two
    // formats load from the header fields alone, so their samples and event area may be missing.
    size_t readable;  // the shortest cut that still reads
    std::function<int32_t(const char*, ZeltoOtdrData&)> read;
    std::function<int32_t()> status;
  };
  FileImage dot4Image = testing_support::MakeDot4Image(60);
  // A filled event area makes the cuts run through its rows as well; the WAV image asks for 40
  // rows, more than many of its cuts hold.
  dot4Image.I16(512, 2).U16(514, 3).U16(516, 50);
  FileImage wavImage = testing_support::MakeWavImage(60);
  wavImage.I16(512, 40).U16(514, 3).U16(516, 50);
  const Format formats[] = {
      {"dot4", dot4Image, 928 + 120, [&](const char* p, ZeltoOtdrData& t) { return dot4.ReadDot4File(p, t); },
       [&] { return dot4.GetDot4Status(); }},
      {"noext", testing_support::MakeNoExtImage(60), 476,
       [&](const char* p, ZeltoOtdrData& t) { return old.ReadNoExtFile(p, t); }, [&] { return old.GetNoExtStatus(); }},
      {"wav", wavImage, 102, [&](const char* p, ZeltoOtdrData& t) { return old.ReadWavFile(p, t); },
       [&] { return old.GetWavStatus(); }},
  };
  for (const Format& f : formats) {
    const std::string path = dir.File(f.name);
    // Steps of one byte up to 1100 cover all three boundaries exactly; longer images then go on in
    // steps of 37, an odd number, so cuts also fall inside a sample.
    for (size_t size = 0; size <= f.image.Bytes.size(); size += size < 1100 ? 1 : 37) {
      WriteFileBytes(path, f.image.Str().substr(0, size));
      ZeltoOtdrData t;
      const int32_t ok = f.read(path.c_str(), t);
      ASSERT_EQ(ok, size >= f.readable ? 1 : 0) << f.name << " " << size;
      ASSERT_EQ(f.status(), ok ? InstrumentStatusDone : InstrumentStatusLayout) << f.name << " " << size;
      // 51 is the most rows the area can hold, whatever count the file names.
      ASSERT_LE(t.EventTable->Count, 51) << f.name << " " << size;
    }
  }
}

}  // namespace
