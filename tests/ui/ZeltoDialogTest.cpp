// The dialog base: its standard buttons (bound once, captioned in the language of each showing,
// hidden by their flags), Help and Initialize, the colours the user sees and the centring.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "core/ZeltoLib.h"
#include "platform/Text.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/ScreenMetrics.h"
#include "platform/gdi/SystemColours.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/HelpRecorder.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/WindowDriver.h"
#include "tests/core/GlobalFixture.h"
#include "ui/ZeltoDialog.h"

namespace {

using platform::ControlKind;
using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;

// kTemplate ties three places together: the template row data below, the constructor of Standard
// and the id passed to script.Expect. Change it in one place alone and the script waits for a
// dialog that does not come up. The control ids stay apart from the kIdDlg ids, which belong to
// the standard buttons.
enum : int32_t { kLabel = 301, kEdit = 302, kList = 303, kCheck = 304, kRadio = 305, kTemplate = 9311 };

// The standard buttons carry "tmpl ..." texts on purpose: a caption set by the dialog base can
// then be told from one left as the template had it. The label ends at 5 + 12 = 17 and the edit
// starts at 22, which leaves a strip of bare dialog for the colour test to probe.
const platform::ControlTemplate kRows[] = {
    {kLabel, ControlKind::Static, platform::kNoText, "", 5, 5, 60, 12, platform::kSsNoWrap},
    {kEdit, ControlKind::Edit, platform::kNoText, "", 5, 22, 60, 12, 0},
    {kList, ControlKind::ListBox, platform::kNoText, "", 75, 5, 60, 40, 0},
    {kCheck, ControlKind::CheckBox, platform::kNoText, "c", 5, 36, 40, 10, 0},
    {kRadio, ControlKind::RadioButton, platform::kNoText, "r", 140, 5, 28, 10, 0},
    {kIdDlgOk, ControlKind::Button, platform::kNoText, "tmpl ok", 5, 50, 36, 12, platform::kBsDefault},
    {kIdDlgCancel, ControlKind::Button, platform::kNoText, "tmpl cancel", 45, 50, 36, 12, 0},
    {kIdDlgHelp, ControlKind::Button, platform::kNoText, "tmpl help", 85, 50, 36, 12, 0},
    {kIdDlgInitialize, ControlKind::Button, platform::kNoText, "tmpl init", 125, 50, 36, 12, 0},
};
const platform::DialogTemplate kDialog{kTemplate, platform::kNoText, "Base", platform::kDsCaption | platform::kDsSysMenu,
                                       0, 0, 170, 70, kRows, std::size(kRows)};
// Built during static initialisation, so the template is known by the time a test constructs a
// Standard, which names it by id alone.
const platform::DialogTemplateRegistration kRegistration(kDialog);

// Counts the calls that reach the Initialize override, and gives out the bound OK button so that a
// test can compare the pointer before and after a second CreateOkButton.
class Standard : public ZeltoDialog {
 public:
  Standard() : ZeltoDialog(nullptr, kTemplate) {}
  void Initialize() override { ++initialized; }
  int initialized = 0;
  platform::Button* Ok() const { return OkButton; }
};

// Adds up the matches instead of stopping at the first, so a second button made under the same id
// shows as 2. It looks at direct children only.
int CountChildren(const platform::Window& w, int32_t id) {
  int n = 0;
  for (const platform::Window* c : w.Children()) n += c->Id() == id;
  return n;
}

class ZeltoDialogTest : public GlobalFixture {};

TEST_F(ZeltoDialogTest, StandardButtonsAreBoundOnceCaptionedAtEachShowingAndHiddenByTheirFlags) {
  Standard dialog;
  dialog.CreateOkButton();
  platform::Button* first = dialog.Ok();
  // A repeated call has to keep the first binding: same pointer, and still one child with that id.
  dialog.CreateOkButton();
  EXPECT_EQ(dialog.Ok(), first);
  EXPECT_EQ(CountChildren(dialog, kIdDlgOk), 1);
  dialog.CreateCancelButton();
  dialog.CreateInitializeButton();
  // Set after the button is bound and before Execute; both showings below run with it, so the flag
  // has to hold beyond the first one.
  dialog.CancelShown = 0;

  Lib().SetLanguage(1);
  ScriptedDialogs script;
  // The two scripts are used up in order, one for each Execute. The closing 2 agrees with what
  // Execute returns for Esc and for the close box; the other tests use 1 for OK and Enter.
  script.Expect(kTemplate, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(kIdDlgOk), "OK");
    EXPECT_EQ(d.Text(kIdDlgCancel), "Cancel") << "a hidden button is captioned too";
    EXPECT_FALSE(d.IsVisible(kIdDlgCancel));
    EXPECT_EQ(d.Text(kIdDlgInitialize), "Initialize");
    EXPECT_EQ(d.Text(kIdDlgHelp), "tmpl help") << "only a bound button is captioned";
    EXPECT_TRUE(d.IsVisible(kIdDlgHelp));
    d.PressEscape();  // no Cancel button shown: Esc still cancels
  }, 2);
  script.Expect(kTemplate, [](DialogDriver& d) {
    // The expected captions are turned from UTF-8 into CP932 because the dialog holds its texts as
    // CP932 bytes; a plain literal would not match.
    EXPECT_EQ(d.Text(kIdDlgCancel), platform::Utf8ToCp932("ｷｬﾝｾﾙ"));
    EXPECT_EQ(d.Text(kIdDlgInitialize), platform::Utf8ToCp932("初期化"));
    EXPECT_FALSE(d.IsVisible(kIdDlgCancel));
    d.CloseBox();
  }, 2);
  EXPECT_EQ(dialog.Execute(), 2);
  // The same dialog object is shown again in another language. Captions fixed once in the Create
  // calls would still be English here, so they must be set in Execute.
  Lib().SetLanguage(0);
  EXPECT_EQ(dialog.Execute(), 2);
  EXPECT_EQ(CountChildren(dialog, kIdDlgOk), 1);
  Lib().SetLanguage(1);
}

TEST_F(ZeltoDialogTest, HelpOpensTheTopicOnceWithOrWithoutAHelpButtonAndNothingForMinusOne) {
  struct Case {
    int32_t topic;
    bool bindHelp;
    size_t calls;
    std::string file;
  };
  const std::string programHelp = std::string(global_->GetProgramDirectory()) + "/KX6604B.HLP";
  const std::string reportHelp = std::string(global_->GetProgramDirectory()) + "/REPORT.HLP";
  // The topic picks the help file as well as the context: 36 opens the program's file and 60 the
  // report's. Topic -1 records no call, with or without a bound button.
  const Case kCases[] = {
      {-1, true, 0, ""}, {-1, false, 0, ""}, {36, true, 1, programHelp}, {36, false, 1, programHelp},
      {60, false, 1, reportHelp},
  };
  for (const Case& c : kCases) {
    // Made afresh in each round, so the number of calls counts from zero for the case at hand.
    platform::testing::ScopedHelpRecorder help;
    Standard dialog;
    if (c.bindHelp) dialog.CreateHelpButton();
    dialog.HelpTopic = c.topic;
    ScriptedDialogs script;
    script.Expect(kTemplate, [](DialogDriver& d) {
      d.Click(kIdDlgHelp);
      EXPECT_TRUE(d.IsVisible(kIdDlgHelp)) << "Help leaves the dialog open";
      d.Click(kIdDlgOk);
    }, 1);
    EXPECT_EQ(dialog.Execute(), 1) << c.topic;
    ASSERT_EQ(help.Calls().size(), c.calls) << c.topic;
    // Stops before Calls()[0] and HelpContextTable[-1] would be read for the cases without a call.
    if (c.calls == 0) continue;
    EXPECT_EQ(help.Calls()[0].kind, platform::testing::HelpCall::Context);
    EXPECT_EQ(help.Calls()[0].context, HelpContextTable[c.topic]);
    EXPECT_EQ(help.Calls()[0].file, c.file);
  }
}

TEST_F(ZeltoDialogTest, TheInitializeButtonCallsInitializeAndLeavesTheDialogOpen) {
  Standard dialog;
  dialog.CreateInitializeButton();
  ScriptedDialogs script;
  script.Expect(kTemplate, [&](DialogDriver& d) {
    d.Click(kIdDlgInitialize);
    d.Click(kIdDlgInitialize);
    // Checked while the dialog is still up: the second click could not count if the first had
    // closed it.
    EXPECT_EQ(dialog.initialized, 2);
    d.Click(kIdDlgOk);
  }, 1);
  EXPECT_EQ(dialog.Execute(), 1);
}

bool Same(platform::Colour a, platform::Colour b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
std::string Show(platform::Colour c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

TEST_F(ZeltoDialogTest, TheDialogItsStaticsAndButtonsAreGreyWhileEditsAndListsKeepTheWindowColour) {
  Standard dialog;
  dialog.CreateOkButton();
  const platform::Colour grey(192, 192, 192);
  const platform::Colour window = platform::WindowColour();
  // If the window colour were this grey too, the table below could not tell the two kinds of
  // control apart.
  ASSERT_FALSE(Same(grey, window));
  ScriptedDialogs script;
  script.Expect(kTemplate, [&](DialogDriver& d) {
    // The template leaves the label empty; with a text in place, the probe beside it shows what
    // the static paints behind its letters.
    d.SetText(kLabel, "Label");
    const platform::Bitmap shot = d.Grab();
    const platform::Rect label = d.Place(kLabel);
    const platform::Rect edit = d.Place(kEdit);
    const platform::Rect list = d.Place(kList);
    const platform::Rect check = d.Place(kCheck);
    const platform::Rect radio = d.Place(kRadio);
    // Probe points lie near the right or bottom edges, away from the texts, so that they hit
    // background and not a letter.
    const struct {
      const char* what;
      platform::Point at;
      platform::Colour want;
    } kSpots[] = {
        {"the dialog", {label.left, (label.bottom + edit.top) / 2}, grey},
        {"behind the static's text", {label.right - 2, label.bottom - 2}, grey},
        {"inside the edit", {edit.right - 5, (edit.top + edit.bottom) / 2}, window},
        {"inside the list", {list.right - 5, list.bottom - 5}, window},
        {"behind a check box's text", {check.right - 2, check.bottom - 1}, grey},
        {"behind a radio button's text", {radio.right - 2, radio.bottom - 1}, grey},
    };
    for (const auto& spot : kSpots) {
      const platform::Colour c = shot.PixelAt(spot.at.x, spot.at.y);
      EXPECT_TRUE(Same(c, spot.want)) << spot.what << ": " << Show(c) << " for " << Show(spot.want);
    }
    d.PressEnter();
  }, 1);
  EXPECT_EQ(dialog.Execute(), 1);
}

TEST_F(ZeltoDialogTest, TheDialogIsCentredOnTheScreenAndNotAboveItsTop) {
  struct Case {
    int32_t width, height;
  };
  // The second screen is only 60 pixels high, to reach the limit at the top. For a dialog 160
  // high, (60 - 160) / 2 is -50, and the limit makes it 0.
  for (const Case& c : {Case{1024, 768}, Case{1024, 60}}) {
    platform::ScreenMetrics screen;
    screen.widthPixels = c.width;
    screen.heightPixels = c.height;
    platform::SetScreenMetrics(screen);
    Standard dialog;
    platform::Rect placed{};
    ScriptedDialogs script;
    script.Expect(kTemplate, [&](DialogDriver& d) {
      // Copied out while the dialog is shown, because the checks run after Execute has returned.
      placed = dialog.GetWindowRect();
      d.PressEscape();
    }, 2);
    dialog.Execute();
    // Put back before the checks, so that the made-up screen does not reach whatever runs next.
    platform::ResetScreenMetrics();
    const int32_t w = placed.right - placed.left;
    const int32_t h = placed.bottom - placed.top;
    EXPECT_EQ(placed.left, (c.width - w) / 2) << c.width;
    EXPECT_EQ(placed.top, std::max(0, (c.height - h) / 2)) << c.height;
  }
}

TEST_F(ZeltoDialogTest, AChildWindowIsCentredOnTheScreenThroughItsParentsCoordinates) {
  platform::Window top;
  top.SetStyle(platform::kWsPopup);
  // The parent stands away from the screen's corner so that a missed conversion shows. On a screen
  // 1024 wide the child belongs at (1024 - 200) / 2 = 412; with the parent's client area starting
  // at 100, its own placement must be 312.
  top.SetPlacement(100, 50, 600, 500);
  auto* child = new platform::Window(&top);
  child->SetStyle(platform::kWsChild | platform::kWsVisible);
  child->SetPlacement(5, 5, 200, 100);
  platform::testing::WindowDriver(top).Show();
  const platform::ScreenMetrics screen = platform::GetScreenMetrics();
  CenterWindowOnScreen(*child);
  const platform::Rect r = child->GetWindowRect();
  EXPECT_EQ(r.left, (screen.widthPixels - 200) / 2);
  EXPECT_EQ(r.top, (screen.heightPixels - 100) / 2);
  // Centring may move the window but must keep its size.
  EXPECT_EQ(r.right - r.left, 200);
  EXPECT_EQ(r.bottom - r.top, 100);
}

}  // namespace
