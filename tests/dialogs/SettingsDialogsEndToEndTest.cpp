// A VTD trace with events, loaded from its file into the trace list, and the settings dialogs
// run on it as the menu commands run them: each record filled from the trace, the dialog driven
// through its widgets, and what the command would store read back.
#include <gtest/gtest.h>

#include <vector>

#include "core/NumericHelpers.h"
#include "core/TraceFiles.h"
#include "core/ZeltoResource.h"
#include "dialogs/ZeltoBackScatterLevelDlg.h"
#include "dialogs/ZeltoColorDlg.h"
#include "dialogs/ZeltoTConditionDlg.h"
#include "dialogs/ZeltoThresholdsDlg.h"
#include "platform/Input.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedDialogs.h"
#include "tests/dialogs/SettingsDialogFixture.h"
#include "trace/ZeltoOtdrData.h"

namespace {

using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;

class SettingsDialogsEndToEnd : public SettingsDialogFixture {};

TEST_F(SettingsDialogsEndToEnd, ThresholdsConditionAndColoursOnALoadedVtdTrace) {
  ZeltoOtdrData* trace = LoadCurrentTrace(TraceFile::Vtd);
  ASSERT_NE(trace, nullptr);
  ASSERT_EQ(trace->FileType, FileTypeVtd);
  ASSERT_GT(trace->EventCount, 2);

  // Thresholds: 80 dB of return loss and 0 dB of splice loss, confirmed with Enter.
  ThresholdsData thresholds = ThresholdsOf(*trace);
  EXPECT_DOUBLE_EQ(thresholds.ReturnLoss, 45.0);
  ScriptedDialogs script;
  script.Expect(kThresholdsDlgTemplateId, [&](DialogDriver& d) {
    Retype(d, 2082, "80");
    Retype(d, 2081, "0");
    d.PressEnter();
  }, 1);
  ZeltoThresholdsDlg thresholdsDlg(nullptr, thresholds);
  thresholdsDlg.HelpTopic = 33;
  EXPECT_EQ(thresholdsDlg.Execute(), 1);
  EXPECT_DOUBLE_EQ(thresholds.ReturnLoss, 70.0);
  EXPECT_DOUBLE_EQ(thresholds.SpliceLoss, 0.01);
  EXPECT_DOUBLE_EQ(thresholds.FiberEnd, 5.0);
  EXPECT_EQ(dynamic_cast<platform::Control*>(thresholdsDlg.ChildWithId(2082))->GetText(), "70");
  EXPECT_EQ(dynamic_cast<platform::Control*>(thresholdsDlg.ChildWithId(2081))->GetText(), "0.01");
  // What the command stores fits the header's fields.
  EXPECT_EQ(RoundToInt(thresholds.ReturnLoss * 1000), 70000);
  EXPECT_EQ(RoundToInt(thresholds.SpliceLoss * 1000), 10);

  // The back-scatter level of the trace's 1310 nm.
  BackScatterLevelData level = BackScatterLevelOf(*trace);
  script.Expect(kBackScatterLevelDlgTemplateId, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(2101), "1.31 um");
    EXPECT_EQ(d.Text(2102), "-30.00");
    d.Spin(2103, false);
    d.PressEnter();
  }, 1);
  EXPECT_EQ(ZeltoBackScatterLevelDlg(nullptr, level).Execute(), 1);
  EXPECT_EQ(RoundToInt(level.Level * -1000), 30010);

  // Trace condition: IOR 2.5 with Enter; the FIL group is open for a VTD trace.
  TraceConditionData condition = TraceConditionOf(*trace);
  EXPECT_EQ(condition.FilPossible, 1);
  script.Expect(kTConditionDlgTemplateId, [&](DialogDriver& d) {
    EXPECT_TRUE(d.IsEnabled(2122));
    EXPECT_TRUE(d.IsEnabled(2124));
    EXPECT_TRUE(d.IsEnabled(2125));
    EXPECT_TRUE(d.IsEnabled(2129));
    Retype(d, 2121, "2.5");
    d.PressEnter();
  }, 1);
  ZeltoTConditionDlg conditionDlg(nullptr, condition);
  EXPECT_EQ(conditionDlg.Execute(), 1);
  EXPECT_DOUBLE_EQ(condition.Ior, 1.99999);
  EXPECT_EQ(dynamic_cast<platform::Control*>(conditionDlg.ChildWithId(2121))->GetText(), "1.99999");
  EXPECT_EQ(RoundToInt(condition.Ior * 1e6), 1999990);

  // Colours: Initialize and OK give the eleven defaults, and the swatches show them.
  Settings().BackgroundColor = 15;
  Settings().WaveformColor[0] = 3;
  const int32_t combos[] = {2302, 2303, 2304, 2305, 2306, 2307, 2308, 2309, 2310, 2311, 2312};
  const PaletteColor defaults[] = {2, 0, 9, 6, 4, 3, 1, 5, 2, 15, 11};
  script.Expect(kColorDlgTemplateId, [&](DialogDriver& d) {
    d.Click(kIdDlgInitialize);
    d.Focus(kIdDlgOk);
    const platform::Bitmap shot = d.Grab();
    for (size_t i = 0; i < std::size(combos); ++i) {
      const platform::Rect r = d.Place(combos[i]);
      const platform::Point middle{r.left + (r.right - r.left) / 3, (r.top + r.bottom) / 2};
      EXPECT_EQ(shot.PixelAt(middle.x, middle.y), ZeltoResource::GetColor(defaults[i])) << combos[i];
    }
    d.Click(kIdDlgOk);
  }, 1);
  ZeltoColorDlg colors(nullptr);
  EXPECT_EQ(colors.Execute(), 1);
  const std::vector<PaletteColor> got = {colors.BackgroundColor(), colors.GridColor(), colors.EventMarkerColor(),
                                         colors.TraceColor(0), colors.TraceColor(1), colors.TraceColor(2),
                                         colors.TraceColor(3), colors.TraceColor(4), colors.TraceColor(5),
                                         colors.TraceColor(6), colors.TraceColor(7)};
  EXPECT_EQ(got, (std::vector<PaletteColor>{0, 9, 2, 6, 4, 3, 1, 5, 2, 15, 11}));
}

}  // namespace
