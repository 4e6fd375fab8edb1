// Dialogs from templates: where Enter, Esc and the close box go, dialog units, the message
// dialog's template run end to end, windows made in code, and the scripted dialogs' own checks.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "dialogs/MessageDlgTemplate.h"
#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "platform/controls/Button.h"
#include "platform/controls/Static.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/ImageDc.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"

namespace {

using platform::ControlKind;
using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;

bool SameRect(const platform::Rect& a, const platform::Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Show(const platform::Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// Failures the seams report go here while it lives, instead of failing the test.
class CollectFailures {
 public:
  // The list is a function static shared by all instances, so it is emptied here; otherwise
  // messages gathered by an earlier instance would show up in this one's comparison.
  CollectFailures() {
    Messages().clear();
    platform::testing::SetFailureReporter([](const std::string& m) { Messages().push_back(m); });
  }
  // Installs a fresh reporter that fails the test instead of bringing back a saved one. Two
  // collectors alive at once would therefore not nest: the end of the inner one also ends the
  // outer one's collecting.
  ~CollectFailures() {
    platform::testing::SetFailureReporter([](const std::string& m) { ADD_FAILURE() << m; });
  }
  // Static, so the reporter lambda above can reach the list without capturing an instance.
  static std::vector<std::string>& Messages() {
    static std::vector<std::string> messages;
    return messages;
  }
};

// --- Enter, Esc and the close box reach the dialog's own handlers

enum : int32_t { kName = 301, kHelp = 9 };

// The columns are id, kind, text id, literal text, then x, y, width and height in dialog units,
// then style. OK is the one row with the default style, which is what the Enter routes rely on.
const platform::ControlTemplate kRoutingRows[] = {
    {kName, ControlKind::Edit, platform::kNoText, "", 5, 5, 80, 12, 0},
    {1, ControlKind::Button, platform::kNoText, "OK", 95, 5, 40, 14, platform::kBsDefault},
    {2, ControlKind::Button, platform::kNoText, "Cancel", 95, 22, 40, 14, 0},
    {kHelp, ControlKind::Button, platform::kNoText, "Help", 95, 39, 40, 14, 0},
};
const platform::DialogTemplate kRouting{9104, platform::kNoText, "Routing", platform::kDsCaption | platform::kDsSysMenu,
                                        0, 0, 140, 58, kRoutingRows, std::size(kRoutingRows)};
// A namespace-scope object, so template 9104 is registered during static initialisation and
// RoutingDialog can name it by number alone.
const platform::DialogTemplateRegistration kRoutingRegistration(kRouting);

// No row has the default style and no row has id 1, so an Enter that still arrives as command 1
// cannot have come from a button.
const platform::ControlTemplate kNoDefaultRows[] = {
    {kName, ControlKind::Edit, platform::kNoText, "", 5, 5, 80, 12, 0},
    {5, ControlKind::Button, platform::kNoText, "Go", 95, 5, 40, 14, 0},
};
const platform::DialogTemplate kNoDefault{9105, platform::kNoText, "No default", platform::kDsCaption, 0, 0, 140, 25,
                                          kNoDefaultRows, std::size(kNoDefaultRows)};
const platform::DialogTemplateRegistration kNoDefaultRegistration(kNoDefault);

class RoutingDialog : public platform::Dialog {
 public:
  explicit RoutingDialog(int32_t templateId = 9104) : Dialog(nullptr, templateId) {}
  // The id is recorded before anything decides about it, so commands also lists those that were
  // swallowed here or refused by CanClose.
  bool EvCommand(int32_t id) override {
    commands.push_back(id);
    if (id == kHelp) return true;  // stays open, as Help does
    // Returning true without calling the base keeps the command from the code that would end the
    // dialog.
    if (id == 2 && keepOpenOnCancel) return true;
    return Dialog::EvCommand(id);
  }
  bool CanClose() override { return allowClose && Dialog::CanClose(); }
  // The base runs first because the controls have to exist before one is looked up. The result of
  // ChildWithId(1) is used unchecked, so disableOk suits template 9104, which has a control 1, and
  // not 9105.
  void SetupWindow() override {
    Dialog::SetupWindow();
    if (disableOk) ChildWithId(1)->EnableWindow(false);
  }
  void SetDisabledOk() { disableOk = true; }
  bool disableOk = false;
  std::vector<int32_t> commands;
  bool keepOpenOnCancel = false;
  bool allowClose = true;
};

// One row of the routing table. setUp changes flags before the dialog runs, act drives it while it
// is open, commands is the complete list of ids in order of arrival, and endCode is both what the
// script expects and what Execute must return.
struct Route {
  const char* what;
  std::function<void(RoutingDialog&)> setUp;
  std::function<void(DialogDriver&)> act;
  std::vector<int32_t> commands;
  int32_t endCode;
};

TEST(Dialog, EnterEscAndTheCloseBoxGoThroughTheDialogsHandlers) {
  const auto none = [](RoutingDialog&) {};
  const Route kRoutes[] = {
      {"Enter in the edit: the default button", none, [](DialogDriver& d) { d.PressEnter(); }, {1}, 1},
      {"Esc", none, [](DialogDriver& d) { d.PressEscape(); }, {2}, 2},
      {"the close box", none, [](DialogDriver& d) { d.CloseBox(); }, {2}, 2},
      {"Enter on the focused Help button presses Help",
       none,
       [](DialogDriver& d) {
         // With focus on Help, Enter gives 9 and not the default button's 1. The handler swallows
         // 9, so Esc is needed to end the run: 9, then 2.
         d.Focus(kHelp);
         d.PressEnter();
         d.PressEscape();
       },
       {kHelp, 2},
       2},
      {"Enter while the default button is disabled does nothing",
       [](RoutingDialog& r) { r.SetDisabledOk(); },
       [](DialogDriver& d) {
         // The disabled OK button swallows Enter without a command, so the list holds just the 2
         // from Esc. A fallback that sent 1 anyway would show as an extra entry.
         d.PressEnter();
         d.PressEscape();
       },
       {2},
       2},
      {"a handler that takes command 2 keeps the dialog open",
       [](RoutingDialog& r) { r.keepOpenOnCancel = true; },
       [](DialogDriver& d) {
         // Esc and the close box each record a 2 that is swallowed, and the dialog is still open
         // for the click on OK, which ends it with 1.
         d.PressEscape();
         d.CloseBox();
         d.Click(1);
       },
       {2, 2, 1},
       1},
      {"OK asks CanClose",
       [](RoutingDialog& r) { r.allowClose = false; },
       [](DialogDriver& d) {
         // The click and the Enter both record 1, but CanClose refuses and the dialog stays. Esc
         // then ends it with 2 although allowClose is still false, so cancelling does not depend
         // on CanClose.
         d.Click(1);
         d.PressEnter();
         d.PressEscape();
       },
       {1, 1, 2},
       2},
  };
  for (const Route& route : kRoutes) {
    // A new dialog for each route, so the flags and the recorded commands start from their
    // defaults.
    RoutingDialog dialog;
    route.setUp(dialog);
    ScriptedDialogs script;
    // Focus is put in the edit first, so that Enter starts from a control that is not a button
    // unless the route moves it. The captured references stay valid because the steps run inside
    // Execute below.
    script.Expect(9104, [&](DialogDriver& d) {
      d.Focus(kName);
      route.act(d);
    }, route.endCode);
    EXPECT_EQ(dialog.Execute(), route.endCode) << route.what;
    EXPECT_EQ(dialog.commands, route.commands) << route.what;
  }
}

// Template 9105 has neither a default button nor a control with id 1, yet Enter must reach
// EvCommand as 1 and the base must end the dialog with it.
TEST(Dialog, EnterWithoutADefaultButtonSendsOk) {
  RoutingDialog dialog(9105);
  ScriptedDialogs script;
  script.Expect(9105, [](DialogDriver& d) { d.PressEnter(); }, 1);
  EXPECT_EQ(dialog.Execute(), 1);
  EXPECT_EQ(dialog.commands, std::vector<int32_t>{1});
}

// No template is registered under 9999, so Execute returns -1 before any window is made. The
// script is not consulted either: no run is recorded and no "unexpected dialog" message is
// collected.
TEST(Dialog, AnUnknownTemplateShowsNothingAndGivesMinusOne) {
  CollectFailures failures;
  ScriptedDialogs script;
  platform::Dialog dialog(nullptr, 9999);
  EXPECT_EQ(dialog.Execute(), -1);
  EXPECT_FALSE(dialog.IsCreated());
  EXPECT_TRUE(script.Runs().empty());
  EXPECT_TRUE(CollectFailures::Messages().empty());
}

// Text id 34 stands beside a literal. While the text source knows 34 its text wins, so "template
// text" must not appear in either run.
const platform::ControlTemplate kTextRows[] = {
    {1, ControlKind::Button, 34, "template text", 5, 5, 40, 14, platform::kBsDefault},
};
const platform::DialogTemplate kTexts{9106, platform::kNoText, "Texts", platform::kDsCaption, 0, 0, 60, 25, kTextRows,
                                      std::size(kTextRows)};
const platform::DialogTemplateRegistration kTextsRegistration(kTexts);

TEST(Dialog, ASecondRunOfTheSameDialogTakesTheTextsOfTheLanguageThen) {
  // Static, so the lambda below can read it without a capture. Changing the pointer between the
  // two runs acts as the change of language.
  static const char* language = "OK";
  platform::SetDialogTextSource([](int32_t id) -> const char* { return id == 34 ? language : nullptr; });
  platform::Dialog dialog(nullptr, 9106);
  ScriptedDialogs script;
  // Expectations are used up in the order they were added, one per Execute, so two entries for the
  // same template check the first and the second run separately.
  script.Expect(9106, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(1), "OK");
    d.PressEnter();
  }, 1);
  script.Expect(9106, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(1), "\x8A\x6D\x94\x46");
    d.PressEnter();
  }, 1);
  EXPECT_EQ(dialog.Execute(), 1);
  language = "\x8A\x6D\x94\x46";  // "確認"
  EXPECT_EQ(dialog.Execute(), 1);
  // The template has one row, so a second run that built its controls anew next to the old ones
  // would give 2 here.
  EXPECT_EQ(dialog.Children().size(), 1u) << "the second run reuses the controls of the first";
  // The source is global, so it is removed again; otherwise later tests would get its text for id
  // 34 in place of their templates' literals.
  platform::SetDialogTextSource(nullptr);
}

// --- Dialog units: the About box's template

const platform::ControlTemplate kAboutRows[] = {
    {2004, ControlKind::Static, platform::kNoText, "", 45, 6, 132, 18, platform::kSsCentre},
    {2001, ControlKind::Static, platform::kNoText, "", 3, 29, 216, 9, platform::kSsCentre},
    {2002, ControlKind::Static, platform::kNoText, "", 3, 51, 216, 21, platform::kSsCentre},
    {2003, ControlKind::Static, platform::kNoText, "", 129, 81, 90, 12, platform::kSsRight},
    {1, ControlKind::Button, 34, "OK", 91, 81, 40, 14, platform::kBsDefault},
};
const platform::DialogTemplate kAbout{2000, platform::kNoText, "About", platform::kDsCaption | platform::kDsSysMenu |
                                      platform::kDsModalFrame, 10, 23, 222, 104, kAboutRows, std::size(kAboutRows)};

// Columns of the shot inside r that hold a dark pixel: first and last, -1 when none.
std::pair<int32_t, int32_t> InkColumns(const platform::Bitmap& shot, const platform::Rect& r) {
  // Scans column by column and leaves a column at its first dark pixel. first is set once while
  // last moves on with each hit, so gaps between letters do not matter and both ends are
  // inclusive.
  int32_t first = -1, last = -1;
  for (int32_t x = r.left; x < r.right; ++x)
    for (int32_t y = r.top; y < r.bottom; ++y) {
      const platform::Colour c = shot.PixelAt(x, y);
      // The sum of the three channels runs from 0 to 765. Black gives 0 and counts as ink, while a
      // grey of 70, 70, 70 gives 210 and does not.
      if (c.r + c.g + c.b < 200) {
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
  return {first, last};
}

// Rows of the shot inside r that hold a dark pixel.
int32_t InkRows(const platform::Bitmap& shot, const platform::Rect& r) {
  // Counts each row at most once, and blank rows between two lines of text are not counted. The
  // result is the number of inked rows, not the height of the text block.
  int32_t rows = 0;
  for (int32_t y = r.top; y < r.bottom; ++y)
    for (int32_t x = r.left; x < r.right; ++x) {
      const platform::Colour c = shot.PixelAt(x, y);
      if (c.r + c.g + c.b < 200) {
        ++rows;
        break;
      }
    }
  return rows;
}

TEST(Dialog, DialogUnitsOfTheAboutBoxBecomePixelsOfTheDialogFont) {
  // If the program's own template 2000 is linked in, that one is tested. The table above is
  // registered just when there is none, since a second, different table under a number already
  // taken is refused.
  const platform::DialogTemplate* about = platform::FindDialogTemplate(2000);
  if (!about) {
    ASSERT_TRUE(platform::RegisterDialogTemplate(kAbout));
    about = &kAbout;
  }
  // The font's own metrics, read through a device context.
  platform::Bitmap one(1, 1);
  // The bitmap is there to give the device context something to stand on; nothing is drawn into
  // it.
  platform::ImageDc dc(one);
  dc.SelectFont(platform::DialogFont());
  const platform::TextMetrics metrics = dc.GetTextMetrics();
  const platform::DialogBaseUnits base = platform::CurrentDialogBaseUnits();
  EXPECT_EQ(base.x, metrics.averageCharWidth);
  EXPECT_EQ(base.y, metrics.height);

  platform::Dialog dialog(nullptr, 2000);
  // Read before Execute: the base units are known without a window having been made.
  EXPECT_EQ(dialog.BaseUnits().x, base.x);
  ScriptedDialogs script;
  script.Expect(2000, [&](DialogDriver& d) {
    // The template's 222 x 104 is the size of the client area, without caption and frame. With
    // base units of 8 x 16 that would be 444 x 208 pixels.
    const platform::Rect client = dialog.GetClientRect();
    EXPECT_EQ(client.right, platform::DialogXToPixels(222, base));
    EXPECT_EQ(client.bottom, platform::DialogYToPixels(104, base));
    // Goes through the table that is in use, so the checks hold whether it is the program's or the
    // one in this test.
    for (size_t i = 0; i < about->controlCount; ++i) {
      const platform::ControlTemplate& row = about->controls[i];
      const platform::Rect want = platform::DialogRectToPixels(row.x, row.y, row.cx, row.cy, base);
      EXPECT_TRUE(SameRect(d.Place(row.id), want)) << row.id << ": " << Show(d.Place(row.id)) << " for " << Show(want);
    }
    // Centred and right-aligned texts, as the user sees them.
    d.SetText(2001, "Version 1.0");
    // The texts are set here because these rows have none in the table above, and alignment can be
    // measured just where there is ink.
    d.SetText(2003, "Build 7");
    const platform::Bitmap shot = d.Grab();
    const platform::Rect centred = d.Place(2001);
    const auto [left, right] = InkColumns(shot, centred);
    ASSERT_GE(left, 0);
    // right is the last inked column itself, hence the extra 1. In a box from 0 to 100 with ink in
    // 20 to 79, both margins are 20.
    EXPECT_NEAR(left - centred.left, centred.right - 1 - right, 3);
    const platform::Rect righted = d.Place(2003);
    const auto [rLeft, rRight] = InkColumns(shot, righted);
    ASSERT_GE(rLeft, 0);
    EXPECT_GE(rRight, righted.right - 4);
    // Ink close to the right edge could also come from a text that fills the box, so the left
    // third has to be empty as well. In a box 180 pixels wide the ink must start beyond column 60.
    EXPECT_GT(rLeft - righted.left, (righted.right - righted.left) / 3);
    d.PressEnter();
  }, 1);
  EXPECT_EQ(dialog.Execute(), 1);
}

// --- The message dialog's template, end to end

// The message dialog's own part: buttons not in the mask hidden, the message in its box.
class MessageLike : public platform::Dialog {
 public:
  MessageLike(int32_t mask, std::string text) : Dialog(nullptr, kMessageDlgTemplateId), mask_(mask), text_(std::move(text)) {}
  void SetupWindow() override {
    Dialog::SetupWindow();
    // Each pair is a mask bit and the id of the button it keeps. Mask 3 is 1 + 2 and shows OK and
    // Cancel; mask 5 is 1 + 4 and shows OK and Help, whose id is 9.
    const int32_t buttons[][2] = {{1, 1}, {2, 2}, {4, 9}};
    for (const auto& b : buttons)
      if (!(mask_ & b[0])) ChildWithId(b[1])->ShowWindow(platform::kSwHide);
    // The cast result is used at once, so the template's text control has to be a Static. This
    // must follow the base call, which sets up the controls.
    dynamic_cast<platform::Static*>(ChildWithId(kMessageDlgTextId))->SetText(text_.c_str());
  }

 private:
  int32_t mask_;
  std::string text_;
};

// Works out where a control belongs straight from the template row, independent of the running
// dialog. An id without a row gives a value-initialised Rect.
platform::Rect TemplatePlace(int32_t id, const platform::DialogBaseUnits& base) {
  for (size_t i = 0; i < kMessageDlgTemplate.controlCount; ++i) {
    const platform::ControlTemplate& row = kMessageDlgTemplate.controls[i];
    if (row.id == id) return platform::DialogRectToPixels(row.x, row.y, row.cx, row.cy, base);
  }
  return platform::Rect{};
}

// Three scripted runs of one template: mask 3 cancelled, mask 5 cancelled, mask 5 accepted. The
// expectations must stand in the order of the Execute calls further down.
TEST(Dialog, TheMessageDialogsTemplateRunsEndToEnd) {
  const std::string message =
      "The file format, distance range, etc. are different.\nReset the file.";
  const platform::DialogBaseUnits base = platform::CurrentDialogBaseUnits();
  ScriptedDialogs script;
  script.Expect(kMessageDlgTemplateId, [&](DialogDriver& d) {
    EXPECT_EQ(d.Caption(), "Message");
    EXPECT_TRUE(d.IsVisible(1));
    EXPECT_TRUE(d.IsVisible(2));
    EXPECT_FALSE(d.IsVisible(kHelp));
    EXPECT_EQ(d.Text(kMessageDlgTextId), message);
    for (int32_t id : {int32_t{1}, int32_t{2}, int32_t{kHelp}, kMessageDlgTextId})
      EXPECT_TRUE(SameRect(d.Place(id), TemplatePlace(id, base))) << id;
    // The text is centred in its box and takes two lines there.
    const platform::Bitmap shot = d.Grab();
    const platform::Rect box = d.Place(kMessageDlgTextId);
    const auto [left, right] = InkColumns(shot, box);
    ASSERT_GE(left, 0);
    EXPECT_NEAR(left - box.left, box.right - 1 - right, 4);
    // One line of text can ink at most base.y rows, for instance 16 with a 16 pixel font, so a
    // larger count means a second line.
    EXPECT_GT(InkRows(shot, box), base.y) << "more than one line";
    // What the Help button would show is not there: its place is dialog background.
    const platform::Rect help = d.Place(kHelp);
    // A first column of -1 means no dark pixel, so neither the caption nor the border of the
    // hidden button was painted.
    EXPECT_EQ(InkColumns(shot, help).first, -1);
    d.PressEscape();
  }, platform::kIdCancel);
  script.Expect(kMessageDlgTemplateId, [&](DialogDriver& d) {
    // OK and Help: a gap where Cancel would be, and Esc still gives 2.
    EXPECT_FALSE(d.IsVisible(2));
    EXPECT_TRUE(d.IsVisible(kHelp));
    EXPECT_TRUE(SameRect(d.Place(kHelp), TemplatePlace(kHelp, base)));
    d.PressEscape();
  }, platform::kIdCancel);
  script.Expect(kMessageDlgTemplateId, [](DialogDriver& d) { d.PressEnter(); }, platform::kIdOk);

  MessageLike question(3, message);
  EXPECT_EQ(question.Execute(), platform::kIdCancel);
  MessageLike notice(5, "Done.");
  EXPECT_EQ(notice.Execute(), platform::kIdCancel);
  MessageLike again(5, "Done.");
  EXPECT_EQ(again.Execute(), platform::kIdOk);
  // An assertion that stops the test, because the next line indexes the list.
  ASSERT_EQ(script.Runs().size(), 3u);
  EXPECT_EQ(script.Runs()[0].name, "dialog 2280");
}

// --- Windows made in code

class CodePopup : public platform::Window {
 public:
  // The buttons are created with this window as their parent and no pointer to them is kept here;
  // they are found again through their ids.
  CodePopup() {
    SetStyle(platform::kWsPopup | platform::kWsCaption);
    SetPlacement(40, 40, 200, 80);
    new platform::Button(this, 101, "Seven", 10, 10, 80, 24);
    new platform::Button(this, 102, "Nested", 100, 10, 80, 24);
  }
  bool EvCommand(int32_t id) override {
    if (id == 101) EndModal(7);
    // Execute returns when the inner dialog has ended, so nested holds its end code before the
    // popup handles its next command.
    if (id == 102) nested = RoutingDialog().Execute();
    return id == 101 || id == 102;
  }
  int32_t nested = 0;
};

TEST(Dialog, AWindowMadeInCodeRunsModallyAndEndsWithItsCode) {
  CodePopup popup;
  ScriptedDialogs script;
  // A window made in code has no template number, so the script knows it by its class name.
  script.ExpectWindow("CodePopup", [](DialogDriver& d) {
    d.Click(102);  // a dialog opened from the window runs its own steps first
    d.Click(101);
  }, 7);
  script.Expect(9104, [](DialogDriver& d) { d.PressEnter(); }, 1);
  EXPECT_EQ(popup.Execute(), 7);
  EXPECT_EQ(popup.nested, 1);
  // Runs are listed in the order they ended. The popup opened first, but dialog 9104 closed inside
  // it and therefore comes first.
  ASSERT_EQ(script.Runs().size(), 2u);
  EXPECT_EQ(script.Runs()[0].name, "dialog 9104");
  EXPECT_EQ(script.Runs()[1].name, "window CodePopup");
}

// --- What the scripted dialogs catch

TEST(ScriptedDialogs, ReportWhatWentOtherThanScripted) {
  // Each case breaks a script in one way and compares the complete list of messages, so an extra
  // report fails the case just as a missing one does.
  struct Case {
    const char* what;
    std::function<void()> run;
    std::vector<std::string> failures;
  };
  const Case kCases[] = {
      {"a dialog nobody expected",
       [] {
         ScriptedDialogs script;
         RoutingDialog dialog;
         // A dialog without an expectation does not hang: its Execute returns 2, the same code as
         // a cancel.
         EXPECT_EQ(dialog.Execute(), 2);
       },
       {"unexpected dialog 9104"}},
      {"another dialog than the one expected",
       [] {
         ScriptedDialogs script;
         // One message is expected in all, so the expectation for 9105 must not also be reported
         // as one that never ran.
         script.Expect(9105, [](DialogDriver&) {});
         RoutingDialog dialog;
         EXPECT_EQ(dialog.Execute(), 2);
       },
       {"dialog 9104 where dialog 9105 was expected"}},
      {"steps that leave the dialog open",
       [] {
         ScriptedDialogs script;
         // Typing ends nothing, so the steps run out with the dialog open. It is then closed with
         // 2 and reported.
         script.Expect(9104, [](DialogDriver& d) { d.Type(kName, "x"); });
         RoutingDialog dialog;
         EXPECT_EQ(dialog.Execute(), 2);
       },
       {"dialog 9104 is still open after its steps"}},
      {"another end code",
       [] {
         ScriptedDialogs script;
         script.Expect(9104, [](DialogDriver& d) { d.PressEscape(); }, 1);
         RoutingDialog dialog;
         dialog.Execute();
       },
       {"dialog 9104 ended with 2 where 1 was expected"}},
      {"a dialog that never came",
       [] {
         ScriptedDialogs script;
         // No dialog runs here, so the report can come from nowhere but the destructor of script
         // at the end of this lambda.
         script.Expect(9104, [](DialogDriver&) {});
       },
       {"expected dialog 9104 never ran"}},
      {"no script at all: the dialog never shows",
       [] {
         // With no ScriptedDialogs alive the result is still 2, unlike the -1 of an unknown
         // template, and no window is created.
         RoutingDialog dialog;
         EXPECT_EQ(dialog.Execute(), 2);
         EXPECT_FALSE(dialog.IsCreated());
       },
       {"unexpected dialog 9104"}},
  };
  for (const Case& c : kCases) {
    // A new collector per case empties the list, and it outlives run so that messages from the
    // script's destructor are caught. The expectations inside the cases go straight to the test
    // framework and not into this list.
    CollectFailures failures;
    c.run();
    EXPECT_EQ(CollectFailures::Messages(), c.failures) << c.what;
  }
}

}  // namespace
