// The control wrappers: which keys and buttons each class reports to its parent and with which
// kind, that a reported event never reaches the control, that everything else is handled as
// usual, and how long the kind is held.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Dialog.h"
#include "platform/Input.h"
#include "platform/controls/Button.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/WindowDriver.h"
#include "ui/ZeltoControls.h"

namespace {

using platform::ControlKind;
using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;
using platform::testing::WindowDriver;

// These ids tie the pieces together: the Panel constructor creates 101 to 107 in code, while 110
// must match the list box row of the template. The scripts look controls up by the same ids, and a
// script is matched to the dialog by kPanelTemplate.
enum : int32_t {
  kButton = 101,
  kEdit = 102,
  kCombo = 103,
  kList = 104,
  kRadio = 105,
  kRadio2 = 106,
  kGroup = 107,
  kReList = 110,
  kPanelTemplate = 9301,
};

// The template holds the list box that ZeltoReTListBox binds to and a default OK button, so a
// key that gets through would press OK.
const platform::ControlTemplate kPanelRows[] = {
    {kReList, ControlKind::ListBox, platform::kNoText, "", 170, 5, 60, 40, 0},
    {1, ControlKind::Button, platform::kNoText, "OK", 170, 80, 40, 14, platform::kBsDefault},
};
const platform::DialogTemplate kPanel{kPanelTemplate, platform::kNoText, "Panel", platform::kDsCaption | platform::kDsSysMenu,
                                      0, 0, 240, 100, kPanelRows, std::size(kPanelRows)};
// A namespace-scope object, so the template is registered before a test builds a Panel. It stands
// after kPanel because objects of one source file are initialized in the order they are written.
const platform::DialogTemplateRegistration kPanelRegistration(kPanel);

// One command as the panel received it. The kind is -1 when the id does not belong to a reporting
// control, so the close box shows up as {2,-1}.
struct Heard {
  int32_t id;
  int32_t kind;
  friend bool operator==(const Heard&, const Heard&) = default;
  friend std::ostream& operator<<(std::ostream& o, const Heard& h) { return o << "{" << h.id << "," << h.kind << "}"; }
};

std::string Show(const std::vector<Heard>& heard) {
  std::string s;
  for (const Heard& h : heard) s += "{" + std::to_string(h.id) + "," + std::to_string(h.kind) + "}";
  return s;
}

// A parent of every wrapper class: it reads the kind of a control at once in its command handler.
class Panel : public platform::Dialog {
 public:
  // The group box has to exist before the two radio buttons, which take it as an argument. The
  // last list box gets no position or size: it binds to the row the template already holds under
  // its id.
  Panel() : Dialog(nullptr, kPanelTemplate) {
    button = new ZeltoTButton(this, kButton, "Go", 10, 10, 80, 26);
    edit = new ZeltoTEdit(this, kEdit, "abc", 10, 45, 120, 26, 20);
    combo = new ZeltoTComboBox(this, kCombo, 10, 80, 120, 120);
    list = new ZeltoTListBox(this, kList, 150, 10, 120, 80);
    group = new platform::GroupBox(this, kGroup, "Group", 10, 115, 150, 70);
    radio = new ZeltoTRadioButton(this, kRadio, "One", 20, 135, 60, 22, group);
    radio2 = new ZeltoTRadioButton(this, kRadio2, "Two", 85, 135, 60, 22, group);
    reList = new ZeltoReTListBox(this, kReList);
  }
  // Three items with these selections leave room to move: Down takes the combo box from 0 to 1 and
  // the dialog's list box from 1 to 2. A selection already on the last item could not show that
  // the key had arrived.
  void SetupWindow() override {
    Dialog::SetupWindow();
    for (const char* item : {"one", "two", "three"}) {
      combo->AddString(item);
      list->AddString(item);
      reList->AddString(item);
    }
    combo->SetSelIndex(0);
    list->SetSelIndex(1);
    reList->SetSelIndex(1);
    radio->SetCheck(platform::kChecked);
  }
  // A command from a reporting control is recorded and ends here, so the dialog's own handling
  // does not see it. Anything else, such as OK or the close box, is recorded with -1 and passed
  // on, which lets the dialog end. The hook runs before the kind is read, so a test can disturb
  // the control in between.
  bool EvCommand(int32_t id) override {
    if (auto* reporting = dynamic_cast<ZeltoControlEventType*>(ChildWithId(id))) {
      if (onCommand) onCommand(id);
      heard.push_back({id, reporting->GetEventType()});
      return true;
    }
    heard.push_back({id, -1});
    return Dialog::EvCommand(id);
  }

  ZeltoTButton* button;
  ZeltoTEdit* edit;
  ZeltoTComboBox* combo;
  ZeltoTListBox* list;
  platform::GroupBox* group;
  ZeltoTRadioButton* radio;
  ZeltoTRadioButton* radio2;
  ZeltoReTListBox* reList;
  // In order of arrival; a normal run ends with {2,-1} from the close box.
  std::vector<Heard> heard;
  std::function<void(int32_t)> onCommand;
};

// In the coordinates of the rectangle given: {150,10,270,90} yields {210,50}.
platform::Point Middle(const platform::Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// What the controls show after the event, to compare with before it.
struct Looks {
  std::string editText;
  std::vector<int32_t> listSelection, reListSelection, comboSelection;
  bool radioChecked = false, radio2Checked = false;
  int32_t focus = -1;
  friend bool operator==(const Looks&, const Looks&) = default;
};

// The values are matched to the members by position. The three selections have the same type, so
// swapping two of them would still compile; keep list, dialog list, combo box as in Looks.
Looks LooksOf(DialogDriver& d) {
  return Looks{d.Text(kEdit), d.Selection(kList), d.Selection(kReList), d.Selection(kCombo),
               d.IsChecked(kRadio),   d.IsChecked(kRadio2), d.FocusId()};
}

enum class Input { Key, RightClick };

// For a right click, key and mods are not used.
struct Case {
  const char* what;
  int32_t control;
  Input input;
  uint32_t key;
  uint32_t mods;
  int32_t kind;  // the kind the parent reads; 0: not reported, the control's normal handling
};

constexpr uint32_t kShift = platform::kMkShift;

// The rows without a kind matter as much as the others: they pin down differences between classes,
// such as Esc being reported by the edit but not by the button, and F2 by the dialog's list box
// but not by the plain one.
const Case kCases[] = {
    {"button Tab", kButton, Input::Key, platform::kVkTab, 0, CeTab},
    {"button Shift+Tab", kButton, Input::Key, platform::kVkTab, kShift, CeShiftTab},
    {"button Enter", kButton, Input::Key, platform::kVkReturn, 0, CeEnter},
    {"button Esc", kButton, Input::Key, platform::kVkEscape, 0, CeNone},
    {"button Down", kButton, Input::Key, platform::kVkDown, 0, CeNone},
    {"edit Tab", kEdit, Input::Key, platform::kVkTab, 0, CeTab},
    {"edit Shift+Tab", kEdit, Input::Key, platform::kVkTab, kShift, CeShiftTab},
    {"edit Enter", kEdit, Input::Key, platform::kVkReturn, 0, CeEnter},
    {"edit Esc", kEdit, Input::Key, platform::kVkEscape, 0, CeEsc},
    {"edit F2", kEdit, Input::Key, platform::kVkF2, 0, CeNone},
    {"combo Tab", kCombo, Input::Key, platform::kVkTab, 0, CeTab},
    {"combo Shift+Tab", kCombo, Input::Key, platform::kVkTab, kShift, CeShiftTab},
    {"combo Enter", kCombo, Input::Key, platform::kVkReturn, 0, CeEnter},
    {"combo Esc", kCombo, Input::Key, platform::kVkEscape, 0, CeEsc},
    {"combo Down", kCombo, Input::Key, platform::kVkDown, 0, CeNone},
    {"list right button", kList, Input::RightClick, 0, 0, CeRightButton},
    {"list F2", kList, Input::Key, platform::kVkF2, 0, CeNone},
    {"list Tab", kList, Input::Key, platform::kVkTab, 0, CeNone},
    {"dialog list right button", kReList, Input::RightClick, 0, 0, CeRightButton},
    {"dialog list F2", kReList, Input::Key, platform::kVkF2, 0, CeF2},
    {"dialog list Down", kReList, Input::Key, platform::kVkDown, 0, CeNone},
    {"radio Left", kRadio, Input::Key, platform::kVkLeft, 0, CeLeft},
    {"radio Up", kRadio, Input::Key, platform::kVkUp, 0, CeUp},
    {"radio Right", kRadio, Input::Key, platform::kVkRight, 0, CeRight},
    {"radio Down", kRadio, Input::Key, platform::kVkDown, 0, CeDown},
    {"radio Tab", kRadio, Input::Key, platform::kVkTab, 0, CeTab},
    {"radio Shift+Tab", kRadio, Input::Key, platform::kVkTab, kShift, CeShiftTab},
    {"radio Enter", kRadio, Input::Key, platform::kVkReturn, 0, CeEnter},
    {"radio Esc", kRadio, Input::Key, platform::kVkEscape, 0, CeEsc},
};

TEST(ZeltoControls, EachClassReportsItsKeysAndButtonsAndNothingOfThemReachesTheControl) {
  for (const Case& c : kCases) {
    // A new panel for each case, so no selection, focus or recorded command carries over from the
    // one before.
    Panel panel;
    Looks before, after;
    ScriptedDialogs script;
    script.Expect(kPanelTemplate, [&](DialogDriver& d) {
      // The focus is set before the snapshot, because moving it changes what Looks holds and would
      // otherwise count as an effect of the key.
      d.Focus(c.control);
      before = LooksOf(d);
      if (c.input == Input::Key) {
        d.Key(c.key, c.mods);
      } else {
        WindowDriver(panel).RightClick(Middle(d.Place(c.control)));
      }
      after = LooksOf(d);
      // Esc in the button has already ended the dialog by now, so the close box is pressed only if
      // the window still exists. That is also why the script accepts any end code.
      if (panel.IsCreated()) d.CloseBox();
    }, platform::testing::kAnyEndCode);
    panel.Execute();
    const auto* control = dynamic_cast<ZeltoControlEventType*>(panel.ChildWithId(c.control));
    // Without this check a wrong id would pass every unreported case, since nothing would be heard
    // from it.
    ASSERT_NE(control, nullptr) << c.what;
    if (c.kind != CeNone) {
      // The whole list is compared: a Tab in the edit must give {102,CeTab} and then {2,-1} from
      // the close box. If Enter also got through to the default button, an extra {1,-1} would
      // stand between them.
      EXPECT_EQ(panel.heard, (std::vector<Heard>{{c.control, c.kind}, {2, -1}})) << c.what << ": " << Show(panel.heard);
      EXPECT_TRUE(after == before) << c.what << ": the event reached the control";
    } else {
      // Commands from other ids are allowed here, as the usual handling may produce them: Esc in
      // the button arrives as {2,-1}.
      for (const Heard& h : panel.heard) EXPECT_NE(h.id, c.control) << c.what << ": reported";
    }
  }
}

// What the usual handling does with the keys a class does not report.
TEST(ZeltoControls, KeysAClassDoesNotReportGetTheirUsualHandling) {
  struct Usual {
    const char* what;
    int32_t control;
    uint32_t key;
    std::function<void(DialogDriver&, Panel&)> check;
    bool ends = false;  // the key itself ends the dialog
  };
  const Usual kUsual[] = {
      {"Esc in a button cancels the dialog", kButton, platform::kVkEscape,
       [](DialogDriver&, Panel& p) { EXPECT_EQ(p.heard, (std::vector<Heard>{{2, -1}})); }, true},
      {"Down in a combo box picks the next item", kCombo, platform::kVkDown,
       [](DialogDriver& d, Panel&) { EXPECT_EQ(d.Selection(kCombo), std::vector<int32_t>{1}); }},
      {"Down in a dialog's list box moves the selection", kReList, platform::kVkDown,
       [](DialogDriver& d, Panel&) { EXPECT_EQ(d.Selection(kReList), std::vector<int32_t>{2}); }},
      {"Tab in a list box moves the focus on", kList, platform::kVkTab,
       [](DialogDriver& d, Panel&) { EXPECT_NE(d.FocusId(), kList); }},
  };
  for (const Usual& u : kUsual) {
    Panel panel;
    ScriptedDialogs script;
    script.Expect(kPanelTemplate, [&](DialogDriver& d) {
      d.Focus(u.control);
      d.Key(u.key);
      u.check(d, panel);
      // Both ways out give end code 2, Esc as well as the close box, so one expected code serves
      // all rows.
      if (!u.ends) d.CloseBox();
    }, 2);
    EXPECT_EQ(panel.Execute(), 2) << u.what;
  }
  // Typing into the edit still types.
  Panel panel;
  ScriptedDialogs script;
  script.Expect(kPanelTemplate, [&](DialogDriver& d) {
    d.Focus(kEdit);
    // Getting the focus selects the whole text, so the caret is first put behind "abc"; otherwise
    // the typed x would replace it and leave just "x".
    panel.edit->SetSelection(3, 3);
    WindowDriver(panel).Type("x");
    EXPECT_EQ(d.Text(kEdit), "abcx");
    d.CloseBox();
  }, 2);
  panel.Execute();
}

TEST(ZeltoControls, AClickReportsKindZeroAndTheKindLastsOnlyUntilTheControlsNextEvent) {
  Panel panel;
  ScriptedDialogs script;
  script.Expect(kPanelTemplate, [&](DialogDriver& d) {
    d.Focus(kButton);
    d.Key(platform::kVkReturn);
    EXPECT_EQ(panel.heard.back(), (Heard{kButton, CeEnter}));
    // The Enter before it left a kind other than zero, so this shows that a click does not inherit
    // the kind of the last key.
    d.Click(kButton);  // a real press
    EXPECT_EQ(panel.heard.back(), (Heard{kButton, CeNone}));
    EXPECT_EQ(panel.button->GetEventType(), CeNone);

    struct Later {
      const char* what;
      std::function<void()> act;
    };
    // Each entry is one event that must clear the kind held by the edit.
    const Later kLater[] = {
        {"a mouse move", [&] { WindowDriver(*panel.edit).MouseMove({3, 3}); }},
        {"a repaint", [&] {
           panel.edit->Invalidate();
           WindowDriver::ProcessEvents();
         }},
        {"the focus leaving", [&] { d.Focus(kButton); }},
        {"the key released", [&] { WindowDriver(panel).KeyUp(platform::kVkTab); }},
    };
    for (const Later& later : kLater) {
      d.Focus(kEdit);
      // The key is pressed without being released, because the release is itself one of the events
      // that clear the kind. The panel only records the Tab, so the focus stays in the edit for
      // the step that follows.
      WindowDriver(panel).KeyDown(platform::kVkTab);
      ASSERT_EQ(panel.edit->GetEventType(), CeTab) << later.what;
      later.act();
      EXPECT_EQ(panel.edit->GetEventType(), CeNone) << later.what;
      WindowDriver(panel).KeyUp(platform::kVkTab);
    }
    d.CloseBox();
  }, 2);
  panel.Execute();
}

TEST(ZeltoControls, TheParentReadsTheKindEvenAfterMovingTheFocusAndRepaintingFirst) {
  Panel panel;
  // Focus loss and repainting clear the kind once the command is over, as the test above shows,
  // but must not do so while the parent is still handling it. EvCommand calls this hook first and
  // reads the kind afterwards.
  panel.onCommand = [&](int32_t id) {
    if (id != kEdit) return;
    // What a handler may do before it looks: none of it clears the kind.
    panel.combo->SetFocus();
    panel.edit->Invalidate();
    panel.edit->UpdateWindow();
    WindowDriver::ProcessEvents();
  };
  ScriptedDialogs script;
  script.Expect(kPanelTemplate, [&](DialogDriver& d) {
    d.Focus(kEdit);
    d.Key(platform::kVkTab, kShift);
    // The combo box has the focus because the hook put it there; the reported key moves nothing by
    // itself.
    EXPECT_EQ(d.FocusId(), kCombo);
    d.CloseBox();
  }, 2);
  panel.Execute();
  ASSERT_FALSE(panel.heard.empty());
  // The first entry is the edit's report; the close box adds its own after it.
  EXPECT_EQ(panel.heard.front(), (Heard{kEdit, CeShiftTab}));
}

TEST(ZeltoControls, TheEditSelectsItsFirstLineWhenItGetsTheFocus) {
  Panel panel;
  ScriptedDialogs script;
  script.Expect(kPanelTemplate, [&](DialogDriver& d) {
    // The focus starts elsewhere, so that the next line is a real change of focus.
    d.Focus(kButton);
    d.Focus(kEdit);
    // Starting from -1 makes the checks fail if GetSelection leaves the values untouched.
    int32_t start = -1, end = -1;
    panel.edit->GetSelection(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 3);
    // Tab with the whole text selected still leaves it whole.
    d.Key(platform::kVkTab);
    EXPECT_EQ(d.Text(kEdit), "abc");
    d.CloseBox();
  }, 2);
  panel.Execute();
}

}  // namespace
