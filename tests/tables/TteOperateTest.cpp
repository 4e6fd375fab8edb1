// The button panel of the total-table editor in the started program: where its controls sit,
// what its group boxes show, where Tab goes, which buttons a printer leaves usable, the CSV
// file, and a whole session from ID Entry to End.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/GlobalObject.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "dialogs/ZeltoPageNumDlg.h"
#include "dialogs/ZeltoReportDlg.h"
#include "dialogs/ZeltoSaveDlg.h"
#include "platform/Input.h"
#include "platform/MessageBox.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/RecordingDc.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/HelpRecorder.h"
#include "platform/testing/PrinterSeam.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/WindowDriver.h"
#include "report/PageListDlg.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "report/RptRequireDlg.h"
#include "report/ZeltoItemInputDlg.h"
#include "tables/TotalTableEdit.h"
#include "tables/TteOperate.h"
#include "tables/TtePreview.h"
#include "tests/support/PdfTools.h"
#include "tests/support/TestFiles.h"
#include "tests/tables/TteEditorHost.h"
#include "tests/tables/TteTestReport.h"
#include "ui/ZeltoApp.h"
#include "ui/ZeltoFrame.h"
#include "ui/ZeltoMDIClient.h"

namespace {

using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;
using platform::testing::ScriptedMessageBoxes;
using platform::testing::WindowDriver;

// Drives the editor's button panel as a user would, apart from the layout test, which calls the
// slot calculation without a window. The fixture starts the program, fills the global report and
// opens the editor, which works on its own copy of that report. A test first queues the answers
// for the dialogs and message boxes it expects, then clicks a button, and afterwards compares the
// copy, the global report, the painted texts or a written file. The copy and the global report are
// checked separately, because edits reach the global one only with End.
constexpr int32_t kPageNumberCheck = 2781;  // "Page number addition"

TEST(TteOperateLayout, SlotsStackDownThePanelWithTheirGaps) {
  struct Case {
    int32_t ch;
    bool returnLimit;
    int32_t tops[kTteOperateSlots];
    int32_t limitsBottom, last;
  };
  // Gaps are a quarter or a half of the cell height, rounded down: 4 and 8 for ch 16, 3 and 7 for
  // ch 15. The limits box is six rows tall, 104 + 6 x 16 = 200, and the next box starts 8 below it
  // at 208. The return limit adds two rows, so everything under the box moves down by 32.
  const Case kCases[] = {
      {16, false, {16, 44, 76, 104, 208, 312, 344, 372, 400, 432, 460, 488}, 200, 512},
      {16, true, {16, 44, 76, 104, 240, 344, 376, 404, 432, 464, 492, 520}, 232, 544},
      {15, false, {15, 41, 71, 97, 194, 291, 321, 347, 373, 403, 429, 455}, 187, 478},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "ch " << c.ch << (c.returnLimit ? " with the return limit" : ""));
    TteOperateSlot slots[kTteOperateSlots];
    LayoutTteOperate(8, c.ch, c.returnLimit, slots);
    for (int32_t i = 0; i < kTteOperateSlots; ++i) {
      EXPECT_EQ(slots[i].place.top, c.tops[i]) << i;
      EXPECT_EQ(slots[i].place.left, 8);
      EXPECT_EQ(slots[i].place.right, 14 * 8 + 8);
      EXPECT_EQ(slots[i].id, 900 + i);
      // Slots 3 and 4 are the boxes with painted text inside, the limits and the NG counts; the
      // other slots are buttons.
      EXPECT_EQ(slots[i].kind, i == 3 || i == 4 ? 1 : 0);
    }
    EXPECT_EQ(slots[3].place.bottom, c.limitsBottom);
    EXPECT_EQ(slots[11].place.bottom, c.last);
  }
}

constexpr int32_t kCores = 12;
constexpr int32_t kEvents = 12;  // two pages of columns

// Panel, Data and Copy all go through editor_, so they may be used only between a successful Open
// and the closing of the editor. A test that closes the editor by a button has to clear editor_
// itself.
class TteOperatePanel : public tte_testing::ProgramFixture {
 protected:
  void SetUp() override {
    // The program must be running first: the frame, the cell sizes and the global report used
    // below come from it.
    ProgramFixture::SetUp();
    // Room for the whole panel, so that a click on any button lands on it on a real screen too.
    const int32_t ch = gZeltoResource->GetCellHeight(0);
    gMdiClient->Frame()->MoveWindow(0, 0, 100 * gZeltoResource->GetCellWidth(0), 48 * ch);
    WindowDriver::Drain();
    ReportData& r = Global();
    // The report gets its shape and losses before Open, so that the editor's copy starts out with
    // them.
    tte_testing::Shape(r, kCores, kEvents);
    // 0.00 to 1.10 dB: nothing above the limit of 1.60.
    for (int32_t core = 0; core < kCores; ++core)
      for (int32_t e = 0; e < kEvents; ++e) r.SetLoss(0, core, e, 100 * ((core + e) % 12));
  }

  ReportData& Global() { return *GlobalReportData(); }
  // Gives null when the report flow refuses to open the table or when the active child is not the
  // editor. The drain handles waiting messages before the active child is looked up.
  TotalTableEdit* Open() {
    gReportFlow->BeginReport();
    if (gReportFlow->OpenTotalTable() != 1) return nullptr;
    WindowDriver::Drain();
    editor_ = Editor();
    return editor_;
  }
  // Closes by the Cancel code sent through the shared record, not by deleting the window. The
  // drain lets the closing finish before the pointer is dropped.
  void Close() {
    Data().Notify(TteNotifyCancel);
    WindowDriver::Drain();
    editor_ = nullptr;
  }
  // Asks the MDI client anew on each call, so null here shows that the editor has gone, which the
  // stored editor_ could not show.
  static TotalTableEdit* Editor() { return dynamic_cast<TotalTableEdit*>(gMdiClient->GetActiveChild()); }
  TteOperate& Panel() { return *dynamic_cast<TteOperate*>(editor_->GetClient().GetOperate()); }
  TteData& Data() { return editor_->GetTteData(); }
  ReportData& Copy() { return Data().GetReportData(); }
  int32_t Ch() { return gZeltoResource->GetCellHeight(0); }

  // The texts the panel paints, top to bottom.
  std::vector<std::string> Painted() {
    // Painting into a recorder over the whole client area gives the full list of texts, whatever
    // part of the panel the screen shows. Captions of buttons and boxes belong to the controls and
    // are not in the list.
    platform::RecordingDc dc;
    Panel().Paint(dc, true, Panel().GetClientRect());
    std::vector<std::string> texts;
    for (const platform::DcRecord& d : dc.Records())
      if (d.op == platform::DcOp::TextOut) texts.push_back(d.text);
    return texts;
  }
  // "%6d" as the panel shows a count.
  static std::string Count(int32_t n) {
    char text[16];
    std::snprintf(text, sizeof text, "%6d", n);
    return text;
  }
  // Counts afresh from the report, page by page, so the panel's figure is checked against
  // something other than the counts held by the shared record.
  int32_t TotalNgOfCopy() {
    int32_t total = 0;
    for (int32_t p = 0; p < Copy().GetTotalTablePageCount(0); ++p) total += Copy().CountPageNg(p);
    return total;
  }

  TotalTableEdit* editor_ = nullptr;
  testing_support::TempDir dir_;
};

TEST_F(TteOperatePanel, TheLimitsBoxShowsTheLimitsOfTheFormat) {
  struct Case {
    int32_t format;
    std::vector<std::string> limits;
    int32_t boxRows;
  };
  // Format 2 takes its limits from the second set, the other formats from the first. Limits are
  // stored in thousandths, so 1100 reads as 1.10dB. The box is two rows taller than its number of
  // texts: 4 give 6 rows, 6 give 8.
  const Case kCases[] = {
      {0, {"Loss(n)", "  1.10dB", "Loss(c)", "  2.20dB"}, 6},
      {1, {"Loss(n)", "  1.10dB", "Loss(c)", "  2.20dB", "Reflect(c)", " 45.00dB"}, 8},
      {2, {"Loss(n)", "  0.70dB", "Loss(c)", "  0.80dB", "RL(c)", " 30.50dB"}, 8},
      {3, {"Loss(n)", "  1.10dB", "Loss(c)", "  2.20dB"}, 6},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.format);
    ReportData& r = Global();
    r.SetTableFormat(c.format);
    // Both sets are filled for every format, with different values, so a limit read from the wrong
    // set shows up in the text.
    r.SetSpliceLimit(0, 0, 1100);
    r.SetSpliceLimit(0, 1, 2200);
    r.SetReturnLimit(0, 1, 45000);
    r.SetSpliceLimit(1, 0, 700);
    r.SetSpliceLimit(1, 1, 800);
    r.SetReturnLimit(1, 1, 30500);
    ASSERT_NE(Open(), nullptr);
    std::vector<std::string> expected = c.limits;
    // The box of counts is painted after the limits, each label followed by its number.
    for (const std::string& s : {std::string("Page Total"), Count(Copy().CountPageNg(0)), std::string("Total"),
                                 Count(TotalNgOfCopy())})
      expected.push_back(s);
    EXPECT_EQ(Painted(), expected);
    const platform::Rect box = Panel().GetSlot(3).place;
    EXPECT_EQ(box.bottom - box.top, c.boxRows * Ch());
    EXPECT_EQ(Panel().GetExtent().cy, Panel().GetSlot(11).place.bottom);
    EXPECT_EQ(dynamic_cast<platform::Control*>(Panel().GetControl(3))->GetText(), "Limits");

    // What the user sees: the group box lets the texts painted inside it show.
    WindowDriver look(Panel());
    // The panel has to be painted before the grab, or the bitmap could miss the texts.
    look.PaintNow();
    const platform::Bitmap shown = look.Grab();
    // The first text line starts one and a quarter rows below the top of the box: 16 + 4 = 20
    // pixels for a cell height of 16. The scan leaves out two pixels at each side, so the frame of
    // the box is not counted as text.
    const int32_t firstLine = box.top + Ch() + Ch() / 4;
    int32_t dark = 0;
    for (int32_t y = firstLine; y < firstLine + Ch(); ++y)
      for (int32_t x = box.left + 2; x < box.right - 2; ++x) {
        const platform::Colour p = shown.PixelAt(x, y);
        if (p.r < 100 && p.g < 100 && p.b < 100) ++dark;
      }
    // A group box that filled its inside over the texts would leave this strip without dark
    // pixels.
    EXPECT_GT(dark, 10) << "\"Loss(n)\" can be read";
    Close();
  }
}

TEST_F(TteOperatePanel, TabMovesTheFocusAlongTheRingAndOnlyAClickOrEnterActs) {
  ASSERT_NE(Open(), nullptr);
  platform::testing::ScopedHelpRecorder help;
  ScriptedDialogs script;  // no dialog may open on Tab
  Data().SetFocusIndex(TteFocusList);
  WindowDriver::Drain();
  DialogDriver d(Panel());
  EXPECT_EQ(d.FocusId(), kTteList);
  // Each step is checked twice, by the control that has the keyboard focus and by the ring index
  // in the shared record, since the two must move together.
  const std::vector<std::pair<int32_t, int32_t>> forward = {
      {kTteLimits, TteFocusLimits},         {kTteCsvStore, TteFocusCsvStore}, {kTtePrintout, TteFocusPrintout},
      {kTtePrinterSetup, TteFocusPrinterSetup}, {kTtePageNo, TteFocusPageNo},  {kTteEnd, TteFocusEnd},
      {kTteCancel, TteFocusCancel},         {kTteHelp, TteFocusHelp}};
  for (const auto& [id, index] : forward) {
    d.Key(platform::kVkTab);
    WindowDriver::Drain();
    EXPECT_EQ(d.FocusId(), id);
    EXPECT_EQ(Data().GetFocusIndex(), index);
  }
  d.Key(platform::kVkTab);
  WindowDriver::Drain();
  EXPECT_EQ(Data().GetFocusIndex(), TteFocusItem) << "on to the column labels";
  // ID Entry comes right after the data edit in the ring, so Shift+Tab from it leaves the panel.
  Data().SetFocusIndex(TteFocusIdEntry);
  d.Key(platform::kVkTab, platform::kMkShift);
  WindowDriver::Drain();
  EXPECT_EQ(Data().GetFocusIndex(), TteFocusDataEdit);
  // By now Tab has passed over Help, End, Cancel and the buttons that open dialogs; a button that
  // acted on getting the focus would have left a trace in one of these checks.
  EXPECT_TRUE(help.Calls().empty());
  EXPECT_TRUE(script.Runs().empty());
  EXPECT_EQ(Editor(), editor_) << "Tab on End or Cancel closed nothing";

  // A click puts the ring on its button; Enter acts.
  d.Click(kTteHelp);
  ASSERT_EQ(help.Calls().size(), 1u);
  EXPECT_EQ(Data().GetFocusIndex(), TteFocusHelp);
  d.Key(platform::kVkTab, platform::kMkShift);
  EXPECT_EQ(d.FocusId(), kTteCancel);
  d.PressEnter();
  // The editor is looked up only after the drain, when the closing has gone through.
  WindowDriver::Drain();
  EXPECT_EQ(Editor(), nullptr) << "Cancel closed the editor";
  editor_ = nullptr;
}

TEST_F(TteOperatePanel, APrinterInErrorDisablesPrintoutAndPrinterSetup) {
  using platform::PrinterEntry;
  using platform::PrinterState;
  struct Case {
    const char* what;
    std::vector<PrinterEntry> printers;
    bool enabled;
  };
  const Case kCases[] = {
      {"a default in error", {{"Laser", "drv", "usb:1", PrinterState::Error, true}}, false},
      {"no CUPS printer: the PDF printer", {}, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // The program's printer is made on first use: start the program again under this list.
    TearDown();
    {
      // The list has to be in force from the start of the program to its end, so SetUp and
      // TearDown both run inside this block.
      platform::testing::ScopedPrinterList printers(c.printers);
      SetUp();
      // Peeking does not make a printer. Null here proves that the one used by the panel is made
      // later, under this case's list.
      ASSERT_EQ(gZeltoApp->PeekPrinter(), nullptr);
      ASSERT_NE(Open(), nullptr);
      DialogDriver d(Panel());
      EXPECT_EQ(d.IsEnabled(kTtePrintout), c.enabled);
      EXPECT_EQ(d.IsEnabled(kTtePrinterSetup), c.enabled);
      // Page No. needs no printer and stays usable in both cases.
      EXPECT_TRUE(d.IsEnabled(kTtePageNo));
      Close();
      TearDown();
    }
    // Starts the program once more, so that the next case, or the fixture's own TearDown after the
    // last one, has a running program to end.
    SetUp();
  }
}

TEST_F(TteOperatePanel, PrinterSetupRunsTheSetUpDialogOfTheProgramsPrinter) {
  ASSERT_NE(Open(), nullptr);
  platform::testing::ScriptedPrinterDialogs dialogs;
  platform::testing::PrinterDialogAnswer answer;
  answer.landscape = true;
  dialogs.Expect(platform::testing::PrinterDialog::Setup, answer);
  DialogDriver(Panel()).Click(kTtePrinterSetup);
  // Nothing pending means that the click really opened the dialog; the next check shows that its
  // answer reached the program's printer.
  EXPECT_EQ(dialogs.Pending(), 0u);
  EXPECT_TRUE(gZeltoApp->GetPrinter().IsLandscape());
}

TEST_F(TteOperatePanel, PrintoutAndPageNoWorkOnTheWorkingCopy) {
  ASSERT_TRUE(testing_support::HavePdfTools()) << "pdftotext is missing: scripts/setup installs poppler-utils";
  // Set before Open so that the copy starts without page numbers and the box is found unchecked.
  Global().SetTtmChkPage(0);
  ASSERT_NE(Open(), nullptr);
  // Only the copy gets this text, so finding it in the PDF proves that the copy was printed and
  // not the global report.
  Copy().SetItemValue(Copy().GetTableItem(0), "Harbour Road");

  // Page No.: the numbering of the copy; the button's result changes nothing else.
  {
    ScriptedDialogs script;
    script.Expect(kPageNumDlgTemplateId, [](DialogDriver& d) {
      EXPECT_FALSE(d.IsChecked(kPageNumberCheck));
      d.Click(kPageNumberCheck);
      d.Click(kIdDlgOk);
    }, 1);
    DialogDriver(Panel()).Click(kTtePageNo);
  }
  EXPECT_EQ(Copy().GetTtmChkPage(), 1);
  EXPECT_EQ(Global().GetTtmChkPage(), 0);

  // Printout: the print dialog, then the copy's pages on the PDF printer.
  const std::string pdf = dir_.File("table.pdf");
  {
    ScriptedDialogs script;
    script.Expect(kReportDlgTemplateId, [](DialogDriver& d) { d.Click(kIdDlgOk); }, 1);
    platform::testing::ScriptedPrinterDialogs printer;
    platform::testing::PrinterDialogAnswer answer;
    answer.file = pdf;
    // The PDF printer asks for a file name after the print dialog, so two scripts are needed for
    // one click.
    printer.Expect(platform::testing::PrinterDialog::FileName, answer);
    DialogDriver(Panel()).Click(kTtePrintout);
    EXPECT_EQ(printer.Pending(), 0u);
  }
  const std::string text = testing_support::PdfText(pdf);
  EXPECT_NE(text.find("Harbour Road"), std::string::npos) << text;
  // Twelve events at eight columns a page take two pages.
  EXPECT_EQ(testing_support::PdfPageCount(pdf), 2);
}

TEST_F(TteOperatePanel, CsvStoreAsksBeforeReplacingAndAFailedWriteKeepsTheOldFile) {
  const std::string path = dir_.File("table.csv");
  testing_support::WriteFileBytes(path, "old table");
  // The save dialog offers the name from this path, so it is set before the editor takes its copy.
  Global().SetCsvFile(path.c_str());
  ASSERT_NE(Open(), nullptr);
  const int32_t saveDialog = gZeltoLib->ResourceIdOf(37);
  // Builds the dialog step for a given label. The inner lambda captures by value because it runs
  // after this call has returned.
  auto save = [&](const char* label) {
    return [=](DialogDriver& d) {
      EXPECT_EQ(d.Caption(), "Save");
      EXPECT_EQ(d.Text(kSaveDlgName), "table.csv");
      EXPECT_EQ(d.Items(kSaveDlgTypes), (std::vector<std::string>{"CSV (*.CSV)"}));
      d.Paste(kSaveDlgLabel, label);
      d.Click(kIdDlgOk);
    };
  };
  const char* question = "This filename is in use. Do you want to overwrite the existing file?";
  {  // No: nothing written, the label not taken either
    ScriptedDialogs script;
    script.Expect(saveDialog, save("first"), 1);
    ScriptedMessageBoxes boxes;
    boxes.Expect(question, platform::kMbOkCancel | platform::kMbIconQuestion, platform::kIdCancel);
    DialogDriver(Panel()).Click(kTteCsvStore);
    EXPECT_EQ(boxes.Pending(), 0u);
  }
  EXPECT_EQ(testing_support::ReadFileBytes(path), "old table");
  // The label typed in the dialog is taken over only when the file is written, so refusing the
  // overwrite drops it too.
  EXPECT_STRNE(Copy().GetCsvLabel(), "first");
  {  // Yes, and the disk fills up
    ScriptedDialogs script;
    script.Expect(saveDialog, save("second"), 1);
    ScriptedMessageBoxes boxes;
    boxes.Expect(question, platform::kIdOk);
    boxes.Expect("Disk is full.", platform::kMbOk | platform::kMbIconError, platform::kIdOk);
    // The size limit plays the full disk. It ends with the block, before the file is read again
    // below.
    testing_support::ScopedFileSizeLimit limit(16);
    ASSERT_TRUE(limit.Active());
    DialogDriver(Panel()).Click(kTteCsvStore);
    EXPECT_EQ(boxes.Pending(), 0u);
  }
  // The user agreed to the overwrite, yet the old content must survive when the new file cannot be
  // completed.
  EXPECT_EQ(testing_support::ReadFileBytes(path), "old table");
  EXPECT_EQ(dir_.EntryCount(), 1) << "no temporary file left";
  {  // Cancel in the save dialog
    ScriptedDialogs script;
    // The last argument is the result the dialog ends with: 2 after Cancel, 1 after OK.
    script.Expect(saveDialog, [](DialogDriver& d) { d.Click(kIdDlgCancel); }, 2);
    DialogDriver(Panel()).Click(kTteCsvStore);
  }
  EXPECT_EQ(testing_support::ReadFileBytes(path), "old table");
}

TEST_F(TteOperatePanel, TheSummaryModeChangesTheRowsOfAPageAndTheListFollowsTheCopy) {
  // At 32 cores a page, 100 cores take four pages (3 x 32 + 4); at 40 they take three.
  tte_testing::Shape(Global(), 100, 4);
  Global().SetRequirePrint(1);  // 32 cores a page: 4 pages
  ASSERT_NE(Open(), nullptr);
  auto* grid = dynamic_cast<TtePreview*>(editor_->GetClient().GetPreview());
  ASSERT_NE(grid, nullptr);
  const int32_t rowH = Data().GetRowHeight();
  // One pixel more than the rows themselves.
  EXPECT_EQ(grid->GetFiberNum().ContentExtent().cy, 32 * rowH + 1);
  Data().SetPage(3);
  {
    ScriptedDialogs script;
    // Choosing the summary opens a second dialog on top of this one, answered by the script below.
    // The first is then left by Cancel, and the new mode still holds because the second was
    // confirmed with OK.
    script.Expect(kRptRequireDlgTemplateId, [](DialogDriver& d) {
      d.Click(kRptRequireSummary);
      d.Click(kIdDlgCancel);
    }, 2);
    script.Expect(kRptRequireCalcModeDlgTemplateId, [](DialogDriver& d) {
      d.Check(kRptCalcModePrintout, false);
      d.Click(kIdDlgOk);
    }, 1);
    DialogDriver(Panel()).Click(kTteLimits);
  }
  EXPECT_EQ(Copy().GetCoresPerPage(), 40);
  // The global report keeps its 32 rows while the copy already has 40.
  EXPECT_EQ(Global().GetCoresPerPage(), 32) << "until End";
  EXPECT_EQ(grid->GetFiberNum().ContentExtent().cy, 40 * rowH + 1) << "the core column holds 40 rows";
  EXPECT_EQ(Data().GetPageCount(), 3);
  EXPECT_EQ(Data().GetPageNumber(), 2) << "the fourth page is gone: the last one instead";
  {
    ScriptedDialogs script;
    script.ExpectWindow("PageListDlg", [](DialogDriver& d) {
      auto& list = dynamic_cast<PageListDlg&>(d.Target());
      EXPECT_EQ(list.Pane().Entries().size(), 3u) << "the pages of the copy";
      EXPECT_FALSE(d.IsVisible(kPageListFirstLine + 3));
      d.Click(kPageListFirstLine + 2);
    }, 1);
    DialogDriver(Panel()).Click(kTteList);
  }
  EXPECT_EQ(Data().GetPageNumber(), 2);
}

TEST_F(TteOperatePanel, EndToEndIdEntryListLimitsCsvAndEnd) {
  // The folder is new and the file does not exist yet, so the save later on brings no overwrite
  // question.
  const std::string path = dir_.File("result.csv");
  Global().SetCsvFile(path.c_str());
  ASSERT_NE(Open(), nullptr);
  DialogDriver panel(Panel());
  ASSERT_EQ(Data().GetPageCount(), 2);

  // ID Entry: two header values into the copy.
  {
    ScriptedDialogs script;
    script.Expect(kItemInputDlgTemplateId, [](DialogDriver& d) {
      EXPECT_EQ(d.Text(kItemInputFirstLabel + 0), "Location");
      EXPECT_EQ(d.Text(kItemInputFirstLabel + 1), "Cable Type");
      d.Paste(kItemInputFirstEdit + 0, "Harbour Road");
      d.Paste(kItemInputFirstEdit + 1, "SM 12");
      d.Click(kIdDlgOk);
    }, 1);
    panel.Click(kTteIdEntry);
  }
  EXPECT_STREQ(Copy().GetItemValue(0), "Harbour Road");
  EXPECT_STREQ(Copy().GetItemValue(1), "SM 12");
  EXPECT_STREQ(Global().GetItemValue(0), "") << "the global report waits for End";

  // List: page 2, and the grid shows its columns.
  {
    ScriptedDialogs script;
    script.ExpectWindow("PageListDlg", [](DialogDriver& d) {
      EXPECT_EQ(d.Text(kPageListFirstLine + 1), "2");
      // The list shows page numbers from 1 while the shared record counts from 0: the line with
      // "2" leads to page 1.
      d.Click(kPageListFirstLine + 1);
    }, 1);
    panel.Click(kTteList);
  }
  EXPECT_EQ(Data().GetPageNumber(), 1);
  EXPECT_EQ(Data().GetFirstColumn(), 8);
  auto* grid = dynamic_cast<TtePreview*>(editor_->GetClient().GetPreview());
  ASSERT_NE(grid, nullptr);
  platform::RecordingDc labels;
  grid->GetItem().Paint(labels, true, grid->GetItem().GetClientRect());
  const auto& records = labels.Records();
  // The second page starts at event 8, and labels count from 1, which gives F9. The other labels
  // are painted too, so one match is enough.
  EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const platform::DcRecord& d) {
    return d.op == platform::DcOp::TextOut && d.text == "F9";
  })) << "the column labels of the second page";

  // Limits: standard value 1 down to 0.50 dB; both counts rise at once.
  std::vector<std::string> before = Painted();
  // The painted list ends with the page label, its count, the total label and its count, so the
  // page count is third from the end and the total is last. Losses up to 1.10 dB stay under the
  // limit, hence 0.
  EXPECT_EQ(before[before.size() - 3], Count(0));
  {
    ScriptedDialogs script;
    script.Expect(kRptRequireDlgTemplateId, [](DialogDriver& d) {
      d.Paste(kRptRequireRowIds[0].Splice, "0.5");
      d.Click(kIdDlgOk);
    }, 1);
    panel.Click(kTteLimits);
  }
  EXPECT_EQ(Copy().GetSpliceLimit(0, 0), 500);
  EXPECT_EQ(Data().GetPageNumber(), 1) << "back on the page it showed";
  const int32_t pageNg = Copy().CountPageNg(1);
  const int32_t totalNg = TotalNgOfCopy();
  EXPECT_GT(pageNg, 0);
  // Each column holds every loss from 0.00 to 1.10 dB once, so both pages have cells above 0.50 dB
  // and the total must exceed the count of one page.
  EXPECT_GT(totalNg, pageNg);
  const std::vector<std::string> after = Painted();
  ASSERT_GE(after.size(), 4u);
  EXPECT_EQ(after[after.size() - 3], Count(pageNg));
  EXPECT_EQ(after[after.size() - 1], Count(totalNg));
  EXPECT_EQ(after[1], "  0.50dB");

  // CSV Store into the test folder: the file is the working copy's table.
  {
    ScriptedDialogs script;
    script.Expect(gZeltoLib->ResourceIdOf(37), [](DialogDriver& d) {
      EXPECT_EQ(d.Text(kSaveDlgName), "result.csv");
      d.Paste(kSaveDlgLabel, "Route 7");
      d.Click(kIdDlgOk);
    }, 1);
    panel.Click(kTteCsvStore);
  }
  const std::string written = testing_support::ReadFileBytes(path);
  std::string expected;
  // Built after the save, when the copy already holds the new label; built earlier, the two texts
  // would differ there.
  Copy().WriteCsv(expected, *gZeltoLib);
  EXPECT_EQ(written, expected);
  EXPECT_NE(written.find("\"Location\",\"Harbour Road\""), std::string::npos);
  EXPECT_NE(written.find("\"Label\",\"Route 7\""), std::string::npos);
  // The row of core 3 holds its losses in dB: (2 + e) % 12 tenths.
  const size_t row = written.find("\r\n3,");
  ASSERT_NE(row, std::string::npos);
  // Skips the two characters of the line break and stops before the next one, which leaves just
  // this row.
  const std::string line = written.substr(row + 2, written.find("\r\n", row + 2) - row - 2);
  // Core 3 has index 2, so its losses start at 2, 3 and 4 tenths. The commas on both sides keep
  // longer numbers from matching.
  EXPECT_NE(line.find(",0.200,0.300,0.400,"), std::string::npos) << line;
  EXPECT_STREQ(Copy().GetCsvLabel(), "Route 7");

  // End: the global report takes the copy.
  panel.Click(kTteEnd);
  // End takes effect through waiting messages, so the global report is read only after they have
  // run.
  WindowDriver::Drain();
  EXPECT_EQ(Editor(), nullptr);
  editor_ = nullptr;
  EXPECT_EQ(GlobalReportData()->GetSpliceLimit(0, 0), 500);
  EXPECT_STREQ(GlobalReportData()->GetItemValue(0), "Harbour Road");
  EXPECT_STREQ(GlobalReportData()->GetItemValue(1), "SM 12");
  EXPECT_STREQ(GlobalReportData()->GetCsvFile(), path.c_str());
  EXPECT_EQ(gReportFlow->GetChangeState(), 0);
}

}  // namespace
