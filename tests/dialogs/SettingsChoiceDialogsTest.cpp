// The settings dialogs made of choices: the trace condition's groups by trace, the unit and
// view condition radio groups, the print choice and the trace information texts, each run as
// the user runs it and read back as the command that opened it reads it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <functional>
#include <memory>

#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "dialogs/ZeltoBackScatterLevelDlg.h"
#include "dialogs/ZeltoColorDlg.h"
#include "dialogs/ZeltoPrintDlg.h"
#include "dialogs/ZeltoTConditionDlg.h"
#include "dialogs/ZeltoTraceInfoDlg.h"
#include "dialogs/ZeltoUnitDlg.h"
#include "dialogs/ZeltoVConditionDlg.h"
#include "platform/Text.h"
#include "platform/controls/Edit.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/HelpRecorder.h"
#include "platform/testing/ScriptedDialogs.h"
#include "tests/dialogs/SettingsDialogFixture.h"
#include "trace/ZeltoOtdrData.h"

namespace {

using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;

class SettingsChoiceDialogs : public SettingsDialogFixture {};

TEST_F(SettingsChoiceDialogs, EachDialogOpensItsOwnHelpTopicAndStaysOpen) {
  ThresholdsData thresholds;
  BackScatterLevelData level;
  TraceConditionData condition;
  TraceInfoData info;
  // make builds the dialog only when its case runs. topic is a row of HelpContextTable, not the
  // help context itself.
  struct Case {
    int32_t templateId;
    std::function<std::unique_ptr<ZeltoDialog>()> make;
    int32_t topic;
  };
  // The lambdas for dialogs that edit a record capture it by reference, so the four records have
  // to outlive the loop. The other dialogs are built without a record.
  const Case kCases[] = {
      {kThresholdsDlgTemplateId, [&] { return std::make_unique<ZeltoThresholdsDlg>(nullptr, thresholds); }, 33},
      {kBackScatterLevelDlgTemplateId, [&] { return std::make_unique<ZeltoBackScatterLevelDlg>(nullptr, level); }, 32},
      {kTConditionDlgTemplateId, [&] { return std::make_unique<ZeltoTConditionDlg>(nullptr, condition); }, 31},
      {kUnitDlgTemplateId, [] { return std::make_unique<ZeltoUnitDlg>(nullptr); }, 41},
      {kVConditionDlgTemplateId, [] { return std::make_unique<ZeltoVConditionDlg>(nullptr); }, 42},
      {kColorDlgTemplateId, [] { return std::make_unique<ZeltoColorDlg>(nullptr); }, 40},
      {kPrintDlgTemplateId, [] { return std::make_unique<ZeltoPrintDlg>(nullptr); }, 29},
      {kTraceInfoDlgTemplateId, [&] { return std::make_unique<ZeltoTraceInfoDlg>(nullptr, info); }, 53},
  };
  for (const Case& c : kCases) {
    // A new recorder for each case, so the count of one call below belongs to this dialog alone.
    platform::testing::ScopedHelpRecorder help;
    ScriptedDialogs script;
    script.Expect(c.templateId, [&](DialogDriver& d) {
      EXPECT_EQ(d.Text(kIdDlgHelp), "Help");
      EXPECT_EQ(d.Text(kIdDlgCancel), "Cancel");
      d.Click(kIdDlgHelp);
      // Still seeing OK after the Help click shows that the dialog did not close. The result 2
      // backs this up, since it comes from the Cancel click that follows.
      EXPECT_TRUE(d.IsVisible(kIdDlgOk)) << c.templateId;
      d.Click(kIdDlgCancel);
    }, 2);
    // The dialog made here is a temporary that lives to the end of the full expression, so it
    // exists for the whole of Execute.
    EXPECT_EQ(c.make()->Execute(), 2) << c.templateId;
    ASSERT_EQ(help.Calls().size(), 1u) << c.templateId;
    EXPECT_EQ(help.Calls()[0].context, HelpContextTable[c.topic]) << c.templateId;
  }
}

TEST_F(SettingsChoiceDialogs, CaptionsAndLabelsAreInTheLanguageOfEachShowing) {
  ThresholdsData thresholds;
  // Built once, before either language is set, and then run in both. The second script can only
  // pass if the texts are fetched at each showing and not kept from construction or from the first
  // run.
  ZeltoThresholdsDlg dialog(nullptr, thresholds);
  ScriptedDialogs script;
  script.Expect(kThresholdsDlgTemplateId, [&](DialogDriver& d) {
    EXPECT_EQ(d.Caption(), "Thresholds");
    EXPECT_EQ(d.Text(2087), "Return Loss");
    d.PressEscape();
  }, 2);
  script.Expect(kThresholdsDlgTemplateId, [&](DialogDriver& d) {
    // The driver returns text in CP932 while the literals here are UTF-8, so the expected text is
    // converted before comparing.
    EXPECT_EQ(d.Caption(), platform::Utf8ToCp932("しきい値"));
    EXPECT_EQ(d.Text(2087), platform::Utf8ToCp932("反射減衰量"));
    EXPECT_EQ(d.Text(2091), "dB");
    d.PressEscape();
  }, 2);
  script.Expect(kColorDlgTemplateId, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(2318), platform::Utf8ToCp932("ﾄﾚｰｽ 3"));
    d.PressEscape();
  }, 2);
  // Language 1 gives the English texts and 0 the Japanese ones. The three runs must follow the
  // order of the scripts above: thresholds in English, thresholds in Japanese, then colours, still
  // in Japanese.
  Lib().SetLanguage(1);
  dialog.Execute();
  Lib().SetLanguage(0);
  dialog.Execute();
  ZeltoColorDlg(nullptr).Execute();
}

// ---- trace condition ----

enum : int32_t { kFilGroup = 2122, kLsaGroup = 2123, kFilOn = 2124, kFilOff = 2125, kLsa = 2126, kTpa = 2127,
                 kAuto = 2129, kIorEdit = 2121 };

TEST_F(SettingsChoiceDialogs, TraceConditionOpensTheGroupsTheTraceAllows) {
  struct Case {
    TraceFile file;
    bool bothEnds;
    bool fil, method, autoSearch;  // enabled
  };
  // SOR closes only the FIL group, a trace without events closes only the auto search box, and a
  // both-ends trace closes all three. The index of refraction edit is open in each case and is
  // checked apart from the table.
  const Case kCases[] = {
      {TraceFile::Sor, false, false, true, true},
      {TraceFile::Vtd, false, true, true, true},
      {TraceFile::TraV2, false, true, true, true},
      {TraceFile::VtdNoEvents, false, true, true, false},
      {TraceFile::Vtd, true, false, false, false},
  };
  for (const Case& c : kCases) {
    const std::string what = std::string(NameOf(c.file)) + (c.bothEnds ? " as both ends" : "");
    // Each case starts from an empty trace list, so traces of earlier cases take up no slot and
    // cannot be mistaken for the current one.
    CloseTraces();
    ZeltoOtdrData* trace = LoadCurrentTrace(c.file);
    ASSERT_NE(trace, nullptr) << what;
    // Has to come before the record is filled, since TraceConditionOf copies the kind into
    // BothEnds and a later change would not reach the dialog.
    if (c.bothEnds) trace->TraceKind = TraceKindBothEnds;
    TraceConditionData data = TraceConditionOf(*trace);
    ScriptedDialogs script;
    script.Expect(kTConditionDlgTemplateId, [&](DialogDriver& d) {
      for (int32_t id : {kFilGroup, kFilOn, kFilOff}) EXPECT_EQ(d.IsEnabled(id), c.fil) << what << " " << id;
      for (int32_t id : {kLsaGroup, kLsa, kTpa}) EXPECT_EQ(d.IsEnabled(id), c.method) << what << " " << id;
      EXPECT_EQ(d.IsEnabled(kAuto), c.autoSearch) << what;
      EXPECT_TRUE(d.IsEnabled(kIorEdit)) << what;
      d.PressEscape();
    }, 2);
    ZeltoTConditionDlg(nullptr, data).Execute();
  }
}

TEST_F(SettingsChoiceDialogs, TraceConditionShowsTheRecordAndOkTakesTheChoices) {
  // FilPossible and HasEvents are set so that the FIL radios and the auto search box are open to
  // the clicks below. Ior keeps its default, which the edit shows with five decimals as 1.48000.
  TraceConditionData data;
  data.FilOn = 1;
  data.FilPossible = 1;
  data.Method = 0;
  data.AutoSearch = 1;
  data.HasEvents = 1;
  ScriptedDialogs script;
  script.Expect(kTConditionDlgTemplateId, [&](DialogDriver& d) {
    EXPECT_EQ(d.Caption(), "Trace Condition");
    EXPECT_EQ(d.Text(kFilGroup), "FIL");
    EXPECT_EQ(d.Text(kAuto), "Auto search is automatically executed.");
    EXPECT_EQ(d.Text(kIorEdit), "1.48000");
    EXPECT_TRUE(d.IsChecked(kFilOn));
    EXPECT_FALSE(d.IsChecked(kFilOff));
    EXPECT_TRUE(d.IsChecked(kLsa));
    EXPECT_TRUE(d.IsChecked(kAuto));
    d.Click(kFilOff);
    d.Click(kTpa);
    d.Click(kAuto);
    // The script runs inside Execute and can look at the caller's record while the dialog is open:
    // TPA is already clicked, yet Method is still 0. It becomes 1 only with OK.
    EXPECT_EQ(data.Method, 0) << "choices are taken on OK";
    d.Click(kIdDlgOk);
  }, 1);
  EXPECT_EQ(ZeltoTConditionDlg(nullptr, data).Execute(), 1);
  EXPECT_EQ(data.FilOn, 0);
  EXPECT_EQ(data.Method, 1);
  EXPECT_EQ(data.AutoSearch, 0);

  // Cancel takes none of them.
  script.Expect(kTConditionDlgTemplateId, [&](DialogDriver& d) {
    // This run starts from the record the first OK left, with Method 1, so TPA is the checked
    // radio. LSA is clicked and dropped by Cancel, and Method stays 1.
    EXPECT_TRUE(d.IsChecked(kTpa));
    d.Click(kLsa);
    d.Click(kIdDlgCancel);
  }, 2);
  EXPECT_EQ(ZeltoTConditionDlg(nullptr, data).Execute(), 2);
  EXPECT_EQ(data.Method, 1);
}

// ---- unit and view condition ----

TEST_F(SettingsChoiceDialogs, UnitShowsTheStoredChoiceAndAValueWithoutARadioLeavesItsGroupEmpty) {
  // DbScale counts the radios of its group from 0, so 1 checks the second one, 2043. The value 7
  // matches no radio of the distance group, which therefore opens with none checked.
  Settings().DbScale = 1;
  Settings().DistanceUnit = 7;  // none of the three
  Settings().Modified = 0;
  ScriptedDialogs script;
  script.Expect(kUnitDlgTemplateId, [&](DialogDriver& d) {
    EXPECT_EQ(d.Caption(), "Unit");
    EXPECT_EQ(d.Text(2041), "dB Scale");
    EXPECT_EQ(d.Text(2042), "**.***");
    EXPECT_EQ(d.Text(2047), "mile");
    // The first three ids are the dB scale radios and the last three the distance unit radios. Id
    // 2045 lies between the groups and is left out.
    const std::vector<bool> checks = {d.IsChecked(2042), d.IsChecked(2043), d.IsChecked(2044),
                                      d.IsChecked(2046), d.IsChecked(2047), d.IsChecked(2048)};
    EXPECT_EQ(checks, (std::vector<bool>{false, true, false, false, false, false}));
    d.Click(kIdDlgOk);
  }, 1);
  ZeltoUnitDlg unit(nullptr);
  EXPECT_EQ(unit.Execute(), 1);
  EXPECT_EQ(unit.DbScale(), 1);
  // With no radio clicked in the group, OK hands back the 7 it was opened with and does not
  // replace it with a valid choice.
  EXPECT_EQ(unit.DistanceUnit(), 7) << "kept as stored";

  script.Expect(kUnitDlgTemplateId, [&](DialogDriver& d) {
    // The third radio of each group is clicked, so both values come back as 2. Checking 2048 must
    // uncheck nothing in the dB scale group, and checking 2044 must uncheck 2043.
    d.Click(2044);
    d.Click(2048);
    EXPECT_TRUE(d.IsChecked(2048));
    EXPECT_FALSE(d.IsChecked(2043));
    d.Click(kIdDlgOk);
  }, 1);
  EXPECT_EQ(unit.Execute(), 1);
  EXPECT_EQ(unit.DbScale(), 2);
  EXPECT_EQ(unit.DistanceUnit(), 2);
  EXPECT_EQ(Settings().DbScale, 1) << "the dialog stores nothing";
  EXPECT_EQ(Settings().Modified, 0);
}

TEST_F(SettingsChoiceDialogs, ViewConditionRadiosSetTheirMembersAndCancelChangesNoSetting) {
  // Each setting has a pair of radios, the first standing for 1 and the second for 0. The stored
  // values 1, 0, 1, 0, 3 read as 10 01 10 01 00, the last pair empty because 3 has no radio.
  Settings().LineType = 1;
  Settings().Average = 0;
  Settings().Grid = 1;
  Settings().CursorType = 0;
  Settings().GhostCursor = 3;  // no radio
  Settings().Modified = 0;
  const std::vector<int32_t> radios = {2066, 2067, 2068, 2069, 2070, 2071, 2072, 2073, 2074, 2075};
  // Gives one digit per radio in id order, so a whole dialog state can be compared as a single
  // string and a mismatch shows which radio is off.
  auto checks = [&](DialogDriver& d) {
    std::string s;
    for (int32_t id : radios) s += d.IsChecked(id) ? '1' : '0';
    return s;
  };
  ScriptedDialogs script;
  script.Expect(kVConditionDlgTemplateId, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(2061), "Dot/Line");
    EXPECT_EQ(d.Text(2072), "Cross");
    EXPECT_EQ(checks(d), "1001100100");
    // One click in each pair moves it to its other radio, and the empty ghost cursor pair gets its
    // first one: 01 10 01 10 10.
    for (int32_t id : {2067, 2068, 2071, 2072, 2074}) d.Click(id);
    EXPECT_EQ(checks(d), "0110011010");
    d.Click(kIdDlgCancel);
  }, 2);
  ZeltoVConditionDlg view(nullptr);
  EXPECT_EQ(view.Execute(), 2);
  EXPECT_EQ(Settings().LineType, 1);
  EXPECT_EQ(Settings().GhostCursor, 3);
  EXPECT_EQ(Settings().Modified, 0);

  // Shown afresh from the settings; OK hands the clicks to the command.
  script.Expect(kVConditionDlgTemplateId, [&](DialogDriver& d) {
    // The same dialog object shows the stored state again, so nothing of the cancelled clicks was
    // kept in it.
    EXPECT_EQ(checks(d), "1001100100");
    for (int32_t id : {2067, 2068, 2071, 2072, 2074}) d.Click(id);
    d.Click(kIdDlgOk);
  }, 1);
  EXPECT_EQ(view.Execute(), 1);
  // After OK the clicks are read from the dialog's getters. Ids 2067 and 2071 are second radios
  // and give 0; 2068, 2072 and 2074 are first radios and give 1.
  const std::vector<int32_t> got = {view.LineType(), view.Average(), view.Grid(), view.CursorType(), view.GhostCursor()};
  EXPECT_EQ(got, (std::vector<int32_t>{0, 1, 0, 1, 1}));
}

// ---- print choice ----

enum : int32_t { kCurrentBox = 2161, kMarkerBox = 2162, kEventBox = 2163, kMulti = 2164, kCurrentRadio = 2165 };

// Holds the four print choices together, so one comparison covers them all. The order is multi
// trace, current trace, marker information, event table.
struct PrintState {
  int32_t multi, current, marker, events;
  bool operator==(const PrintState&) const = default;
};
PrintState Of(const ZeltoPrintDlg& p) { return {p.MultiTrace(), p.CurrentTrace(), p.MarkerInformation(), p.EventTable()}; }

TEST_F(SettingsChoiceDialogs, PrintWithMultiTraceStoredGreysTheBoxesShowingTheirStoredStates) {
  Settings().PrintMultiTrace = 1;
  Settings().PrintCurrentTrace = 1;
  Settings().PrintMarkerInformation = 0;
  Settings().PrintEventTable = 1;
  ScriptedDialogs script;
  script.Expect(kPrintDlgTemplateId, [&](DialogDriver& d) {
    EXPECT_EQ(d.Caption(), "Print");
    EXPECT_TRUE(d.IsChecked(kMulti));
    EXPECT_FALSE(d.IsChecked(kCurrentRadio));
    // The boxes are greyed but not cleared: they still show the stored 1, 0, 1, and OK returns
    // those values unchanged beside the multi trace choice.
    for (int32_t id : {kCurrentBox, kMarkerBox, kEventBox}) EXPECT_FALSE(d.IsEnabled(id)) << id;
    EXPECT_TRUE(d.IsChecked(kCurrentBox));
    EXPECT_FALSE(d.IsChecked(kMarkerBox));
    EXPECT_TRUE(d.IsChecked(kEventBox));
    d.Click(kIdDlgOk);
  }, 1);
  ZeltoPrintDlg print(nullptr);
  EXPECT_EQ(print.Execute(), 1);
  EXPECT_EQ(Of(print), (PrintState{1, 1, 0, 1})) << "OK keeps the stored states";

  // Current Trace straight away opens the boxes as they were.
  script.Expect(kPrintDlgTemplateId, [&](DialogDriver& d) {
    // Leaving Multi Trace without having clicked it in this run keeps the box states. Only the
    // marker box is then clicked, so the result goes from 1, 1, 0, 1 to 0, 1, 1, 1.
    d.Click(kCurrentRadio);
    for (int32_t id : {kCurrentBox, kMarkerBox, kEventBox}) EXPECT_TRUE(d.IsEnabled(id)) << id;
    EXPECT_TRUE(d.IsChecked(kCurrentBox));
    d.Click(kMarkerBox);
    d.Click(kIdDlgOk);
  }, 1);
  EXPECT_EQ(print.Execute(), 1);
  EXPECT_EQ(Of(print), (PrintState{0, 1, 1, 1}));

  // Multi Trace clicked again clears them; switching back leaves them cleared.
  script.Expect(kPrintDlgTemplateId, [&](DialogDriver& d) {
    // A click on Multi Trace clears the boxes, unlike opening the dialog with it stored. The
    // earlier states are not remembered, so going back to Current Trace opens three empty boxes
    // and OK returns all zeros.
    d.Click(kMulti);
    for (int32_t id : {kCurrentBox, kMarkerBox, kEventBox}) {
      EXPECT_FALSE(d.IsChecked(id)) << id;
      EXPECT_FALSE(d.IsEnabled(id)) << id;
    }
    d.Click(kCurrentRadio);
    for (int32_t id : {kCurrentBox, kMarkerBox, kEventBox}) {
      EXPECT_FALSE(d.IsChecked(id)) << id;
      EXPECT_TRUE(d.IsEnabled(id)) << id;
    }
    d.Click(kIdDlgOk);
  }, 1);
  EXPECT_EQ(print.Execute(), 1);
  EXPECT_EQ(Of(print), (PrintState{0, 0, 0, 0}));
  EXPECT_EQ(Settings().PrintMultiTrace, 1) << "the dialog stores nothing";
}

// ---- trace information ----

TEST_F(SettingsChoiceDialogs, TraceInformationTakesFortyBytesAndNeverHalfACharacter) {
  ZeltoOtdrData* trace = LoadCurrentTrace(TraceFile::Sor);
  ASSERT_NE(trace, nullptr);
  TraceInfoData data = TraceInfoOf(*trace);
  const std::string kanji = "日";  // two bytes in CP932
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += kanji;
  ScriptedDialogs script;
  script.Expect(kTraceInfoDlgTemplateId, [&](DialogDriver& d) {
    EXPECT_EQ(d.Caption(), "Trace Information");
    EXPECT_EQ(d.Text(2751), "Cable ID");
    EXPECT_EQ(d.Text(2755), "Orginating Location");
    // The edit takes 40 bytes, so the last five of the 45 typed letters are refused.
    Retype(d, 2752, std::string(45, 'A'));
    EXPECT_EQ(d.Text(2752), std::string(40, 'A'));
    // The limit counts CP932 bytes and not characters: twenty characters of two bytes fill the 40,
    // and one more finds no room.
    Retype(d, 2754, twenty + kanji);
    EXPECT_EQ(d.Text(2754), platform::Utf8ToCp932(twenty)) << "the 21st double-byte character is refused";
    // After 39 letters one byte is free. The two-byte character does not fit and is refused whole,
    // and the c typed after it still takes the free byte.
    Retype(d, 2756, std::string(39, 'b') + kanji + "c");
    EXPECT_EQ(d.Text(2756), std::string(39, 'b') + "c") << "a character that would not fit whole is refused";
    Retype(d, 2762, "日本 operator");
    d.Click(kIdDlgOk);
  }, 1);
  EXPECT_EQ(ZeltoTraceInfoDlg(nullptr, data).Execute(), 1);
  EXPECT_EQ(std::string(data.CableId), std::string(40, 'A'));
  EXPECT_EQ(std::string(data.FiberId), platform::Utf8ToCp932(twenty));
  EXPECT_EQ(std::string(data.OriginatingLocation), std::string(39, 'b') + "c");
  EXPECT_EQ(std::string(data.Operator), platform::Utf8ToCp932("日本 operator"));
}

TEST_F(SettingsChoiceDialogs, TraceInformationShowsALongerTraceTextWholeAndOkCutsItAtACharacter) {
  ZeltoOtdrData* trace = LoadCurrentTrace(TraceFile::Sor);
  ASSERT_NE(trace, nullptr);
  const std::string ascii45 = "0123456789ABCDEFGHIJ0123456789abcdefghijKLMNO";
  // The cut at 40 bytes falls between the two bytes of the first kanji, which begins at the 40th
  // byte.
  const std::string split = std::string(39, 'x') + platform::Utf8ToCp932("日本");  // 43 bytes
  trace->SetCableId(ascii45.c_str());
  trace->SetCableCode(split.c_str());
  trace->SetInfoOperator("op");
  // The record is filled after the trace's texts are set, and TraceInfoOf already cuts them to the
  // record's size. The full 45 and 43 bytes seen in the dialog can therefore only come from the
  // trace.
  TraceInfoData data = TraceInfoOf(*trace);
  // Puts a text into the record that the trace does not have. The edit showing "op" proves that
  // the dialog reads the current trace, and OK then overwrites this text in the record.
  std::strcpy(data.Operator, "not from the trace");
  ScriptedDialogs script;
  script.Expect(kTraceInfoDlgTemplateId, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(2752), ascii45) << "shown whole";
    EXPECT_EQ(d.Text(2760), split);
    EXPECT_EQ(d.Text(2762), "op") << "the edits show the trace's texts";
    d.PressEnter();
  }, 1);
  EXPECT_EQ(ZeltoTraceInfoDlg(nullptr, data).Execute(), 1);
  // The 40-byte limit did not shorten the text on show; the cut happens when OK copies the edits
  // into the record.
  EXPECT_EQ(std::string(data.CableId), ascii45.substr(0, 40));
  EXPECT_EQ(std::string(data.CableCode), std::string(39, 'x')) << "the lead byte at 40 goes with its character";
  EXPECT_STREQ(data.Operator, "op");
  EXPECT_STREQ(trace->GetCableId(), ascii45.c_str()) << "the dialog stores nothing into the trace";
}

// The copy function is tried directly, so no fixture, trace or dialog is needed.
TEST(SettingsTraceInfoText, CopiesCutAtAWholeCharacter) {
  struct Row {
    std::string in;
    size_t size;
    std::string out;
  };
  const std::string ni = platform::Utf8ToCp932("日");
  // The size includes the terminating zero, so 41 leaves room for 40 bytes. Thirty-nine letters
  // and a kanji need 41 and lose the kanji, while 38 letters and a kanji fill the 40 exactly and
  // lose only the z. With size 4 there is room for three bytes, which holds one kanji and not half
  // of the next.
  const Row kRows[] = {
      {"abc", 41, "abc"},
      {std::string(41, 'a'), 41, std::string(40, 'a')},
      {std::string(39, 'a') + ni, 41, std::string(39, 'a')},
      {std::string(38, 'a') + ni + "z", 41, std::string(38, 'a') + ni},
      {ni + ni, 4, ni},
      {"", 41, ""},
      {std::string("a") + '\x88', 41, std::string("a") + '\x88'},  // a lone lead byte at the end is one byte
  };
  for (const Row& r : kRows) {
    char buffer[64];
    // Filled with a visible character so that a copy without its terminating zero would read back
    // with # after the text and fail the comparison.
    std::memset(buffer, '#', sizeof buffer);
    CopyTraceInfoText(buffer, r.size, r.in.c_str());
    EXPECT_EQ(std::string(buffer), r.out) << r.in.size();
  }
}

}  // namespace
