// The total table as a CSV file: golden files of the three table shapes, the failures that keep
// an old file, and a master written, read back, filled and exported end to end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "report/ReportData.h"
#include "tests/core/GlobalFixture.h"
#include "tests/support/TestFiles.h"
#include "trace/ZeltoOtdrData.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

std::string Golden(const std::string& name, const std::string& version) {
  std::string text = ReadFileBytes(std::string(ZELTO_SOURCE_DIR) + "/tests/report/data/" + name);
  const std::string mark = "{VERSION}";
  const size_t at = text.find(mark);
  if (at != std::string::npos) text.replace(at, mark.size(), version);
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
    lines.push_back(text.substr(from, at - from));
  EXPECT_EQ(from, text.size()) << "every line ends with CR LF";
  return lines;
}

// Cells of a line without quoted commas.
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream in(line);
  std::string cell;
  while (std::getline(in, cell, ',')) cells.push_back(cell);
  if (!line.empty() && line.back() == ',') cells.emplace_back();
  return cells;
}

void SetEvent(ReportData& r, int32_t j, int32_t distance0, int32_t distance1, int32_t connector, int32_t end) {
  MasterEventData& ev = r.Event[j];
  ev.Init();
  ev.Distance[0] = distance0;
  ev.Distance[1] = distance1;
  ev.Connector[0] = connector;
  ev.End[0] = end;
}

void SetRefPoint(ReportData& r, int32_t site, int32_t ref, int32_t start) {
  ZeltoOtdrData* t = r.GetRefTrace(site);
  t->Header->FixedPoints[FixedPointRef] = ref;
  t->EventCount = 2;
  t->Events[0].Position = start;
}

class ReportCsvTest : public GlobalFixture {
 protected:
  std::string Csv(const ReportData& r) {
    std::string text;
    EXPECT_EQ(r.WriteCsv(text, Lib()), 1);
    return text;
  }
  std::string Version() { return Lib().GetFullVersionText(); }

  testing_support::TempDir dir_;
};

// One way, A(1), no REF and no total-loss columns: one cell per event, the fibre end empty.
TEST_F(ReportCsvTest, OneWayA1) {
  ReportData r;
  r.NumberOfCore = 3;
  for (int32_t i = 0; i < 3; ++i) r.SetCoreName(i, std::to_string(i + 1).c_str());
  r.SetCsvLabel("Cable A");
  r.SetTableTitle("Acceptance \"final\"");
  r.SetItemValue(0, "Tokyo");
  r.SetItemValue(1, "SM 24");
  r.SetEventNum(3);
  SetEvent(r, 0, 1250000, 0, 0, 0);
  SetEvent(r, 1, 2000000, 0, 1, 0);
  SetEvent(r, 2, 3100000, 0, 0, 0);
  SetEvent(r, 3, 4512300, 0, 0, 1);
  r.Event[2].ColumnType = 2;  // not used: "*"
  r.SetColumnDistanceText(0, "1.250");
  r.SetColumnDistanceText(1, "0.750");
  r.SetColumnDistanceText(2, "x");  // no number: adds nothing
  r.SetColumnDistanceText(3, "1.4123");
  ASSERT_TRUE(r.ReportLossData::Reset(3));
  const int32_t loss[3][4] = {{120, 350, 80, 999}, {kNoValue, -1700, 50, 999}, {0, 2300, kNoValue, 999}};
  for (int32_t core = 0; core < 3; ++core)
    for (int32_t j = 0; j < 4; ++j) r.SetLoss(0, core, j, loss[core][j]);
  EXPECT_EQ(Csv(r), Golden("csv-a1-oneway.csv", Version()));
}

// Two way, B, REF1 and REF2, the total-loss columns; events from either site and a merged one.
TEST_F(ReportCsvTest, TwoWayBWithRef1AndRef2) {
  ReportData r;
  r.SetMeasMode(1);
  r.SetTableFormat(3);
  r.SetTableRefMeasurement(1);
  r.SetTableTotalLoss(1);
  r.SetTableCsv(1);
  r.NumberOfCore = 2;
  r.SetCoreName(0, "1-A,B");  // a comma: quoted
  r.SetCoreName(1, "2");
  SetRefPoint(r, 0, 10000, 12000);
  SetRefPoint(r, 1, 20000, 20500);
  r.RefIsConnector[0] = 1;
  r.SetEventNum(3);
  SetEvent(r, 0, 1000000, 3500000, 0, 0);
  SetEvent(r, 1, 1500000, 3000000, 1, 0);
  SetEvent(r, 2, 2500000, 2000000, 0, 0);
  SetEvent(r, 3, 4500000, 4500000, 0, 1);
  r.Event[0].Point[0] = 0;
  r.Event[1].Point[0] = 1;
  r.Event[1].ColumnType = 5;  // connect type 3
  r.SetConnectName(3, "SC");
  // The labels as the total-table editor writes them with REF1 and REF2.
  const char* kLabels[] = {"REF1", "F1", "F2", "F3", "END", "REF2", "", "Total Loss", "Total Loss"};
  for (int32_t i = 0; i < 9; ++i) r.SetColumnLabel(i, kLabels[i]);
  const char* kTexts[] = {"0.000", "1.000", "0.500", "1.000", "2.000", "4.500"};
  for (int32_t i = 0; i < 6; ++i) r.SetColumnDistanceText(i, kTexts[i]);
  ASSERT_TRUE(r.ReportLossData::Reset(2));
  for (int32_t core = 0; core < 2; ++core) {
    r.SetRefLoss(0, core, 300 + core);
    r.SetRefLoss(1, core, core ? kNoValue : 410);
    for (int32_t j = 0; j < 4; ++j) {
      r.SetLoss(0, core, j, 100 * (j + 1) + core);
      r.SetLoss(1, core, j, -10 * (j + 1) - core);
    }
  }
  r.SetFiberLength(0, 4512300);
  r.SetTotalLoss(0, 2345);
  r.SetFiberLength(1, kNoValue);  // never measured: empty cells
  r.SetTotalLoss(1, kNoValue);
  EXPECT_EQ(Csv(r), Golden("csv-b-twoway-ref.csv", Version()));
}

// A(3) in miles: return losses with "<" for a bound, a core that is not usable.
TEST_F(ReportCsvTest, A3WithBoundAndUnusableCore) {
  Settings().DistanceUnit = 1;
  ReportData r;
  r.SetTableFormat(2);
  r.SetTableTotalLoss(1);
  r.SetTableCsv(0);  // no event-type row
  r.NumberOfCore = 3;
  for (int32_t i = 0; i < 3; ++i) r.SetCoreName(i, std::to_string(101 + i).c_str());
  r.SetEventNum(2);
  SetEvent(r, 0, 1609344, 0, 1, 0);
  SetEvent(r, 1, 3218688, 0, 0, 0);
  SetEvent(r, 2, 4828032, 0, 0, 1);
  ASSERT_TRUE(r.ReportLossData::Reset(3));
  const struct {
    int32_t loss, returnLoss, exact;
  } kEvent0[3] = {{250, 45000, 1}, {999, 999, 1}, {300, 60000, 0}};
  for (int32_t core = 0; core < 3; ++core) {
    r.SetLoss(0, core, 0, kEvent0[core].loss);
    r.SetReflect(0, core, 0, kEvent0[core].returnLoss);
    r.SetReflectMeasured(0, core, 0, kEvent0[core].exact);
    r.SetLoss(0, core, 1, 120);
    r.SetReflect(0, core, 1, 70000);  // not a connector: no return loss cell
    r.SetLoss(0, core, 2, 999);
    r.SetReflect(0, core, 2, 999);
    r.SetFiberLength(core, 4828032);
    r.SetTotalLoss(core, 1000 + core);
  }
  r.SetCoreUsable(1, 0);
  EXPECT_EQ(Csv(r), Golden("csv-a3-bound.csv", Version()));
  r.SetCoreUsable(1, 1);
}

TEST_F(ReportCsvTest, FormatBNamesTheMissingReferenceColumn) {
  struct Case {
    int32_t site;  // the only site whose reference trace has a REF point
    const char* labels;
    const char* distances;
  };
  // REF2 alone: "REF1" is written and the events take labels from 0; REF1 alone: "REF2". The
  // distance of the named column is its site's reference start from the master's REF.
  const Case kCases[] = {
      {1, ",\"Event No.\",\"Total\",\"REF1\",\"F4\",\"F1\",\"F1\",\"F2\",\"F2\",\"F3\",\"F3\"",
       ",\"Distance\",,0.006,4.000,1.000,   -,   -,3.000,6.000,4.000"},
      {0, ",\"Event No.\",\"Total\",\"F1\",\"REF2\",\"F2\",\"F2\",\"F3\",\"F3\",\"F4\",\"F4\"",
       ",\"Distance\",,0.000,0.003,1.000,   -,   -,3.000,6.000,4.000"},
  };
  for (const Case& c : kCases) {
    ReportData r;
    r.SetMeasMode(1);
    r.SetTableFormat(3);
    r.SetTableRefMeasurement(1);
    r.SetTableCsv(0);
    r.NumberOfCore = 1;
    SetRefPoint(r, 0, c.site == 0 ? 10000 : -1, 10000);
    SetRefPoint(r, 1, c.site == 1 ? 10000 : -1, 10000);
    r.RefPosition[0] = 4000;
    r.RefPosition[1] = 7000;
    r.SetEventNum(2);
    SetEvent(r, 0, 1000000, 3000000, 0, 0);
    SetEvent(r, 1, 2000000, 2000000, 0, 0);
    SetEvent(r, 2, 4000000, 4000000, 0, 1);
    r.Event[0].Point[0] = 0;
    r.Event[1].Point[0] = 1;
    for (int32_t i = 0; i < 6; ++i) r.SetColumnDistanceText(i, std::to_string(i).c_str());
    const std::vector<std::string> lines = Lines(Csv(r));
    ASSERT_EQ(lines.size(), 7u + 3u + 5u + 1u) << "no event-type row";
    EXPECT_EQ(lines[10], c.labels) << c.site;
    EXPECT_EQ(lines[13], c.distances) << c.site;
  }
}

TEST_F(ReportCsvTest, FailedWritesKeepTheOldFileAndSaySo) {
  ReportData r;
  r.NumberOfCore = 1;
  const std::string path = dir_.File("table.csv");
  WriteFileBytes(path, "old table");

  {  // the disk fills up part-way
    platform::testing::ScriptedMessageBoxes boxes;
    boxes.Expect("Disk is full.", platform::kMbOk | platform::kMbIconError, platform::kIdOk);
    testing_support::ScopedFileSizeLimit limit(16);
    ASSERT_TRUE(limit.Active());
    EXPECT_EQ(r.WriteCsvFile(path.c_str()), 0);
    EXPECT_EQ(boxes.Pending(), 0u);
  }
  EXPECT_EQ(ReadFileBytes(path), "old table");
  EXPECT_EQ(dir_.EntryCount(), 1) << "no temporary file left";
  EXPECT_STREQ(r.GetCsvFile(), "");

  {  // a folder that does not exist: the file cannot be made
    platform::testing::ScriptedMessageBoxes boxes;
    boxes.Expect("Failed to write into the file.", platform::kMbOk | platform::kMbIconError, platform::kIdOk);
    EXPECT_EQ(r.WriteCsvFile(dir_.File("none/table.csv").c_str()), 0);
    EXPECT_EQ(boxes.Pending(), 0u);
  }
  EXPECT_STREQ(r.GetCsvFile(), "");
}

std::string g_reported;
void RecordReport(const char* text) { g_reported = text; }

TEST_F(ReportCsvTest, ReadOnlyFolderKeepsTheOldFile) {
  ReportData r;
  const std::string path = dir_.File("table.csv");
  WriteFileBytes(path, "old table");
  ASSERT_EQ(chmod(dir_.Path().c_str(), 0555), 0);
  SetReportErrorSink(RecordReport);
  // The write as an ordinary user: a privileged one writes into a read-only folder anyway.
  auto attempt = [&] { return r.WriteCsvFile(path.c_str()) == 0 && g_reported == "Failed to write into the file."; };
  bool refused = false;
  if (geteuid() != 0) {
    refused = attempt();
  } else {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const bool dropped = setgid(65534) == 0 && setuid(65534) == 0;
      _exit(dropped && attempt() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    refused = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  SetReportErrorSink(nullptr);
  chmod(dir_.Path().c_str(), 0755);
  EXPECT_TRUE(refused) << "result 0 and the error box";
  EXPECT_EQ(ReadFileBytes(path), "old table");
  EXPECT_EQ(dir_.EntryCount(), 1);
}

TEST_F(ReportCsvTest, WrittenFileReplacesTheOldOneAndBecomesTheCsvFile) {
  ReportData r;
  r.NumberOfCore = 1;
  const std::string path = dir_.File("table.csv");
  WriteFileBytes(path, "old table");
  ASSERT_EQ(r.WriteCsvFile(path.c_str()), 1);
  EXPECT_EQ(ReadFileBytes(path), Csv(r));
  EXPECT_STREQ(r.GetCsvFile(), path.c_str());
}

// A master written and read back, values stored through SetEventValue, the file written and
// read back into its rows and cells.
TEST_F(ReportCsvTest, EndToEndFromMasterFileToCells) {
  struct Case {
    int32_t format, twoWay, totalLoss, events;
  };
  const Case kCases[] = {{0, 0, 0, 12}, {1, 0, 1, 6}, {2, 0, 0, 3}, {3, 1, 1, 10}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "format " << c.format << " events " << c.events);
    const std::string masterPath = dir_.File("cable.STD");
    {
      ReportData written;
      written.SetMeasMode(c.twoWay);
      written.SetEventNum(c.events - 1);
      for (int32_t j = 0; j < c.events; ++j)
        SetEvent(written, j, 1000000 * (j + 1), 1000000 * (c.events - j), j % 2, j == c.events - 1);
      ASSERT_EQ(written.WriteMasterFile(masterPath.c_str()), 1);
    }
    ReportData r;
    r.SetMeasMode(c.twoWay);
    r.SetEventNum(c.events - 1);
    ASSERT_EQ(r.ReadMasterFile(masterPath.c_str()), 1);
    ASSERT_EQ(r.GetEventDistance(0, 1), 2000000);
    r.SetTableFormat(c.format);
    r.SetTableTotalLoss(c.totalLoss);
    r.NumberOfCore = 5;
    ASSERT_TRUE(r.ReportLossData::Reset(5));
    for (int32_t core = 0; core < 5; ++core) {
      r.SetCoreName(core, std::to_string(core + 1).c_str());
      for (int32_t j = 0; j < c.events; ++j) {
        r.SetEventValue(core, j, 0, 100 + j);
        r.SetEventValue(core, j, 1, 40000 + j);
      }
    }
    const std::string csvPath = dir_.File("cable.csv");
    ASSERT_EQ(r.WriteCsvFile(csvPath.c_str()), 1);
    const std::vector<std::string> lines = Lines(ReadFileBytes(csvPath));

    const int32_t sub = c.format == 1 || c.format == 2 ? 2 : 1;
    const int32_t sites = c.format == 3 ? 2 : 1;
    const int32_t cellsPerRow = 3 + c.events * sub * sites + (c.totalLoss ? 3 : 0);
    // Header block, three empty lines, six headings and one row per core.
    ASSERT_EQ(lines.size(), 7u + 3u + 6u + 5u);
    for (int32_t i = 7; i < 10; ++i) EXPECT_EQ(lines[i], "");
    EXPECT_EQ(Cells(lines[10])[1], "\"Event No.\"");
    EXPECT_EQ(Cells(lines[11])[1], "\"Event type\"");
    EXPECT_EQ(Cells(lines[12])[1], "\"Factor\"");
    EXPECT_EQ(Cells(lines[13])[1], "\"Site\"");
    EXPECT_EQ(Cells(lines[14])[1], "\"Distance\"");
    EXPECT_EQ(lines[15], "\"Core No.\"");
    for (int32_t i : {10, 12}) EXPECT_EQ(Cells(lines[i]).size(), static_cast<size_t>(cellsPerRow)) << i;
    for (int32_t i : {11, 13, 14}) EXPECT_EQ(Cells(lines[i]).size(), static_cast<size_t>(3 + c.events * sub * sites)) << i;
    for (int32_t core = 0; core < 5; ++core) {
      const std::vector<std::string> cells = Cells(lines[16 + core]);
      ASSERT_EQ(cells.size(), static_cast<size_t>(cellsPerRow)) << core;
      EXPECT_EQ(cells[0], std::to_string(core + 1));
      EXPECT_EQ(cells[3], "0.100");
      // Two way, site 2's cell of event 0 reads direction 1 at the mirrored place, where
      // SetEventValue put it.
      if (c.format == 3) {
        EXPECT_EQ(cells[4], "0.100");
      }
      if (c.format == 1) {
        EXPECT_EQ(cells[4], "") << "event 0 is no connector: no reflection";
      }
    }
    // Every event and trailing column falls inside the table's column pages.
    const int32_t columns = c.events + r.GetTrailingColumnCount();
    EXPECT_GT(columns, (r.GetColumnPageCount() - 1) * r.GetColumnsPerPage());
    EXPECT_LE(columns, r.GetColumnPageCount() * r.GetColumnsPerPage());
    EXPECT_EQ(Cells(lines[3])[1], std::to_string(5));
    EXPECT_EQ(Cells(lines[4])[1], std::to_string(c.events - 1));
  }
}

}  // namespace
