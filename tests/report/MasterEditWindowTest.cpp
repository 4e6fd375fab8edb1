// The Reference Distance master window in the started program: pages, tabs, the order check,
// the ways out, the event tables and the master check, driven as the user drives them.
#include "tests/report/MasterEditWindowTest.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "dialogs/MessageDlgTemplate.h"
#include "platform/MessageBox.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/HelpRecorder.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/ScriptedDialogs.h"
#include "dialogs/ZeltoLabelOpenDlg.h"
#include "dialogs/ZeltoOpenDlg.h"
#include "ui/ZeltoDialog.h"
#include "ui/ZeltoControls.h"
#include "report/CheckMasterWindow.h"
#include "report/MakeMasterWindow.h"
#include "tests/support/SyntheticTrace.h"
#include "tests/support/TestFiles.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"

namespace {

using platform::testing::DialogDriver;
using platform::testing::ScriptedMessageBoxes;
using platform::testing::WindowDriver;

// Master distances are whole numbers of km x 10^6, so 2.5 km is 2500000. An int32_t therefore ends
// at 2147.483647 km, which the typed distances below come close to.
constexpr int32_t kKm = 1000000;

// Expected texts are read from the program's own table, so the tests depend on text numbers and
// not on wording. The library has to be running, which limits this to tests on the fixture.
std::string T(int32_t id) { return gZeltoLib->GetText(id); }
std::string Joined(int32_t a, int32_t b) { return gZeltoLib->JoinTexts(a, b); }

// Pixels of a palette colour in a rectangle of a window's retained image.
int32_t CountColour(platform::Window& w, const platform::Rect& r, int32_t palette) {
  // Reads what the window has already painted, so callers paint first. The loops clip at the right
  // and bottom edges of the image but not at the left and top, so the rectangle must not start
  // below zero.
  const platform::Bitmap image = WindowDriver(w).RetainedImage();
  const platform::Colour c = ZeltoResource::GetColor(palette);
  int32_t n = 0;
  for (int32_t y = r.top; y < r.bottom && y < image.Height(); ++y)
    for (int32_t x = r.left; x < r.right && x < image.Width(); ++x) {
      const platform::Colour p = image.PixelAt(x, y);
      // Adds 1 for an exact match of all three channels; a pixel blended with its background does
      // not count.
      n += p.r == c.r && p.g == c.g && p.b == c.b;
    }
  return n;
}

using MasterWindow = MasterWindowFixture;

// A master given for one site makes a one-way report. Next then skips the check page, stores the
// first table and closes.
TEST_F(MasterWindow, OneWayMasterGreysSite2AndNextStoresSite1Only) {
  SetMaster({1 * kKm, 2 * kKm, 3 * kKm});
  MasterEditWindow* w = Open();
  ASSERT_NE(w, nullptr);
  MakeMasterWindow& page1 = w->SitePage(1);
  const int32_t cw = w->CellWidth(), ch = w->CellHeight();
  EXPECT_EQ(DialogDriver(*w).Caption(), T(218));
  EXPECT_TRUE(page1.IsWindowVisible());
  // The Test Site2 tab text is grey and a click on it changes nothing.
  WindowDriver(page1).PaintNow();
  // The rectangle spans cells 13 to 23 of the tab row, and the click below lands at cell 18, in
  // its middle. Palette colour 14 is the grey of a disabled tab.
  EXPECT_GT(CountColour(page1, {13 * cw, 0, 23 * cw, ch - 2}, 14), 0);
  WindowDriver(page1).Click({18 * cw, ch / 2});
  EXPECT_EQ(w->GetPage(), MasterPageSite1);
  // The site-2 page's table is not stored by a one-way Next.
  w->SitePage(2).SetDistance(0, 5 * kKm);
  page1.SetDistance(1, 2500000);
  DialogDriver(page1).Click(kMmNext);
  ASSERT_TRUE(Closed());
  EXPECT_EQ(R().GetEventDistance(0, 1), 2500000);
  EXPECT_EQ(R().GetEventDistance(1, 0), 0);
  // Closing takes two steps: the window leaves its close command in PendingCommand, and the host
  // gets a single post with selector 0.
  EXPECT_EQ(gReportFlow->PendingCommand, MasterCloseCalculate);
  EXPECT_EQ(host_.posted, (std::vector<int32_t>{0}));
}

TEST_F(MasterWindow, TwoWayTabsSwitchPagesAndNextShowsTheCheck) {
  SetMaster({1 * kKm, 2 * kKm, 3 * kKm}, {1 * kKm, 2 * kKm, 3 * kKm});
  MasterEditWindow* w = Open();
  ASSERT_NE(w, nullptr);
  const int32_t cw = w->CellWidth(), ch = w->CellHeight();
  WindowDriver(w->SitePage(1)).PaintNow();
  // The same rectangle and colour as in the one-way test, now expected to hold no grey pixel, so
  // the two tests confirm each other's coordinates.
  EXPECT_EQ(CountColour(w->SitePage(1), {13 * cw, 0, 23 * cw, ch - 2}, 14), 0) << "Test Site2 in black";
  WindowDriver(w->SitePage(1)).Click({18 * cw, ch / 2});
  EXPECT_EQ(w->GetPage(), MasterPageSite2);
  EXPECT_TRUE(w->SitePage(2).IsWindowVisible());
  EXPECT_FALSE(w->SitePage(1).IsWindowVisible());
  WindowDriver(w->SitePage(2)).Click({6 * cw, ch / 2});
  EXPECT_EQ(w->GetPage(), MasterPageSite1);
  DialogDriver(w->SitePage(1)).Click(kMmNext);
  EXPECT_EQ(w->GetPage(), MasterPageCheck);
  EXPECT_TRUE(w->CheckPage().IsWindowVisible());
  EXPECT_EQ(DialogDriver(*w).Caption(), T(219));
  DialogDriver(w->CheckPage()).Click(kCmBack);
  EXPECT_EQ(w->GetPage(), MasterPageSite1);
  EXPECT_EQ(DialogDriver(*w).Caption(), T(218));
}

// The order check belongs to Next: it shows one error, stays on the page and leaves the window
// open. Text 232 reports site 1 and 233 site 2. In the second case site 1 ascends but site 2 goes
// from 3 km down to 2 km, hence 233.
TEST_F(MasterWindow, NextRefusesDistancesThatDoNotAscend) {
  struct Case {
    std::vector<int32_t> site1, site2;
    int32_t text;
  };
  const Case cases[] = {
      {{1 * kKm, 1 * kKm, 3 * kKm}, {}, 232},                        // equal neighbours fail
      {{1 * kKm, 2 * kKm, 3 * kKm}, {1 * kKm, 3 * kKm, 2 * kKm}, 233},
      {{2 * kKm, 1 * kKm, 3 * kKm}, {2 * kKm, 1 * kKm, 3 * kKm}, 232},  // site 1 before site 2
  };
  for (const Case& c : cases) {
    SetMaster(c.site1, c.site2);
    MasterEditWindow* w = Open();
    ASSERT_NE(w, nullptr);
    {
      ScriptedMessageBoxes boxes;
      boxes.Expect(T(c.text), platform::kMbOk | platform::kMbIconError, platform::kIdOk);
      DialogDriver(w->SitePage(1)).Click(kMmNext);
      EXPECT_EQ(boxes.Pending(), 0u) << c.text;
    }
    EXPECT_EQ(w->GetPage(), MasterPageSite1);
    EXPECT_FALSE(Closed());
    // The close box doesn't run the order check, so the window goes away even with bad distances.
    // It has to be gone before the next case opens its own.
    w->PostClose();
    ASSERT_TRUE(Closed());
  }
}

TEST_F(MasterWindow, WaysOutHandTheirCloseCommandBack) {
  SetMaster({1 * kKm, 2 * kKm, 3 * kKm}, {1 * kKm, 2 * kKm, 3 * kKm});
  struct Case {
    int32_t page, button, answer, command;  // answer: the Marker question's, -1 none asked
  };
  const Case cases[] = {
      {1, kMmCancel, -1, 0}, {2, kMmCancel, -1, 0}, {3, kCmCancel, -1, 0}, {1, kMmMarker, platform::kIdOk, 4},
      {1, -1, -1, 0},  // the close box
  };
  for (const Case& c : cases) {
    host_.posted.clear();
    // A value no way out produces. Most cases expect command 0, which would prove nothing if an
    // earlier 0 could simply be left standing.
    gReportFlow->PendingCommand = -7;
    MasterEditWindow* w = Open();
    ASSERT_NE(w, nullptr);
    w->ShowPage(c.page);
    // The check page and the site pages are different classes, so one side is cast to their common
    // window base to give the conditional a single type.
    platform::Window& page = c.page == 3 ? static_cast<platform::Window&>(w->CheckPage()) : w->SitePage(c.page);
    {
      ScriptedMessageBoxes boxes;
      // Just the Marker button asks first. For the others no box is scripted.
      if (c.answer >= 0) boxes.Expect(Joined(449, 450), platform::kMbOkCancel | platform::kMbIconQuestion, c.answer);
      if (c.button < 0) w->PostClose();
      else DialogDriver(page).Click(c.button);
      ASSERT_TRUE(Closed()) << c.button;
    }
    EXPECT_EQ(gReportFlow->PendingCommand, c.command) << c.button;
    EXPECT_EQ(host_.posted, (std::vector<int32_t>{0}));
  }
  EXPECT_EQ(gReportFlow->GetChangeState(), 3) << "after the Marker button";
}

TEST_F(MasterWindow, MarkerAnsweredCancelKeepsTheWindow) {
  SetMaster({1 * kKm, 2 * kKm, 3 * kKm});
  MasterEditWindow* w = Open();
  ASSERT_NE(w, nullptr);
  // Reset so that the 3 found below must come from this click and not from an earlier test step.
  gReportFlow->SetChangeState(0);
  {
    ScriptedMessageBoxes boxes;
    boxes.Expect(Joined(449, 450), platform::kIdCancel);
    DialogDriver(w->SitePage(1)).Click(kMmMarker);
  }
  EXPECT_FALSE(Closed());
  // The change state becomes 3 even though the question was cancelled; the answer decides whether
  // the window closes and posts.
  EXPECT_EQ(gReportFlow->GetChangeState(), 3);
  EXPECT_TRUE(host_.posted.empty());
}

TEST_F(MasterWindow, MasterFilesThatDoNotFitLeaveTheTablesAlone) {
  SetMaster({1 * kKm, 2 * kKm, 3 * kKm}, {1 * kKm, 2 * kKm, 3 * kKm});
  testing_support::TempDir dir;
  // A master of another event count, and one that is no master at all.
  ReportData other;
  other.SetMeasMode(1);
  // The count given here leaves out the END: the open master has two events and the END, so
  // SetEventNum(2) fits it and 3 does not.
  other.SetEventNum(3);
  const std::string otherPath = dir.File("OTHER.STD");
  ASSERT_EQ(other.WriteMasterFile(otherPath.c_str()), 1);
  // Nothing is written under this path, so the second read fails on a file that isn't there and is
  // answered with text 139.
  const std::string junk = dir.File("MISSING.STD");
  MasterEditWindow* w = Open();
  ASSERT_NE(w, nullptr);
  // An edit that exists in the page's table but not in the report. If a refused file reloaded the
  // tables, it would be lost.
  w->SitePage(1).SetDistance(0, 1500000);
  {
    ScriptedMessageBoxes boxes;
    boxes.Expect(Joined(428, 429), platform::kMbOk | platform::kMbIconWarning, platform::kIdOk);
    boxes.Expect(T(139), platform::kIdOk);
    EXPECT_EQ(w->ReadMasterFile(otherPath.c_str()), 0);
    EXPECT_EQ(w->ReadMasterFile(junk.c_str()), 0);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].caption, T(427));
  }
  EXPECT_EQ(w->SitePage(1).Distance(0), 1500000) << "the table as the user left it";
  EXPECT_EQ(R().GetEventCount(0), 3);
  // The directory of the chosen file is remembered even though both reads were refused.
  EXPECT_STREQ(Settings().DataDirectory, dir.Path().c_str());
  // One that fits replaces both tables.
  ReportData same;
  same.SetMeasMode(1);
  same.SetEventNum(2);
  // One distance for each site, at different columns, so that a read which filled one table or
  // mixed up the sites would show.
  same.SetEventDistance(0, 0, 700000);
  same.SetEventDistance(1, 2, 3300000);
  const std::string samePath = dir.File("SAME.STD");
  ASSERT_EQ(same.WriteMasterFile(samePath.c_str()), 1);
  EXPECT_EQ(w->ReadMasterFile(samePath.c_str()), 1);
  EXPECT_EQ(w->SitePage(1).Distance(0), 700000);
  EXPECT_EQ(w->SitePage(2).Distance(2), 3300000);
}

// The label list button of the open dialog turns to the other dialog and is remembered.
TEST_F(MasterWindow, LoadMasterSwitchesBetweenTheOpenDialogs) {
  SetMaster({1 * kKm, 2 * kKm});
  R().LabelOpenReportDlg = 0;
  MasterEditWindow* w = Open();
  ASSERT_NE(w, nullptr);
  platform::testing::ScriptedDialogs script;
  // The last argument goes with the button that ends the dialog: 1 for OK, 2 for Cancel and 4 here
  // for the label list button. One click on Load Master runs both dialogs in turn.
  script.Expect(kOpenDlgTemplateId, [](DialogDriver& d) { d.Click(kOpenDlgLabelList); }, 4);
  script.Expect(kLabelOpenDlgTemplateId, [](DialogDriver& d) { d.Click(kIdDlgCancel); }, 2);
  // Cleared so that the 1 at the end shows that switching dialogs changed the report, although the
  // second dialog was cancelled.
  R().RptDataData::Modified = 0;
  DialogDriver(w->SitePage(1)).Click(kMmLoadMaster);
  EXPECT_EQ(script.Pending(), 0u);
  EXPECT_EQ(R().LabelOpenReportDlg, 1);
  EXPECT_EQ(R().RptDataData::Modified, 1);
}

// Tab walks the page's buttons, the columns, the type boxes and the distance box, and back.
TEST_F(MasterWindow, TabWalksThePage) {
  SetMaster({1 * kKm, 2 * kKm, 3 * kKm});
  MasterEditWindow* w = Open();
  ASSERT_NE(w, nullptr);
  DialogDriver page(w->SitePage(1));
  EXPECT_EQ(page.FocusId(), kMmLoadTrace);
  // The distance box appears three times because one control with one id moves from column to
  // column, END included. There are just two type boxes, as the END has none. The last Tab leaves
  // the box and wraps round to the first button.
  const int32_t forward[] = {kMmLoadMaster, kMmSaveMaster, kMmCondition, kMmNext, kMmCancel, kMmHelp, kMmMarker,
                             kMmColumn, kMmColumn + 1, kMmColumn + 2, kMmType, kMmType + 1, kMmDistance,
                             kMmDistance, kMmDistance, kMmLoadTrace};
  for (int32_t id : forward) {
    page.Key(platform::kVkTab);
    EXPECT_EQ(page.FocusId(), id);
  }
  EXPECT_FALSE(page.IsVisible(kMmDistance));
  page.Key(platform::kVkTab, platform::kMkShift);
  EXPECT_EQ(page.FocusId(), kMmDistance) << "back into the last column's box";
  EXPECT_EQ(w->SitePage(1).CurrentIndex(), 2);
  // From the last column, two steps back move the box to columns 1 and 0, and the third leaves it
  // for the last type box.
  page.Key(platform::kVkTab, platform::kMkShift);
  page.Key(platform::kVkTab, platform::kMkShift);
  page.Key(platform::kVkTab, platform::kMkShift);
  EXPECT_EQ(page.FocusId(), kMmType + 1);
}

// Site 2 counts the events from the other end. With three events before the END, event 0 of site 1
// is event 2 of site 2, while the END stays last at index 3 on both pages.
TEST_F(MasterWindow, TypeChoiceMirrorsOnTheOtherSiteAndEndHasNoTypeBox) {
  SetMaster({1 * kKm, 2 * kKm, 3 * kKm, 4 * kKm}, {1 * kKm, 2 * kKm, 3 * kKm, 4 * kKm});
  MasterEditWindow* w = Open();
  ASSERT_NE(w, nullptr);
  DialogDriver page(w->SitePage(1));
  // The entry number carries both flags: 1 and 3 are connectors, 2 and 3 are not used. Entry 3
  // chosen below therefore gives Used 0 and Connector 1.
  EXPECT_EQ(page.Items(kMmType), (std::vector<std::string>{"n", "c", "*(n)", "*(c)"}));
  EXPECT_EQ(page.Text(kMmColumn), "001");
  EXPECT_EQ(page.Text(kMmColumn + 3), "END");
  EXPECT_TRUE(page.IsVisible(kMmColumn + 3));
  EXPECT_FALSE(page.IsVisible(kMmType + 3));
  page.ChooseFromList(kMmType, 3);  // "*(c)": not used, a connector
  EXPECT_EQ(w->SitePage(1).Used(0), 0);
  EXPECT_EQ(w->SitePage(1).Connector(0), 1);
  EXPECT_EQ(w->SitePage(2).Used(2), 0);
  EXPECT_EQ(w->SitePage(2).Connector(2), 1);
  w->ShowPage(2);
  EXPECT_EQ(DialogDriver(w->SitePage(2)).Selection(kMmType + 2), (std::vector<int32_t>{3}));
  // Stored once per event, by site 1's order.
  w->SitePage(1).StoreToMaster();
  EXPECT_EQ(R().Event[0].Used[0], 0);
  EXPECT_EQ(R().Event[0].Connector[0], 1);
  EXPECT_EQ(R().Event[3].End[0], 1);
}

TEST_F(MasterWindow, CursorDistanceIsFromRefAndNeedsAUsableIor) {
  SetMaster({1 * kKm, 2 * kKm, 3 * kKm});
  MasterEditWindow* w = Open();
  ASSERT_NE(w, nullptr);
  auto* trace = new ZeltoOtdrData;
  BuildSyntheticTrace(SyntheticTraceSetup(), *trace);
  trace->Header->Cursor = 2000000;
  trace->Header->FixedPoints[FixedPointRef] = 500000;
  ASSERT_EQ(gOtdrDataList->Attach(trace), 1);
  // Taken while the trace still has a usable IOR, because the test sets it to 0 further down.
  const double k = ZeltoOtdrData::GetDistanceFactor(trace->GetIor());
  DialogDriver page(w->SitePage(1));
  page.Click(kMmColumn + 1);
  // Cursor 2000000 less Ref 500000 leaves 1500000 positions, times the factor and rounded to the
  // nearest whole distance.
  EXPECT_EQ(w->SitePage(1).Distance(1), static_cast<int32_t>(std::lround(1500000 * k)));
  // A Ref of -1 means none is set, so the cursor counts from position 0 and the full 2000000 is
  // converted.
  trace->Header->FixedPoints[FixedPointRef] = -1;
  page.Click(kMmColumn + 1);
  EXPECT_EQ(w->SitePage(1).Distance(1), static_cast<int32_t>(std::lround(2000000 * k)));
  trace->SetIor(0.0);
  page.Click(kMmColumn + 0);
  EXPECT_EQ(w->SitePage(1).Distance(0), 1 * kKm) << "no length from an IOR of 0";
  gOtdrDataList->CloseAll();
  page.Click(kMmColumn + 0);
  EXPECT_EQ(w->SitePage(1).Distance(0), 1 * kKm) << "no trace";
}

TEST_F(MasterWindow, TypedDistancesInTheDisplayUnit) {
  SetMaster({1234567, 2 * kKm, 3 * kKm});
  MasterEditWindow* w = Open();
  ASSERT_NE(w, nullptr);
  MakeMasterWindow& site = w->SitePage(1);
  DialogDriver page(site);
  const int32_t cw = w->CellWidth(), ch = w->CellHeight(), rh = ch + ch / 2;
  // A point inside the distance cell of the first column, worked out from the cell size. With ch =
  // 16, rh is 24 and y is 48 + 48 + 12 - 2 = 106.
  const platform::Point cell0{2 * cw + 12 * cw + 5 * cw, 3 * ch + 2 * rh + rh / 2 - 2};
  // Miles: the stored km shown divided by 1.609344, taken back within the decimals shown.
  Settings().DistanceUnit = 1;
  WindowDriver(site).Click(cell0);
  ASSERT_TRUE(page.IsVisible(kMmDistance));
  char shown[32];
  // 1234567 / 1.609344 rounds to 767124, shown as 0.767.
  std::snprintf(shown, sizeof shown, "%5.3lf", std::round(1234567 / 1.609344) * 1e-6);
  EXPECT_EQ(page.Text(kMmDistance), shown);
  page.Key(platform::kVkReturn);
  // Reading 0.767 miles back gives about 1234367, which is 200 off. The limit is half of the last
  // decimal shown: 0.0005 miles is 804.7 in km x 10^6, rounded up to 805.
  EXPECT_LE(std::abs(site.Distance(0) - 1234567), 805) << site.Distance(0);
  Settings().DistanceUnit = 0;
  struct Case {
    const char* typed;
    int32_t stored;  // -1: refused, the stored one shown again
  };
  // An empty box and a lone point count as 0. A negative number and one too large for int32_t are
  // refused, while 2147.4836 still fits, 47 below the largest value.
  const Case cases[] = {{"2.5", 2500000}, {"", 0}, {"99999999999", -1}, {"-1", -1}, {"2147.4836", 2147483600}, {".", 0}};
  for (const Case& c : cases) {
    // A known distance before each case, so a refused entry can be recognised by 777000 staying
    // stored and 0.777 coming back into the box.
    site.SetDistance(0, 777000);
    site.OpenEdit(0);
    page.Paste(kMmDistance, c.typed);
    page.Key(platform::kVkReturn);
    EXPECT_EQ(site.Distance(0), c.stored < 0 ? 777000 : c.stored) << c.typed;
    if (c.stored < 0) {
      EXPECT_EQ(page.Text(kMmDistance), "0.777") << c.typed;
    }
  }
  // Esc puts the stored distance back; Tab commits and moves on to the next column.
  page.Paste(kMmDistance, "9");
  page.Key(platform::kVkEscape);
  // The last case above, the lone point, stored 0, and that is what Esc brings back.
  EXPECT_EQ(page.Text(kMmDistance), "0.000");
  page.Paste(kMmDistance, "1.1");
  page.Key(platform::kVkTab);
  EXPECT_EQ(site.Distance(0), 1100000);
  EXPECT_EQ(site.CurrentIndex(), 1);
  EXPECT_EQ(page.Text(kMmDistance), "2.000");
  // Leaving the box commits too.
  page.Paste(kMmDistance, "2.2");
  page.Click(kMmColumn + 2);
  EXPECT_EQ(site.Distance(1), 2200000);
  EXPECT_FALSE(page.IsVisible(kMmDistance));
}

// Thirty distances from 0.1 to 3.0 km, the last being the END. The test needs more events than the
// window has columns, which the check of v below makes sure of.
TEST_F(MasterWindow, MoreEventsThanColumnsScroll) {
  std::vector<int32_t> d;
  for (int32_t i = 1; i <= 30; ++i) d.push_back(i * 100000);
  SetMaster(d);
  MasterEditWindow* w = Open();
  ASSERT_NE(w, nullptr);
  const int32_t v = w->VisibleColumns();
  ASSERT_GT(v, 0);
  ASSERT_LT(v, 30);
  DialogDriver page(w->SitePage(1));
  EXPECT_TRUE(page.IsVisible(kMmScroll));
  EXPECT_EQ(page.Text(kMmColumn), "001");
  // One step moves the table by one event: with 10 columns, 001 to 010 become 002 to 011. The
  // column controls stay and change their text.
  page.Spin(kMmScroll, false);
  EXPECT_EQ(page.Text(kMmColumn), "002");
  char last[16];
  std::snprintf(last, sizeof last, "%03d", v + 1);
  EXPECT_EQ(page.Text(kMmColumn + v - 1), last);
  // A short master hides the columns past its END and the scroll bar.
  w->PostClose();
  ASSERT_TRUE(Closed());
  SetMaster({1 * kKm, 2 * kKm});
  w = Open();
  ASSERT_NE(w, nullptr);
  DialogDriver shortPage(w->SitePage(1));
  EXPECT_FALSE(shortPage.IsVisible(kMmScroll));
  EXPECT_TRUE(shortPage.IsVisible(kMmColumn + 1));
  // Two distances are one event and the END, so columns 0 and 1 are in use and column 2 is hidden.
  EXPECT_FALSE(shortPage.IsVisible(kMmColumn + 2));
}

// Runs without the fixture, since the check computes from its arguments alone. Each site 2 event
// is turned round by subtracting it from site 2's END, in reverse order; the END itself is kept as
// it is.
TEST(MasterCheck, ComputeComparesBothSitesInSite1Direction) {
  struct Case {
    std::vector<int32_t> site1, site2;
    ToleranceValue tolerance;
    std::vector<int32_t> converted, ok;
  };
  // In the first case 3000000 - 2010000 = 990000 is 10000 off site 1 and passes, while 3000000 -
  // 950000 = 2050000 is 50000 off and fails the limit of 30000. In the second, site 1 becomes
  // 1100000 and 2200000 against 1100000 and 2100000, so the second event fails. ToleranceValue's
  // unit is 0 for percent and 1 for km.
  const Case cases[] = {
      // 3 %: each section is 1 km, so 0.030 km for every event.
      {{1000000, 2000000, 3000000}, {950000, 2010000, 3000000}, ToleranceValue(3.0, 0),
       {990000, 2050000, 3000000}, {1, 0, 1}},
      // Test Site2 saw 3.300 km: site 1 stretched by 1.1, the END compared as it is.
      {{1000000, 2000000, 3000000}, {1200000, 2200000, 3300000}, ToleranceValue(3.0, 0),
       {1100000, 2100000, 3300000}, {1, 0, 0}},
      // 0.010 km: one micro more than the tolerance fails, exactly the tolerance passes.
      {{1000000, 2000000, 3000000}, {990000, 1989999, 3000000}, ToleranceValue(0.01, 1),
       {1010001, 2010000, 3000000}, {0, 1, 1}},
      // An END of 0 from site 1 stretches nothing.
      {{1000000, 0}, {500000, 0}, ToleranceValue(0.01, 1), {-500000, 0}, {0, 1}},
  };
  for (const Case& c : cases) {
    const MasterCheckResult r = CheckMasterDistances(c.site1, c.site2, c.tolerance);
    EXPECT_EQ(r.Converted, c.converted);
    EXPECT_EQ(r.Ok, c.ok);
  }
}

TEST_F(MasterWindow, CheckPageShowsJudgementsHighlightsAndAsksOnNg) {
  // The distances of the first case above: event 1 is the one that fails at 3 %.
  SetMaster({1000000, 2000000, 3000000}, {950000, 2010000, 3000000});
  R().SetUpDownDiff(ToleranceValue(3.0, 0));
  MasterEditWindow* w = Open();
  ASSERT_NE(w, nullptr);
  DialogDriver(w->SitePage(1)).Click(kMmNext);
  ASSERT_EQ(w->GetPage(), MasterPageCheck);
  DialogDriver check(w->CheckPage());
  EXPECT_EQ(check.Text(kCmColumn + 2), "END");
  EXPECT_EQ(check.Text(kCmSite1 + 1), "2.000");
  // The page shows site 2 converted to site 1's direction, 3.000 - 0.950 km, and not the 2.010 km
  // held in its table.
  EXPECT_EQ(check.Text(kCmSite2 + 1), "2.050");
  EXPECT_EQ(check.Text(kCmJudge + 0), "OK");
  EXPECT_EQ(check.Text(kCmJudge + 1), "NG");
  EXPECT_FALSE(check.IsVisible(kCmColumn + 3));
  // The marked column is drawn on palette colour 6; a second click removes the mark.
  check.Click(kCmColumn + 1);
  EXPECT_EQ(w->GetHighlighted(), 1);
  // Lets the repaint happen before the cell's image is taken.
  WindowDriver::Drain();
  auto markedPixels = [&] {
    platform::Window* cell = check.Find(kCmSite1 + 1);
    const platform::Bitmap image = DialogDriver(*cell).Grab();
    const platform::Colour six = ZeltoResource::GetColor(6);
    // One pixel close to the right edge at half height is enough to tell the cell's background.
    const platform::Colour p = image.PixelAt(image.Width() - 2, image.Height() / 2);
    return p.r == six.r && p.g == six.g && p.b == six.b;
  };
  EXPECT_TRUE(markedPixels());
  // The distance box of a site page shows the mark too.
  check.Click(kCmBack);
  w->SitePage(1).OpenEdit(0);
  WindowDriver::Drain();
  {
    const platform::Bitmap box = DialogDriver(*DialogDriver(w->SitePage(1)).Find(kMmDistance)).Grab();
    const platform::Colour p = box.PixelAt(box.Width() - 3, box.Height() / 2), six = ZeltoResource::GetColor(6);
    EXPECT_TRUE(p.r == six.r && p.g == six.g && p.b == six.b);
  }
  DialogDriver(w->SitePage(1)).Click(kMmNext);
  ASSERT_EQ(w->GetPage(), MasterPageCheck);
  // The mark has outlived the way to the site page and back, so this click on the same column
  // takes it off and does not set a new one.
  check.Click(kCmColumn + 1);
  EXPECT_EQ(w->GetHighlighted(), -1);
  WindowDriver::Drain();
  EXPECT_FALSE(markedPixels());
  // NG answered Cancel goes back to Test Site1 and stores nothing.
  w->SitePage(1).SetDistance(0, 1000001);
  // The question is the program's message dialog, with its Help button.
  auto answer = [](int32_t button) {
    return [button](DialogDriver& m) {
      EXPECT_EQ(m.Text(kMessageDlgTextId), Joined(235, 422));
      EXPECT_TRUE(m.IsVisible(kIdDlgHelp));
      m.Click(button);
    };
  };
  {
    platform::testing::ScriptedDialogs question;
    question.Expect(kMessageDlgTemplateId, answer(kIdDlgCancel), 2);
    // No platform message box is expected: the question has to come through the program's own
    // dialog, scripted above.
    ScriptedMessageBoxes none;
    check.Click(kCmNext);
    EXPECT_EQ(question.Pending(), 0u);
  }
  EXPECT_EQ(w->GetPage(), MasterPageSite1);
  // The report still holds 1000000 and not the edited 1000001; that difference of one tells a
  // stored table from an unstored one. Event 1 stays NG after the edit, so Next asks again below.
  EXPECT_EQ(R().GetEventDistance(0, 0), 1000000);
  EXPECT_FALSE(Closed());
  // Answered OK, both tables are stored and the calculation follows.
  DialogDriver(w->SitePage(1)).Click(kMmNext);
  {
    platform::testing::ScriptedDialogs question;
    question.Expect(kMessageDlgTemplateId, answer(kIdDlgOk), 1);
    ScriptedMessageBoxes none;
    DialogDriver(w->CheckPage()).Click(kCmNext);
    EXPECT_EQ(question.Pending(), 0u);
  }
  ASSERT_TRUE(Closed());
  EXPECT_EQ(R().GetEventDistance(0, 0), 1000001);
  // Site 2 is stored as measured from its own end, 2010000, and not as the converted value the
  // check page shows.
  EXPECT_EQ(R().GetEventDistance(1, 1), 2010000);
  EXPECT_EQ(gReportFlow->PendingCommand, MasterCloseCalculate);
}

TEST_F(MasterWindow, HelpTopicsByPage) {
  SetMaster({1 * kKm, 2 * kKm}, {1 * kKm, 2 * kKm});
  platform::testing::ScopedHelpRecorder help;
  MasterEditWindow* w = Open();
  ASSERT_NE(w, nullptr);
  DialogDriver(w->SitePage(1)).Click(kMmHelp);
  // Goes straight to the check page without Next, as just the Help buttons matter here. The site
  // page uses entry 58 of the context table and the check page entry 62.
  w->ShowPage(3);
  DialogDriver(w->CheckPage()).Click(kCmHelp);
  ASSERT_EQ(help.Calls().size(), 2u);
  EXPECT_EQ(help.Calls()[0].context, HelpContextTable[58]);
  EXPECT_EQ(help.Calls()[1].context, HelpContextTable[62]);
}

}  // namespace
