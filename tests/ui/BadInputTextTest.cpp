// Bad input typed into the program's dialogs, one table over every kind of text edit and one over
// the numeric edits: what is too long, double-byte characters that do not fit in the bytes left,
// characters the file's code page cannot hold, numbers out of range and texts that are no
// numbers. Each row is run as the user runs it (keys into the real widgets, then OK) and judged
// by the bytes the dialog hands back or stores, and by what the edit shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/FileDialogRequest.h"
#include "dialogs/ZeltoEventCommentDlg.h"
#include "dialogs/ZeltoPageNumDlg.h"
#include "dialogs/ZeltoSaveDlg.h"
#include "dialogs/ZeltoSetupBitmapDlg.h"
#include "dialogs/ZeltoThresholdsDlg.h"
#include "dialogs/ZeltoTraceInfoDlg.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/WindowDriver.h"
#include "report/LayoutTabFrame.h"
#include "report/ReportData.h"
#include "report/ReportDlg.h"
#include "report/ReportFlow.h"
#include "report/TableLayoutWindow.h"
#include "report/RptRequireDlg.h"
#include "report/ZeltoChgLossDlg.h"
#include "report/ZeltoDistanceSetupDlg.h"
#include "report/ZeltoItemInputDlg.h"
#include "report/ZeltoNoInputDlg.h"
#include "tests/core/GlobalFixture.h"
#include "tests/support/TestFiles.h"
#include "ui/ZeltoDialog.h"

namespace {

using platform::testing::DialogDriver;
using platform::testing::DialogSteps;
using platform::testing::ScriptedDialogs;

// 漢 (two bytes in CP932), ｱ (half-width katakana, one byte), and an emoji CP932 has no form for.
const std::string kKanji = "\xe6\xbc\xa2";
const std::string kKanjiCp932 = "\x8a\xbf";
const std::string kKana = "\xef\xbd\xb1";
const std::string kEmoji = "\xf0\x9f\x98\x80";

std::string Repeat(const std::string& s, int32_t n) {
  std::string out;
  for (int32_t i = 0; i < n; ++i) out += s;
  return out;
}

// True when every lead byte of the text has its trail byte: no half character anywhere.
bool WholeCharacters(const std::string& cp932) {
  for (size_t i = 0; i < cp932.size(); ++i)
    if (platform::IsCp932LeadByte(static_cast<unsigned char>(cp932[i])) &&
        (++i == cp932.size() || !platform::IsCp932TrailByte(static_cast<unsigned char>(cp932[i]))))
      return false;
  return true;
}

// Runs the template dialog that makeAndRun makes and executes, under the steps and then OK.
template <class MakeAndRun>
void RunThenOk(int32_t templateId, const DialogSteps& steps, MakeAndRun&& makeAndRun) {
  ScriptedDialogs script;
  script.Expect(templateId, [&](DialogDriver& d) {
    steps(d);
    d.Click(kIdDlgOk);
  }, 1);
  makeAndRun();
  EXPECT_EQ(script.Pending(), 0u);
}

class BadInput : public GlobalFixture {
 protected:
  void SetUp() override {
    GlobalFixture::SetUp();
    ASSERT_TRUE(files_.Ok());
  }
  ReportData& Report() { return *GlobalReportData(); }

  testing_support::TempDir files_;
};

// One edit of one dialog: its byte limit, and a run of the dialog with the steps, ended by OK,
// that returns what the dialog stored (CP932).
struct TextEdit {
  const char* where;
  int32_t edit;
  int32_t limit;
  std::function<std::string(const DialogSteps&)> run;
};

// What typing each input leaves in an edit of that many bytes.
struct TextInput {
  const char* what;
  std::function<std::string(int32_t limit)> typed;     // UTF-8
  std::function<std::string(int32_t limit)> expected;  // CP932
};

TEST_F(BadInput, EveryTextEditKeepsWholeCharactersUpToItsLimitAndRefusesTheRest) {
  const std::string folder = files_.Path();
  const TextEdit kEdits[] = {
      {"the name of a new folder", kEventCommentDlgEdit, kEventCommentTextLength,
       [&](const DialogSteps& steps) {
         std::string text;
         RunThenOk(kEventCommentDlgTemplateId, steps, [&] {
           ZeltoEventCommentDlg dialog(nullptr, kDirectoryNameMode);
           EXPECT_EQ(dialog.Execute(), 1);
           text = dialog.Text();
         });
         return text;
       }},
      {"the cable ID of the trace information", 2752, 40,
       [&](const DialogSteps& steps) {
         TraceInfoData data;
         RunThenOk(kTraceInfoDlgTemplateId, steps, [&] { EXPECT_EQ(ZeltoTraceInfoDlg(nullptr, data).Execute(), 1); });
         return std::string(data.CableId);
       }},
      {"the operator of the trace information", 2762, 40,
       [&](const DialogSteps& steps) {
         TraceInfoData data;
         RunThenOk(kTraceInfoDlgTemplateId, steps, [&] { EXPECT_EQ(ZeltoTraceInfoDlg(nullptr, data).Execute(), 1); });
         return std::string(data.Operator);
       }},
      {"the label in the save dialog", kSaveDlgLabel, kSaveDlgLabelLength,
       [&](const DialogSteps& steps) {
         FileDialogRequest request;
         std::snprintf(request.Caption, sizeof request.Caption, "Save");
         std::snprintf(request.Directory, sizeof request.Directory, "%s", folder.c_str());
         std::snprintf(request.Path, sizeof request.Path, "%s/trace.vtd", folder.c_str());
         request.FileTypes[0] = FileTypeVtd;
         request.FileTypes[1] = -1;
         RunThenOk(kSaveDlgTemplateId, steps, [&] { EXPECT_EQ(ZeltoSaveDlg(nullptr, &request).Execute(), 1); });
         return std::string(request.Label);
       }},
      {"a header item of the total table (a note)", kItemInputFirstEdit + 5, kHeaderItemValueLength,
       [&](const DialogSteps& steps) {
         Report().RptLayoutData::Init();
         Report().SetTableItem(5, 13);
         ItemTextBlock block = {};
         RunThenOk(kItemInputDlgTemplateId, steps, [&] { EXPECT_EQ(ZeltoItemInputDlg(nullptr, &block, 0).Execute(), 1); });
         return std::string(block[5]);
       }},
      {"the limit name of a standard value", kRptRequireRowIds[3].Name, 10,
       [&](const DialogSteps& steps) {
         ReportData report;
         report.SetTableFormat(2);
         RunThenOk(kRptRequireDlgTemplateId, steps, [&] { EXPECT_EQ(RptRequireDlg(nullptr, &report).Execute(), 1); });
         return std::string(report.GetConnectName(3));
       }},
      {"the total-loss name of the waveform pages", kChgLossName, 10,
       [&](const DialogSteps& steps) {
         ReportData report;
         RunThenOk(kChgLossDlgTemplateId, steps, [&] { EXPECT_EQ(RunChgLossDlg(nullptr, report, 1), 1); });
         return std::string(report.GetWaveTotalLossName());
       }},
      {"the title of the table layout", kLayoutTitle, kTitleLength,
       [&](const DialogSteps& steps) {
         ReportData report;
         gReportFlow->SetChangeState(0);
         const ReportCellGrid g = ReportCellGrid::Current();
         ScriptedDialogs script;
         script.ExpectWindow("TableLayoutWindow", [&](DialogDriver& d) {
           auto& frame = static_cast<LayoutTabFrame&>(d.Target());
           platform::testing::WindowDriver(*frame.Page(1)).Click({16 * g.cw, g.ch / 2});  // the header tab
           DialogDriver page(*frame.Page(2));
           steps(page);
           page.Click(kLayoutOk);
         }, 1);
         EXPECT_EQ(TableLayoutWindow(nullptr, &report).Execute(), 1);
         return std::string(report.GetTableTitle());
       }},
      {"a core-number note", kNoInputFirstEdit + 2, kCoreNoTextLength,
       [&](const DialogSteps& steps) {
         Report().SetMeasMode(1);
         Report().SetCoreNoItem(2, 5);
         CoreNoTextBlock block = {};
         ScriptedDialogs script;
         script.ExpectWindow("ZeltoNoInputDlg", [&](DialogDriver& d) {
           steps(d);
           d.Click(kNoInputOk);
         }, 1);
         EXPECT_EQ(ZeltoNoInputDlg(nullptr, &block).Execute(), 1);
         return std::string(block[5]);
       }},
  };
  const TextInput kInputs[] = {
      {"too long", [](int32_t n) { return std::string(n + 5, 'x'); },
       [](int32_t n) { return std::string(n, 'x'); }},
      {"double-byte characters past the end",
       [](int32_t n) { return Repeat(kKanji, n / 2 + 2); }, [](int32_t n) { return Repeat(kKanjiCp932, n / 2); }},
      {"a double-byte character into the last byte",
       [](int32_t n) { return std::string(n - 1, 'a') + kKanji; }, [](int32_t n) { return std::string(n - 1, 'a'); }},
      {"half-width katakana count one byte each",
       [](int32_t n) { return Repeat(kKana, n + 1); }, [](int32_t n) { return std::string(n, '\xb1'); }},
      {"a character the code page cannot hold", [](int32_t) { return "ab" + kEmoji + "c"; },
       [](int32_t) { return std::string("abc"); }},
  };
  for (const TextEdit& e : kEdits) {
    for (const TextInput& in : kInputs) {
      SCOPED_TRACE(std::string(e.where) + ": " + in.what);
      std::string shown;
      const std::string stored = e.run([&](DialogDriver& d) {
        d.Paste(e.edit, "");
        d.Type(e.edit, in.typed(e.limit));
        shown = d.Text(e.edit);
      });
      const std::string expected = in.expected(e.limit);
      EXPECT_EQ(shown, expected);
      EXPECT_EQ(stored, expected);
      EXPECT_TRUE(WholeCharacters(stored));
    }
  }
}

// A text that comes in longer than an edit takes, cut in the middle of a double-byte character
// (as a file written elsewhere may hold it): what the dialog hands back is never half a character.
TEST_F(BadInput, ATextSetLongerThanTheEditTakesComesBackCutAtAWholeCharacter) {
  const std::string cut = std::string(59, 'a') + kKanjiCp932 + "z";  // the kanji across byte 60
  ScriptedDialogs script;
  script.Expect(kEventCommentDlgTemplateId, [&](DialogDriver& d) {
    d.SetText(kEventCommentDlgEdit, cut);
    d.Click(kIdDlgOk);
  }, 1);
  ZeltoEventCommentDlg dialog(nullptr, kDirectoryNameMode);
  ASSERT_EQ(dialog.Execute(), 1);
  EXPECT_EQ(dialog.Text(), std::string(59, 'a'));

  char info[TraceInfoData::kTextSize];
  const std::string long40 = std::string(39, 'b') + kKanjiCp932;
  CopyTraceInfoText(info, sizeof info, long40.c_str());
  EXPECT_EQ(std::string(info), std::string(39, 'b'));
}

// File names typed into the save dialog: a Japanese name is the file's CP932 name; a name that
// leaves the folder, one of blanks, or one longer than a path holds is refused with the
// program's message and the dialog stays open; a new folder's name that leaves the folder is
// refused and nothing is made.
TEST_F(BadInput, SaveDialogNamesThatCannotBeAFileAreRefusedWithTheProgramsMessage) {
  const std::string folder = files_.Path();
  struct Case {
    const char* what;
    std::string typed;  // UTF-8
    std::string path;   // CP932, below the folder; "" when refused
  };
  const Case kCases[] = {
      {"a Japanese name", kKanji + kKanji + ".vtd", "/" + kKanjiCp932 + kKanjiCp932 + ".vtd"},
      {"an emoji is refused as it is typed", "a" + kEmoji + "b", "/ab.vtd"},
      {"a name that leaves the folder", "../up.vtd", ""},
      {"blanks", "   ", ""},
      {"longer than a path holds", std::string(FileDialogRequest::kPathSize, 'n') + ".vtd", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    FileDialogRequest request;
    std::snprintf(request.Caption, sizeof request.Caption, "Save");
    std::snprintf(request.Directory, sizeof request.Directory, "%s", folder.c_str());
    request.FileTypes[0] = FileTypeVtd;
    request.FileTypes[1] = -1;
    platform::testing::ScriptedMessageBoxes boxes;
    if (c.path.empty()) boxes.Expect("Please input the file name.", platform::kIdOk);
    ScriptedDialogs script;
    script.Expect(kSaveDlgTemplateId, [&](DialogDriver& d) {
      if (c.typed.size() > 100) {
        d.Paste(kSaveDlgName, c.typed);
      } else {
        d.Paste(kSaveDlgName, "");
        d.Type(kSaveDlgName, c.typed);
      }
      d.Click(kIdDlgOk);
      if (c.path.empty()) d.Click(kIdDlgCancel);
    }, c.path.empty() ? 2 : 1);
    EXPECT_EQ(ZeltoSaveDlg(nullptr, &request).Execute(), c.path.empty() ? 2 : 1);
    EXPECT_EQ(boxes.Pending(), 0u);
    if (!c.path.empty()) {
      EXPECT_EQ(std::string(request.Path), folder + c.path);
    }
  }
  EXPECT_EQ(files_.EntryCount(), 0) << "the dialog writes nothing";

  // The new folder button: a name that leaves the folder makes nothing anywhere.
  FileDialogRequest request;
  std::snprintf(request.Directory, sizeof request.Directory, "%s/inner", folder.c_str());
  ASSERT_TRUE(platform::MakeDirectory(request.Directory));
  platform::testing::ScriptedMessageBoxes boxes;
  boxes.Expect(std::string(gZeltoLib->GetText(545)) + "\n" + request.Directory + "/../escaped", platform::kIdOk);
  ScriptedDialogs script;
  script.Expect(kEventCommentDlgTemplateId, [](DialogDriver& d) {
    d.Type(kEventCommentDlgEdit, "../escaped");
    d.Click(kIdDlgOk);
  }, 1);
  EXPECT_FALSE(AskAndMakeDirectory(nullptr, request.Directory));
  EXPECT_EQ(boxes.Pending(), 0u);
  EXPECT_FALSE(platform::DirectoryExists((folder + "/escaped").c_str()));
  EXPECT_EQ(files_.EntryCount(), 1);
}

// One numeric edit: a run with the steps that returns the value it stored, as text.
struct NumberEdit {
  const char* where;
  int32_t edit;
  std::function<std::string(const DialogSteps&)> run;
  // typed -> stored, for the inputs below in order.
  std::vector<std::string> stored;
};

TEST_F(BadInput, NumbersOutOfRangeAreHeldInRangeAndTextsThatAreNoNumbersChangeNothing) {
  // Each text is pasted, as a whole: an edit takes it or refuses it whole (too long, or a
  // character its filter does not allow), and a refused paste leaves the value as it was.
  // Where an empty edit is settled, the page number and the magnification take their lowest
  // value; the other fields keep theirs.
  const std::vector<std::string> kTyped = {"99999999999999999999", "-7", "abc", "", "0", "999", "1.2.3", "."};
  const NumberEdit kEdits[] = {
      {"the bitmap magnification (20..500, was 100)", kSetupBitmapDlgZoom,
       [&](const DialogSteps& steps) {
         BitmapSettings values;
         RunThenOk(kSetupBitmapDlgTemplateId, steps, [&] { EXPECT_EQ(ZeltoSetupBitmapDlg(nullptr, &values, 0).Execute(), 1); });
         return std::to_string(values.Magnification);
       },
       {"100", "100", "100", "20", "20", "500", "100", "100"}},
      {"a splice-loss limit in dB (0.01..9.99, was 1.60)", kRptRequireRowIds[2].Splice,
       [&](const DialogSteps& steps) {
         ReportData report;
         report.SetTableFormat(2);
         RunThenOk(kRptRequireDlgTemplateId, steps, [&] { EXPECT_EQ(RptRequireDlg(nullptr, &report).Execute(), 1); });
         return std::to_string(report.GetSpliceLimit(1, 2));
       },
       {"1600", "10", "1600", "1600", "10", "9990", "1200", "1600"}},
      {"the first page number (1..999, was 5)", 2784,
       [&](const DialogSteps& steps) {
         ReportData report;
         report.TtmStartPage = 5;
         RunThenOk(kPageNumDlgTemplateId, [&](DialogDriver& d) {
           d.Check(2781, true);  // numbering on: the start number can be typed
           steps(d);
         }, [&] { EXPECT_EQ(ZeltoPageNumDlg(nullptr, &report).Execute(), 1); });
         return std::to_string(report.TtmStartPage);
       },
       {"5", "5", "5", "1", "1", "999", "5", "5"}},
      {"the splice-loss threshold in dB (0.01..9.99, was 0.50)", 2081,
       [&](const DialogSteps& steps) {
         ThresholdsData data;
         data.SpliceLoss = 0.5;
         RunThenOk(kThresholdsDlgTemplateId, steps, [&] { EXPECT_EQ(ZeltoThresholdsDlg(nullptr, data).Execute(), 1); });
         char text[32];
         std::snprintf(text, sizeof text, "%.2f", data.SpliceLoss);
         return std::string(text);
       },
       {"0.50", "0.01", "0.50", "0.50", "0.01", "9.99", "1.20", "0.50"}},
      {"a distance tolerance in per cent (was 3.00)", 2442,
       [&](const DialogSteps& steps) {
         DistanceSetupData record;
         RunThenOk(kDistanceSetupDlgTemplateId, steps, [&] { EXPECT_EQ(ZeltoDistanceSetupDlg(nullptr, &record).Execute(), 1); });
         char text[32];
         std::snprintf(text, sizeof text, "%.2f", record.Value.GetValue(-1));
         return std::string(text);
       },
       {"3.00", "3.00", "3.00", "3.00", "0.01", "100.00", "1.20", "3.00"}},
  };
  for (const NumberEdit& e : kEdits) {
    ASSERT_EQ(e.stored.size(), kTyped.size());
    for (size_t i = 0; i < kTyped.size(); ++i) {
      SCOPED_TRACE(std::string(e.where) + ": \"" + kTyped[i] + "\"");
      const std::string stored = e.run([&](DialogDriver& d) {
        d.Paste(e.edit, kTyped[i]);
        d.KillFocus(e.edit);
      });
      EXPECT_EQ(stored, e.stored[i]);
    }
  }
}

}  // namespace
