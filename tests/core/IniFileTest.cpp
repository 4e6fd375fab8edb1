/*
 * Checks how the program settings and the report settings travel between two INI files and the
 * objects in memory. A typical test writes INI text into a temporary directory, starts a
 * ProgramRun there so that the text is loaded, checks or changes gAppData and GlobalReportData(),
 * and ends the run so that changes are saved. The order matters: the text must be in place before
 * the run starts, and a file shows the changes after the run has ended or Save was called. The
 * global objects live as long as the run, which is why many runs sit in a block of their own. The
 * parsing and formatting functions are also tested directly, without a run.
 */
#include "core/IniFile.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "core/GlobalObject.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "report/ReportData.h"
#include "tests/support/TestFiles.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

// One run of the program with its program directory in a temporary directory: CreateAll on
// construction, DestroyAll (with its save) on End or destruction.
class ProgramRun {
 public:
  // The directory is chosen before CreateAll, so the INI files are looked for there from the
  // start. Runs must not overlap, since each one takes over gGlobalObject and clears it at its
  // end.
  explicit ProgramRun(const std::string& dir) {
    global_ = std::make_unique<GlobalObject>();
    gGlobalObject = global_.get();
    global_->UseProgramDirectory(dir.c_str());
    global_->CreateAll();
  }
  ~ProgramRun() { End(); }
  // The global pointer is cleared after the object is gone, so it still points at the object while
  // the exit save runs. A second call finds an empty pointer and does nothing, which lets a test
  // end the run early and leave the destructor to call this again.
  void End() {
    global_.reset();
    gGlobalObject = nullptr;
  }

 private:
  std::unique_ptr<GlobalObject> global_;
};

// The program INI has this name for either product: ApplicationType=KX6604 changes the section the
// version is kept in, not the file.
std::string ProgramIni(const TempDir& t) { return t.File("KX6604B.INI"); }
std::string ReportIni(const TempDir& t) { return t.File("REPORT.INI"); }


bool Contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

TEST(IniFile, DefaultsWriteTheKnownFileAndLeaveTheReportAlone) {
  TempDir t;
  {
    ProgramRun run(t.Path());
    EXPECT_STREQ(gIniFile->GetPath(IniFile::ProgramIni), ProgramIni(t).c_str());
    EXPECT_STREQ(gIniFile->GetPath(IniFile::ReportIni), ReportIni(t).c_str());
    EXPECT_EQ(gIniFile->NeedsSaving(), 0);
    // An explicit Save writes the program INI even though NeedsSaving has just answered 0.
    EXPECT_EQ(gIniFile->Save(), 1);
  }
  const std::string expected = ReadFileBytes(std::string(ZELTO_SOURCE_DIR) + "/tests/core/data/default-program.ini");
  // An empty reference would match an empty INI, so the comparison below needs this check first.
  ASSERT_FALSE(expected.empty());
  // The whole file is compared byte for byte, so the order of keys, their spelling and the line
  // ends count as well as the values.
  EXPECT_EQ(ReadFileBytes(ProgramIni(t)), expected);
  // The report was not changed: REPORT.INI stays unwritten although the program INI was.
  EXPECT_EQ(t.EntryCount(), 1);
}

// Each case starts a run on a program INI holding `lines` and checks what the settings took.
struct ReadCase {
  const char* name;
  const char* lines;
  // The settings come as a const reference: a check can't change them, so the Modified test after
  // it speaks of the load alone.
  std::function<void(const ZeltoAppData&)> check;
};

TEST(IniFile, ReadsTheProgramIniWithItsRules) {
  const ReadCase kCases[] = {
      {"no debug keys", "",
       [](const ZeltoAppData& d) {
         EXPECT_EQ(d.DebugMode, 0);
         EXPECT_EQ(d.Language, LanguageEnglish);
         // This text stands in for the version when the file gives none.
         EXPECT_STREQ(d.VersionText, "?.??.??");
       }},
      {"QamDebugMode alone", "[Debug]\r\nQamDebugMode=On\r\n",
       [](const ZeltoAppData& d) {
         // QamDebugMode=On switches on debug mode and the multi-language mode together. The next
         // case shows that a DebugMode key outranks it: Off there turns both off again.
         EXPECT_EQ(d.DebugMode, 1);
         EXPECT_EQ(d.MultiLanguageMode, 1);
       }},
      {"QamDebugMode and DebugMode Off", "[Debug]\r\nQamDebugMode=On\r\nDebugMode=Off\r\n",
       [](const ZeltoAppData& d) {
         EXPECT_EQ(d.DebugMode, 0);
         EXPECT_EQ(d.MultiLanguageMode, 0);
       }},
      {"KX6604 without Language", "[Debug]\r\nApplicationType=KX6604\r\n[KX6604]\r\nVersion=2.10.00\r\n[KX6604B]\r\nVersion=9.99.99\r\n",
       [](const ZeltoAppData& d) {
         EXPECT_EQ(d.ApplicationType, 1);
         // The language used without a Language key depends on the product: Japanese for KX6604,
         // English in the first case, which names no product. A Language key overrides this, as
         // the next case shows.
         EXPECT_EQ(d.Language, LanguageJapanese);
         EXPECT_STREQ(d.VersionText, "2.10.00");  // from the section of the product in force
       }},
      {"KX6604 with Language English", "[Debug]\r\nApplicationType=KX6604\r\nLanguage=English\r\n",
       [](const ZeltoAppData& d) {
         EXPECT_EQ(d.ApplicationType, 1);
         EXPECT_EQ(d.Language, LanguageEnglish);
       }},
      {"names match exactly", "[Debug]\r\nLanguage=japanese\r\n[Color]\r\nBackground=green\r\nGrid=Green\r\n",
       [](const ZeltoAppData& d) {
         // Names are compared with their case. "japanese" and "green" are unknown, so the language
         // stays English and the background stays 0, while "Green" is found and gives 2.
         EXPECT_EQ(d.Language, LanguageEnglish);
         EXPECT_EQ(d.BackgroundColor, 0);
         EXPECT_EQ(d.GridColor, 2);
       }},
      {"percent shifts", "[View]\r\nYShift1=12.6%\r\nYShift2=-40%\r\nYShift3=abc\r\nDiffYShift=nan%\r\n",
       [](const ZeltoAppData& d) {
         // The load divides by 100 and doesn't round, so 12.6% becomes 0.126; rounding to whole
         // percent comes with the save. Negative shifts are taken. Text without a usable number,
         // here "abc" and "nan%", keeps the default.
         EXPECT_DOUBLE_EQ(d.YShift[0], 0.126);
         EXPECT_DOUBLE_EQ(d.YShift[1], -0.4);
         EXPECT_EQ(d.YShift[2], 0.0);
         EXPECT_DOUBLE_EQ(d.DiffYShift, 0.25);
       }},
      {"window layouts",
       "[Window]\r\nMainWindow=0,0,0,0,Normal\r\nTraceView=10,10,-5,300,Normal\r\nMarkerView=1,2,3,4,Maximize\r\n"
       "Overview=1,2,3,4,maximize\r\nEventList=1,2,3\r\nCurrentWindow=Overview\r\n",
       [](const ZeltoAppData& d) {
         EXPECT_EQ(d.WindowLayouts[ViewMainWindow], (WindowLayout{0, 0, 0, 0, ShowNormal}));
         // A layout is taken whole or not at all. The -5 spoils this line, so its good numbers 10,
         // 10 and 300 are dropped too and the default of zeros with ShowNormal stays. The same
         // happens below to a state name in the wrong case and to a line with three numbers and no
         // state.
         EXPECT_EQ(d.WindowLayouts[ViewTraceView], (WindowLayout{0, 0, 0, 0, ShowNormal}));
         EXPECT_EQ(d.WindowLayouts[ViewMarkerView], (WindowLayout{1, 2, 3, 4, ShowMaximize}));
         EXPECT_EQ(d.WindowLayouts[ViewOverview], (WindowLayout{0, 0, 0, 0, ShowNormal}));
         EXPECT_EQ(d.WindowLayouts[ViewEventList], (WindowLayout{0, 0, 0, 0, ShowNormal}));
         EXPECT_EQ(d.CurrentWindow, ViewOverview);
       }},
      {"remembered traces need debug mode",
       "[File]\r\nDataFile1=/x/a.TRA\r\nCurrentDataFile=1\r\nFileType=*.CSV\r\nDataDirectory=/data\r\n",
       [](const ZeltoAppData& d) {
         // Outside debug mode the file's trace slots and the current slot are passed over, and -1
         // means no current trace. FileType and DataDirectory in the same section are read all the
         // same.
         EXPECT_STREQ(d.DataFile[0], "");
         EXPECT_EQ(d.CurrentDataFile, -1);
         EXPECT_EQ(d.FileType, 8);  // the first of the two CSV rows
         EXPECT_STREQ(d.DataDirectory, "/data");
       }},
      {"remembered traces in debug mode",
       "[Debug]\r\nDebugMode=On\r\n[File]\r\nDataFile1=/x/a.TRA\r\nDataFile8=/x/h.SOR\r\nCurrentDataFile=9\r\n",
       [](const ZeltoAppData& d) {
         EXPECT_STREQ(d.DataFile[0], "/x/a.TRA");
         // Keys count from 1 and the array from 0, so DataFile8 lands in slot 7.
         EXPECT_STREQ(d.DataFile[7], "/x/h.SOR");
         EXPECT_EQ(d.CurrentDataFile, -1);  // 9 is no slot
       }},
      {"current slot 1 is slot 0", "[Debug]\r\nDebugMode=On\r\n[File]\r\nCurrentDataFile=1\r\n",
       [](const ZeltoAppData& d) { EXPECT_EQ(d.CurrentDataFile, 0); }},
      {"bitmap values in their ranges",
       "[Bitmap]\r\nBitmapImage0=2\r\nBitmapImage1=7\r\nBitmapZoom0=100000\r\nBitmapZoom1=250\r\n"
       "BitmapSaveFlag0=1\r\nBitmapSaveFlag1=-1\r\n",
       [](const ZeltoAppData& d) {
         EXPECT_EQ(d.BitmapImage[0], 2);
         EXPECT_EQ(d.BitmapImage[1], 0);
         // A value out of range falls back to the default and isn't moved to the nearest limit:
         // 100000 gives 100, while 250 is kept. The image 7 and the save flag -1 fall back to 0 in
         // the same way.
         EXPECT_EQ(d.BitmapZoom[0], 100);
         EXPECT_EQ(d.BitmapZoom[1], 250);
         EXPECT_EQ(d.BitmapSaveFlag[0], 1);
         EXPECT_EQ(d.BitmapSaveFlag[1], 0);
       }},
      {"view and list names",
       "[View]\r\ndBScale=0.1\r\nDistanceUnit=kf\r\nLineType=Dot\r\nCursorType=Cross\r\nGrid=Off\r\n"
       "[EventList]\r\nEventListItem1=IOR\r\nEventListItem2=Nothing\r\n[Color]\r\nWaveform8=Dark Yellow\r\n",
       [](const ZeltoAppData& d) {
         // These settings hold a number for the name in the file, not the text: the scale "0.1" is
         // stored as 2 and "Dark Yellow" as color 13. Reordering the names would change the
         // meaning of the stored numbers.
         EXPECT_EQ(d.DbScale, 2);
         EXPECT_EQ(d.DistanceUnit, 2);
         EXPECT_EQ(d.LineType, 1);
         EXPECT_EQ(d.CursorType, 1);
         EXPECT_EQ(d.Grid, 0);
         EXPECT_EQ(d.EventListColumnOrder[0], 7);
         EXPECT_EQ(d.EventListColumnOrder[1], 1);  // the misspelt "Noting" is the stored name
         EXPECT_EQ(d.WaveformColor[7], 13);
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir t;
    // The file has to exist before the run is constructed, because the settings are loaded in its
    // constructor.
    WriteFileBytes(ProgramIni(t), c.lines);
    ProgramRun run(t.Path());
    c.check(*gAppData);
    EXPECT_EQ(gAppData->Modified, 0);  // a fresh load counts as unchanged
  }
}

TEST(IniFile, WritesWhatItReadsAndNeverTheDebugKeys) {
  TempDir t;
  const std::string ini = ProgramIni(t);
  WriteFileBytes(ini,
                 "[Debug]\r\nApplicationType=KX6604\r\nDebugMode=On\r\n[View]\r\nYShift1=12.6%\r\n"
                 "[Window]\r\nMainWindow=0,0,0,0,Maximize\r\nCurrentWindow=TraceView\r\n");
  {
    ProgramRun run(t.Path());
    // The [Debug] section is input for the program. A language changed during the run must not
    // appear there, or it would override the product's own language at the next start.
    gAppData->Language = LanguageEnglish;  // a language chosen at run time
    gAppData->SetDataFile(2, "/x/c.TRA");
    gAppData->SetCurrentDataFile(2);
    gAppData->SetCurrentWindow(-1);
    gAppData->SetVersionText("3.00.01");
  }
  const std::string text = ReadFileBytes(ini);
  // The match runs from the section's head to the next section, so it also proves that no key was
  // added to [Debug] in between.
  EXPECT_TRUE(Contains(text, "[Debug]\r\nApplicationType=KX6604\r\nDebugMode=On\r\n[View]")) << text;
  EXPECT_FALSE(Contains(text, "Language="));
  // The 12.6% read at the start was held as 0.126 and is written as whole percent, so one load and
  // save turns it into 13%.
  EXPECT_TRUE(Contains(text, "YShift1=13%\r\n"));
  // The version goes to the section of the product in force. ApplicationType=KX6604 picks
  // [KX6604], and no section for the other product may appear.
  EXPECT_TRUE(Contains(text, "[KX6604]\r\nVersion=3.00.01\r\n"));
  EXPECT_FALSE(Contains(text, "[KX6604B]"));
  EXPECT_TRUE(Contains(text, "DataFile1=\r\n"));
  // Slot 2 is written as number 3, both in this key's name and in the value of CurrentDataFile.
  // The empty slot 0 still gets its key, with nothing after the equals sign.
  EXPECT_TRUE(Contains(text, "DataFile3=/x/c.TRA\r\n"));
  EXPECT_TRUE(Contains(text, "CurrentDataFile=3\r\n"));
  EXPECT_FALSE(Contains(text, "CurrentWindow"));  // no view has no name: the key goes
  EXPECT_EQ(t.EntryCount(), 1);                   // the file keeps its name KX6604B.INI

  // Without debug mode the remembered traces in the file are ignored and left as they stand.
  WriteFileBytes(ini, "[File]\r\nDataFile1=/x/a.TRA\r\n");
  {
    ProgramRun run(t.Path());
    // Some setting has to change, or the end of the run would have no reason to write the file.
    gAppData->SetGrid(0);
  }
  const std::string second = ReadFileBytes(ini);
  // The old DataFile1 line survives the rewrite, and the new DataDirectory key follows it inside
  // the same section.
  EXPECT_TRUE(Contains(second, "[File]\r\nDataFile1=/x/a.TRA\r\nDataDirectory=\r\n")) << second;
  EXPECT_FALSE(Contains(second, "CurrentDataFile"));
}

TEST(IniFile, NumbersTakeTheCFormInAnyLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // The name is copied because a later setlocale call may overwrite the string that the first one
  // returned.
  const std::string saved = previous ? previous : "C";
  // Systems spell the codeset differently, so both forms are tried before the test gives up.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.utf8"))
    GTEST_SKIP() << "no locale with a decimal comma";
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  TempDir t;
  WriteFileBytes(ReportIni(t), "[Report]\r\nSplice1Require=0.126\r\n");
  WriteFileBytes(ProgramIni(t), "[View]\r\nYShift1=12.6%\r\n");
  {
    // The run both starts and ends under the decimal comma, so the load and the exit save are
    // tested in that locale.
    ProgramRun run(t.Path());
    // Limits are held in thousandths, so 0.126 becomes 126. A reader that followed the locale
    // would stop at the point and find 0.
    EXPECT_EQ(GlobalReportData()->GetSpliceLimit(0, 0), 126);
    EXPECT_DOUBLE_EQ(gAppData->YShift[0], 0.126);
    // The first argument picks the set and the second the connection, both from 0: set 1 and
    // connection 9 become the key Return10Require2, and 21250 is written as 21.25.
    GlobalReportData()->SetReturnLimit(1, 9, 21250);
    gAppData->SetDiffYShift(0.5);
  }
  // The locale belongs to the whole process, so it is put back before the files are checked and
  // later tests run.
  std::setlocale(LC_NUMERIC, saved.c_str());
  const std::string report = ReadFileBytes(ReportIni(t));
  EXPECT_TRUE(Contains(report, "Splice1Require=0.13\r\n")) << report;
  EXPECT_TRUE(Contains(report, "Return10Require2=21.25\r\n"));
  EXPECT_TRUE(Contains(ReadFileBytes(ProgramIni(t)), "DiffYShift=50%\r\n"));
}

TEST(IniFile, NumberAndLayoutTexts) {
  struct IntCase {
    const char* text;
    bool ok;
    int32_t value;
  };
  // Leading blanks and one sign are allowed, and reading stops at the first character that is no
  // digit: "12abc" gives 12 and "1e3" gives 1. 2147483648 is one above INT32_MAX and is refused,
  // not wrapped or cut to the limit.
  const IntCase kInts[] = {{"12", true, 12},       {" \t-7", true, -7},   {"+5", true, 5},         {"12abc", true, 12},
                           {"1e3", true, 1},       {"2147483647", true, INT32_MAX},
                           {"2147483648", false, 0}, {"abc", false, 0}, {"", false, 0},        {"+-5", false, 0},
                           {"- 5", false, 0}};
  for (const auto& c : kInts) {
    // The odd start value shows that a refused text leaves the output untouched. A caller can
    // therefore put the default in first and ignore a failure.
    int32_t v = -99;
    EXPECT_EQ(ParseIniInt(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.value : -99) << c.text;
  }
  struct DoubleCase {
    const char* text;
    bool ok;
    double value;
  };
  // Only decimal numbers are taken. "0x10" gives 0 because reading stops at the x, where strtod
  // would give 16. An overflow such as 1e999 is refused, and so are "nan" and "inf", which strtod
  // accepts.
  const DoubleCase kDoubles[] = {{"0.126", true, 0.126}, {"12.6%", true, 12.6}, {".5", true, 0.5},  {"+1e2", true, 100.0},
                                 {"0x10", true, 0.0},    {"1e999", false, 0},   {"nan", false, 0}, {"inf", false, 0},
                                 {"-", false, 0}};
  for (const auto& c : kDoubles) {
    double v = -99.0;
    EXPECT_EQ(ParseIniDouble(c.text, v), c.ok) << c.text;
    EXPECT_DOUBLE_EQ(v, c.ok ? c.value : -99.0) << c.text;
  }
  char text[32];
  FormatIniPercent(0.25, text, sizeof text);
  EXPECT_STREQ(text, "25%");
  // 0.126 is 12.6 percent, which rounds up to 13.
  FormatIniPercent(0.126, text, sizeof text);
  EXPECT_STREQ(text, "13%");
  FormatIniDouble(1.6, 2, text, sizeof text);
  EXPECT_STREQ(text, "1.60");
  FormatIniDouble(-0.0004, 2, text, sizeof text);
  EXPECT_STREQ(text, "-0.00");  // as printf gives it

  struct LayoutCase {
    const char* text;
    bool ok;
    WindowLayout layout;
  };
  // The first two numbers may be negative, as -10 shows, but a fourth of -1 spoils the line.
  // Blanks after a comma do no harm, and text after the state's name is ignored, so "Nothing tail"
  // still gives ShowNothing. A missing or unknown state is refused, as is a number too large for
  // 32 bits.
  const LayoutCase kLayouts[] = {
      {"10,20,300,400,Minimize", true, {10, 20, 300, 400, ShowMinimize}},
      {"-10, 20 ,300,400,Normal", false, {}},  // a blank before a comma breaks the form
      {"-10, 20,300,400, Nothing tail", true, {-10, 20, 300, 400, ShowNothing}},
      {"0,0,0,0,Maximize", true, {0, 0, 0, 0, ShowMaximize}},
      {"1,1,1,-1,Normal", false, {}},
      {"1,1,1,1,", false, {}},
      {"1,1,1,1,Hidden", false, {}},
      {"1,1,1,99999999999,Normal", false, {}},
  };
  for (const auto& c : kLayouts) {
    int32_t f[5] = {7, 7, 7, 7, 7};
    EXPECT_EQ(ParseIniWindowLayout(c.text, f), c.ok) << c.text;
    // The numbers are compared for accepted texts alone; what a refused text leaves in the array
    // is not laid down here.
    if (c.ok) {
      EXPECT_EQ((WindowLayout{f[0], f[1], f[2], f[3], f[4]}), c.layout) << c.text;
    }
  }
  char key[16];
  // The number is put straight after the key's name: "Item2" with 3 gives "Item23", which is not
  // item 23.
  EXPECT_STREQ(IniKeyName(IniKeyItem2, 3, key, sizeof key), "Item23");
  EXPECT_STREQ(IniKeyName(IniKeyEventName, 102, key, sizeof key), "Event102");
  // A number of 0 adds nothing to the name. The spelling "TtmChpaterNum" is what the files
  // contain, so correcting it would stop existing files from being understood.
  EXPECT_STREQ(IniKeyName(IniKeyTtmChapterNum, 0, key, sizeof key), "TtmChpaterNum");
  // IniKeyCount lies past the last key and gives an empty name.
  EXPECT_STREQ(IniKeyName(IniKeyCount, 0, key, sizeof key), "");
}

TEST(IniFile, ReportSettingsRoundTrip) {
  TempDir t;
  {
    ProgramRun run(t.Path());
    ReportData& r = *GlobalReportData();
    r.NumberOfCore = 48;
    r.SetEventNum(4);
    r.SetSiteDirectory(1, "/data/site 2");
    r.SetMeasMode(1);
    r.SetWaveMeasMode(1);
    // Naming the class calls the RptDataData version of the setter; the check after reloading
    // names it in the same way.
    r.RptDataData::SetFileType(12);
    r.SetMasterFilePath("/data/m.STD");
    r.SetStartCoreNo(101);
    r.SetConnectName(2, "fusion");
    // This value has three decimals on purpose, to show what the file loses: 126 is written as
    // 0.13 and comes back as 130. In the same way 2345 becomes 2.35 and then 2350.
    r.SetSpliceLimit(0, 0, 126);
    r.SetSpliceLimit(1, 9, 2345);
    r.SetReturnLimit(0, 4, 40000);
    r.SetRequireCalcMode(1);
    r.SetLoadZoomMode(1);
    r.SetFileOrder(1, 1);
    r.LabelOpenReportDlg = 1;
    r.SetMasterStat(1, 0);
    r.SetMasterMode(0, 0);
    r.SetAnalysisReturnLoss(45000);
    r.SetTtmChapterNum(7);
    r.SetWavePositionRCL(2);
    r.SetTableFormat(3);
    r.SetConnectDisplay(1);
    r.SetTableTotalLoss(1);
    r.SetTableTitle("Cable A");
    r.SetTableItem(11, 19);
    r.SetTableTotalLossName("Sum");
    r.SetColumnLabel(101, "END");
    r.SetWaveFormat(4);
    r.SetWaveImage(5);
    r.SetWaveOrder(1);
    r.SetWaveItem(0, 13);
    r.SetCoreNoItem(2, 3);
    r.SetCoreNoItem2(0, 9);
    r.SetItemValue(19, "none given");
    r.SetItemValue(0, "Tokyo");
    EXPECT_EQ(gIniFile->NeedsSaving(), 1);
  }
  const std::string text = ReadFileBytes(ReportIni(t));
  // The list mixes changed values with an untouched one: Return1Require2=20.00 is a default, so a
  // save writes more than the changes. Misspelt names such as "CaptitalLetter" must stay as they
  // are, since the reader looks for the same text.
  for (const char* line : {"NumberOfCore=48\r\n", "NumberOfConnection=4\r\n", "Splice1Require=0.13\r\n",
                           "Splice10Require2=2.35\r\n", "Return5Require=40.00\r\n", "Return1Require2=20.00\r\n",
                           "FileType=*.SOR\r\n", "TtmChpaterNum=7\r\n", "TtmDspConnect=CaptitalLetter\r\n",
                           "WfpImage=KX5850+EventMarker\r\n", "Item23=EventNum\r\n", "[Item]\r\nLocation=Tokyo\r\n"})
    EXPECT_TRUE(Contains(text, line)) << line;
  {
    // A second run starts with new objects, so the values checked below must have come through the
    // file.
    ProgramRun run(t.Path());
    const ReportData& r = *GlobalReportData();
    EXPECT_EQ(r.IsModified(), 0);
    EXPECT_EQ(gIniFile->NeedsSaving(), 0);
    EXPECT_EQ(r.NumberOfCore, 48);
    // The stored count is one more than the number that was set: SetEventNum(4) leaves 5 here, and
    // GetEventNum gives 4 again.
    EXPECT_EQ(r.EventCount[0], 5);
    EXPECT_EQ(r.GetEventNum(), 4);
    EXPECT_STREQ(r.GetSiteDirectory(1), "/data/site 2");
    EXPECT_EQ(r.GetMeasMode(), 1);
    // The table's own mode was not set and must stay 0 although the two other modes were changed
    // to 1.
    EXPECT_EQ(r.GetTableMeasMode(), 0);
    EXPECT_EQ(r.GetWaveMeasMode(), 1);
    EXPECT_EQ(r.RptDataData::GetFileType(), 12);
    EXPECT_STREQ(r.GetMasterFilePath(), "/data/m.STD");
    EXPECT_STREQ(r.GetItemFilePath(), "");
    EXPECT_EQ(r.GetStartCoreNo(), 101);
    EXPECT_STREQ(r.GetConnectName(0), "n");
    EXPECT_STREQ(r.GetConnectName(2), "fusion");
    EXPECT_EQ(r.GetSpliceLimit(0, 0), 130);  // two decimals in the file
    EXPECT_EQ(r.GetSpliceLimit(1, 9), 2350);
    // Neighbours of the changed limits must keep their defaults, which would show a key read into
    // the wrong slot.
    EXPECT_EQ(r.GetSpliceLimit(0, 1), 2300);
    EXPECT_EQ(r.GetReturnLimit(0, 4), 40000);
    EXPECT_EQ(r.GetReturnLimit(1, 0), 20000);
    EXPECT_EQ(r.GetRequireCalcMode(), 1);
    EXPECT_EQ(r.GetLoadZoomMode(), 1);
    EXPECT_EQ(r.GetFileOrder(1), 1);
    EXPECT_EQ(r.LabelOpenReportDlg, 1);
    EXPECT_EQ(r.GetMasterStat(1), 0);
    EXPECT_EQ(r.GetMasterStat(0), 1);
    EXPECT_EQ(r.GetMasterMode(0), 0);
    EXPECT_EQ(r.GetAnalysisReturnLoss(), 45000);
    EXPECT_EQ(r.GetAnalysisSpliceLoss(), 20);
    EXPECT_EQ(r.GetTtmChapterNum(), 7);
    EXPECT_EQ(r.GetWavePositionRCL(), 2);
    EXPECT_EQ(r.GetTableFormat(), 3);
    EXPECT_EQ(r.GetConnectDisplay(), 1);
    EXPECT_EQ(r.GetTableTotalLoss(), 1);
    EXPECT_STREQ(r.GetTableTitle(), "Cable A");
    EXPECT_EQ(r.GetTableItem(11), 19);
    EXPECT_EQ(r.GetTableItem(0), 0);
    EXPECT_STREQ(r.GetTableTotalLossName(), "Sum");
    EXPECT_STREQ(r.GetColumnLabel(101), "END");
    EXPECT_STREQ(r.GetColumnLabel(0), "F1");
    EXPECT_EQ(r.GetWaveFormat(), 4);
    EXPECT_EQ(r.GetWaveImage(), 5);
    EXPECT_EQ(r.GetWaveOrder(), 1);
    EXPECT_EQ(r.GetWaveItem(0), 13);
    EXPECT_EQ(r.GetCoreNoItem(2), 3);
    EXPECT_EQ(r.GetCoreNoItem2(0), 9);
    EXPECT_STREQ(r.GetItemValue(19), "none given");
    EXPECT_STREQ(r.GetItemValue(0), "Tokyo");
  }
}

TEST(IniFile, ReportValuesOutsideTheirRangesKeepTheDefaults) {
  TempDir t;
  WriteFileBytes(ReportIni(t),
                 "[Report]\r\nNumberOfCore=1001\r\nNumberOfConnection=0\r\nStartCoreNo=10000\r\n"
                 "Direction=3Way\r\nMasterModeTotalTable=2\r\nTtmPositionRCL=3\r\nSplice2Require=abc\r\n"
                 "Splice3Require=0.126\r\n"
                 "Connect1Require=abcdefghijklmno\r\n"
                 "[Layout]\r\nWfpImage=KX9999\r\nWfpFormat=3\r\nTtmFormat=A(4)\r\nEvent=5\r\n"
                 "[TableHeader]\r\nItem1=Nowhere\r\nTitle=" +
                     std::string(80, 'T') + "\r\n");
  ProgramRun run(t.Path());
  const ReportData& r = *GlobalReportData();
  // 1001 is refused and the default of 1 stays; the value is not lowered to a limit.
  // StartCoreNo=10000 is treated alike.
  EXPECT_EQ(r.NumberOfCore, 1);
  // A new object supplies the default to compare with, so this check holds even if that default
  // changes.
  const ReportData fresh;
  EXPECT_EQ(r.GetEventNum(), fresh.GetEventNum());
  EXPECT_EQ(r.GetStartCoreNo(), 1);
  EXPECT_EQ(r.GetMeasMode(), 0);
  EXPECT_EQ(r.GetMasterMode(0), 1);
  EXPECT_EQ(r.GetTtmPositionRCL(), 1);
  EXPECT_EQ(r.GetSpliceLimit(0, 1), 2300);
  // Loading keeps the third decimal: 0.126 gives 126, not 130. The rounding seen in the round trip
  // belongs to the save.
  EXPECT_EQ(r.GetSpliceLimit(0, 2), 126);
  EXPECT_STREQ(r.GetConnectName(0), "abcdefghij");  // cut to its field
  EXPECT_EQ(r.GetWaveImage(), 2);
  EXPECT_EQ(r.GetWaveFormat(), 1);  // "3" is no page format
  EXPECT_EQ(r.GetTableFormat(), 0);
  EXPECT_EQ(r.GetWaveOrder(), 0);
  EXPECT_EQ(r.GetTableItem(0), 0);
  // Text that is too long is shortened, not refused as a number out of range is: of the 80
  // characters the first 50 fit.
  EXPECT_EQ(std::strlen(r.GetTableTitle()), 50u);
  for (int32_t k = 0; k < kHeaderItemKinds; ++k) EXPECT_STREQ(r.GetItemValue(k), "") << k;  // no [Item]
  EXPECT_EQ(r.IsModified(), 0);
}

TEST(IniFile, ReportIsWrittenOnlyWhenItChanged) {
  TempDir t;
  const std::string old = "[Report]\r\nNumberOfCore=12\r\n";
  WriteFileBytes(ReportIni(t), old);
  {
    ProgramRun run(t.Path());
    gAppData->SetGrid(0);  // the program INI is written, the report is not
  }
  // The report text must be the same to the byte. A rewrite would have added other keys even with
  // no value changed.
  EXPECT_EQ(ReadFileBytes(ReportIni(t)), old);
  EXPECT_FALSE(ReadFileBytes(ProgramIni(t)).empty());
  {
    // The load zoom mode of the report marks nothing modified, yet its change is kept.
    ProgramRun run(t.Path());
    GlobalReportData()->SetLoadZoomMode(1);
    EXPECT_EQ(GlobalReportData()->IsModified(), 0);
    // NeedsSaving has to notice this change by other means than IsModified, which still answers 0;
    // otherwise the new mode would be lost at exit.
    EXPECT_EQ(gIniFile->NeedsSaving(), 1);
  }
  EXPECT_TRUE(Contains(ReadFileBytes(ReportIni(t)), "LoadZoomMode=On\r\n"));
  ProgramRun run(t.Path());
  EXPECT_EQ(GlobalReportData()->GetLoadZoomMode(), 1);
  // The core count from the old file must survive the rewrite that added the zoom mode.
  EXPECT_EQ(GlobalReportData()->NumberOfCore, 12);
}

TEST(IniFile, AFailedSaveLeavesBothFilesAsTheyWere) {
  TempDir t;
  const std::string program = "[View]\r\nGrid=Off\r\n";
  const std::string report = "[Report]\r\nNumberOfCore=12\r\n";
  WriteFileBytes(ProgramIni(t), program);
  WriteFileBytes(ReportIni(t), report);
  ProgramRun run(t.Path());
  // Both files get a pending change, so the failing save has something to write for each.
  gAppData->SetGrid(1);
  GlobalReportData()->SetStartCoreNo(5);
  // Save answers 0 or 1 in these tests, so -1 can't be mistaken for a result.
  int32_t saved = -1;
  {
    // Room for the first few keys written one by one, never for a whole file.
    testing_support::ScopedFileSizeLimit limit(256);
    if (!limit.Active()) GTEST_SKIP() << "cannot limit the file size";
    // The limit ends with this block, before the files are read back and before the exit save,
    // which needs the room.
    saved = gIniFile->Save();
  }
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(ReadFileBytes(ProgramIni(t)), program);
  EXPECT_EQ(ReadFileBytes(ReportIni(t)), report);
  EXPECT_EQ(t.EntryCount(), 2);  // no temporary file left behind
  // The marks must outlive a failed save. If they were cleared, the exit would see nothing to do
  // and both changes would be lost.
  EXPECT_EQ(gAppData->Modified, 1);
  EXPECT_EQ(GlobalReportData()->IsModified(), 1);
  EXPECT_EQ(gIniFile->NeedsSaving(), 1);
  // The exit tries again, and now succeeds.
  run.End();
  EXPECT_TRUE(Contains(ReadFileBytes(ProgramIni(t)), "Grid=On\r\n"));
  EXPECT_TRUE(Contains(ReadFileBytes(ReportIni(t)), "StartCoreNo=5\r\n"));
}

TEST(IniFile, SettingsResetAfterAnOldVersionReachTheFile) {
  TempDir t;
  WriteFileBytes(ProgramIni(t), "[KX6604B]\r\nVersion=0.50.00\r\n[View]\r\nDistanceUnit=mile\r\n[Color]\r\nBackground=White\r\n");
  {
    ProgramRun run(t.Path());
    EXPECT_STREQ(gAppData->VersionText, "0.50.00");
    // The old settings really were loaded, mile being 1, so the km found at the end is due to the
    // reset.
    EXPECT_EQ(gAppData->DistanceUnit, 1);
    // What the start-up does with a file of a "0." version: every default, then its own version.
    gAppData->SetDefaults();
    // This comes after the reset, so the version saved is the new one whatever the defaults hold.
    gAppData->SetVersionText("2.55.01");
  }
  const std::string text = ReadFileBytes(ProgramIni(t));
  EXPECT_TRUE(Contains(text, "[KX6604B]\r\nVersion=2.55.01\r\n")) << text;
  // The defaults must be written over the old mile and White. Leaving out a key because its value
  // is a default would let the old one return at the next start.
  EXPECT_TRUE(Contains(text, "DistanceUnit=km\r\n"));
  EXPECT_TRUE(Contains(text, "Background=Black\r\n"));
}

}  // namespace
