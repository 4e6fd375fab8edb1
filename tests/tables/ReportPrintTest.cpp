// The printed total table painted page by page on a recording context: the order of the pages,
// what each cell prints, the limits box or the summary page, and the statistics behind them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/Printer.h"
#include "platform/gdi/RecordingDc.h"
#include "platform/testing/PrinterSeam.h"
#include "report/ReportData.h"
#include "tables/ReportPrint.h"
#include "tables/TteCell.h"
#include "tests/core/GlobalFixture.h"
#include "tests/tables/TteTestReport.h"
#include "ui/ZeltoApp.h"

namespace {

using platform::DcOp;
using platform::DcRecord;
using platform::Rect;
using platform::TextRun;

// A page of 1060 + 90 by 63 rows of 16: ten wide cells with or without the quality column.
constexpr int32_t kW = 10, kH = 16, kX0 = 90;
const Rect kPage{0, 0, kX0 + 106 * kW, 63 * kH};
constexpr int32_t kY0 = (kH + kH / 2) * 10;  // below the header block

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return std::string();
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

class ReportPrintPages : public GlobalFixture {
 protected:
  void SetUp() override {
    printers_ = std::make_unique<platform::testing::ScopedPrinterList>(std::vector<platform::PrinterEntry>{});
    GlobalFixture::SetUp();
    app_ = std::make_unique<ZeltoApp>();
    app_->GetPrinter();
    ++app_->PrintingCount;
    report.SetMasterMode(0, 0);  // no REF columns
    report.SetTableTotalLoss(0);
    report.SetTtmChkPage(0);
  }
  void TearDown() override {
    window_.reset();
    app_.reset();
    GlobalFixture::TearDown();
    printers_.reset();
  }

  // A report of that many cores and events (the last the fibre end), every core usable.
  void Shape(int32_t cores, int32_t events) {
    tte_testing::Shape(report, cores, events);
    for (int32_t c = 0; c < cores; ++c) {
      report.SetCoreUsable(c, 1);
      report.SetCoreName(c, ("N" + std::to_string(c + 1)).c_str());
    }
  }

  ReportPrint& Window() {
    if (!window_) {
      window_ = std::make_unique<ReportPrint>(nullptr, report);
      window_->Create();
    }
    return *window_;
  }
  // The next page, as the printout paints it.
  std::vector<DcRecord> NextPage() {
    platform::RecordingDc dc(platform::DeviceCaps{kPage.right, kPage.bottom, 96, 96, true, 0});
    Window().Paint(dc, false, kPage);
    return dc.Records();
  }
  static std::vector<TextRun> Runs(const std::vector<DcRecord>& records) {
    std::vector<TextRun> runs = platform::JoinTextRuns(records);
    for (TextRun& r : runs) {
      const size_t lead = r.text.find_first_not_of(' ');
      r.at.x += static_cast<int32_t>(lead == std::string::npos ? 0 : lead) * kW;
      r.text = Trim(r.text);
    }
    return runs;
  }
  static const TextRun* Find(const std::vector<TextRun>& runs, const std::string& text, int32_t y = -1) {
    for (const TextRun& r : runs)
      if (r.text == text && (y < 0 || r.at.y == y)) return &r;
    return nullptr;
  }
  static std::vector<std::string> TextsOnRow(const std::vector<TextRun>& runs, int32_t y) {
    std::vector<const TextRun*> row;
    for (const TextRun& r : runs)
      if (r.at.y == y && !r.text.empty()) row.push_back(&r);
    std::sort(row.begin(), row.end(), [](const TextRun* a, const TextRun* b) { return a->at.x < b->at.x; });
    std::vector<std::string> out;
    for (const TextRun* r : row) out.push_back(r->text);
    return out;
  }
  int32_t MaxPage() const { return app_->GetPrinter().Data().MaxPage; }

  ReportData report;
  std::unique_ptr<platform::testing::ScopedPrinterList> printers_;
  std::unique_ptr<ZeltoApp> app_;
  std::unique_ptr<ReportPrint> window_;
};

// ---- statistics ----

TEST_F(ReportPrintPages, StatisticsOfOneSlotInBothModes) {
  struct Case {
    int32_t mode;  // 0 standard, 1 absolute
    std::vector<int32_t> values;
    int32_t average, min, max;
  };
  const Case kCases[] = {
      {1, {-50, -30, 20}, -33, 20, -50},
      {0, {-50, -30, 20}, -20, -50, 20},
      // A missing first value starts nothing: the range is that of the values present.
      {0, {kNoValue, 30, 70}, 50, 30, 70},
      {1, {kNoValue, -40, 10}, -25, 10, -40},
      {0, {kNoValue, kNoValue, kNoValue}, 0, 0, 0},
  };
  for (const Case& c : kCases) {
    Shape(3, 2);
    report.SetRequireCalcMode(c.mode);
    for (int32_t core = 0; core < 3; ++core) report.SetLoss(0, core, 0, c.values[core]);
    ReportStatistics s;
    AccumulateReportStatistics(report, s);
    const LimitStatistic& v = s.Value[0][0];
    EXPECT_EQ(v.Average, c.average) << c.mode << " " << c.values[0];
    EXPECT_EQ(v.Min, c.min) << c.mode << " " << c.values[0];
    EXPECT_EQ(v.Max, c.max) << c.mode << " " << c.values[0];
  }
}

TEST_F(ReportPrintPages, ValuesCountUnderTheSlotOfTheirTypeAndConnector) {
  struct Case {
    int32_t format, code, connector;
    int32_t lossSlot, reflectionSlot;  // -1: not counted
  };
  const Case kCases[] = {
      {0, 1, 0, 0, -1},   // a fusion splice
      {0, 1, 1, 1, -1},   // a connector; A1 has no reflections
      {1, 1, 1, 1, 1},    // A2 counts the connector's reflection
      {1, 1, 0, 0, -1},
      {0, 5, 0, 3, -1},   // a standard value of its own
      {2, 7, 1, 4, 4},
      {0, 4, 0, -1, -1},  // even: not measured
      {0, 0, 0, -1, -1},
  };
  for (const Case& c : kCases) {
    Shape(1, 2);
    report.SetTableFormat(c.format);
    report.Event[0].ColumnType = c.code;
    report.Event[0].Connector[0] = c.connector;
    report.SetLoss(0, 0, 0, 70);
    report.SetReflect(0, 0, 0, 40);
    report.SetLoss(0, 0, 1, 90);  // the fibre end is never counted
    report.SetReflect(0, 0, 1, 90);
    ReportStatistics s;
    AccumulateReportStatistics(report, s);
    for (int32_t t = 0; t < kStandardValueSlots; ++t) {
      EXPECT_EQ(s.Value[t][0].Count, t == c.lossSlot ? 1 : 0) << "code " << c.code << " slot " << t;
      EXPECT_EQ(s.Value[t][1].Count, t == c.reflectionSlot ? 1 : 0) << "code " << c.code << " slot " << t;
    }
  }
}

TEST_F(ReportPrintPages, OneFailingValueMarksItsCoreNg) {
  Shape(3, 3);
  report.SetSpliceLimit(0, 0, 100);
  for (int32_t core = 0; core < 3; ++core) {
    report.SetLoss(0, core, 0, 50);
    report.SetLoss(0, core, 1, 60);
  }
  report.SetLoss(0, 1, 1, -150);     // beyond 0.10 dB by magnitude
  report.SetLoss(0, 2, 0, 150);
  report.SetCoreUsable(2, 0);        // not judged
  ReportStatistics s;
  AccumulateReportStatistics(report, s);
  EXPECT_EQ(s.Ng[0], 0);
  EXPECT_EQ(s.Ng[1], 1);
  EXPECT_EQ(s.Ng[2], 0);
  EXPECT_EQ(s.Value[0][0].Count, 4);  // the unusable core's values are left out
}

// ---- the walk over the pages ----

TEST_F(ReportPrintPages, PagesRunAcrossTheColumnPagesThenDown) {
  Shape(100, 20);
  report.SetTableTotalLoss(1);  // 23 columns: 3 column pages; 100 cores: 3 core pages
  ASSERT_EQ(TteColumnCount(report), 23);
  std::vector<std::pair<int32_t, int32_t>> walk;
  for (int32_t page = 1; page <= 9; ++page) {
    NextPage();
    walk.emplace_back(Window().ColumnGroup(), Window().CoreGroup());
    if (page == 1) {
      EXPECT_EQ(MaxPage(), 9);
    }
  }
  const std::vector<std::pair<int32_t, int32_t>> expected = {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2},
                                                            {3, 2}, {1, 3}, {2, 3}, {3, 3}};
  EXPECT_EQ(walk, expected);
}

TEST_F(ReportPrintPages, ARangeStartsAtItsFirstPageAndKeepsItsNumbers) {
  Shape(100, 20);
  report.SetTableTotalLoss(1);
  report.SetTablePrintPages(1);
  report.SetTablePrintFrom(4);
  report.SetTablePrintTo(5);
  report.SetTtmChkPage(1);
  report.SetTtmChkChapter(0);
  report.SetTtmStartPage(10);
  report.SetTtmPositionAB(0);
  report.SetTtmPositionRCL(2);
  const auto first = Runs(NextPage());
  EXPECT_EQ(MaxPage(), 2);
  EXPECT_EQ(Window().ColumnGroup(), 2);
  EXPECT_EQ(Window().CoreGroup(), 2);
  // Document page 5 of a numbering that starts at 10.
  EXPECT_NE(Find(first, "14", 0), nullptr);
  const auto second = Runs(NextPage());
  EXPECT_EQ(Window().ColumnGroup(), 3);
  EXPECT_EQ(Window().CoreGroup(), 2);
  EXPECT_NE(Find(second, "15", 0), nullptr);
  // Core group 2 starts with core index 40.
  report.SetCoreName(40, "C41");
  window_.reset();
  const auto again = Runs(NextPage());
  const TextRun* name = Find(again, "C41");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->at.y, kY0 + 4 * kH);
}

// ---- what the cells print ----

struct FormatCase {
  int32_t format;
  const char* over;        // the heading over the value columns
  std::vector<std::string> core0;  // the values of core 0 left to right
};

TEST_F(ReportPrintPages, EachFormatPrintsItsHeadingsAndValues) {
  // Events: a fusion splice, an excluded event, a connector, the fibre end.
  const FormatCase kCases[] = {
      {0, "Connection Loss(dB)", {"-0.05", "*", "0.12"}},
      {3, "Connection Loss(dB)", {"-0.05", "*", "0.12"}},
      {1, "Loss and Reflection amount(dB)", {"-0.05", "*", "*", "*", "0.12", "-45.00", "*", "-50.00"}},
      {2, "Loss and Return Loss(dB)", {"-0.05", "*", "*", "*", "0.12", "<  45.00", "*", "50.00"}},
  };
  for (const FormatCase& c : kCases) {
    SCOPED_TRACE(c.format);
    window_.reset();
    Shape(2, 4);
    report.SetTableFormat(c.format);
    report.Event[1].ColumnType = 2;
    report.Event[2].Connector[0] = 1;
    report.SetLoss(0, 0, 0, -50);
    report.SetLoss(0, 0, 1, 70);
    report.SetLoss(0, 0, 2, 120);
    report.SetReflect(0, 0, 2, c.format == 2 ? 45000 : -45000);
    report.SetReflectMeasured(0, 0, 2, 0);
    report.SetReflect(0, 0, 3, c.format == 2 ? 50000 : -50000);
    report.SetReflectMeasured(0, 0, 3, 1);
    report.SetCoreUsable(1, 0);
    const bool two = c.format == 1 || c.format == 2;
    const auto runs = Runs(NextPage());
    EXPECT_NE(Find(runs, "Core", kY0), nullptr);
    EXPECT_NE(Find(runs, "No.", kY0 + kH), nullptr);
    EXPECT_NE(Find(runs, "Type", kY0 + 2 * kH), nullptr);
    EXPECT_NE(Find(runs, "Dist", kY0 + 3 * kH), nullptr);
    const TextRun* over = Find(runs, c.over, kY0);
    ASSERT_NE(over, nullptr);
    const int32_t q = 104 * kW / 9;
    EXPECT_EQ(over->at.x, kX0 + 5 * q - static_cast<int32_t>(std::string(c.over).size()) / 2 * kW);
    EXPECT_NE(Find(runs, "F1", kY0 + kH), nullptr);
    EXPECT_NE(Find(runs, "F4", kY0 + kH), nullptr);  // the fibre end keeps its label
    if (two) {
      EXPECT_NE(Find(runs, "Loss Type", kY0 + 4 * kH), nullptr);
      EXPECT_NE(Find(runs, c.format == 1 ? "Reflect" : "Return Loss", kY0 + 4 * kH), nullptr);
    }
    const int32_t row0 = kY0 + (two ? 5 : 4) * kH;
    std::vector<std::string> values = TextsOnRow(runs, row0);
    ASSERT_FALSE(values.empty());
    values.erase(values.begin());  // the core's name
    EXPECT_EQ(values, c.core0);
    // The unusable core prints "*" in every cell that exists.
    std::vector<std::string> stars = TextsOnRow(runs, row0 + kH);
    stars.erase(stars.begin());
    EXPECT_EQ(stars, std::vector<std::string>(c.core0.size(), "*"));
    // A value is centred in its column: "%7.2lf" text of 7 cells.
    const TextRun* first = Find(runs, "-0.05", row0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->at.x, kX0 + q + q - q / 2 - 3 * kW + 2 * kW);
  }
}

TEST_F(ReportPrintPages, FibreLengthAndTotalLossColumns) {
  Shape(3, 2);
  report.SetTableTotalLoss(1);  // F1, END, spacer, length, loss
  report.SetFiberLength(0, 12345678);
  report.SetTotalLoss(0, 3210);
  report.SetFiberLength(1, kNoValue);
  report.SetTotalLoss(1, 1234567);  // beyond what the level text shows
  report.SetTotalLoss(2, kNoValue);
  report.SetFiberLength(2, 500000);
  const auto runs = Runs(NextPage());
  EXPECT_NE(Find(runs, "Distance", kY0 + 2 * kH), nullptr);
  EXPECT_NE(Find(runs, "Loss", kY0 + 2 * kH), nullptr);
  const int32_t row = kY0 + 4 * kH;
  auto tail = [&](int32_t r) {
    std::vector<std::string> t = TextsOnRow(runs, row + r * kH);
    return std::vector<std::string>(t.end() - 2, t.end());
  };
  EXPECT_EQ(tail(0), (std::vector<std::string>{"12.346", "3.21"}));
  EXPECT_EQ(tail(1), (std::vector<std::string>{"0.000", "0.00"}));
  EXPECT_EQ(tail(2), (std::vector<std::string>{"0.500", "0.00"}));
}

TEST_F(ReportPrintPages, QualityColumnAndCentredChapterNumber) {
  Shape(3, 3);
  report.SetTableAddition(1);
  report.SetSpliceLimit(0, 0, 100);
  report.SetLoss(0, 1, 0, 150);
  report.SetCoreUsable(2, 0);
  report.SetLoss(0, 2, 0, 150);
  report.SetTtmChkPage(1);
  report.SetTtmChkChapter(1);
  report.SetTtmChapterNum(2);
  report.SetTtmStartPage(3);
  report.SetTtmPositionAB(1);
  report.SetTtmPositionRCL(1);
  const auto runs = Runs(NextPage());
  const int32_t q = 104 * kW / 10;
  EXPECT_NE(Find(runs, "or", kY0 + 2 * kH), nullptr);
  const int32_t x = kX0 + q + 9 * q - q / 2;
  const std::string marks[3] = {"OK", "NG", "OK"};  // the unusable core is not judged
  for (int32_t j = 0; j < 3; ++j) {
    const TextRun* mark = Find(runs, marks[j], kY0 + (4 + j) * kH);
    ASSERT_NE(mark, nullptr) << j;
    EXPECT_EQ(mark->at.x, x) << j;
  }
  // "%4d - %4d": 11 cells centred by the title's factor, on the bottom line.
  const TextRun* number = Find(runs, "2 -    3", 62 * kH);
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->at.x - 3 * kW, kX0 + static_cast<int32_t>(((kPage.right - kX0) - 11 * kW * 1.5) / 2));
}

// ---- limits box and summary page ----

TEST_F(ReportPrintPages, TwoStandardValuesPrintTheBoxUnderEveryPage) {
  Shape(50, 3);
  report.SetRequirePrint(1);
  report.Event[1].Connector[0] = 1;
  report.SetSpliceLimit(0, 0, 150);
  for (int32_t core = 0; core < 50; ++core) report.SetLoss(0, core, 0, core == 3 ? 80 : 20);
  ASSERT_EQ(report.GetCoresPerPage(), 32);
  const auto runs = Runs(NextPage());
  EXPECT_EQ(MaxPage(), 2);
  // 32 core rows: core 32 begins the next page.
  report.SetCoreName(31, "last");
  report.SetCoreName(32, "next");
  window_.reset();
  const auto page = Runs(NextPage());
  EXPECT_NE(Find(page, "last", kY0 + 35 * kH), nullptr);
  EXPECT_EQ(Find(page, "next"), nullptr);
  const int32_t y2 = kY0 + 38 * kH;
  EXPECT_EQ(TextsOnRow(page, y2), (std::vector<std::string>{"Average", "Limits", "Max", "Min"}));
  EXPECT_EQ(TextsOnRow(page, y2 + kH), (std::vector<std::string>{"Fusible loss(dB)", "0.02", "0.15", "0.08", "0.02"}));
  EXPECT_EQ(TextsOnRow(page, y2 + 2 * kH)[0], "Connector Loss(dB)");
  EXPECT_TRUE(TextsOnRow(page, y2 + 3 * kH).empty());  // A1 has no reflection row
}

TEST_F(ReportPrintPages, AThirdStandardValueMovesTheLimitsOntoALastPage) {
  Shape(50, 4);
  report.SetTableFormat(2);
  report.SetRequirePrint(1);
  report.Event[1].Connector[0] = 1;
  report.Event[2].ColumnType = 5;  // the third standard value
  report.Event[2].Connector[0] = 1;
  report.SetConnectName(0, "Fusion");
  report.SetConnectName(1, "Conn");
  report.SetConnectName(3, "SC");
  report.SetSpliceLimit(1, 3, 500);
  report.SetReturnLimit(1, 3, 40000);
  for (int32_t core = 0; core < 50; ++core) report.SetLoss(0, core, 2, 300);
  report.SetTtmChkPage(1);
  report.SetTtmStartPage(10);
  report.SetTtmPositionAB(0);
  report.SetTtmPositionRCL(2);
  ASSERT_EQ(report.GetCoresPerPage(), 40);
  std::vector<std::vector<TextRun>> pages;
  for (int32_t p = 0; p < 3; ++p) pages.push_back(Runs(NextPage()));
  EXPECT_EQ(MaxPage(), 3);
  for (int32_t p = 0; p < 3; ++p) EXPECT_NE(Find(pages[p], std::to_string(10 + p), 0), nullptr) << p;
  // Table pages: 40 rows (A3 has five heading rows), no box.
  EXPECT_NE(Find(pages[0], "N40", kY0 + 44 * kH), nullptr);
  EXPECT_EQ(Find(pages[0], "N41"), nullptr);
  EXPECT_NE(Find(pages[1], "N41", kY0 + 5 * kH), nullptr);
  EXPECT_EQ(Find(pages[0], "Fusible loss(dB)"), nullptr);
  // The summary: heading, slot 0, slot 1 with its return-loss row, slot 3 with its own.
  const auto& summary = pages[2];
  EXPECT_EQ(TextsOnRow(summary, kY0),
            (std::vector<std::string>{"Type", "Loss Type", "Average", "Limits", "Max", "Min"}));
  EXPECT_EQ(TextsOnRow(summary, kY0 + kH)[1], "Splice Loss[dB]");
  EXPECT_EQ(TextsOnRow(summary, kY0 + 3 * kH)[0], "Return Loss[dB]");
  const std::vector<std::string> slot3 = TextsOnRow(summary, kY0 + 4 * kH);
  EXPECT_EQ(slot3, (std::vector<std::string>{"SC", "Splice Loss[dB]", "0.30", "0.50", "0.30", "0.30"}));
  EXPECT_EQ(TextsOnRow(summary, kY0 + 5 * kH),
            (std::vector<std::string>{"Return Loss[dB]", "0.00", "40.00", "0.00", "0.00"}));
  EXPECT_TRUE(TextsOnRow(summary, kY0 + 6 * kH).empty());
}

TEST_F(ReportPrintPages, NothingIsPaintedUnlessTheApplicationPrints) {
  Shape(3, 2);
  --app_->PrintingCount;
  EXPECT_TRUE(NextPage().empty());
  platform::MinMaxInfo info{};
  Window().EvGetMinMaxInfo(info);
  EXPECT_NE(info.maxTrackSize.cy, 32000);
  ++app_->PrintingCount;
  Window().EvGetMinMaxInfo(info);
  EXPECT_EQ(info.maxTrackSize.cy, 32000);
  EXPECT_EQ(info.maxSize.cx, 32000);
}

}  // namespace
