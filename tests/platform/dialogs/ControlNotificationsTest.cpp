// What each control tells its dialog, action by action, on a dialog with every kind of control.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Dialog.h"
#include "platform/ScrollBar.h"
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedDialogs.h"

namespace {

using platform::ControlKind;
using platform::testing::DialogDriver;
using Log = std::vector<std::string>;

// The expected logs spell some of these numbers out, as in "command 104" for kTick, so renumbering
// an id means changing those strings too.
enum : int32_t {
  kLabel = 100, kEdit = 101, kList = 102, kCombo = 103, kTick = 104, kGroupA = 105, kA1 = 106, kA2 = 107,
  kGroupB = 108, kB1 = 109, kB2 = 110, kSpin = 111, kMulti = 112,
};

// Order matters here. The radio buttons that follow a group box belong to it, so kA1 and kA2 must
// stay between kGroupA and kGroupB. The edit must also stay the first control that can take the
// focus, since the test expects the focus there at the start.
const platform::ControlTemplate kEveryKind[] = {
    {kLabel, ControlKind::Static, platform::kNoText, "Value", 5, 5, 40, 8, 0},
    {kEdit, ControlKind::Edit, platform::kNoText, "", 5, 15, 58, 12, 0},
    {kSpin, ControlKind::ScrollBar, platform::kNoText, nullptr, 63, 15, 6, 12, 0},
    {kList, ControlKind::ListBox, platform::kNoText, nullptr, 5, 30, 60, 40, platform::kLbsSort},
    {kCombo, ControlKind::ComboBox, platform::kNoText, nullptr, 75, 5, 60, 50, 0},
    {kTick, ControlKind::CheckBox, platform::kNoText, "Tick", 75, 22, 50, 10, 0},
    {kGroupA, ControlKind::GroupBox, platform::kNoText, "A", 75, 35, 55, 32, 0},
    {kA1, ControlKind::RadioButton, platform::kNoText, "A1", 80, 44, 40, 9, 0},
    {kA2, ControlKind::RadioButton, platform::kNoText, "A2", 80, 55, 40, 9, 0},
    {kGroupB, ControlKind::GroupBox, platform::kNoText, "B", 135, 35, 55, 32, 0},
    {kB1, ControlKind::RadioButton, platform::kNoText, "B1", 140, 44, 40, 9, 0},
    {kB2, ControlKind::RadioButton, platform::kNoText, "B2", 140, 55, 40, 9, 0},
    {kMulti, ControlKind::ListBox, platform::kNoText, nullptr, 140, 5, 50, 28, platform::kLbsExtendedSel},
    {1, ControlKind::Button, platform::kNoText, "OK", 150, 75, 40, 14, platform::kBsDefault},
    {2, ControlKind::Button, platform::kNoText, "Cancel", 105, 75, 40, 14, 0},
};
// The id 9101 ties three things together: this template, the default argument of RecordingDialog
// and the script's Expect calls.
const platform::DialogTemplate kEveryKindDialog{9101, platform::kNoText, "Every kind",
                                                platform::kDsCaption | platform::kDsSysMenu, 0, 0, 200, 95,
                                                kEveryKind, std::size(kEveryKind)};
// Constructed at namespace scope, so the template is registered before any test body asks for it
// by id.
const platform::DialogTemplateRegistration kRegistration(kEveryKindDialog);

// Codes are compared only within the kind of control the id names. A code with no name here falls
// through to the numeric form, such as "111 code N" for the spin, so an unexpected notification
// still shows up in the log and fails the comparison.
std::string NameOf(int32_t id, int32_t code) {
  switch (id) {
    case kEdit:
      if (code == platform::kEnChange) return "edit change";
      if (code == platform::kEnSetFocus) return "edit set focus";
      if (code == platform::kEnKillFocus) return "edit kill focus";
      break;
    case kList:
    case kMulti: {
      // Both list boxes share this branch, and the prefix alone tells their entries apart in the
      // log.
      const std::string list = id == kList ? "list " : "multi ";
      if (code == platform::kLbnSelChange) return list + "sel change";
      if (code == platform::kLbnDblClk) return list + "double click";
      if (code == platform::kLbnSetFocus) return list + "set focus";
      if (code == platform::kLbnKillFocus) return list + "kill focus";
      break;
    }
    case kCombo:
      if (code == platform::kCbnSelChange) return "combo sel change";
      if (code == platform::kCbnSetFocus) return "combo set focus";
      if (code == platform::kCbnKillFocus) return "combo kill focus";
      if (code == platform::kCbnDropDown) return "combo drop down";
      if (code == platform::kCbnCloseUp) return "combo close up";
      break;
    case kSpin:
      if (code == platform::kSbLineUp) return "spin line up";
      if (code == platform::kSbLineDown) return "spin line down";
      break;
    default: break;
  }
  return std::to_string(id) + " code " + std::to_string(code);
}

// Logs every notification and command it gets.
class RecordingDialog : public platform::Dialog {
 public:
  explicit RecordingDialog(int32_t templateId = 9101) : Dialog(nullptr, templateId) {}

  template <class T>
  T& Get(int32_t id) {
    // The id must belong to an existing child whose type is T, since the result of the cast is
    // dereferenced directly.
    return *dynamic_cast<T*>(ChildWithId(id));
  }

  void SetupWindow() override {
    Dialog::SetupWindow();
    // With this filter in place, the step that types "x" can expect an empty log.
    Get<platform::Edit>(kEdit).SetFilter("0-9");
    for (const char* s : {"beta", "Alpha", "gamma"}) Get<platform::ListBox>(kList).AddString(s);
    for (const char* s : {"one", "two", "three"}) {
      Get<platform::ComboBox>(kCombo).AddString(s);
      Get<platform::ListBox>(kMulti).AddString(s);
    }
    Get<platform::ComboBox>(kCombo).SetSelIndex(0);
    // A1 and B2 start checked so that the later clicks on A2 and B1 each have a button to clear in
    // their own group.
    Get<platform::RadioButton>(kA1).SetCheck(platform::kChecked);
    Get<platform::RadioButton>(kB2).SetCheck(platform::kChecked);
    Get<platform::ScrollBar>(kSpin).SetRange(0, 10);
    // The middle of the range leaves room both ways, so neither arrow step starts at an end.
    Get<platform::ScrollBar>(kSpin).SetPosition(5);
    // Drops whatever the filling above has logged, so a test starts from an empty log.
    log.clear();
  }
  void EvChildNotify(int32_t id, int32_t code) override { log.push_back(NameOf(id, code)); }
  bool EvCommand(int32_t id) override {
    // Logged before the base class acts on it, so the entry is there even when the command ends
    // the dialog.
    log.push_back("command " + std::to_string(id));
    return Dialog::EvCommand(id);
  }

  Log log;
};

struct Step {
  const char* what;
  // The driver plays the user, while the dialog reference lets a step change a control from code.
  // Comparing the two kinds of step shows which changes are reported.
  std::function<void(DialogDriver&, RecordingDialog&)> act;
  Log expected;
};

TEST(ControlNotifications, EachActionTellsTheDialogWhatTheUserDid) {
  RecordingDialog dialog;
  // The steps form one sequence, and each starts from the focus, text and selections the one
  // before it left. The list click expects "edit kill focus" only because typing left the focus in
  // the edit. Moving, adding or removing a step can therefore change the expected logs of later
  // ones and the final state checked after the loop.
  const Step kSteps[] = {
      {"code sets the edit's text", [](DialogDriver& d, RecordingDialog&) { d.SetText(kEdit, "12"); }, {"edit change"}},
      {"code sets the same text again", [](DialogDriver& d, RecordingDialog&) { d.SetText(kEdit, "12"); },
       {"edit change"}},
      {"a quiet set", [](DialogDriver& d, RecordingDialog&) { d.SetText(kEdit, "34", false); }, {}},
      {"typing a digit", [](DialogDriver& d, RecordingDialog&) { d.Type(kEdit, "5"); }, {"edit change"}},
      {"typing a letter the filter refuses", [](DialogDriver& d, RecordingDialog&) { d.Type(kEdit, "x"); }, {}},
      {"clicking a list row", [](DialogDriver& d, RecordingDialog&) { d.Select(kList, 1); },
       {"edit kill focus", "list set focus", "list sel change"}},
      {"code selects a row", [](DialogDriver&, RecordingDialog& r) { r.Get<platform::ListBox>(kList).SetSelIndex(0); },
       {}},
      {"double click on the selected row", [](DialogDriver& d, RecordingDialog&) { d.DoubleClick(kList, 0); },
       {"list double click"}},
      {"arrow key in the closed combo box", [](DialogDriver& d, RecordingDialog&) { d.Select(kCombo, 1); },
       {"list kill focus", "combo set focus", "combo sel change"}},
      {"code selects a combo item",
       [](DialogDriver&, RecordingDialog& r) { r.Get<platform::ComboBox>(kCombo).SetSelIndex(2); }, {}},
      {"a pick in the open list", [](DialogDriver& d, RecordingDialog&) { d.ChooseFromList(kCombo, 0); },
       {"combo drop down", "combo sel change", "combo close up"}},
      {"the list opened and closed without a pick",
       [](DialogDriver& d, RecordingDialog&) {
         d.OpenList(kCombo);
         d.CloseList(kCombo);
       },
       {"combo drop down", "combo close up"}},
      {"code closes an open list",
       [](DialogDriver& d, RecordingDialog& r) {
         d.OpenList(kCombo);
         // Unlike a selection made from code, which logs nothing, closing the list from code is
         // reported just as when the user closes it.
         r.Get<platform::ComboBox>(kCombo).ShowList(false);
       },
       {"combo drop down", "combo close up"}},
      {"ticking the check box", [](DialogDriver& d, RecordingDialog&) { d.Click(kTick); },
       {"combo kill focus", "command 104"}},
      {"radio button A2", [](DialogDriver& d, RecordingDialog&) { d.Click(kA2); }, {"command 107"}},
      {"radio button B1", [](DialogDriver& d, RecordingDialog&) { d.Click(kB1); }, {"command 109"}},
      {"the spin's up arrow", [](DialogDriver& d, RecordingDialog&) { d.Spin(kSpin, true); }, {"spin line up"}},
      {"the spin's down arrow", [](DialogDriver& d, RecordingDialog&) { d.Spin(kSpin, false); }, {"spin line down"}},
      {"a click and a Ctrl+click in the multiple-selection list",
       [](DialogDriver& d, RecordingDialog&) { d.MultiSelect(kMulti, {0, 2}); },
       {"multi set focus", "multi sel change", "multi sel change"}},
      {"code selects every row", [](DialogDriver&, RecordingDialog& r) { r.Get<platform::ListBox>(kMulti).SetSel(-1, true); },
       {}},
      {"typing once the focus was elsewhere", [](DialogDriver& d, RecordingDialog&) { d.Type(kEdit, "6"); },
       {"multi kill focus", "edit set focus", "edit change"}},
  };
  platform::testing::ScriptedDialogs script;
  // The callback needs the running dialog, so it is registered before Execute. It holds the dialog
  // by reference, and the 2 passed last is the result Execute is expected to return.
  script.Expect(9101, [&](DialogDriver& d) {
    EXPECT_EQ(d.FocusId(), kEdit) << "the first control that takes the focus has it";
    for (const Step& step : kSteps) {
      // Leaves only this step's entries to compare. Comparing whole vectors then checks order and
      // number too, and an empty expectation proves that nothing was sent.
      dialog.log.clear();
      step.act(d, dialog);
      EXPECT_EQ(dialog.log, step.expected) << step.what;
    }
    // The quiet set left "34", typing added "5", the filter refused "x", and the last step added
    // "6".
    EXPECT_EQ(d.Text(kEdit), "3456");
    // The rows were added as beta, Alpha, gamma; the sort style puts Alpha first.
    EXPECT_EQ(d.Items(kList), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    EXPECT_EQ(d.Selection(kList), std::vector<int32_t>{0});
    // The combo box went from 0 to 1 by key, to 2 by code and back to 0 by the pick; opening and
    // closing the list without a pick changed nothing.
    EXPECT_EQ(d.Selection(kCombo), std::vector<int32_t>{0});
    // The clicks chose rows 0 and 2, then SetSel with index -1 selected every row.
    EXPECT_EQ(d.Selection(kMulti), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_TRUE(d.IsChecked(kTick));
    // Two groups: each click cleared only its own group.
    EXPECT_FALSE(d.IsChecked(kA1));
    EXPECT_TRUE(d.IsChecked(kA2));
    EXPECT_TRUE(d.IsChecked(kB1));
    EXPECT_FALSE(d.IsChecked(kB2));
    // One step up and one step down were sent, and the position ends where SetupWindow put it.
    EXPECT_EQ(dialog.Get<platform::ScrollBar>(kSpin).GetPosition(), 5);
    // The click on Cancel takes the focus from the edit first: its kill focus comes before the command.
    dialog.log.clear();
    // Comes last because this command ends the dialog with result 2.
    d.Click(2);
    EXPECT_EQ(dialog.log, (Log{"edit kill focus", "command 2"}));
  }, 2);
  EXPECT_EQ(dialog.Execute(), 2);
}

TEST(ControlNotifications, EnterPressesTheDefaultButtonWithoutMovingTheFocus) {
  RecordingDialog dialog;
  platform::testing::ScriptedDialogs script;
  script.Expect(9101, [&](DialogDriver& d) {
    d.Type(kEdit, "7");
    // Removes the "edit change" of the typed 7, so that only what Enter causes is compared.
    dialog.log.clear();
    d.PressEnter();
    // No "edit kill focus" comes before the command, in contrast to the mouse click on Cancel in
    // the test above.
    EXPECT_EQ(dialog.log, Log{"command 1"});
    EXPECT_EQ(d.FocusId(), kEdit);
  }, 1);
  EXPECT_EQ(dialog.Execute(), 1);
}

}  // namespace
