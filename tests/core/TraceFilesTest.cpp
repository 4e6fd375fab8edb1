/*
 * Checks what is done with a trace file around its loading: finding its type, reading or replacing
 * its label, and showing its path, caption, scale and menu picture. The type found from the path
 * decides which label reader applies and whether a file may be relabelled at all. Settings, report
 * data and traces are handed in as arguments, so the tests build them locally and set up no global
 * object. Label tests use temporary files and samples from the source tree, or a fake reader and
 * writer that records its calls.
 */
#include "core/TraceFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/ZeltoAppData.h"
#include "core/ZeltoResource.h"
#include "formats/DataFileRW.h"
#include "platform/Files.h"
#include "platform/gdi/RecordingDc.h"
#include "platform/gdi/SystemColours.h"
#include "platform/testing/TempDir.h"
#include "report/ReportData.h"
#include "trace/ZeltoOtdrData.h"

namespace {

TEST(FileTypeOfPath, MatchesPatternsWithoutTouchingThePath) {
  struct Case {
    const char* path;
    int32_t type;
  };
  // Only the part after the last dot of the file name counts, and it must match whole. The dot in
  // "/dir.x/NOEXT" belongs to a folder, "a.tra.bak" is judged by "bak", and "x.45" is neither type
  // 4 nor type 5.
  const Case kCases[] = {
      {"/data/abc.tra", FileTypeTra},      {"/data/ABC.TRA", FileTypeTra},     {"/data/abc.Trb", FileTypeTrb},
      {"x.4", FileType4},                  {"x.5", FileType5},                 {"/data/NOEXT", FileTypeNoExtension},
      {"/dir.x/NOEXT", FileTypeNoExtension}, {"/data/name.", FileTypeNoExtension}, {"a.wav", FileTypeWav},
      {"/d/a.*", FileTypeAll},             {"m.std", FileTypeStd},             {"e.csv", FileTypeCsv},
      {"t.vtd", FileTypeVtd},              {"i.ITM", FileTypeItm},             {"s.sor", FileTypeSor},
      {"p.bmp", FileTypeBmp},              {"/data/abc.XYZ", FileTypeUnknown}, {"/dir.4/abc.xyz", FileTypeUnknown},
      {"/data/a.tra.bak", FileTypeUnknown}, {"/data/x.45", FileTypeUnknown},
  };
  for (const Case& c : kCases) {
    char buffer[64];
    // The path is handed over in a writable copy, so upper-casing it in place would show in the
    // comparison below. Paths in the table must stay shorter than the 64 bytes of the buffer.
    std::strcpy(buffer, c.path);
    EXPECT_EQ(FileTypeOfPath(buffer), c.type) << c.path;
    EXPECT_STREQ(buffer, c.path) << "the caller's path must stay as it was";
  }
  EXPECT_EQ(FileTypeOfPath(nullptr), FileTypeUnknown);
}

TEST(BuildFileFilter, ListsNamesAndPatternsAndFindsTheStoredType) {
  ZeltoAppData settings;
  // The fourth argument chooses which stored type is looked for in the list: 0 takes FileType, 1
  // FromFileFilter and 2 ToFileFilter. With the list {10, 12}, the stored 12 is at position 1 and
  // the stored 10 at position 0. The 3 is absent and also gives 0, so a result of 0 does not prove
  // that the type is listed.
  settings.FileType = 12;
  settings.FromFileFilter = 10;
  settings.ToFileFilter = 3;
  char out[256];

  // The list carries no length; the closing -1 ends it.
  const int32_t vtdSor[] = {10, 12, -1};
  EXPECT_EQ(BuildFileFilter(vtdSor, out, sizeof out, 0, settings), 1);
  EXPECT_STREQ(out, "VTD (*.VTD)|SOR (*.SOR)");
  EXPECT_EQ(BuildFileFilter(vtdSor, out, sizeof out, 1, settings), 0);
  EXPECT_EQ(BuildFileFilter(vtdSor, out, sizeof out, 2, settings), 0) << "a type not in the list gives 0";

  const int32_t twice[] = {10, 12, 10, -1};
  EXPECT_EQ(BuildFileFilter(twice, out, sizeof out, 1, settings), 2) << "the last position counts";

  const int32_t noName[] = {0, 4, -1};
  BuildFileFilter(noName, out, sizeof out, 0, settings);
  EXPECT_STREQ(out, "KX5810/20 (*.TRA)|KX-4340A/B (*.)");

  // Eight bytes hold seven characters and the closing null. The cut can fall inside a pattern, so
  // a caller that needs whole entries must supply enough room.
  char small[8];
  BuildFileFilter(vtdSor, small, sizeof small, 0, settings);
  EXPECT_STREQ(small, "VTD (*.");
}

TEST(AbbreviatePath, DropsFoldersUntilThePathFits) {
  platform::RecordingDc dc;
  platform::FontSpec font;
  font.height = 16;
  font.width = 10;  // every character 10 pixels wide
  dc.SelectFont(font);
  // The widths in the table below are character counts times ten, so the test stops here if the
  // font is measured differently.
  ASSERT_EQ(dc.GetTextExtent("abc", 3).cx, 30);

  struct Case {
    const char* path;
    int32_t width;
    const char* expected;
  };
  // Folders are dropped from the front until the text fits, and an exact fit is enough:
  // "/.../A/B/T.TRA" has 14 characters and passes at 140. A relative path keeps its first folder.
  // Its result can be longer than the input: "data/A/T.TRA" has 12 characters and "data/.../T.TRA"
  // has 14.
  const Case kCases[] = {
      {"/data/A/B/T.TRA", 150, "/data/A/B/T.TRA"},  // fits as it is
      {"/data/A/B/T.TRA", 140, "/.../A/B/T.TRA"},
      {"/data/A/B/T.TRA", 120, "/.../B/T.TRA"},
      {"/data/A/B/T.TRA", 100, "/.../T.TRA"},
      {"/data/A/B/T.TRA", 10, "/.../T.TRA"},  // nothing fits: the last candidate
      {"data/A/T.TRA", 90, "data/.../T.TRA"},
      {"T.TRA", 10, "T.TRA"},                 // nowhere to cut
      {"/T.TRA", 10, "/T.TRA"},
  };
  for (const Case& c : kCases) {
    char buffer[kTracePathLength + 1];
    std::strcpy(buffer, c.path);
    AbbreviatePath(dc, buffer, sizeof buffer, c.width);
    EXPECT_STREQ(buffer, c.expected) << c.path << " in " << c.width;
  }

  // The path and its null fill the 8 bytes exactly. The first shorter candidate, "/.../bb/c",
  // would need 10, so it cannot be written into the caller's buffer on the way to "/.../c", which
  // needs 7.
  char tiny[8];
  std::strcpy(tiny, "/a/bb/c");
  AbbreviatePath(dc, tiny, sizeof tiny, 10);
  EXPECT_STREQ(tiny, "/.../c");
}

TEST(MakeWindowCaption, AddsPathAndTrimmedLabelOfTheCurrentTrace) {
  ZeltoOtdrData trace;
  std::strcpy(trace.Path, "/data/a.TRA");
  char out[600];

  EXPECT_STREQ(MakeWindowCaption("Trace", nullptr, out, sizeof out), "Trace");
  EXPECT_STREQ(MakeWindowCaption("Trace", &trace, out, sizeof out), "Trace - /data/a.TRA");
  // A label of blanks only counts as no label; otherwise the caption would end in empty angle
  // brackets.
  trace.SetLabel("   ");
  EXPECT_STREQ(MakeWindowCaption("Trace", &trace, out, sizeof out), "Trace - /data/a.TRA");
  trace.SetLabel("  ABC  ");
  EXPECT_STREQ(MakeWindowCaption("Trace", &trace, out, sizeof out), "Trace - /data/a.TRA <ABC>");

  std::string longPath = "/" + std::string(700, 'p');
  std::strcpy(trace.Path, longPath.c_str());
  // The title part and the path alone come to 709 characters, so the cut falls inside the path and
  // the label is lost.
  EXPECT_EQ(std::strlen(MakeWindowCaption("Trace", &trace, out, sizeof out)), kWindowCaptionLength);
}

TEST(ReadFileLabel, DispatchesByThePathsType) {
  platform::testing::TempDir dir;
  ASSERT_TRUE(dir.Ok());
  const std::string master = dir.File("m.STD");
  // The padding between key and value is not part of the label, but the blank inside "Cable 7" is.
  const std::string text = "Label          Cable 7\r\nMeasMode       1Way\r\n";
  ASSERT_TRUE(platform::WriteFileAtomic(master.c_str(), text.data(), text.size()));
  ReportData report;

  const char* label = ReadFileLabel(master.c_str(), FileTypeStd, &report);
  ASSERT_NE(label, nullptr);
  EXPECT_STREQ(label, "Cable 7");
  EXPECT_EQ(ReadFileLabel(master.c_str(), FileTypeStd, nullptr), nullptr) << "no report data";
  // The type argument is checked as well as the path: the same file that gave "Cable 7" gives
  // nothing under this type.
  EXPECT_EQ(ReadFileLabel(master.c_str(), FileTypeCsv2, &report), nullptr) << "type 9 asks for no label";
  EXPECT_EQ(ReadFileLabel(dir.File("x.XYZ").c_str(), FileTypeAll, &report), nullptr);
  EXPECT_EQ(ReadFileLabel(dir.File("x.BMP").c_str(), FileTypeAll, &report), nullptr);
}

TEST(ReadFileLabel, TraceFormatsThatHaveALabelReader) {
  platform::testing::TempDir dir;
  ASSERT_TRUE(dir.Ok());
  const std::string vtd = dir.File("Trace.vtd");
  ZeltoOtdrData trace;
  trace.SetLabel("Span 12");
  // The sample is written with the program's own writer, so the label read below has made the full
  // trip through the file.
  ASSERT_EQ(DataFileRW().Save(vtd.c_str(), trace), 1);
  const char* label = ReadFileLabel(vtd.c_str(), FileTypeVtd, nullptr);
  ASSERT_NE(label, nullptr);
  EXPECT_STREQ(label, "Span 12");
  EXPECT_EQ(ReadFileLabel(dir.File("missing.vtd").c_str(), FileTypeVtd, nullptr), nullptr);

  // FileTypeAll leaves the choice of reader to each path's extension. Only a non-null result is
  // asked for, so the test does not depend on the label text in the samples.
  for (const char* name : {"/fuzz/corpus/tra/v1.TRA", "/fuzz/corpus/tra/v2.TRB"}) {
    const std::string path = std::string(ZELTO_SOURCE_DIR) + name;
    EXPECT_NE(ReadFileLabel(path.c_str(), FileTypeAll, nullptr), nullptr) << name;
  }
  EXPECT_EQ(ReadFileLabel(dir.File("missing.TRA").c_str(), FileTypeAll, nullptr), nullptr);

  const std::string sor = std::string(ZELTO_SOURCE_DIR) + "/fuzz/corpus/sor/demo_ab.sor";
  EXPECT_NE(ReadFileLabel(sor.c_str(), FileTypeSor, nullptr), nullptr);
  const std::string junk = dir.File("junk.sor");
  ASSERT_TRUE(platform::WriteFileAtomic(junk.c_str(), "not a sor", 9));
  // The file exists and has the right extension, so the null comes from its contents.
  EXPECT_EQ(ReadFileLabel(junk.c_str(), FileTypeSor, nullptr), nullptr);
}

TEST(RelabelFile, ThroughTheFileDispatcher) {
  platform::testing::TempDir dir;
  ASSERT_TRUE(dir.Ok());
  // The mixed-case extension must be recognised without the name being changed. Where file names
  // are case-sensitive, an upper-cased name would create a second file, which is looked for below.
  const std::string vtd = dir.File("Mixed.Vtd");
  ZeltoOtdrData trace;
  trace.SetLabel("before");
  ASSERT_EQ(DataFileRW().Save(vtd.c_str(), trace), 1);
  DataFileRW io;
  EXPECT_EQ(RelabelFile(vtd.c_str(), "after", io), 1);
  // The label is read from the file again, which shows that the change reached the disk.
  EXPECT_STREQ(ReadFileLabel(vtd.c_str(), FileTypeVtd, nullptr), "after");
  EXPECT_FALSE(platform::FileExists(dir.File("MIXED.VTD").c_str())) << "no file under another name";

  // An unreadable trace file stays exactly as it was.
  const std::string bad = dir.File("bad.vtd");
  const std::string junk = "no keys here\r\n";
  ASSERT_TRUE(platform::WriteFileAtomic(bad.c_str(), junk.data(), junk.size()));
  EXPECT_EQ(RelabelFile(bad.c_str(), "x", io), 0);
  std::vector<uint8_t> after;
  ASSERT_EQ(platform::ReadWholeFile(bad.c_str(), after, 1024), platform::ReadResult::Ok);
  EXPECT_EQ(std::string(after.begin(), after.end()), junk);
}

// Records the calls of the dispatcher and answers as told.
class FakeIo : public TraceFileIo {
 public:
  // A result of 1 stands for success and 0 for failure, as with the real reader and writer, so a
  // test sets only the step that is to fail.
  int32_t LoadResult = 1;
  int32_t SaveResult = 1;
  std::vector<std::string> Loaded, Saved;
  std::string SavedLabel;

  int32_t Load(const char* path, ZeltoOtdrData& trace) override {
    Loaded.push_back(path);
    // The loaded label differs from the ones the tests ask for, so a matching SavedLabel proves it
    // was replaced between Load and Save.
    trace.SetLabel("old");
    return LoadResult;
  }
  int32_t Save(const char* path, ZeltoOtdrData& trace) override {
    Saved.push_back(path);
    // RelabelFile is given no trace by the test, so the label must be copied during this call to
    // be checked afterwards.
    SavedLabel = trace.Label;
    return SaveResult;
  }
};

// The instrument files without extension and *.WAV go through the dispatcher, whose writers put
// only the label into the kept image; the other types patch the label in the file's bytes.
TEST(RelabelFile, WritesTraceFilesBackUnderTheirOwnNameAndReportsFailure) {
  {
    FakeIo io;
    EXPECT_EQ(RelabelFile("/data/Mixed.wav", "new label", io), 1);
    // Later lines read the first recorded entry, so the test stops here if nothing was saved.
    ASSERT_EQ(io.Saved.size(), 1u);
    EXPECT_EQ(io.Loaded.at(0), "/data/Mixed.wav");
    EXPECT_EQ(io.Saved.at(0), "/data/Mixed.wav") << "exactly the listed name, never upper-cased";
    EXPECT_EQ(io.SavedLabel, "new label");
  }
  {
    FakeIo io;
    // A label that is too long is shortened to kLabelLength and still counts as success.
    EXPECT_EQ(RelabelFile("/data/NOEXT", std::string(100, 'L').c_str(), io), 1);
    EXPECT_EQ(io.SavedLabel, std::string(kLabelLength, 'L'));
  }
  // These types are turned away before anything is loaded. The result is 0, the same as for a
  // failed load or save.
  for (const char* notATrace : {"/data/m.STD", "/data/e.CSV", "/data/i.ITM", "/data/b.BMP", "/data/x.XYZ"}) {
    FakeIo io;
    EXPECT_EQ(RelabelFile(notATrace, "x", io), 0) << notATrace;
    EXPECT_TRUE(io.Loaded.empty()) << notATrace;
  }
  {
    FakeIo io;
    // Saving after a failed load would write a partly filled trace over the user's file, so Save
    // must not be reached.
    io.LoadResult = 0;
    EXPECT_EQ(RelabelFile("/data/a.WAV", "x", io), 0);
    EXPECT_TRUE(io.Saved.empty()) << "an unreadable file is left alone";
  }
  {
    FakeIo io;
    io.SaveResult = 0;
    EXPECT_EQ(RelabelFile("/data/a.WAV", "x", io), 0) << "a failed write is reported";
  }
}

TEST(HasUnsavedChanges, AnyOfIniReportOrTrace) {
  ReportData report;
  // The flag is cleared explicitly, so the first checks do not depend on the state a new
  // ReportData starts in.
  report.SetModified(0);
  ZeltoOtdrData clean, changed;
  changed.Modified = 1;
  const ZeltoOtdrData* none[] = {nullptr, &clean};
  // Null entries are skipped and do not end the search. The changed trace comes after one, so
  // stopping there would miss it.
  const ZeltoOtdrData* some[] = {&clean, nullptr, &changed};

  EXPECT_FALSE(HasUnsavedChanges(false, &report, none));
  EXPECT_FALSE(HasUnsavedChanges(false, nullptr, {}));
  EXPECT_TRUE(HasUnsavedChanges(true, &report, none));
  EXPECT_TRUE(HasUnsavedChanges(false, &report, some));
  report.SetModified(1);
  EXPECT_TRUE(HasUnsavedChanges(false, &report, none));
}

TEST(GetLoadZoomMode, BitmapSetThenReportThenSetting) {
  ZeltoAppData settings;
  ReportData report;
  // A chosen bitmap set decides first, then the report while one is running, then this setting.
  // The two set flags differ, so reading the wrong one shows up.
  settings.LoadZoomMode = 1;
  settings.BitmapSaveFlag[0] = 0;
  settings.BitmapSaveFlag[1] = 1;
  // This relies on new settings not having set 0 chosen, since its flag would give 0 here.
  EXPECT_EQ(GetLoadZoomMode(settings, &report), 1);

  settings.ReportRunning = 1;
  EXPECT_EQ(GetLoadZoomMode(settings, &report), report.GetLoadZoomMode());
  EXPECT_EQ(GetLoadZoomMode(settings, nullptr), 1) << "no report data: the setting";

  // ReportRunning is still 1 at this point, so the 0 shows that the bitmap set goes before the
  // report.
  settings.BitmapSetInUse = 0;
  EXPECT_EQ(GetLoadZoomMode(settings, &report), 0);
  settings.BitmapSetInUse = 1;
  EXPECT_EQ(GetLoadZoomMode(settings, &report), 1);
}

TEST(ResetDisplayScale, FitsTheSamplesAndFortyDecibels) {
  // The horizontal zoom is the range in samples divided by the sample count. Here 2500 samples are
  // half of the range, 5000, which gives 2.0. For 20000 samples the quotient would be 0.25, and it
  // is held at 1.0.
  struct Case {
    int32_t samples;
    int32_t startOffset;
    double dbRange;
    double initialTop;
    double xZoom;
    double yZoom;
    int32_t yOffset;
  };
  // The vertical zoom is DbRange over 40, so 70 gives 1.75 and 35 gives 0.875, with no lower limit
  // of 1. The offset is the initial top less the visible span, in thousandths of a dB: 70 / 1.75 =
  // 40, and 48.16 - 40 gives 8160. A top of 30 would give -10000 and is held at 0. Without a dB
  // range the span is 0, which leaves the full 48160.
  const Case kCases[] = {
      {20000, 0, 70.0, 48.16, 1.0, 1.75, 8160},     // more samples than the range
      {2500, 0, 70.0, 48.16, 2.0, 1.75, 8160},      // the samples cover half the range
      {2500, 1000, 35.0, 48.16, 2.0, 0.875, 8160},  // the offset does not shift the span
      {2500, 0, 70.0, 30.0, 2.0, 1.75, 0},          // offset held at 0
      {0, 0, 70.0, 48.16, 1.0, 1.75, 8160},         // no samples: no division by zero
      {2500, 0, 0.0, 48.16, 2.0, 1.0, 48160},       // no dB range: no division by zero
  };
  for (const Case& c : kCases) {
    ZeltoOtdrData t;
    // The count is stored in 16 bits, so a case above 65535 would wrap before the function sees
    // it.
    t.Sampling->SampleCount = static_cast<uint16_t>(c.samples);
    t.Sampling->StartOffset = c.startOffset;
    t.DbRange = c.dbRange;
    t.InitialDisplayTop = c.initialTop;
    ResetDisplayScale(t);
    EXPECT_DOUBLE_EQ(t.ViewState.XZoom, c.xZoom) << c.samples;
    EXPECT_EQ(t.ViewState.XOffset, c.startOffset);
    EXPECT_DOUBLE_EQ(t.ViewState.YZoom, c.yZoom) << c.dbRange;
    EXPECT_EQ(t.ViewState.YOffset, c.yOffset) << c.dbRange;
  }

  ZeltoOtdrData noRange;
  // Without a distance range there is nothing to relate the samples to, so the zoom stays at 1.0
  // and does not drop to 0.
  noRange.Header->DistanceRange = 0;
  noRange.Sampling->SampleCount = 100;
  ResetDisplayScale(noRange);
  EXPECT_DOUBLE_EQ(noRange.ViewState.XZoom, 1.0);
}

TEST(LevelOffsetOf, OnlyTrbTracesWithOffsetAndLevelSteps) {
  struct Case {
    int32_t fileType;
    int32_t levelOffset;
    int32_t steps;
    double expected;
  };
  // Each row after the first changes one field of it, so every condition is shown to be needed by
  // itself. The offset comes back unscaled.
  const Case kCases[] = {{1, 12041, 2, 12041.0}, {1, 0, 2, 0.0}, {1, 12041, 0, 0.0}, {0, 12041, 2, 0.0}, {10, 12041, 2, 0.0}};
  for (const Case& c : kCases) {
    ZeltoOtdrData t;
    t.FileType = c.fileType;
    t.LevelOffset = c.levelOffset;
    t.LevelStepData.Count = c.steps;
    EXPECT_EQ(LevelOffsetOf(t), c.expected) << c.fileType << " " << c.levelOffset << " " << c.steps;
  }
}

// Counts exact matches only; a pixel blended between text and background colour is not included.
int CountPixels(const platform::Bitmap& b, platform::Colour c) {
  int n = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) n += b.PixelAt(x, y) == c;
  return n;
}

TEST(MakeTraceItemBitmap, TextInTheTraceColourOnTheMenuBackground) {
  const platform::Colour menu = platform::MenuBackgroundColour();
  const platform::Colour red(255, 0, 0);
  const platform::Colour black(0, 0, 0);

  platform::Bitmap plain = MakeTraceItemBitmap(red, "1 /data/a.TRA");
  ASSERT_TRUE(plain.IsValid());
  EXPECT_GT(plain.Width(), plain.Height());
  EXPECT_EQ(plain.PixelAt(plain.Width() - 1, 0), menu) << "the text has no cell of its own";
  EXPECT_GT(CountPixels(plain, red), 0);
  // Counterpart of the outline check below: black appears only when the trace colour would vanish
  // into the background.
  EXPECT_EQ(CountPixels(plain, black), 0);

  platform::Bitmap outlined = MakeTraceItemBitmap(menu, "1 /data/a.TRA");
  ASSERT_TRUE(outlined.IsValid());
  EXPECT_GT(CountPixels(outlined, black), 0) << "a trace in the menu colour gets a dark outline";

  // An empty text yields an invalid bitmap, so callers have to test IsValid before drawing.
  EXPECT_FALSE(MakeTraceItemBitmap(red, "").IsValid());

  ZeltoAppData settings;
  // The slot leads to a colour number and that number to the colour: slot 2 holds 5, so the text
  // is drawn in GetColor(5).
  settings.WaveformColor[2] = 5;
  platform::Bitmap slot2 = MakeTraceItemBitmap(2, "3 /data/c.TRA", settings);
  ASSERT_TRUE(slot2.IsValid());
  EXPECT_GT(CountPixels(slot2, ZeltoResource::GetColor(5)), 0) << "drawn in the slot's waveform colour";
  // Slot 8 is refused with an invalid bitmap, although the text itself could be drawn.
  EXPECT_FALSE(MakeTraceItemBitmap(8, "9 x", settings).IsValid());
}

}  // namespace
