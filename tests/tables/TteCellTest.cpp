// The value cells of the total table as rules over a report: which cells exist, which show
// "*", which may be edited, what a typed text stores, and the fibre lengths and total losses
// read from the cores' trace files.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/GlobalObject.h"
#include "core/ZeltoLib.h"
#include "report/ReportData.h"
#include "tables/TteCell.h"
#include "tests/core/GlobalFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/tables/TteTestReport.h"
#include "tests/tables/TteTraceFiles.h"
#include "trace/ZeltoOtdrData.h"

namespace {

using tte_testing::Shape;

// Three cores; master events: a connector, two splices and the fibre end.
enum Refs { NoRef, Ref1, Ref2, BothRefs };
enum Change { AsIs, Type0, Type2, Type3, Unusable, RefConnector, RefReflectMissing, ReturnLossMissing };

void Build(ReportData& r, int32_t format, Refs refs, bool totalLoss, Change change) {
  Shape(r, 3, 4);
  r.Event[0].Connector[0] = 1;
  r.SetTableFormat(format);
  r.SetTableTotalLoss(totalLoss ? 1 : 0);
  r.SetTableRefMeasurement(refs != NoRef ? 1 : 0);
  r.SetMasterMode(0, 1);
  r.GetRefTrace(0)->Header->FixedPoints[FixedPointRef] = refs == Ref1 || refs == BothRefs ? 1000 : -1;
  r.GetRefTrace(1)->Header->FixedPoints[FixedPointRef] = refs == Ref2 || refs == BothRefs ? 1000 : -1;
  for (int32_t core = 0; core < 3; ++core)
    for (int32_t e = 0; e < 4; ++e) {
      r.SetLoss(0, core, e, 100 + e);
      r.SetReflect(0, core, e, 30000 + e);
      r.SetReflectMeasured(0, core, e, 1);
    }
  switch (change) {
    case Type0: r.Event[1].ColumnType = 0; break;
    case Type2: r.Event[1].ColumnType = 2; break;
    case Type3: r.Event[1].ColumnType = 3; break;
    case Unusable: r.SetCoreUsable(1, 0); break;
    case RefConnector: r.RefIsConnector[0] = 1; break;
    case RefReflectMissing:
      r.RefIsConnector[0] = 1;
      r.SetRefReflect(0, 1, kNoValue);
      break;
    case ReturnLossMissing: r.SetReflect(0, 1, 3, kNoValue); break;
    default: break;
  }
}

TEST(TteCellRules, WhichCellsExistShowAStarOrMayBeEdited) {
  constexpr int32_t kA1 = 0, kA2 = 1, kA3 = 2, kB = 3;
  constexpr int32_t N = TteCellNone, R1 = TteCellRef1, R2 = TteCellRef2, L = TteCellFiberLength,
                    T = TteCellTotalLoss, E = TteCellEvent;
  struct Case {
    int32_t format;
    Refs refs;
    bool totalLoss;
    Change change;
    int32_t core, column, sub;
    int32_t kind;
    bool editable;
  };
  const Case kCases[] = {
      // A1 without REF: four event columns, END without cells, spacer, length, total loss.
      {kA1, NoRef, true, AsIs, 1, 0, 0, E, true},
      {kA1, NoRef, true, AsIs, 1, 2, 0, E, true},
      {kA1, NoRef, true, AsIs, 1, 3, 0, N, false},  // END
      {kA1, NoRef, true, AsIs, 1, 4, 0, N, false},  // spacer
      {kA1, NoRef, true, AsIs, 1, 5, 0, L, true},
      {kA1, NoRef, true, AsIs, 1, 6, 0, T, true},
      {kA1, NoRef, true, AsIs, 1, 7, 0, N, false},
      {kA1, NoRef, false, AsIs, 1, 4, 0, N, false},
      {kA1, NoRef, true, AsIs, 3, 0, 0, N, false},  // past the last core
      // Column type codes of event 1: 0 and even are not judged and show "*"; odd are edited.
      {kA1, NoRef, true, Type0, 1, 1, 0, E, false},
      {kA1, NoRef, true, Type2, 1, 1, 0, E, false},
      {kA1, NoRef, true, Type3, 1, 1, 0, E, true},
      // A core that is not usable: "*" in every cell that exists, lengths and losses too.
      {kA1, NoRef, true, Unusable, 1, 0, 0, E, false},
      {kA1, NoRef, true, Unusable, 1, 5, 0, L, false},
      {kA1, NoRef, true, Unusable, 0, 0, 0, E, true},
      // A2 with REF1: REF1, four events with two sub-columns, spacer, then length and loss.
      {kA2, Ref1, true, AsIs, 1, 0, 0, R1, true},
      {kA2, Ref1, true, AsIs, 1, 0, 1, R1, false},  // the REF is no connector
      {kA2, Ref1, true, RefConnector, 1, 0, 1, R1, true},
      {kA2, Ref1, true, RefReflectMissing, 1, 0, 1, R1, false},
      {kA2, Ref1, true, AsIs, 1, 1, 1, E, true},    // the connector's reflection
      {kA2, Ref1, true, AsIs, 1, 2, 1, E, false},   // a splice has none
      {kA2, Ref1, true, AsIs, 1, 4, 0, E, false},   // the fibre end's loss shows "*"
      {kA2, Ref1, true, AsIs, 1, 4, 1, E, true},    // its reflection a value
      {kA2, Ref1, true, Type0, 1, 4, 1, E, true},   // the end is edited whatever the code
      {kA2, Ref1, true, AsIs, 1, 5, 0, N, false},   // spacer
      {kA2, Ref1, true, AsIs, 1, 6, 0, L, true},
      {kA2, Ref1, true, AsIs, 1, 6, 1, T, true},
      {kA2, NoRef, false, AsIs, 1, 0, 0, E, true},
      {kA2, NoRef, false, AsIs, 1, 4, 0, N, false},
      // A3: a return loss without a value cannot be edited.
      {kA3, NoRef, true, AsIs, 1, 3, 1, E, true},
      {kA3, NoRef, true, AsIs, 1, 3, 0, E, false},
      {kA3, NoRef, true, ReturnLossMissing, 1, 3, 1, E, false},
      // B with both REF columns: REF1, the events (END without cells), REF2, spacer, length, loss.
      {kB, BothRefs, true, AsIs, 1, 0, 0, R1, true},
      {kB, BothRefs, true, AsIs, 1, 1, 0, E, true},
      {kB, BothRefs, true, AsIs, 1, 4, 0, N, false},
      {kB, BothRefs, true, AsIs, 1, 5, 0, R2, true},
      {kB, BothRefs, true, AsIs, 1, 6, 0, N, false},
      {kB, BothRefs, true, AsIs, 1, 7, 0, L, true},
      {kB, BothRefs, true, AsIs, 1, 8, 0, T, true},
      {kB, Ref2, false, AsIs, 1, 4, 0, R2, true},
      {kB, Ref2, false, AsIs, 1, 0, 0, E, true},
      {kB, NoRef, true, AsIs, 1, 4, 0, N, false},
      {kB, NoRef, true, AsIs, 1, 5, 0, L, true},
  };
  for (const Case& c : kCases) {
    ReportData r;
    Build(r, c.format, c.refs, c.totalLoss, c.change);
    SCOPED_TRACE(::testing::Message() << "format " << c.format << " refs " << c.refs << " total " << c.totalLoss
                                      << " change " << c.change << " core " << c.core << " column " << c.column
                                      << "/" << c.sub);
    const TteCell cell = TteCellOf(r, c.core, c.column, c.sub);
    EXPECT_EQ(cell.Kind, c.kind);
    EXPECT_EQ(IsTteCellEditable(r, cell), c.editable);
    const std::string shown = TteCellShownText(r, cell, 1.0);
    if (c.kind == N)
      EXPECT_EQ(shown, "");
    else
      EXPECT_EQ(shown == "*", !c.editable) << shown;
  }
}

TEST(TteCellRules, PageSubColumnsNameTableColumnsAndSubKinds) {
  ReportData r;
  Build(r, 1, Ref1, true, AsIs);
  const TteCell a = TteCellAt(r, 4, 40, 3, 2);  // A2: sub-column 3 is column 1's reflection
  EXPECT_EQ(a.Core, 42);
  EXPECT_EQ(a.Column, 5);
  EXPECT_EQ(a.SubKind, 1);
  Build(r, 0, NoRef, true, AsIs);
  const TteCell b = TteCellAt(r, 8, 0, 3, 1);
  EXPECT_EQ(b.Column, 11);
  EXPECT_EQ(b.SubKind, 0);
  EXPECT_EQ(TteCellAt(r, 0, 0, 8, 0).Kind, TteCellNone);
  EXPECT_EQ(TteCellAt(r, 0, 0, -1, 0).Kind, TteCellNone);
}

TEST(TteCellRules, ValueTextsAndWhatTheCellsShow) {
  ReportData r;
  Build(r, 2, NoRef, true, AsIs);
  r.SetLoss(0, 1, 0, 1234);
  r.SetReflect(0, 1, 0, 45678);
  r.SetReflectMeasured(0, 1, 0, 0);
  r.SetLoss(0, 1, 1, kNoValue);
  r.SetFiberLength(1, 1500000);
  r.SetTotalLoss(1, 420);
  r.SetFiberLength(2, kNoValue);
  r.SetTotalLoss(2, kNoValue);
  const double mile = 1.609344;
  struct Case {
    int32_t core, column, sub;
    double kmPerUnit;
    const char* shown;
    const char* edited;
  };
  const Case kCases[] = {
      {1, 0, 0, 1.0, "   1.23", "1.23"},
      {1, 0, 1, 1.0, "<  45.68", "<45.68"},   // a return loss known only as a bound
      {1, 1, 0, 1.0, " ---.--", "---.--"},     // a missing loss is no number
      {1, 5, 0, 1.0, "   1.500", "1.500"},
      {1, 5, 0, mile, "   0.932", "0.932"},
      {1, 5, 1, 1.0, "    0.42", "0.42"},
      {2, 5, 0, 1.0, "   0.000", "0.000"},    // no length: the converted 0
      {2, 5, 1, 1.0, "    0.00", "0.00"},     // no total loss
  };
  for (const Case& c : kCases) {
    const TteCell cell = TteCellOf(r, c.core, c.column, c.sub);
    SCOPED_TRACE(::testing::Message() << c.core << " " << c.column << "/" << c.sub);
    EXPECT_EQ(TteCellShownText(r, cell, c.kmPerUnit), c.shown);
    EXPECT_EQ(TteCellEditText(r, cell, c.kmPerUnit), c.edited);
  }
}

TEST(TteCellStore, TypedTextsStoreOnlyWholeNumbersInRange) {
  struct Case {
    const char* text;
    int32_t stored;  // kNoValue: nothing is stored
  };
  const Case kCases[] = {
      {"0.80", 800},     {"-0.0005", -1},   {"0.0005", 1},     {"99.995", 99995}, {"-99.995", -99995},
      {" 1.5 ", 1500},   {"+2", 2000},      {"1e1", 10000},    {"100", kNoValue}, {"-99.996", kNoValue},
      {"abc", kNoValue}, {"nan", kNoValue}, {"inf", kNoValue}, {"-inf", kNoValue}, {"1.2.3", kNoValue},
      {"", kNoValue},    {"12abc", kNoValue}, {"0.10", kNoValue},  // what the cell shows already
      {"+-1", kNoValue}, {"-", kNoValue},
  };
  for (const Case& c : kCases) {
    ReportData r;
    Build(r, 0, NoRef, true, AsIs);
    r.SetLoss(0, 1, 2, 100);
    const TteCell cell = TteCellOf(r, 1, 2, 0);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StoreTteCellText(r, cell, c.text, 1.0), c.stored != kNoValue ? 1 : 0);
    EXPECT_EQ(r.GetLoss(0, 1, 2), c.stored != kNoValue ? c.stored : 100);
    EXPECT_EQ(r.GetLoss(0, 0, 2), 102) << "other cores untouched";
  }
}

TEST(TteCellStore, ReturnLossBoundsLengthsAndTotalLosses) {
  ReportData r;
  Build(r, 2, NoRef, true, AsIs);
  const TteCell rl = TteCellOf(r, 1, 0, 1);
  ASSERT_EQ(StoreTteCellText(r, rl, "<12.3", 1.0), 1);
  EXPECT_EQ(r.GetReflect(0, 1, 0), 12300);
  EXPECT_EQ(r.GetReflectMeasured(0, 1, 0), 0);
  EXPECT_EQ(TteCellShownText(r, rl, 1.0), "<  12.30");
  EXPECT_EQ(StoreTteCellText(r, rl, "<12.30", 1.0), 0) << "as it is shown";
  ASSERT_EQ(StoreTteCellText(r, rl, "12.30", 1.0), 1) << "the bound taken away";
  EXPECT_EQ(r.GetReflectMeasured(0, 1, 0), 1);
  // A "<" on a loss is skipped and sets no flag.
  ASSERT_EQ(StoreTteCellText(r, TteCellOf(r, 1, 0, 0), "<0.5", 1.0), 1);
  EXPECT_EQ(r.GetLoss(0, 1, 0), 500);
  EXPECT_EQ(r.GetReflectMeasured(0, 1, 0), 1);

  // A typed length is in the current unit and round-trips through km.
  const struct {
    double kmPerUnit;
    int32_t stored;
  } kUnits[] = {{1.0, 12345000}, {1.609344, 19867352}, {0.3048, 3762756}};
  const TteCell length = TteCellOf(r, 1, 5, 0);
  for (const auto& u : kUnits) {
    SCOPED_TRACE(u.kmPerUnit);
    r.SetFiberLength(1, 0);
    ASSERT_EQ(StoreTteCellText(r, length, "12.345", u.kmPerUnit), 1);
    EXPECT_EQ(r.GetFiberLength(1), u.stored);
    EXPECT_EQ(TteCellEditText(r, length, u.kmPerUnit), "12.345");
  }
  EXPECT_EQ(StoreTteCellText(r, length, "999.995", 1.0), 1);
  EXPECT_EQ(StoreTteCellText(r, length, "1000", 1.0), 0);
  EXPECT_EQ(r.GetFiberLength(1), 999995000);

  const TteCell total = TteCellOf(r, 1, 5, 1);
  EXPECT_EQ(StoreTteCellText(r, total, "999.99", 1.0), 1);
  EXPECT_EQ(r.GetTotalLoss(1), 999990);
  EXPECT_EQ(StoreTteCellText(r, total, "1000", 1.0), 0) << "beyond what a level text shows";
  EXPECT_EQ(StoreTteCellText(r, total, "-1000", 1.0), 0);
  EXPECT_EQ(r.GetTotalLoss(1), 999990);
}

TEST(TteCellStore, EditsOfTheReferenceColumnsReachOnlyTheirCoreAndSite) {
  ReportData r;
  Build(r, 3, BothRefs, true, AsIs);
  r.SetMeasMode(1);
  auto refs = [&] {
    std::vector<int32_t> v;
    for (int32_t core = 0; core < 3; ++core)
      for (int32_t site = 0; site < 2; ++site) v.push_back(r.GetRefLoss(site, core));
    return v;
  };
  for (int32_t core : {1, 2}) {  // a middle core and the last one
    SCOPED_TRACE(core);
    std::vector<int32_t> want = refs();
    ASSERT_EQ(StoreTteCellText(r, TteCellOf(r, core, 5, 0), "0.7", 1.0), 1);
    want[static_cast<size_t>(core * 2 + 1)] = 700;
    EXPECT_EQ(refs(), want);
    ASSERT_EQ(StoreTteCellText(r, TteCellOf(r, core, 0, 0), "0.3", 1.0), 1);
    want[static_cast<size_t>(core * 2)] = 300;
    EXPECT_EQ(refs(), want);
  }
  // Type B two way: an event value goes to both directions, the second at the mirrored event.
  ASSERT_EQ(StoreTteCellText(r, TteCellOf(r, 2, 1, 0), "1.25", 1.0), 1);
  EXPECT_EQ(r.GetLoss(0, 2, 0), 1250);
  EXPECT_EQ(r.GetLoss(1, 2, 2), 1250);
  EXPECT_EQ(TteCellShownText(r, TteCellOf(r, 2, 1, 0), 1.0), "   1.25");
}

TEST(TteCellJudgement, RedCellsAreTheCellsTheNgCountCounts) {
  // Every format, cells on both sides of their limits: the cells judged NG on a page sum to
  // the page's count. A REF1 that is no connector shows "*" for its reflection and is not counted.
  for (int32_t trial = 0; trial < 8; ++trial) {
    const int32_t format = trial % 4;
    ReportData r;
    Shape(r, 45, 12);
    r.SetTableFormat(format);
    r.SetTableTotalLoss(1);
    r.SetTableRefMeasurement(1);
    r.GetRefTrace(0)->Header->FixedPoints[FixedPointRef] = 1000;
    r.GetRefTrace(1)->Header->FixedPoints[FixedPointRef] = 1000;
    r.RefIsConnector[0] = trial < 4 ? 1 : 0;
    r.RefColumnType[1] = 5;
    for (int32_t e = 0; e < 11; ++e) {
      r.Event[e].Connector[0] = e % 3 == 0 ? 1 : 0;
      r.Event[e].ColumnType = e % 5 == 4 ? 2 : e % 4 == 3 ? 3 : 1;
    }
    r.Event[7].Connector[0] = 2;  // a flag the judgement does not know
    r.SetCoreUsable(5, 0);
    for (int32_t core = 0; core < 45; ++core) {
      for (int32_t site = 0; site < 2; ++site) {
        r.SetRefLoss(site, core, (core * 37) % 3000);
        r.SetRefReflect(site, core, 4000 + (core * 53) % 30000);
      }
      for (int32_t e = 0; e < 12; ++e) {
        r.SetLoss(0, core, e, ((core + 3) * (e + 7) * 31) % 3200 - 300);
        r.SetReflect(0, core, e, core % 7 == 1 ? kNoValue : ((core + 1) * (e + 2) * 977) % 40000);
        r.SetLoss(1, core, e, ((core + 5) * (e + 1) * 17) % 3000);
      }
    }
    const bool two = IsTteTwoSubColumns(r);
    const int32_t columnsPerPage = r.GetColumnsPerPage();
    int32_t total = 0;
    for (int32_t page = 0; page < r.GetTotalTablePageCount(0); ++page) {
      const TtePagePosition p = r.GetPagePosition(page);
      int32_t red = 0;
      for (int32_t row = 0; row < r.GetCoresPerPage(); ++row)
        for (int32_t j = 0; j < 8; ++j)
          if (IsTteCellNg(r, TteCellAt(r, p.ColumnPage * columnsPerPage, p.RowPage * r.GetCoresPerPage(), j, row)))
            ++red;
      EXPECT_EQ(red, r.CountNgOnPage(p)) << "format " << format << " REF1 connector " << r.RefIsConnector[0]
                                         << " page " << page << (two ? " (A2/A3)" : "");
      total += red;
    }
    EXPECT_GT(total, 10) << trial;
  }
}

// ---- Lengths and total losses from trace files

class TteFigures : public GlobalFixture {
 protected:
  testing_support::TempDir dir_;
};

TEST_F(TteFigures, LengthsAndLossesOneWayTwoWayAndMissingFiles) {
  ReportData r;
  // Core 0: 5000 samples (5 km at 1 m); core 1: 10000 one way and 6000 back; core 2's site-2
  // file is missing.
  tte_testing::WriteCoreTraces(r, dir_, {{1000, 6000}, {1000, 11000}, {2000, 4000}},
                               {{1000, 6000}, {3000, 9000}, {-1, -1}});
  const double k = ZeltoOtdrData::GetDistanceFactor(1.48);
  const int32_t five = static_cast<int32_t>(std::lround(k * 5000 * 1000));
  const int32_t ten = static_cast<int32_t>(std::lround(k * 10000 * 1000));
  const int32_t six = static_cast<int32_t>(std::lround(k * 6000 * 1000));
  for (int32_t method : {0, 1}) {
    SCOPED_TRACE(method);
    r.SetTableTotalLossCalc(method);
    const std::vector<TteCoreFigures> f = ReadTteCoreFigures(r);
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].Direction[0].Length, five);
    EXPECT_EQ(f[1].Direction[1].Length, six);
    EXPECT_EQ(f[2].Direction[1].Length, kNoValue);
    EXPECT_EQ(f[2].Direction[1].Loss, kNoValue);
    StoreTteFiberLengths(r, f);
    StoreTteTotalLosses(r, f);
    EXPECT_EQ(r.GetFiberLength(0), five);
    EXPECT_EQ(r.GetFiberLength(1), (ten + six) / 2) << "the mean of both ways";
    EXPECT_EQ(r.GetFiberLength(2), kNoValue) << "a file that does not load";
    EXPECT_EQ(r.GetTotalLoss(2), kNoValue);
    // Method 0: 0.35 dB/km over M1-M2, about 5 km and the mean of about 10 and 6 km. Method 1:
    // the loss per km times the distance of the cursor from the start, 6 km and the mean of
    // 11 and 9 km.
    const double km = k * 1000 * 1e-6;
    EXPECT_NEAR(r.GetTotalLoss(0), 350 * km * (method == 0 ? 5000 : 6000), 60);
    EXPECT_NEAR(r.GetTotalLoss(1), 350 * km * (method == 0 ? 8000 : 10000), 80);
    EXPECT_EQ(r.GetTotalLoss(1), (f[1].Direction[0].Loss + f[1].Direction[1].Loss) / 2);
  }
  // One way: the second site plays no part.
  r.SetMeasMode(0);
  const std::vector<TteCoreFigures> f = ReadTteCoreFigures(r);
  StoreTteFiberLengths(r, f);
  EXPECT_EQ(r.GetFiberLength(1), ten);
  EXPECT_NE(r.GetFiberLength(2), kNoValue);
}

TEST(TteFiguresCombine, MeanTruncatesAndAMissingSideGivesNone) {
  EXPECT_EQ(CombineTteFigures(5, 8, 2), 6);
  EXPECT_EQ(CombineTteFigures(-5, -8, 2), -6);
  EXPECT_EQ(CombineTteFigures(5, kNoValue, 1), 5);
  EXPECT_EQ(CombineTteFigures(5, kNoValue, 2), kNoValue);
  EXPECT_EQ(CombineTteFigures(kNoValue, 5, 2), kNoValue);
  EXPECT_EQ(CombineTteFigures(INT32_MAX, INT32_MAX, 2), INT32_MAX);
}

}  // namespace
