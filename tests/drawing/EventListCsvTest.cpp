// The event list as a CSV file: quoted cells that keep their columns whatever a comment holds,
// no line for the start event, no comment cell for a blank comment, the column order of the
// settings, an atomic write that says why it failed, and the dispatcher's CSV save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrawingFixture.h"
#include "formats/DataFileRW.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/TempDir.h"
#include "report/ReportData.h"
#include "trace/OtdrDataList.h"

namespace {

using Line = std::vector<std::string>;

// Reads back lines of quoted cells, each cell followed by a comma; a quote inside a cell is
// doubled. ok turns false on anything else.
std::vector<Line> ParseCsv(const std::string& text, bool& ok) {
  std::vector<Line> lines;
  ok = true;
  size_t i = 0;
  while (i < text.size()) {
    Line line;
    while (i < text.size() && text[i] == '"') {
      std::string cell;
      ++i;
      for (;;) {
        if (i >= text.size()) {
          ok = false;
          return lines;
        }
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            cell += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        cell += text[i++];
      }
      if (i >= text.size() || text[i] != ',') {
        ok = false;
        return lines;
      }
      ++i;
      line.push_back(cell);
    }
    if (text.compare(i, 2, "\r\n") != 0) {
      ok = false;
      return lines;
    }
    i += 2;
    lines.push_back(line);
  }
  return lines;
}

std::string ReadText(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (platform::ReadWholeFile(path.c_str(), bytes, 1 << 20) != platform::ReadResult::Ok) return "";
  return std::string(bytes.begin(), bytes.end());
}

class EventListCsvTest : public DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    trace.Events[1].SetComment("he said \"stop\", then left");
    // An entry of an unknown role has no event number: its cell stays, empty.
    trace.EventCount = 4;
    trace.Events[3] = trace.Events[1];
    trace.Events[3].Role = 7;
    trace.Events[3].SetComment("");
  }
  ZeltoOtdrData* MakeCurrent() {
    auto* copy = new ZeltoOtdrData(trace);
    EXPECT_EQ(gOtdrDataList->Attach(copy), 1);
    return copy;
  }
  platform::testing::TempDir dir;
};

TEST_F(EventListCsvTest, CellsKeepTheirColumnsWhateverTheCommentHolds) {
  ZeltoOtdrData* current = MakeCurrent();
  struct Case {
    std::vector<int32_t> order;
    size_t cells;  // cells per line before the comment
  };
  const Case kCases[] = {{{0, 1, 2, 3, 4, 5, 6, 8}, 7}, {{0, 8, 2, 8, 8, 8, 8, 8}, 2}};
  std::vector<Line> full;
  for (const Case& c : kCases) {
    for (int32_t p = 0; p < 8; ++p) Settings().EventListColumnOrder[p] = c.order[p];
    platform::testing::ScriptedMessageBoxes boxes;
    if (&c == &kCases[0]) boxes.Expect("DspEventList::CSVGetDataStr()", platform::kMbOk, platform::kIdOk);
    const std::string path = dir.File("events.csv");
    OutputResult result = OutputResult::NoTrace;
    ASSERT_TRUE(Lib().ExportEventListCsv(path.c_str(), &result));
    EXPECT_EQ(result, OutputResult::Written);
    EXPECT_EQ(Lib().ExportList, nullptr);
    EXPECT_STREQ(GlobalReportData()->GetCsvFile(), path.c_str());

    bool ok = false;
    const std::vector<Line> lines = ParseCsv(ReadText(path), ok);
    ASSERT_TRUE(ok) << ReadText(path);
    // No header and no line for the start event.
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(lines[0].size(), c.cells + 1);
    EXPECT_EQ(lines[0][0], "001");
    EXPECT_EQ(lines[0].back(), "he said \"stop\", then left");
    // The fibre end's comment of one blank adds no cell.
    ASSERT_EQ(lines[1].size(), c.cells);
    EXPECT_EQ(lines[1][0], "END");
    ASSERT_EQ(lines[2].size(), c.cells);
    EXPECT_EQ(lines[2][0], "");
    if (&c == &kCases[0]) {
      full = lines;
    } else {
      // The splice-loss column moved to second place, with the same text.
      EXPECT_EQ(lines[0][1], full[0][2]);
      EXPECT_EQ(lines[2][1], full[2][2]);
    }
  }

  // The dispatcher's CSV save writes the same file.
  for (int32_t p = 0; p < 8; ++p) Settings().EventListColumnOrder[p] = kCases[0].order[p];
  const std::string viaSave = dir.File("saved.CSV");
  DataFileRW rw;
  EXPECT_EQ(rw.Save(viaSave.c_str(), *current), 1);
  ASSERT_TRUE(Lib().ExportEventListCsv(dir.File("again.csv").c_str()));
  EXPECT_EQ(ReadText(viaSave), ReadText(dir.File("again.csv")));
}

TEST_F(EventListCsvTest, FailuresSayWhyAndLeaveNoFile) {
  const std::string path = dir.File("none.csv");
  OutputResult result = OutputResult::Written;
  EXPECT_FALSE(Lib().ExportEventListCsv(path.c_str(), &result));
  EXPECT_EQ(result, OutputResult::NoTrace);
  EXPECT_FALSE(platform::FileExists(path.c_str()));

  MakeCurrent();
  platform::testing::ScriptedMessageBoxes boxes;
  boxes.Expect("DspEventList::CSVGetDataStr()", platform::kMbOk, platform::kIdOk);
  const std::string missing = dir.File("no-such-dir/a.csv");
  EXPECT_FALSE(Lib().ExportEventListCsv(missing.c_str(), &result));
  EXPECT_EQ(result, OutputResult::CannotCreate);
  EXPECT_EQ(OutputFailureText(result), 140);
  EXPECT_STRNE(GlobalReportData()->GetCsvFile(), missing.c_str());
}

}  // namespace
