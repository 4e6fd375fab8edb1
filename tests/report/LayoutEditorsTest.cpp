// The two report layout editors and the change-total-loss dialog, run as their user runs them:
// the tab strip and the pictures on the window image, the switches and what they write into
// the copy, the dialog's limits and names, help topics and the frame's end codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GlobalObject.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "platform/controls/Edit.h"
#include "platform/gdi/RecordingDc.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/HelpRecorder.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/WindowDriver.h"
#include "report/LayoutTabFrame.h"
#include "report/ReportData.h"
#include "report/ReportDlg.h"
#include "report/ReportFlow.h"
#include "report/TableLayoutWindow.h"
#include "report/WaveLayoutWindow.h"
#include "report/ZeltoChgLossDlg.h"
#include "tests/core/GlobalFixture.h"

namespace {

using platform::Point;
using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;
using platform::testing::WindowDriver;

// Tests the report layout windows at three levels: pure hit tests and drawing into a recording
// device, whole editor windows worked by scripted steps, and the total-loss dialog run alone. A
// script is set up first, then Execute runs the window, the steps act on its pages, and the end
// code is compared: 1 for OK, 2 for Cancel. The steps and the window share one report object, so
// the effect of a switch can be read back while the window is still open. Colours are tested by
// letting a page paint and comparing a pixel with a palette entry.
platform::Colour Palette(int32_t c) { return ZeltoResource::GetColor(c); }

// Compares only red, green and blue, so a difference in another member of the colour would not
// fail a test.
bool Same(platform::Colour a, platform::Colour b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// ---- Geometry without windows

TEST(LayoutTabGeometry, OnlyPointsInsideATabSelectIt) {
  // With 8 x 16 cells a tab is 11 cells wide, 88 pixels, and one cell high. Tab 1 therefore takes
  // x 1 to 87 and y 1 to 15; x 0, 88, 176 and 264 are dividers and belong to no tab.
  const int32_t cw = 8, ch = 16;
  struct Case {
    Point p;
    // The tab number expected for the same point when the strip has two or three tabs, counted
    // from 1; 0 means no tab. The point (177, 8) tells the two apart: it is past the end of a
    // two-tab strip but inside tab 3 of the longer one.
    int32_t twoTabs, threeTabs;
  };
  const Case kCases[] = {
      {{1, 1}, 1, 1},     {{87, 15}, 1, 1},  {{88, 8}, 0, 0},   {{89, 8}, 2, 2},   {{175, 8}, 2, 2},
      {{176, 8}, 0, 0},   {{177, 8}, 0, 3},  {{263, 8}, 0, 3},  {{264, 8}, 0, 0},  {{0, 8}, 0, 0},
      {{40, 0}, 0, 0},    {{40, 16}, 0, 0},  {{40, -3}, 0, 0},  {{120, 30}, 0, 0},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(LayoutTabAt(c.p, 2, cw, ch), c.twoTabs) << c.p.x << "," << c.p.y;
    EXPECT_EQ(LayoutTabAt(c.p, 3, cw, ch), c.threeTabs) << c.p.x << "," << c.p.y;
  }
}

TEST(LayoutTabGeometry, APictureIsChosenOnlyStrictlyInsideItsBorder) {
  // The two pictures share their x range and leave a gap from y 40 to 50, so (30, 45) lies between
  // them and must choose neither.
  const platform::Rect pictures[2] = {{10, 10, 50, 40}, {10, 50, 50, 80}};
  struct Case {
    Point p;
    // Index of the picture from 0, or -1 for none. This differs from the tab test, where 0 is the
    // miss.
    int32_t want;
  };
  const Case kCases[] = {{{11, 11}, 0}, {{49, 39}, 0}, {{10, 20}, -1}, {{50, 20}, -1}, {{30, 10}, -1},
                         {{30, 40}, -1}, {{30, 45}, -1}, {{30, 51}, 1}, {{30, 80}, -1}, {{5, 5}, -1}};
  for (const Case& c : kCases) EXPECT_EQ(LayoutPictureAt(pictures, 2, c.p), c.want) << c.p.x << "," << c.p.y;
}

// Lines of the page pictures: the header band's six lines (each in two halves) only when the
// page has fewer than eight cells, and one box per cell (the 1-per-page box plus its list).
TEST(WavePagePicture, HeaderLinesAndCellsPerFormat) {
  const platform::Rect r{100, 50, 188, 162};  // 11 x 7 cells of 8 x 16
  struct Case {
    int32_t cells;
    // The counts are written as sums to show their parts: 12 half lines of the header plus 20
    // lines of the list for one cell, and one rectangle besides the cells, so the page with 6
    // cells has 1 + 6 = 7.
    size_t lines, boxes;
  };
  const Case kCases[] = {{1, 12 + 20, 1 + 1}, {2, 12, 1 + 2}, {4, 12, 1 + 4}, {6, 12, 1 + 6}, {8, 0, 1 + 8}};
  for (const Case& c : kCases) {
    // A fresh recorder for each format; records left from the format before would add to the
    // counts.
    platform::RecordingDc dc;
    DrawWavePagePicture(dc, r, c.cells);
    EXPECT_EQ(dc.RecordsOf(platform::DcOp::LineTo).size(), c.lines) << c.cells;
    const auto boxes = dc.RecordsOf(platform::DcOp::Rectangle);
    ASSERT_EQ(boxes.size(), c.boxes) << c.cells;
    // Every rectangle, the first one included, must stay within the given area, which does not
    // start at 0, 0, so a drawing that ignored the offset would fail here.
    for (const auto& b : boxes) {
      EXPECT_GE(b.points[0].x, r.left) << c.cells;
      EXPECT_LE(b.points[1].x, r.right) << c.cells;
      EXPECT_GE(b.points[0].y, r.top) << c.cells;
      EXPECT_LE(b.points[1].y, r.bottom) << c.cells;
    }
    // Cells below the header band (a quarter of the height) unless the page has eight.
    const int32_t band = c.cells < 7 ? (r.bottom - r.top) / 4 : 0;
    // Starts at 1 because the first rectangle is not a cell and need not lie under the band. For
    // this area the height is 112, so the band is 28 and cells must start below y 78; with eight
    // cells the band is 0 and the bound is y 50.
    for (size_t i = 1; i < boxes.size(); ++i) EXPECT_GT(boxes[i].points[0].y, r.top + band) << c.cells;
  }
}

// ---- The editors

class LayoutEditorsTest : public GlobalFixture {
 protected:
  // The base set-up has to run first, as the report flow is tested right after it. The change
  // state is set to 0 so that a test can tell whether closing the editor raised it. The cell size
  // is read from the current grid, because the click points below are computed in cells and not in
  // fixed pixels.
  void SetUp() override {
    GlobalFixture::SetUp();
    ASSERT_NE(gReportFlow, nullptr);
    gReportFlow->SetChangeState(0);
    const ReportCellGrid g = ReportCellGrid::Current();
    cw = g.cw;
    ch = g.ch;
  }

  // Runs the editor on the fixture's own report and returns its end code. The script must be in
  // place before the call, since the steps run inside it.
  int32_t RunTable() { return TableLayoutWindow(nullptr, &report).Execute(); }
  int32_t RunWave() { return WaveLayoutWindow(nullptr, &report).Execute(); }

  // The cast is unchecked, so this may be used only in steps of the two layout editors, whose
  // driver target is a LayoutTabFrame.
  static LayoutTabFrame& Frame(DialogDriver& d) { return static_cast<LayoutTabFrame&>(d.Target()); }
  static LayoutPage& Page(DialogDriver& d, int32_t n) { return *Frame(d).Page(n); }
  // Clicks a point of a page and lets it paint.
  static void ClickPage(LayoutPage& page, Point p) {
    // The paint after the click matters: the pixel tests that follow read the window image, which
    // has to show the new state.
    WindowDriver w(page);
    w.Click(p);
    w.PaintNow();
  }
  // Paints before reading, so the colour reflects the page's present state even when nothing was
  // clicked.
  static platform::Colour PixelOf(LayoutPage& page, Point p) {
    WindowDriver w(page);
    w.PaintNow();
    return w.Pixel(p.x, p.y);
  }
  // The middle region of a tab, away from its dividers: for tab 2 with 8 x 16 cells it is x 88 +
  // 40 = 128, y 8.
  Point TabPoint(int32_t tab) const { return {11 * cw * (tab - 1) + 5 * cw, ch / 2}; }
  // A point two pixels in from the lower left corner, past the border, where the picture's
  // background can be read: palette 0 when it is inverted, palette 15 when it is not.
  static Point Inside(const platform::Rect& r) { return {r.left + 2, r.bottom - 2}; }

  ReportData report;
  int32_t cw = 8, ch = 16;
};

// The open tab is the one without a light line under it; a click on a divider or below the
// strip changes nothing, and the frame's caption and tab texts are those of the editor.
TEST_F(LayoutEditorsTest, TabStripShowsAndSwitchesTheOpenTab) {
  struct Case {
    const char* window;
    int32_t tabs;
    const char* caption;
  };
  const Case kCases[] = {{"TableLayoutWindow", 2, "Table Layout"}, {"WaveLayoutWindow", 3, "Page Setup"}};
  for (const Case& c : kCases) {
    ScriptedDialogs script;
    script.ExpectWindow(c.window, [&](DialogDriver& d) {
      EXPECT_EQ(d.Caption(), c.caption);
      LayoutTabFrame& frame = Frame(d);
      for (int32_t open = 1; open <= c.tabs; ++open) {
        // The click goes to the page of the tab that is open at that moment, since each page takes
        // clicks on the strip itself and the other pages are hidden.
        ClickPage(*frame.Page(frame.CurrentTab), TabPoint(open));
        ASSERT_EQ(frame.CurrentTab, open) << c.window;
        LayoutPage& page = *frame.Page(open);
        EXPECT_TRUE(page.IsWindowVisible());
        for (int32_t t = 1; t <= c.tabs; ++t) {
          if (t != open) {
            EXPECT_FALSE(frame.Page(t)->IsWindowVisible()) << c.window << " tab " << t;
          }
          // Samples the last pixel row of the strip at the middle of each tab. The light line must
          // be there for the closed tabs and missing for the open one.
          const bool light = Same(PixelOf(page, {11 * cw * (t - 1) + 5 * cw, ch - 1}), Palette(15));
          EXPECT_EQ(light, t != open) << c.window << " open " << open << " tab " << t;
        }
        // The last divider is dark, then black one pixel to the right; the open tab's left
        // edge is lit.
        const int32_t last = 11 * cw * c.tabs;
        EXPECT_TRUE(Same(PixelOf(page, {last, ch / 2}), Palette(14))) << c.window;
        EXPECT_TRUE(Same(PixelOf(page, {last + 1, ch / 2}), Palette(0))) << c.window;
        // Tab 1 is left out, because its left edge is the window edge at x 0 and not a divider
        // between two tabs.
        if (open > 1) {
          EXPECT_TRUE(Same(PixelOf(page, {11 * cw * (open - 1), ch / 2}), Palette(15))) << c.window;
        }
      }
      const int32_t before = frame.CurrentTab;
      // The loop above ended with the last tab open, so a wrong hit on tab 1 by one of the two
      // points in its column would show as a change. The points are the dividers at 11 and 22
      // cells and the strip's lower and upper edge.
      for (Point p : {Point{11 * cw, ch / 2}, Point{22 * cw, ch / 2}, Point{5 * cw, ch}, Point{5 * cw, 0}}) {
        ClickPage(*frame.Page(frame.CurrentTab), p);
        EXPECT_EQ(frame.CurrentTab, before) << c.window << " at " << p.x << "," << p.y;
      }
      DialogDriver(*frame.Page(frame.CurrentTab)).Click(kLayoutCancel);
    }, 2);
    // Both editors are ended with Cancel and must return 2. The window name is turned into a
    // string so that the text is compared and not the pointer.
    EXPECT_EQ(std::string(c.window) == "TableLayoutWindow" ? RunTable() : RunWave(), 2);
  }
}

TEST_F(LayoutEditorsTest, TablePictureChosenInsideItsBorderIsInverted) {
  report.SetTableFormat(0);
  ScriptedDialogs script;
  script.ExpectWindow("TableLayoutWindow", [&](DialogDriver& d) {
    auto& page = static_cast<TtLayoutWindow&>(Page(d, 1));
    // Picture indexes equal the table format numbers: format 0 is the first picture and format 2
    // the third.
    const platform::Rect a1 = page.Picture(0), a3 = page.Picture(2);
    EXPECT_TRUE(Same(PixelOf(page, Inside(a1)), Palette(0))) << "the current format is shown inverted";
    EXPECT_TRUE(Same(PixelOf(page, Inside(a3)), Palette(15)));
    // One point on each of the four sides. The format must stay 0 after each click, which fits the
    // rule that a picture is hit only strictly inside its border.
    for (Point border : {Point{a3.left, a3.top + ch}, Point{a3.left + cw, a3.top}, Point{a3.right, a3.top + ch},
                         Point{a3.left + cw, a3.bottom}}) {
      ClickPage(page, border);
      EXPECT_EQ(report.GetTableFormat(), 0) << "border at " << border.x << "," << border.y;
    }
    // Well inside the third picture, which must change the report at once and move the inversion
    // from the first picture to this one.
    ClickPage(page, {a3.left + 20 * cw, a3.top + ch});
    EXPECT_EQ(report.GetTableFormat(), 2);
    EXPECT_TRUE(Same(PixelOf(page, Inside(a3)), Palette(0)));
    EXPECT_TRUE(Same(PixelOf(page, Inside(a1)), Palette(15)));
    EXPECT_EQ(Frame(d).CurrentTab, 1) << "a picture is no tab";
    DialogDriver(page).Click(kLayoutOk);
  }, 1);
  EXPECT_EQ(RunTable(), 1);
  EXPECT_EQ(gReportFlow->GetChangeState(), 1) << "OK makes the total table build its labels again";
}

TEST_F(LayoutEditorsTest, TableSwitchesWriteTheCopyAndTotalLossGatesChange) {
  // The starting values are mixed on purpose, some on and some off, so that a page which showed
  // its defaults instead of the report would fail the checks below.
  report.SetTableTotalLoss(0);
  report.SetTableRefMeasurement(1);
  report.SetConnectDisplay(1);
  report.SetTableAddition(0);
  report.SetTableCsv(1);
  ScriptedDialogs script;
  script.ExpectWindow("TableLayoutWindow", [&](DialogDriver& d) {
    DialogDriver p(Page(d, 1));
    EXPECT_EQ(p.Items(kTableConnect), (std::vector<std::string>{"n,c", "N,C", "n-ref,ref"}));
    EXPECT_EQ(p.Selection(kTableConnect), std::vector<int32_t>{1});
    EXPECT_TRUE(p.IsChecked(kTableRefOn));
    EXPECT_TRUE(p.IsChecked(kTableLossOff));
    EXPECT_FALSE(p.IsEnabled(kTableChangeLoss));
    EXPECT_FALSE(p.IsChecked(kTableAddition));
    EXPECT_TRUE(p.IsChecked(kTableCsv));
    // The switch for total loss also governs the Change button: on enables it, off disables it
    // again, and each click is in the report before the window closes.
    p.Click(kTableLossOn);
    EXPECT_EQ(report.GetTableTotalLoss(), 1);
    EXPECT_TRUE(p.IsEnabled(kTableChangeLoss));
    EXPECT_FALSE(p.IsChecked(kTableLossOff));
    p.Click(kTableLossOff);
    EXPECT_EQ(report.GetTableTotalLoss(), 0);
    EXPECT_FALSE(p.IsEnabled(kTableChangeLoss));
    // Checked after the switches have been clicked, because a list that was filled again without
    // being emptied would have grown.
    EXPECT_EQ(p.Items(kTableConnect).size(), 3u) << "the list keeps its three items";
    p.Click(kTableRefOff);
    EXPECT_EQ(report.GetTableRefMeasurement(), 0);
    p.Click(kTableAddition);
    p.Click(kTableCsv);
    EXPECT_EQ(report.GetTableAddition(), 1);
    EXPECT_EQ(report.GetTableCsv(), 0);
    // The selection index is the stored value: entry 2, \"n-ref,ref\", gives a connect display of
    // 2.
    p.Select(kTableConnect, 2);
    EXPECT_EQ(report.GetConnectDisplay(), 2);
    p.Click(kLayoutCancel);
  }, 2);
  EXPECT_EQ(RunTable(), 2);
  EXPECT_EQ(gReportFlow->GetChangeState(), 0) << "Cancel leaves the state";
}

// Change opens the dialog on the total table; Cancel there puts method and name back even
// after the dialog changed them, OK keeps them.
TEST_F(LayoutEditorsTest, TableChangeCancelRestoresAndOkKeeps) {
  report.SetTableTotalLoss(1);
  report.SetTableTotalLossCalc(0);
  report.SetTableTotalLossName("Old");
  // Cancel has to come before OK. The report is not reset between the rounds, so after an OK round
  // the name would be \"New\" and a later Cancel could only restore that, not \"Old\".
  for (int32_t end : {2, 1}) {
    ScriptedDialogs script;
    script.ExpectWindow("TableLayoutWindow", [&](DialogDriver& d) {
      DialogDriver(Page(d, 1)).Click(kTableChangeLoss);
      // The editor itself is left by Cancel in both rounds, so what is kept or restored depends on
      // the inner dialog alone.
      DialogDriver(Page(d, 1)).Click(kLayoutCancel);
    }, 2);
    // This dialog is opened by the click on Change, so its steps run while the editor's steps are
    // waiting there.
    script.Expect(kChgLossDlgTemplateId, [&](DialogDriver& dlg) {
      EXPECT_EQ(dlg.Caption(), "Change-TotalLoss");
      dlg.Paste(kChgLossName, "New");
      dlg.Click(kChgLossDistance);  // the name is taken as the focus leaves it
      EXPECT_EQ(std::string(report.GetTableTotalLossName()), "New");
      EXPECT_EQ(report.GetTableTotalLossCalc(), 1) << "the dialog writes at once";
      dlg.Click(end == 1 ? kIdDlgOk : kIdDlgCancel);
    }, end);
    EXPECT_EQ(RunTable(), 2);
    EXPECT_EQ(report.GetChgLossTarget(), 0);
    // After OK in the dialog, method 1 stays in the report although the editor ended with Cancel;
    // after Cancel in the dialog it is back at 0.
    EXPECT_EQ(report.GetTableTotalLossCalc(), end == 1 ? 1 : 0) << end;
    EXPECT_EQ(std::string(report.GetTableTotalLossName()), end == 1 ? "New" : "Old") << end;
  }
}

TEST_F(LayoutEditorsTest, HeaderPageKeepsAWholeTitleAndTheKindOfEachSlot) {
  const std::string title50(50, 'T');
  for (int32_t language : {LanguageEnglish, LanguageJapanese}) {
    Lib().SetLanguage(language);
    std::vector<std::string> names;
    // The names are collected after the language is set and in the order of their kinds, so the
    // index of a list entry equals the kind stored for a slot.
    for (int32_t kind = 0; kind < kHeaderItemKinds; ++kind) names.push_back(RptLayoutData::GetItemName(kind));
    for (bool wave : {false, true}) {
      // The table and waveform reports get different kinds, 7 and 5, in the same slot, so the
      // selection shows which of the two the header page reads.
      report.SetTableItem(3, 7);
      report.SetWaveItem(3, 5);
      ScriptedDialogs script;
      script.ExpectWindow(wave ? "WaveLayoutWindow" : "TableLayoutWindow", [&](DialogDriver& d) {
        WindowDriver(Page(d, 1)).Click(TabPoint(2));
        ASSERT_EQ(Frame(d).CurrentTab, 2);
        DialogDriver h(Page(d, 2));
        EXPECT_EQ(h.Items(kLayoutFirstSlot), names) << language;
        EXPECT_EQ(h.Items(kLayoutFirstSlot + 11), names) << language;
        EXPECT_EQ(h.Selection(kLayoutFirstSlot + 3), std::vector<int32_t>{wave ? 5 : 7});
        h.Paste(kLayoutTitle, title50);
        // The paste is 51 characters long; the edit must cut the last one and hold the same 50 as
        // before.
        h.Paste(kLayoutTitle, title50 + "X");
        EXPECT_EQ(h.Text(kLayoutTitle), title50) << "the edit takes 50 characters";
        h.ChooseFromList(kLayoutFirstSlot + 3, 19);
        h.Select(kLayoutFirstSlot + 10, 16);
        h.Click(kLayoutOk);
      }, 1);
      // The chosen kinds 19 and 16 and the full title are read only after OK, through the getters
      // of the report that this editor serves.
      EXPECT_EQ(wave ? RunWave() : RunTable(), 1);
      const RptLayoutData& r = report;
      EXPECT_EQ(std::string(wave ? r.GetWaveTitle() : r.GetTableTitle()), title50);
      EXPECT_EQ(wave ? r.GetWaveItem(3) : r.GetTableItem(3), 19);
      EXPECT_EQ(wave ? r.GetWaveItem(10) : r.GetTableItem(10), 16);
    }
  }
}

TEST_F(LayoutEditorsTest, HelpOpensTheTopicOfTheOpenTab) {
  struct Case {
    bool wave;
    // The topic is an index into the help context table and not the context itself. The numbers
    // run on from one editor to the next: 73 and 74 for the table tabs, 75 to 77 for the waveform
    // tabs.
    int32_t tab, topic;
  };
  const Case kCases[] = {{false, 1, 73}, {false, 2, 74}, {true, 1, 75}, {true, 2, 76}, {true, 3, 77}};
  for (const Case& c : kCases) {
    // A new recorder for each case, so that exactly one call is expected every time.
    platform::testing::ScopedHelpRecorder help;
    ScriptedDialogs script;
    script.ExpectWindow(c.wave ? "WaveLayoutWindow" : "TableLayoutWindow", [&](DialogDriver& d) {
      Frame(d).SelectTab(c.tab);
      DialogDriver(Page(d, c.tab)).Click(kLayoutHelp);
      // Asking for help must neither close the window nor change the open tab; the Cancel that
      // follows still finds its page.
      EXPECT_EQ(Frame(d).CurrentTab, c.tab);
      DialogDriver(Page(d, c.tab)).Click(kLayoutCancel);
    }, 2);
    EXPECT_EQ(c.wave ? RunWave() : RunTable(), 2);
    ASSERT_EQ(help.Calls().size(), 1u) << c.topic;
    EXPECT_EQ(help.Calls()[0].context, HelpContextTable[c.topic]) << c.topic;
  }
}

// "Output of each event" needs an image with event markers and more than one waveform per page.
TEST_F(LayoutEditorsTest, EventOutputFollowsFormatAndImageKind) {
  struct Case {
    int32_t format, image;
    bool allowed;
  };
  // Formats are indexes, 0 standing for one waveform per page. Of the images tried, 1, 3 and 5
  // have markers. The first two cases fail on the format alone, the next three on the image alone.
  const Case kCases[] = {{0, 1, false}, {0, 5, false}, {1, 0, false}, {2, 2, false}, {4, 4, false},
                         {1, 1, true},  {2, 3, true},  {3, 5, true},  {4, 1, true}};
  for (const Case& c : kCases) {
    report.SetWaveFormat(c.format);
    report.SetWaveImage(c.image);
    // Both switches are set for each case, so a 0 read back later can only come from the page
    // turning the event output off.
    report.SetEventPrint(1);
    report.SetWaveOrder(1);
    ScriptedDialogs script;
    script.ExpectWindow("WaveLayoutWindow", [&](DialogDriver& d) {
      DialogDriver p(Page(d, 1));
      EXPECT_EQ(p.Selection(kWaveImageList), std::vector<int32_t>{c.image});
      EXPECT_EQ(p.IsEnabled(kWaveEventPrint), c.allowed) << c.format << "/" << c.image;
      EXPECT_EQ(p.IsChecked(kWaveEventPrint), c.allowed) << c.format << "/" << c.image;
      EXPECT_EQ(p.IsEnabled(kWaveOrderEvent), c.allowed) << c.format << "/" << c.image;
      // The order keeps its mark even when it is disabled; only the event output is cleared.
      EXPECT_TRUE(p.IsChecked(kWaveOrderEvent));
      // Read before OK is clicked: opening the page with a combination that is not allowed already
      // clears the value in the report.
      EXPECT_EQ(report.GetEventPrint(), c.allowed ? 1 : 0) << c.format << "/" << c.image;
      p.Click(kLayoutOk);
    }, 1);
    EXPECT_EQ(RunWave(), 1);
  }
}

TEST_F(LayoutEditorsTest, WavePicturesAndListTurnEventOutputOffAndOn) {
  // Format 2 is the four-per-page layout and image 1 has markers, so event output is allowed from
  // the start but still off.
  report.SetWaveFormat(2);
  report.SetWaveImage(1);
  report.SetEventPrint(0);
  report.SetWaveOrder(0);
  ScriptedDialogs script;
  script.ExpectWindow("WaveLayoutWindow", [&](DialogDriver& d) {
    auto& page = static_cast<WvLayoutWindow&>(Page(d, 1));
    DialogDriver p(page);
    EXPECT_TRUE(Same(PixelOf(page, Inside(page.Picture(2))), Palette(0))) << "4 per page is shown inverted";
    EXPECT_TRUE(p.IsEnabled(kWaveEventPrint));
    EXPECT_FALSE(p.IsEnabled(kWaveOrderCore)) << "the order waits for the event output";
    p.Click(kWaveEventPrint);
    EXPECT_EQ(report.GetEventPrint(), 1);
    EXPECT_TRUE(p.IsEnabled(kWaveOrderCore));
    EXPECT_TRUE(p.IsEnabled(kWaveOrderEvent));
    p.Click(kWaveOrderEvent);
    EXPECT_EQ(report.GetWaveOrder(), 1);
    EXPECT_FALSE(p.IsChecked(kWaveOrderCore));
    p.Click(kWaveOrderCore);
    EXPECT_EQ(report.GetWaveOrder(), 0);
    EXPECT_FALSE(p.IsChecked(kWaveOrderEvent));
    p.Click(kWaveEventPrint);
    EXPECT_EQ(report.GetEventPrint(), 0);
    EXPECT_FALSE(p.IsEnabled(kWaveOrderCore));
    // Turned on once more so that choosing the one-per-page picture has something to turn off.
    p.Click(kWaveEventPrint);
    // The 1-per-page picture turns it off.
    ClickPage(page, {page.Picture(0).left + cw, page.Picture(0).top + ch});
    EXPECT_EQ(report.GetWaveFormat(), 0);
    EXPECT_EQ(report.GetEventPrint(), 0);
    EXPECT_FALSE(p.IsChecked(kWaveEventPrint));
    EXPECT_FALSE(p.IsEnabled(kWaveEventPrint));
    EXPECT_TRUE(Same(PixelOf(page, Inside(page.Picture(0))), Palette(0)));
    EXPECT_TRUE(Same(PixelOf(page, Inside(page.Picture(2))), Palette(15)));
    // 8 per page lets it again; an image without markers turns it off.
    ClickPage(page, {page.Picture(4).left + cw, page.Picture(4).top + ch});
    EXPECT_EQ(report.GetWaveFormat(), 4);
    EXPECT_TRUE(p.IsEnabled(kWaveEventPrint));
    // Choosing eight per page only enables the switch and leaves it off; this click is what brings
    // the value to 1.
    p.Click(kWaveEventPrint);
    EXPECT_EQ(report.GetEventPrint(), 1);
    // Image 4 has no markers, so the switch goes off and is disabled although the format still
    // allows it.
    p.Select(kWaveImageList, 4);
    EXPECT_EQ(report.GetWaveImage(), 4);
    EXPECT_EQ(report.GetEventPrint(), 0);
    EXPECT_FALSE(p.IsEnabled(kWaveEventPrint));
    p.Click(kLayoutCancel);
  }, 2);
  EXPECT_EQ(RunWave(), 2);
}

TEST_F(LayoutEditorsTest, CoreNumberPageSecondRowChangeAndRename) {
  // Format and image allow event output but it starts off, which is the state in which the Core
  // No. page has a single row of lists.
  report.SetWaveFormat(2);
  report.SetWaveImage(1);
  report.SetEventPrint(0);
  for (int32_t i = 0; i < kCoreNoParts; ++i) {
    // Neither row uses kind 2 at first, so the Change button must start disabled.
    report.SetCoreNoItem(i, 0);
    report.SetCoreNoItem2(i, 1);
  }
  report.SetWaveTotalLossName("Loss");
  // Opening the editor has to replace this name with its default, which the check for \"Total
  // Loss\" below shows.
  report.SetCoreNoItemName(2, "Stale");
  ScriptedDialogs script;
  script.ExpectWindow("WaveLayoutWindow", [&](DialogDriver& d) {
    LayoutTabFrame& frame = Frame(d);
    ClickPage(*frame.Page(1), TabPoint(3));
    // The same driver serves for the rest of the steps; the page object stays the same while other
    // tabs are opened.
    DialogDriver n(*frame.Page(3));
    EXPECT_FALSE(n.IsVisible(kCoreNoSecond)) << "no event output: one composition";
    EXPECT_TRUE(n.IsVisible(kCoreNoFirst));
    EXPECT_FALSE(n.IsEnabled(kCoreNoChange));
    ASSERT_EQ(n.Items(kCoreNoFirst).size(), 10u);
    EXPECT_EQ(n.Items(kCoreNoFirst)[2], "Total Loss") << "names start from their defaults";
    ClickPage(*frame.Page(3), TabPoint(1));
    // Event output is changed on the first page, and the second row must have appeared when the
    // user comes back to the third.
    DialogDriver(*frame.Page(1)).Click(kWaveEventPrint);
    ClickPage(*frame.Page(1), TabPoint(3));
    EXPECT_TRUE(n.IsVisible(kCoreNoSecond + 2));
    n.Select(kCoreNoSecond + 1, 2);
    EXPECT_EQ(report.GetCoreNoItem2(1), 2);
    EXPECT_TRUE(n.IsEnabled(kCoreNoChange));
    // Kind 2 was used by this one list only. Once it is set to 3 no list uses kind 2, and the
    // button goes off again; the next selection, in the first row, turns it back on.
    n.Select(kCoreNoSecond + 1, 3);
    EXPECT_FALSE(n.IsEnabled(kCoreNoChange));
    n.Select(kCoreNoFirst + 2, 2);
    EXPECT_EQ(report.GetCoreNoItem(2), 2);
    n.Click(kCoreNoChange);
    // One index runs through both rows, so the ids of the second row must follow those of the
    // first without a gap. The new name has to reach every list, not just the one that uses it.
    for (int32_t i = 0; i < 2 * kCoreNoParts; ++i)
      EXPECT_EQ(n.Items(kCoreNoFirst + i)[2], "Span") << "list " << i;
    // Renaming the entry must not lose the selection of the list that shows it.
    EXPECT_EQ(n.Selection(kCoreNoFirst + 2), std::vector<int32_t>{2});
    n.Click(kLayoutOk);
  }, 1);
  script.Expect(kChgLossDlgTemplateId, [&](DialogDriver& dlg) {
    // The dialog starts from the stored waveform name and not from the text \"Total Loss\" that
    // the lists show.
    EXPECT_EQ(dlg.Text(kChgLossName), "Loss");
    dlg.Paste(kChgLossName, "Span");
    dlg.PressEnter();
  }, 1);
  EXPECT_EQ(RunWave(), 1);
  EXPECT_EQ(report.GetChgLossTarget(), 1);
  EXPECT_EQ(std::string(report.GetWaveTotalLossName()), "Span");
  EXPECT_EQ(std::string(report.GetCoreNoItemName(2, 0)), "Span");
  EXPECT_EQ(gReportFlow->GetChangeState(), 0) << "the waveform editor leaves the state";
}

// The sample trace of the Core No. page: its box and the 22 points scaled into it.
TEST_F(LayoutEditorsTest, CoreNumberPageDrawsTheSampleTrace) {
  ScriptedDialogs script;
  script.ExpectWindow("WaveLayoutWindow", [&](DialogDriver& d) {
    LayoutPage& page = *Frame(d).Page(3);
    platform::RecordingDc dc;
    // The page is painted straight into the recorder, and no tab is selected for it beforehand.
    page.Paint(dc, true, page.GetClientRect());
    const auto lines = dc.RecordsOf(platform::DcOp::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    const auto& pts = lines[0].points;
    ASSERT_EQ(pts.size(), 22u);
    // The box in cells, turned into pixels: with 8 x 16 cells it runs from 96, 128 to 368, 304, so
    // it is 272 wide and 176 high.
    const int32_t left = 12 * cw, top = 8 * ch, right = 46 * cw, bottom = 19 * ch;
    EXPECT_EQ(pts[0].x, left);
    // Points are percentages of the box, counted up from its last inner row, with fractions cut
    // off: 303 - 176 * 80 / 100 = 303 - 140 = 163.
    EXPECT_EQ(pts[0].y, bottom - 1 - (bottom - top) * 80 / 100);
    // For the same box, 96 + 272 * 84 / 100 = 96 + 228 = 324. A height of 0 percent puts the point
    // on the last row above the lower border.
    EXPECT_EQ(pts[5].x, left + (right - left) * 84 / 100);
    EXPECT_EQ(pts[5].y, bottom - 1);
    EXPECT_EQ(pts[21].x, left + (right - left) * 99 / 100);
    const auto boxes = dc.RecordsOf(platform::DcOp::Rectangle);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].points[0].x, left);
    EXPECT_EQ(boxes[0].points[1].y, bottom);
    DialogDriver(page).Click(kLayoutCancel);
  }, 2);
  EXPECT_EQ(RunWave(), 2);
}

// ---- The change-total-loss dialog on its own

TEST_F(LayoutEditorsTest, ChgLossDialogOpensOnTheTargetAndLimitsTheName) {
  // Table and waveform get different methods and names, so each case proves which pair the target
  // makes the dialog show.
  report.SetTableTotalLossCalc(0);
  report.SetTableTotalLossName("TableName");
  report.SetWaveTotalLossCalc(1);
  report.SetWaveTotalLossName("WaveName");
  struct Case {
    int32_t target;
    int32_t checked;
    const char* shown;
    const char* typedName;  // the typing stops at the limit
    const char* stored;
  };
  // The limit depends on the target: of twelve typed letters the table name keeps 8 and the
  // waveform name 10.
  const Case kCases[] = {
      {0, kChgLossMarkers, "TableName", "ABCDEFGHIJKL", "ABCDEFGH"},
      {1, kChgLossDistance, "WaveName", "ABCDEFGHIJKL", "ABCDEFGHIJ"},
  };
  for (const Case& c : kCases) {
    report.SetChgLossTarget(c.target);
    ScriptedDialogs script;
    script.Expect(kChgLossDlgTemplateId, [&](DialogDriver& d) {
      EXPECT_TRUE(d.IsChecked(c.checked)) << c.target;
      EXPECT_FALSE(d.IsChecked(c.checked == kChgLossMarkers ? kChgLossDistance : kChgLossMarkers));
      EXPECT_EQ(d.Text(kChgLossName), c.shown);
      EXPECT_EQ(d.Text(2641), "Calculation method");
      EXPECT_EQ(d.Text(2644), "Name of ID");
      // Empties the edit first, as otherwise the typed letters would be counted together with the
      // name already there.
      d.Paste(kChgLossName, "");
      d.Type(kChgLossName, c.typedName);
      EXPECT_EQ(d.Text(kChgLossName), c.stored) << c.target;
      // Enter straight after typing: the focus never left the name.
      d.PressEnter();
    }, 1);
    EXPECT_EQ(ZeltoChgLossDlg(nullptr, &report).Execute(), 1);
    EXPECT_EQ(std::string(c.target == 0 ? report.GetTableTotalLossName() : report.GetWaveTotalLossName()), c.stored);
  }
}

TEST_F(LayoutEditorsTest, ChgLossDialogHelpAndAnUnknownTargetTouchNothing) {
  // Neither 0, the table, nor 1, the waveform. The dialog then shows its default name and must
  // have nowhere to write.
  report.SetChgLossTarget(5);
  // A copy by value of the layout part, taken after the target is set, to compare with once the
  // dialog has ended.
  const RptLayoutData before = report;
  platform::testing::ScopedHelpRecorder help;
  ScriptedDialogs script;
  script.Expect(kChgLossDlgTemplateId, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(kChgLossName), "Total Loss");
    // Help leaves the dialog open, so the steps after it can still change both the method and the
    // name before Enter.
    d.Click(kIdDlgHelp);
    d.Click(kChgLossDistance);
    d.Paste(kChgLossName, "X");
    d.PressEnter();
  }, 1);
  EXPECT_EQ(ZeltoChgLossDlg(nullptr, &report).Execute(), 1);
  ASSERT_EQ(help.Calls().size(), 1u);
  EXPECT_EQ(help.Calls()[0].context, HelpContextTable[78]);
  EXPECT_EQ(report.TableTotalLossCalc, before.TableTotalLossCalc);
  EXPECT_EQ(report.WaveTotalLossCalc, before.WaveTotalLossCalc);
  EXPECT_EQ(std::string(report.TableTotalLossName), before.TableTotalLossName);
  EXPECT_EQ(std::string(report.WaveTotalLossName), before.WaveTotalLossName);
}

}  // namespace
