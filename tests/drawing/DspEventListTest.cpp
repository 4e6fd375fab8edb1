// Event-list texts: column titles and widths, the cells of each column kind, rows that line up
// with the titles, and the one-time message that never opens inside a paint.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DrawingFixture.h"
#include "core/PaintGuard.h"
#include "drawing/DspEventList.h"
#include "platform/MessageBox.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "trace/OtdrDataList.h"

namespace {

using platform::testing::ScriptedMessageBoxes;

class DspEventListTest : public DrawingFixture {
 protected:
  std::string Cell(DspEventList& list, int32_t index, int32_t position, std::string* comment = nullptr) {
    char cell[DspEventList::kCellSize];
    char text[DspEventList::kCommentSize];
    EXPECT_NE(list.CSVGetDataStr(cell, text, index, position, &trace), nullptr);
    if (comment) *comment = text;
    return cell;
  }
  std::string Row(DspEventList& list, int32_t index, std::string* comment = nullptr) {
    char row[DspEventList::kLineSize];
    char text[DspEventList::kCommentSize];
    list.GetRowText(row, text, index, &trace);
    if (comment) *comment = text;
    return row;
  }
};

struct Titles {
  std::string line1, line2;
};
Titles TitlesOf(const DspEventList& list) {
  char a[DspEventList::kLineSize];
  char b[DspEventList::kLineSize];
  list.GetTitleLines(a, b);
  return {a, b};
}

TEST_F(DspEventListTest, TitlesAndWidthsFollowOrderAndUnit) {
  struct Case {
    int32_t unit;
    int32_t order[8];
    int32_t widths[8];
    const char* line1;
    const char* line2;
  };
  const Case kCases[] = {
      // the default order: seven columns, the eighth left out
      {0, {0, 1, 2, 3, 4, 5, 6, 8}, {5, 8, 8, 8, 10, 9, 5, 8},
       " Event Distance Splice   Return   Cumulative Unit Loss Event",
       "   No.     (km) Loss(dB) Loss(dB)   Loss(dB)   (dB/km)  Type"},
      // the unit names go into both unit titles; "(dB/mile)" is nine wide like "Unit Loss"
      {1, {0, 1, 5, 8, 8, 8, 8, 8}, {5, 8, 9, 8, 8, 8, 8, 8},
       " Event Distance Unit Loss", "   No.   (mile) (dB/mile)"},
      {2, {0, 5, 1, 8, 8, 8, 8, 8}, {5, 9, 8, 8, 8, 8, 8, 8},
       " Event Unit Loss Distance", "   No.   (dB/kf)     (kf)"},
      // the section-IOR order
      {0, {0, 1, 2, 3, 4, 5, 7, 8}, {5, 8, 8, 8, 10, 9, 7, 8},
       " Event Distance Splice   Return   Cumulative Unit Loss   IOR  ",
       "   No.     (km) Loss(dB) Loss(dB)   Loss(dB)   (dB/km)        "},
      // kind 8 everywhere but the first: only the event number
      {0, {0, 8, 8, 8, 8, 8, 8, 8}, {5, 8, 8, 8, 8, 8, 8, 8}, " Event", "   No."},
      // kinds outside the table (an edited INI file) are left out like kind 8
      {0, {0, 9, -1, 6, 100, 8, 8, 8}, {5, 8, 8, 5, 8, 8, 8, 8}, " Event Event", "   No.  Type"},
  };
  for (const auto& c : kCases) {
    Settings().DistanceUnit = c.unit;
    DspEventList list(c.order);
    for (int32_t p = 0; p < 8; ++p) EXPECT_EQ(list.Width(p), c.widths[p]) << c.line1 << " position " << p;
    const Titles t = TitlesOf(list);
    EXPECT_EQ(t.line1, c.line1);
    EXPECT_EQ(t.line2, c.line2);
  }
}

TEST_F(DspEventListTest, SettingsOrderIsReadAtEveryCallAndTitlesAtBuildTitles) {
  DspEventList list(nullptr);
  EXPECT_EQ(list.KindAt(6), EventColumnType);
  Settings().EventListColumnOrder[6] = EventColumnIor;
  // The rows follow at once: the IOR cell is right-aligned, not centred like the type.
  EXPECT_EQ(list.KindAt(6), EventColumnIor);
  EXPECT_EQ(Cell(list, 1, 6), "1.48000");
  EXPECT_EQ(list.Width(6), 5);  // the width waits for BuildTitles
  list.BuildTitles();
  EXPECT_EQ(list.Width(6), 7);
  Settings().DistanceUnit = 1;
  list.BuildTitles();
  EXPECT_EQ(TitlesOf(list).line2.substr(6, 9), "   (mile)");
}

TEST_F(DspEventListTest, WidthsCountBytesOfTheJapaneseTexts) {
  Lib().SetLanguageField(LanguageJapanese);
  const int32_t order[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  DspEventList list(order);
  // Half-width katakana take one byte, kanji two: "ｲﾍﾞﾝﾄ" is 5 wide, "反射減衰量" 10.
  const int32_t kWidths[8] = {5, 8, 8, 10, 8, 8, 5, 7};
  for (int32_t p = 0; p < 8; ++p) EXPECT_EQ(list.Width(p), kWidths[p]) << p;
  const Titles t = TitlesOf(list);
  EXPECT_EQ(t.line1.size(), t.line2.size());
  EXPECT_EQ(t.line1.size(), 8u + 5 + 8 + 8 + 10 + 8 + 8 + 5 + 7);
}

TEST_F(DspEventListTest, UserTitleTextsAreCutToTheirSlotAtAWholeCharacter) {
  Lib().SetUserText(28, "Loss per unit length!");                      // 21 bytes
  Lib().SetUserText(18, "\x83\x43\x83\x78\x83\x93\x83\x67\x94\xD4\x8D\x86\x81\x69\x81\x69\x81\x69\x81\x69");  // 20 bytes, 10 characters
  Lib().SetUserText(19, "No.");
  Lib().SetLanguageField(LanguageUser);
  const int32_t order[8] = {0, 5, 8, 8, 8, 8, 8, 8};
  DspEventList list(order);
  EXPECT_EQ(list.Width(0), 18);  // the tenth character does not fit beside the NUL
  EXPECT_EQ(list.Width(1), 19);
  const Titles t = TitlesOf(list);
  EXPECT_EQ(t.line1, std::string(" \x83\x43\x83\x78\x83\x93\x83\x67\x94\xD4\x8D\x86\x81\x69\x81\x69\x81\x69") +
                         " Loss per unit lengt");
}

TEST_F(DspEventListTest, EventNumberCellByRole) {
  struct Case { int32_t role; int32_t index; const char* text; };
  const Case kCases[] = {
      {EventRoleEvent, 1, "001"}, {EventRoleEvent, 5, "005"}, {EventRoleEvent, 101, "101"},
      {EventRoleStart, 0, "SRT"}, {EventRoleRefStart, 0, "REF"}, {EventRoleEnd, 2, "END"},
  };
  DspEventList list(nullptr);
  trace.EventCount = 102;
  for (const auto& c : kCases) {
    trace.Events[c.index].Role = c.role;
    EXPECT_EQ(Cell(list, c.index, 0), c.text) << c.role << " " << c.index;
  }
}

TEST_F(DspEventListTest, UnknownRoleLeavesTheCellEmptyAndTellsOncePerRun) {
  trace.Events[1].Role = 7;
  DspEventList list(nullptr);
  ScriptedMessageBoxes boxes;
  boxes.Expect("DspEventList::CSVGetDataStr()", platform::kMbOk, platform::kIdOk);
  EXPECT_EQ(Cell(list, 1, 0), "");
  EXPECT_EQ(Cell(list, 1, 0), "");
  EXPECT_EQ(boxes.Shown().size(), 1u);
}

TEST_F(DspEventListTest, TheMessageWaitsForTheOutermostPaintToEnd) {
  trace.Events[1].Role = -1;
  DspEventList list(nullptr);
  ScriptedMessageBoxes boxes;
  boxes.Expect("DspEventList::CSVGetDataStr()", platform::kMbOk, platform::kIdOk);
  {
    PaintGuard page;
    {
      PaintGuard paint;  // a paint inside the printing of a page
      EXPECT_EQ(Row(list, 1).substr(0, 6), "      ");
      EXPECT_TRUE(PaintGuard::IsPainting());
    }
    EXPECT_EQ(boxes.Shown().size(), 0u);
    Row(list, 1);  // one message however often the row is painted
  }
  EXPECT_FALSE(PaintGuard::IsPainting());
  EXPECT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Pending(), 0u);
}

TEST_F(DspEventListTest, ValueCellsOfEachKind) {
  const int32_t order[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  DspEventList list(order);
  // Each case changes event 1 (or the trace or the settings) and reads one column.
  struct Case {
    const char* what;
    int32_t position;
    void (*setUp)(ZeltoOtdrData&, ZeltoAppData&);
    const char* text;
  };
  const Case kCases[] = {
      {"distance", 0, [](ZeltoOtdrData&, ZeltoAppData&) {}, "   1.500"},
      {"distance in mile", 0, [](ZeltoOtdrData& t, ZeltoAppData& s) { s.DistanceUnit = 1; t.Events[1].Position = Span(2.0); }, "   1.243"},
      {"distance in kf", 0, [](ZeltoOtdrData& t, ZeltoAppData& s) { s.DistanceUnit = 2; t.Events[1].Position = Span(1.0); }, "   3.281"},
      {"distance from REF", 0, [](ZeltoOtdrData& t, ZeltoAppData&) { t.Header->FixedPoints[FixedPointRef] = Span(0.5); }, "   1.000"},
      {"distance of a fine trace stays short", 0, [](ZeltoOtdrData& t, ZeltoAppData&) { t.Header->Resolution = 5000; }, "   1.500"},
      {"no distance", 0, [](ZeltoOtdrData& t, ZeltoAppData&) { t.Events[1].Position = NoValue; }, " ---.---"},
      {"splice loss", 1, [](ZeltoOtdrData&, ZeltoAppData&) {}, "   0.123"},
      {"splice loss at 0.1 dB", 1, [](ZeltoOtdrData&, ZeltoAppData& s) { s.DbScale = 2; }, "   0.1  "},
      {"no splice loss", 1, [](ZeltoOtdrData& t, ZeltoAppData&) { t.Events[1].SpliceLoss = NoValue; }, " ---.---"},
      {"return loss bound", 2, [](ZeltoOtdrData&, ZeltoAppData&) {}, "< 45.123"},
      {"return loss exact", 2, [](ZeltoOtdrData& t, ZeltoAppData&) { t.Events[1].ReturnLossExact = 1; }, "  45.123"},
      {"bound at 0.01 dB", 2, [](ZeltoOtdrData&, ZeltoAppData& s) { s.DbScale = 1; }, "< 45.12 "},
      {"no return loss has no bound mark", 2, [](ZeltoOtdrData& t, ZeltoAppData&) { t.Events[1].ReturnLoss = NoValue; }, " ---.---"},
      {"unknown scale: nothing to mark", 2, [](ZeltoOtdrData&, ZeltoAppData& s) { s.DbScale = 3; }, ""},
      {"cumulative loss", 3, [](ZeltoOtdrData&, ZeltoAppData&) {}, "   0.500"},
      {"SOR before the search", 3, [](ZeltoOtdrData& t, ZeltoAppData&) { t.FileType = 12; t.SearchStartPosition = -1; }, " ---.---"},
      {"SOR after the search", 3, [](ZeltoOtdrData& t, ZeltoAppData&) { t.FileType = 12; t.SearchStartPosition = 0; }, "   0.500"},
      {"other file before the search", 3, [](ZeltoOtdrData& t, ZeltoAppData&) { t.SearchStartPosition = -1; }, "   0.500"},
      // 200 / (1.49896229 / 1.48) = 197.47 per km, x 1.609344 = 317.8 per mile
      {"unit loss", 4, [](ZeltoOtdrData&, ZeltoAppData&) {}, "   0.197"},
      {"unit loss per mile", 4, [](ZeltoOtdrData&, ZeltoAppData& s) { s.DistanceUnit = 1; }, "   0.318"},
      {"unit loss by the section IOR", 4, [](ZeltoOtdrData& t, ZeltoAppData&) { t.SectionIors[1] = 1.5; }, "   0.200"},
      {"no unit loss", 4, [](ZeltoOtdrData& t, ZeltoAppData&) { t.Events[1].LossPerDistance = NoValue; }, " ---.---"},
      {"section IOR 0: no length to divide by", 4, [](ZeltoOtdrData& t, ZeltoAppData&) { t.SectionIors[1] = 0.0; }, " ---.---"},
      {"reflective", 5, [](ZeltoOtdrData&, ZeltoAppData&) {}, "R"},
      {"loss step", 5, [](ZeltoOtdrData& t, ZeltoAppData&) { t.Events[1].ReturnLoss = NoValue; }, "S+"},
      {"gain step", 5, [](ZeltoOtdrData& t, ZeltoAppData&) { t.Events[1].ReturnLoss = NoValue; t.Events[1].SpliceLoss = -5; }, "S-"},
      {"IOR", 6, [](ZeltoOtdrData& t, ZeltoAppData&) { t.SectionIors[1] = 1.4682; }, "1.46820"},
      {"nothing", 7, [](ZeltoOtdrData&, ZeltoAppData&) {}, ""},
  };
  const ZeltoOtdrData original = trace;
  for (const auto& c : kCases) {
    trace = original;
    Settings().DistanceUnit = 0;
    Settings().DbScale = 0;
    c.setUp(trace, Settings());
    EXPECT_EQ(Cell(list, 1, c.position), c.text) << c.what;
  }
}

TEST_F(DspEventListTest, CommentsAndEntriesOutsideTheTable) {
  DspEventList list(nullptr);
  std::string comment;
  EXPECT_EQ(Cell(list, 1, 0, &comment), "001");
  EXPECT_EQ(comment, "splice A");
  Cell(list, 2, 0, &comment);
  EXPECT_EQ(comment, "");  // a single blank is no comment
  // A comment that fills its field without a terminator ends at its 60th character.
  std::memset(trace.Events[1].Comment, 'c', sizeof trace.Events[1].Comment);
  Cell(list, 1, 0, &comment);
  EXPECT_EQ(comment, std::string(60, 'c'));
  // Indexes that name no entry give empty texts, and never read past the table.
  for (int32_t index : {-1, 3, 102, 5000}) {
    EXPECT_EQ(Cell(list, index, 0, &comment), "") << index;
    EXPECT_EQ(comment, "") << index;
  }
  EXPECT_EQ(Cell(list, 1, 8), "");
  EXPECT_EQ(Cell(list, 1, -1), "");
}

TEST_F(DspEventListTest, WithoutATraceNothingIsWrittenAndTheCurrentTraceStandsIn) {
  DspEventList list(nullptr);
  char cell[DspEventList::kCellSize] = "untouched";
  char comment[DspEventList::kCommentSize] = "untouched";
  EXPECT_EQ(list.CSVGetDataStr(cell, comment, 1, 0, nullptr), nullptr);
  EXPECT_STREQ(cell, "untouched");
  EXPECT_STREQ(comment, "untouched");
  char row[DspEventList::kLineSize] = "untouched";
  list.GetRowText(row, comment, 1, nullptr);
  EXPECT_STREQ(row, "");
  EXPECT_STREQ(comment, "");

  ASSERT_EQ(gOtdrDataList->Attach(new ZeltoOtdrData(trace)), 1);  // the list owns the copy
  EXPECT_EQ(list.CSVGetDataStr(cell, comment, 1, 1, nullptr), comment);
  EXPECT_STREQ(cell, "   1.500");
  EXPECT_STREQ(comment, "splice A");
}

TEST_F(DspEventListTest, RowsLineUpWithTheTitles) {
  DspEventList list(nullptr);
  std::string comment;
  // "R" is made "R " and centred in the five-wide type column: blank, blank, "R ", two blanks.
  EXPECT_EQ(Row(list, 1, &comment), "   001    1.500    0.123 < 45.123      0.500     0.197  R   ");
  EXPECT_EQ(comment, "splice A");
  EXPECT_EQ(Row(list, 2, &comment), "   END    2.000   -0.080  ---.---      1.200   ---.---  S-  ");
  EXPECT_EQ(comment, "");
  EXPECT_EQ(Row(list, 0), "   SRT    0.000  ---.---  ---.---    ---.---   ---.---  S+  ");

  // Every column is a blank and its width, in each order, unless a cell is wider: the
  // section-IOR order evens the seven-character IOR at position 6 into one more, at the end.
  struct Case { int32_t order[8]; size_t wider; };
  const Case kCases[] = {
      {{0, 1, 2, 3, 4, 5, 6, 8}, 0}, {{6, 0, 7, 8, 5, 1, 8, 2}, 0}, {{0, 8, 8, 8, 8, 8, 8, 8}, 0},
      {{0, 1, 2, 3, 4, 5, 7, 8}, 1},
  };
  for (const auto& c : kCases) {
    DspEventList custom(c.order);
    const Titles t = TitlesOf(custom);
    ASSERT_EQ(t.line1.size(), t.line2.size());
    for (int32_t i = 0; i < 3; ++i) {
      const std::string row = Row(custom, i);
      EXPECT_EQ(row.size(), t.line1.size() + c.wider) << c.order[0] << c.order[2] << " " << i;
    }
  }
}

TEST_F(DspEventListTest, PositionSixIsEvenedWhateverItShowsAndWideCellsAreNotCut) {
  const int32_t order[8] = {8, 8, 8, 8, 8, 8, 0, 7};
  DspEventList list(order);
  // "001" becomes "001 ", then right-aligned in the five-wide number column.
  trace.SectionIors[1] = 12.5;  // "12.50000" is wider than the IOR column
  EXPECT_EQ(Row(list, 1), "  001  12.50000");

  const int32_t centred[8] = {8, 8, 8, 8, 8, 6, 8, 8};  // the type away from position 6 stays odd
  DspEventList other(centred);
  EXPECT_EQ(Row(other, 1), "   R  ");
}

TEST_F(DspEventListTest, AnIorFromAFileCannotOverrunTheBuffers) {
  const int32_t order[8] = {7, 7, 7, 7, 7, 7, 7, 7};
  DspEventList list(order);
  trace.SectionIors[1] = 1e300;
  std::string cell = Cell(list, 1, 0);
  EXPECT_EQ(cell.size(), DspEventList::kCellSize - 1);
  EXPECT_EQ(Row(list, 1).size(), DspEventList::kLineSize - 1);
}

}  // namespace
