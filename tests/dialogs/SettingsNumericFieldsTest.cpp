// The numbers of the thresholds, back-scatter level and trace condition dialogs: what the user
// types, how it is confirmed (Tab away, Enter, a spin arrow), and what the record then holds
// and the edit shows. The range of the return loss follows the current trace's file.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dialogs/ZeltoBackScatterLevelDlg.h"
#include "dialogs/ZeltoNumericField.h"
#include "dialogs/ZeltoTConditionDlg.h"
#include "dialogs/ZeltoThresholdsDlg.h"
#include "platform/Input.h"
#include "platform/controls/Edit.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedDialogs.h"
#include "tests/dialogs/SettingsDialogFixture.h"
#include "trace/ZeltoOtdrData.h"

namespace {

using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;

// Drives the settings dialogs by typing into their edits and compares three things: the caller's
// record, the text in the edit, and both again after the dialog has closed. One loop runs a table
// of cases, using IdsOf to turn a field into the dialog and controls to drive. A script has to be
// registered before Execute, because the dialog is modal and the script's callback runs inside
// that call. Further tests cover when a change reaches the record, text that arrives without
// focus, and the first display. The last two call the text helpers with no dialog at all.
enum class Field { Splice, Return, End, Level, Ior };
// Enter also ends the dialog, while Tab and the spin arrows leave it open. The test body depends
// on that difference when it decides where it can check the result.
enum class Confirm { Tab, Enter, SpinUp, SpinDown };

// Used to build the failure messages. The switch has no default, so a compiler can warn when a new
// enumerator is not named here.
const char* NameOf(Field f) {
  switch (f) {
    case Field::Splice: return "splice loss";
    case Field::Return: return "return loss";
    case Field::End: return "end of fibre";
    case Field::Level: return "back-scatter level";
    case Field::Ior: return "IOR";
  }
  // Reached just for a value outside the enumerators.
  return "?";
}
const char* NameOf(Confirm c) {
  switch (c) {
    case Confirm::Tab: return "Tab";
    case Confirm::Enter: return "Enter";
    case Confirm::SpinUp: return "spin up";
    case Confirm::SpinDown: return "spin down";
  }
  return "?";
}

// What the driver needs to reach a field: the template of the dialog to expect, the edit to type
// into and the spin control that steps it. The three threshold fields share one template and
// differ in their control ids.
struct FieldIds {
  int32_t templateId, edit, spin;
};
FieldIds IdsOf(Field f) {
  switch (f) {
    case Field::Splice: return {kThresholdsDlgTemplateId, 2081, 2084};
    case Field::Return: return {kThresholdsDlgTemplateId, 2082, 2085};
    case Field::End: return {kThresholdsDlgTemplateId, 2083, 2086};
    case Field::Level: return {kBackScatterLevelDlgTemplateId, 2102, 2103};
    case Field::Ior: return {kTConditionDlgTemplateId, 2121, 2128};
  }
  // All ids are zero here. A field added to the enum needs its own case above before a row can use
  // it.
  return {};
}

// Stored before each run: splice 0.05 dB, return loss 45 dB, end 5 dB, level -30 dB, IOR 1.48.
struct Case {
  // Selects the dialog, its controls and the record member that is checked.
  Field field;
  const char* typed;  // UTF-8, typed key by key over the cleared edit
  Confirm confirm;
  // Compared with a tolerance, so a row can give the plain decimal number even where stepping
  // leaves a rounding error.
  double value;       // the record after the confirmation
  const char* shown;  // the edit after it
  // A row that leaves this out runs on a VTD trace, where the return loss may go up to 70. That is
  // why "80" with Enter gives 70 in a row without a trace and 60 in the row with None.
  TraceFile trace = TraceFile::Vtd;
};

// A number outside the range moves to the nearest limit, and a spin at a limit stays there. Text
// without a number falls back to the value stored before, and a spin then steps from it: "." in
// the splice loss returns to 0.05 and spin up makes it 0.06. Where dots are allowed, the number at
// the start counts: "1.2.3" is 1.2 for the splice loss, but for the level 1.2 lies above the upper
// limit and becomes -10.00.
const Case kCases[] = {
    // Splice loss: 0.01 .. 9.99, step 0.01, "%4.2lf".
    {Field::Splice, "0", Confirm::Tab, 0.01, "0.01"},
    {Field::Splice, "12.5", Confirm::Tab, 9.99, "9.99"},
    {Field::Splice, "0.01", Confirm::SpinDown, 0.01, "0.01"},
    {Field::Splice, "9.99", Confirm::SpinUp, 9.99, "9.99"},
    {Field::Splice, "0.5", Confirm::SpinUp, 0.51, "0.51"},
    {Field::Splice, "0", Confirm::Enter, 0.01, "0.01"},
    {Field::Splice, "99999", Confirm::Enter, 9.99, "9.99"},
    {Field::Splice, "-", Confirm::Tab, 0.05, "0.05"},
    {Field::Splice, "", Confirm::Enter, 0.05, "0.05"},
    {Field::Splice, ".", Confirm::SpinUp, 0.06, "0.06"},
    {Field::Splice, "1.2.3", Confirm::Tab, 1.2, "1.20"},
    {Field::Splice, "abc0.3", Confirm::Tab, 0.3, "0.30"},  // the filter refuses the letters
    // Return loss: 20 .. 60, or 70 for the files that hold it; step 1, "%1.0lf", digits only.
    {Field::Return, "80", Confirm::Tab, 60, "60", TraceFile::Sor},
    {Field::Return, "80", Confirm::Tab, 70, "70", TraceFile::Vtd},
    {Field::Return, "80", Confirm::Tab, 60, "60", TraceFile::TraV1},
    {Field::Return, "80", Confirm::Tab, 70, "70", TraceFile::TraV2},
    {Field::Return, "80", Confirm::Tab, 70, "70", TraceFile::Trb},
    {Field::Return, "80", Confirm::Enter, 60, "60", TraceFile::None},
    {Field::Return, "15", Confirm::Tab, 20, "20"},
    {Field::Return, "70", Confirm::SpinUp, 70, "70"},
    {Field::Return, "20", Confirm::SpinDown, 20, "20"},
    {Field::Return, "80", Confirm::Enter, 70, "70"},
    {Field::Return, "1.2.3", Confirm::Tab, 60, "60", TraceFile::Sor},  // "123": no dots get in
    {Field::Return, "", Confirm::Tab, 45, "45"},
    // End of fibre: 3 .. 10.
    {Field::End, "2", Confirm::Tab, 3, "3"},
    {Field::End, "11", Confirm::Tab, 10, "10"},
    {Field::End, "10", Confirm::SpinUp, 10, "10"},
    {Field::End, "3", Confirm::SpinDown, 3, "3"},
    {Field::End, "999999", Confirm::Enter, 10, "10"},
    // Back-scatter level: -64.99 .. -10.00, step 0.01, "%.2lf"; taken on Enter too.
    {Field::Level, "-5", Confirm::Tab, -10.0, "-10.00"},
    {Field::Level, "-70", Confirm::Tab, -64.99, "-64.99"},
    {Field::Level, "-10", Confirm::SpinUp, -10.0, "-10.00"},
    {Field::Level, "-64.99", Confirm::SpinDown, -64.99, "-64.99"},
    {Field::Level, "-20.5", Confirm::SpinUp, -20.49, "-20.49"},
    {Field::Level, "-20.5", Confirm::Enter, -20.5, "-20.50"},
    {Field::Level, "-", Confirm::Tab, -30.0, "-30.00"},
    {Field::Level, "", Confirm::SpinDown, -30.01, "-30.01"},
    {Field::Level, ".", Confirm::Enter, -30.0, "-30.00"},
    {Field::Level, "1.2.3", Confirm::Tab, -10.0, "-10.00"},
    // IOR: 1.0 .. 1.99999, step 0.00001, "%7.5lf".
    {Field::Ior, "2.5", Confirm::Tab, 1.99999, "1.99999"},
    {Field::Ior, "0.9", Confirm::Tab, 1.0, "1.00000"},
    {Field::Ior, "1.99999", Confirm::SpinUp, 1.99999, "1.99999"},
    {Field::Ior, "1", Confirm::SpinDown, 1.0, "1.00000"},
    {Field::Ior, "1.5", Confirm::SpinUp, 1.50001, "1.50001"},
    {Field::Ior, "2.5", Confirm::Enter, 1.99999, "1.99999"},
    {Field::Ior, "9999999", Confirm::Enter, 1.99999, "1.99999"},
    {Field::Ior, "-", Confirm::Tab, 1.48, "1.48000"},
    {Field::Ior, "", Confirm::Enter, 1.48, "1.48000"},
    {Field::Ior, "1.2.3", Confirm::Tab, 1.2, "1.20000"},
};

class SettingsNumericFields : public SettingsDialogFixture {};

// Every row gets new records and a new dialog, so no row depends on a number left by an earlier
// one.
TEST_F(SettingsNumericFields, TypedNumbersAreClampedStoredAndRewrittenHoweverConfirmed) {
  for (const Case& c : kCases) {
    // All rows share one test body, so this text is what tells which row failed.
    const std::string what = std::string(NameOf(c.field)) + " \"" + c.typed + "\" + " + NameOf(c.confirm) + " on " +
                             ::NameOf(c.trace);
    // The row with no trace follows one with a TRB trace. If that trace stayed current, the upper
    // limit would still be 70 and the expected 60 would fail.
    CloseTraces();
    // The result is not needed: null is right for None, and a failed load has already been
    // reported as a test failure by the fixture.
    LoadCurrentTrace(c.trace);
    ThresholdsData thresholds;
    thresholds.SpliceLoss = 0.05;
    thresholds.ReturnLoss = 45;
    thresholds.FiberEnd = 5;
    BackScatterLevelData level{1.31, -30.0};
    TraceConditionData condition;
    condition.Ior = 1.48;
    // Declared after the records so that it is destroyed before them; the dialog writes into the
    // record it was given.
    std::unique_ptr<ZeltoDialog> dialog;
    // Points at the member under test inside one of the local records, so the checks below can be
    // the same for all fields, both while the dialog is open and after it.
    double* value = nullptr;
    switch (c.field) {
      case Field::Splice: value = &thresholds.SpliceLoss; break;
      case Field::Return: value = &thresholds.ReturnLoss; break;
      case Field::End: value = &thresholds.FiberEnd; break;
      case Field::Level: value = &level.Level; break;
      case Field::Ior: value = &condition.Ior; break;
    }
    if (c.field == Field::Level) dialog = std::make_unique<ZeltoBackScatterLevelDlg>(nullptr, level);
    else if (c.field == Field::Ior) dialog = std::make_unique<ZeltoTConditionDlg>(nullptr, condition);
    else dialog = std::make_unique<ZeltoThresholdsDlg>(nullptr, thresholds);
    const FieldIds ids = IdsOf(c.field);

    ScriptedDialogs script;
    // The number after the callback matches what Execute is expected to return: 1 when the dialog
    // ends with OK or Enter, 2 when it ends with Escape or Cancel.
    script.Expect(ids.templateId, [&](DialogDriver& d) {
      Retype(d, ids.edit, c.typed);
      switch (c.confirm) {
        case Confirm::Tab: d.Key(platform::kVkTab); break;
        case Confirm::SpinUp: d.Spin(ids.spin, true); break;
        case Confirm::SpinDown: d.Spin(ids.spin, false); break;
        // The dialog is ending at this point, so the checks on the open dialog are skipped; those
        // after Execute cover these rows.
        case Confirm::Enter: d.PressEnter(); return;
      }
      // Adding 0.01 to 0.5 in binary need not give exactly the literal 0.51. The tolerance is far
      // below the smallest step, 0.00001, so a missed step still fails.
      EXPECT_NEAR(*value, c.value, 1e-9) << what;
      EXPECT_EQ(d.Text(ids.edit), c.shown) << what;
      // Closes the dialog on a field that is already settled. The repeated checks below show that
      // OK does not change the number a second time.
      d.PressEnter();
    }, 1);
    EXPECT_EQ(dialog->Execute(), 1) << what;
    EXPECT_NEAR(*value, c.value, 1e-9) << what << " (after OK)";
    // The edit is read through the dialog object, which still exists after Execute has returned.
    // The cast gives null when the id is missing or belongs to another kind of control.
    auto* edit = dynamic_cast<platform::Edit*>(dialog->ChildWithId(ids.edit));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetText(), c.shown) << what << " (after OK)";
  }
}

// The two dialogs differ in when they write: the thresholds follow the text as it changes, the
// level keeps its old number while its edit has the focus. Both runs end with Escape, so no
// confirmation takes part.
TEST_F(SettingsNumericFields, EachChangeOfAThresholdIsStoredAtOnceWhileTheLevelWaitsForAFocusLoss) {
  LoadCurrentTrace(TraceFile::Vtd);
  ThresholdsData thresholds;
  ScriptedDialogs script;
  script.Expect(kThresholdsDlgTemplateId, [&](DialogDriver& d) {
    Retype(d, 2082, "65");
    EXPECT_EQ(thresholds.ReturnLoss, 65) << "stored on the change, before any focus loss";
    // 8 is below the lower limit of 20, so finding it in the record shows that storing on a change
    // and clamping are separate steps.
    Retype(d, 2082, "8");
    EXPECT_EQ(thresholds.ReturnLoss, 8) << "unclamped until the edit is left";
    d.PressEscape();
  }, 2);
  ZeltoThresholdsDlg(nullptr, thresholds).Execute();

  BackScatterLevelData level{1.55, -30.0};
  script.Expect(kBackScatterLevelDlgTemplateId, [&](DialogDriver& d) {
    Retype(d, 2102, "-25");
    // -25 lies within the range, so the unchanged -30 is due to the missing focus loss and not to
    // clamping.
    EXPECT_EQ(level.Level, -30.0) << "typing alone stores nothing";
    d.PressEscape();
  }, 2);
  ZeltoBackScatterLevelDlg(nullptr, level).Execute();
}

// A text that reached an edit without the focus (pasted by the program's own code, say) was
// stored unclamped by the change; OK still returns it clamped, in every dialog.
TEST_F(SettingsNumericFields, OkSettlesEveryFieldAlsoOneThatNeverHadTheFocus) {
  // The SOR trace sets the upper limit of the return loss to 60, which is the value expected after
  // OK below.
  LoadCurrentTrace(TraceFile::Sor);
  ThresholdsData thresholds;
  ScriptedDialogs script;
  script.Expect(kThresholdsDlgTemplateId, [&](DialogDriver& d) {
    // Takes the focus away from whichever control has it before the texts are set. No edit can
    // then lose the focus later, so the clamping has to come from OK itself.
    d.KillFocus(d.FocusId());
    d.SetText(2081, "0");
    d.SetText(2082, "800000");
    d.SetText(2083, "65536");
    EXPECT_EQ(thresholds.ReturnLoss, 800000) << "the change stores what it reads";
    d.PressEnter();
  }, 1);
  EXPECT_EQ(ZeltoThresholdsDlg(nullptr, thresholds).Execute(), 1);
  EXPECT_DOUBLE_EQ(thresholds.SpliceLoss, 0.01);
  EXPECT_DOUBLE_EQ(thresholds.ReturnLoss, 60);
  EXPECT_DOUBLE_EQ(thresholds.FiberEnd, 10);

  BackScatterLevelData level{1.31, -30.0};
  script.Expect(kBackScatterLevelDlgTemplateId, [&](DialogDriver& d) {
    d.KillFocus(d.FocusId());
    d.SetText(2102, "-99");
    d.PressEnter();
  }, 1);
  EXPECT_EQ(ZeltoBackScatterLevelDlg(nullptr, level).Execute(), 1);
  // -99 is below the range and ends at its lower limit. This edit normally settles on a focus
  // loss, which did not happen here.
  EXPECT_DOUBLE_EQ(level.Level, -64.99);

  TraceConditionData condition;
  script.Expect(kTConditionDlgTemplateId, [&](DialogDriver& d) {
    d.KillFocus(d.FocusId());
    d.SetText(2121, "4294.97");
    d.PressEnter();
  }, 1);
  EXPECT_EQ(ZeltoTConditionDlg(nullptr, condition).Execute(), 1);
  EXPECT_DOUBLE_EQ(condition.Ior, 1.99999);
}

// Checks the display before anything is confirmed, then the length limits while typing. Escape
// ends both runs, so the oversized texts are not settled by OK.
TEST_F(SettingsNumericFields, SetUpShowsTheRecordInEachFormatWithTheFiltersAndLimits) {
  LoadCurrentTrace(TraceFile::Vtd);
  ThresholdsData thresholds;  // a new record: the defaults
  ScriptedDialogs script;
  script.Expect(kThresholdsDlgTemplateId, [&](DialogDriver& d) {
    EXPECT_EQ(d.Caption(), "Thresholds");
    EXPECT_EQ(d.Text(2089), "Splice Loss");
    EXPECT_EQ(d.Text(2087), "Return Loss");
    EXPECT_EQ(d.Text(2088), "End Fiber");
    EXPECT_EQ(d.Text(2090), "dB");
    EXPECT_EQ(d.Text(2081), "0.01");
    EXPECT_EQ(d.Text(2082), "50");
    EXPECT_EQ(d.Text(2083), "10");
    // At most 6 characters: the seventh is refused.
    Retype(d, 2082, "1234567");
    EXPECT_EQ(d.Text(2082), "123456");
    d.PressEscape();
  }, 2);
  ZeltoThresholdsDlg(nullptr, thresholds).Execute();

  TraceConditionData condition;
  // Four decimals in the record but five in the edit: the format pads 1.4655 to "1.46550".
  condition.Ior = 1.4655;
  script.Expect(kTConditionDlgTemplateId, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(2121), "1.46550");
    Retype(d, 2121, "1.234567");
    // The typed text has eight characters counting the dot, so the final 7 is refused; the text is
    // cut, not rounded to 1.23457.
    EXPECT_EQ(d.Text(2121), "1.23456") << "7 characters at most";
    d.PressEscape();
  }, 2);
  ZeltoTConditionDlg(nullptr, condition).Execute();
}

// The text behaves like three decimals with a single final zero removed: 1.310 becomes "1.31",
// 1.625 stays, and 1.300 becomes "1.30" and not "1.3".
TEST(SettingsNumericText, BackScatterWavelengthDropsOneTrailingZero) {
  struct Row {
    double um;
    const char* text;
  };
  // The inputs are products because 13100 * 0.0001 may differ from the literal 1.31 in its last
  // bits; the text must come out the same.
  const Row kRows[] = {{13100 * 0.0001, "1.31 um"}, {16250 * 0.0001, "1.625 um"}, {15500 * 0.0001, "1.55 um"},
                       {13000 * 0.0001, "1.30 um"}, {8500 * 0.0001, "0.85 um"}};
  for (const Row& r : kRows) EXPECT_EQ(BackScatterWavelengthText(r.um), r.text) << r.um;
}

// Reading stops at the first character that cannot continue the number, so "12-" gives 12. A sign
// or a dot without a digit is no number, and neither is a doubled sign.
TEST(SettingsNumericText, NumbersAreReadFromTheStartOfTheText) {
  struct Row {
    const char* text;
    bool number;
    double value;
  };
  const Row kRows[] = {{"1.2.3", true, 1.2}, {"-5", true, -5}, {" 0.01", true, 0.01}, {"12-", true, 12},
                       {"", false, 0},       {"-", false, 0},  {".", false, 0},       {"-.", false, 0},
                       {"--5", false, 0},    {".5", true, 0.5}};
  for (const Row& r : kRows) {
    // No row expects -99, so a call that reports a number without writing it fails the comparison
    // below.
    double v = -99;
    EXPECT_EQ(ZeltoNumericField::ReadNumber(r.text, v), r.number) << r.text;
    // For a text without a number the row's value is a filler and is not compared.
    if (r.number) {
      EXPECT_DOUBLE_EQ(v, r.value) << r.text;
    }
  }
}

}  // namespace
