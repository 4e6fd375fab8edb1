// The program's message dialog, run for real through the message service: which buttons show
// where, what Help, Esc, the close box and OK do, and the message as the user reads it.
#include <gtest/gtest.h>

#include <string>

#include "core/ZeltoLib.h"
#include "dialogs/MessageDlg.h"
#include "dialogs/MessageDlgTemplate.h"
#include "platform/DialogTemplate.h"
#include "platform/gdi/Bitmap.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/HelpRecorder.h"
#include "platform/testing/ScriptedDialogs.h"
#include "tests/core/GlobalFixture.h"

namespace {

using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;

// Runs the message dialog under scripted steps and checks what it shows and which end code the
// caller gets. The fixture installs MessageDlg's runner, so Lib().ShowMessageDialog opens the real
// dialog; one block at the end builds a MessageDlg directly instead. A script is filled with
// Expect before the call that opens the dialog, because that call plays the steps and returns only
// when the dialog has ended. TemplatePlace turns a template row into pixels and HasInk searches a
// grabbed picture there, so that even a hidden button's place can be checked.
platform::Rect TemplatePlace(int32_t id) {
  const platform::DialogBaseUnits base = platform::CurrentDialogBaseUnits();
  for (size_t i = 0; i < kMessageDlgTemplate.controlCount; ++i) {
    const platform::ControlTemplate& row = kMessageDlgTemplate.controls[i];
    if (row.id == id) return platform::DialogRectToPixels(row.x, row.y, row.cx, row.cy, base);
  }
  // An id that no row has gives an empty rectangle, not a failure.
  return platform::Rect{};
}

// Whether the shot holds a dark pixel inside r.
bool HasInk(const platform::Bitmap& shot, const platform::Rect& r) {
  // Right and bottom are exclusive, so an empty rectangle is never sampled and gives false.
  for (int32_t y = r.top; y < r.bottom; ++y)
    for (int32_t x = r.left; x < r.right; ++x) {
      const platform::Colour c = shot.PixelAt(x, y);
      // The three channels are summed: (60, 60, 60) makes 180 and counts as ink, while a middle
      // grey of (128, 128, 128) makes 384 and does not, so a grey button face alone is no ink.
      if (c.r + c.g + c.b < 200) return true;
    }
  return false;
}

class MessageDlgTest : public GlobalFixture {
 protected:
  void SetUp() override {
    GlobalFixture::SetUp();
    previous_ = Lib().SetMessageDialogRunner(MessageDlg::Runner());
  }
  // The former runner goes back before the base teardown, the reverse of the order in SetUp.
  void TearDown() override {
    Lib().SetMessageDialogRunner(previous_);
    GlobalFixture::TearDown();
  }
  MessageDialogRunner* previous_ = nullptr;
};

TEST_F(MessageDlgTest, ANoticeWithHelpShowsOkAndHelpWithTheGapHelpStaysOpenAndEscGivesTwo) {
  platform::testing::ScopedHelpRecorder help;
  const std::string message = "Memorizing the current settings on the display.";
  ScriptedDialogs script;
  script.Expect(kMessageDlgTemplateId, [&](DialogDriver& d) {
    EXPECT_EQ(d.Caption(), Lib().GetText(133));
    EXPECT_EQ(d.Text(kMessageDlgTextId), message);
    EXPECT_TRUE(d.IsVisible(kIdDlgOk));
    EXPECT_FALSE(d.IsVisible(kIdDlgCancel));
    EXPECT_TRUE(d.IsVisible(kIdDlgHelp));
    EXPECT_EQ(d.Text(kIdDlgOk), "OK");
    EXPECT_EQ(d.Text(kIdDlgHelp), "Help");
    // At their places in the template, Cancel's left empty.
    const platform::Rect ok = d.Place(kIdDlgOk);
    const platform::Rect helpButton = d.Place(kIdDlgHelp);
    EXPECT_EQ(ok.left, TemplatePlace(kIdDlgOk).left);
    EXPECT_EQ(helpButton.left, TemplatePlace(kIdDlgHelp).left);
    const platform::Rect gap = TemplatePlace(kIdDlgCancel);
    // The space between OK and Help must be wider than Cancel itself; had Help moved up into the
    // free place, this would fail.
    EXPECT_GT(helpButton.left - ok.right, gap.right - gap.left);
    const platform::Bitmap shot = d.Grab();
    EXPECT_FALSE(HasInk(shot, gap)) << "the hidden Cancel button shows";
    EXPECT_TRUE(HasInk(shot, ok));
    EXPECT_TRUE(HasInk(shot, helpButton));
    EXPECT_TRUE(HasInk(shot, d.Place(kMessageDlgTextId)));

    d.Click(kIdDlgHelp);
    EXPECT_TRUE(d.IsVisible(kIdDlgOk)) << "Help closed the dialog";
    ASSERT_EQ(help.Calls().size(), 1u);
    EXPECT_EQ(help.Calls()[0].kind, platform::testing::HelpCall::Context);
    // The topic 48 given to ShowMessageDialog is an index into HelpContextTable; the help call
    // carries the table's value, not 48.
    EXPECT_EQ(help.Calls()[0].context, HelpContextTable[48]);
    d.PressEscape();
  }, 2);
  EXPECT_EQ(Lib().ShowMessageDialog(message.c_str(), 48, kMessageDlgOk | kMessageDlgHelp), 2);
  // Counted again after the end: Esc must not have asked for help a second time.
  EXPECT_EQ(help.Calls().size(), 1u);
}

TEST_F(MessageDlgTest, AQuestionEndsWithOneOnOkAndWithTwoOnCancelEscOrTheCloseBox) {
  struct Case {
    const char* what;
    uint32_t mask;
    // A plain function pointer, so the steps in the table cannot capture anything.
    void (*act)(DialogDriver&);
    int32_t result;
  };
  // Mask 7 shows Cancel and mask 5 leaves it out: the two differ in bit 2 only. With 5, the close
  // box must still end with 2.
  const Case kCases[] = {
      {"OK", 7, [](DialogDriver& d) { d.Click(kIdDlgOk); }, 1},
      {"Enter", 7, [](DialogDriver& d) { d.PressEnter(); }, 1},
      {"Cancel", 7, [](DialogDriver& d) { d.Click(kIdDlgCancel); }, 2},
      {"Esc", 7, [](DialogDriver& d) { d.PressEscape(); }, 2},
      {"the close box, Cancel hidden", 5, [](DialogDriver& d) { d.CloseBox(); }, 2},
      {"Help, then OK", 5, [](DialogDriver& d) {
         d.Click(kIdDlgHelp);
         d.Click(kIdDlgOk);
       }, 1},
  };
  for (const Case& c : kCases) {
    platform::testing::ScopedHelpRecorder help;
    ScriptedDialogs script;
    script.Expect(kMessageDlgTemplateId, [&](DialogDriver& d) {
      EXPECT_EQ(d.IsVisible(kIdDlgCancel), (c.mask & kMessageDlgCancel) != 0) << c.what;
      c.act(d);
    }, c.result);
    // The result is checked twice: the script expects it as the dialog's end code, and here the
    // service must hand the same number on.
    EXPECT_EQ(Lib().ShowMessageDialog("Resuming the Auto Search. Are you sure ?", 36, c.mask), c.result) << c.what;
  }
}

TEST_F(MessageDlgTest, HelpWithoutATopicOpensNothing) {
  platform::testing::ScopedHelpRecorder help;
  ScriptedDialogs script;
  script.Expect(kMessageDlgTemplateId, [](DialogDriver& d) {
    d.Click(kIdDlgHelp);
    d.Click(kIdDlgOk);
  }, 1);
  // Topic -1 stands for no help. The mask still shows the Help button, so the click is possible,
  // has no effect, and OK ends the dialog as usual.
  EXPECT_EQ(Lib().ShowMessageDialog("No help here.", -1, 7), 1);
  EXPECT_TRUE(help.Calls().empty());
}

TEST_F(MessageDlgTest, TheMessageIsShownAsTheServiceCutIt) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const std::string full(255, 'a');
  // A double-byte character across the 255-byte end goes whole.
  const std::string kanji = std::string(254, 'b') + "\x93\xfa" + "c";
  // The third text is 254 + 2 + 1 = 257 bytes. A plain cut at 255 would keep the lead byte \x93
  // without its second byte, so the expected text stops at 254.
  const Case kCases[] = {
      {full, full},
      {full + "tail", full},
      {kanji, std::string(254, 'b')},
  };
  for (const Case& c : kCases) {
    ScriptedDialogs script;
    script.Expect(kMessageDlgTemplateId, [&](DialogDriver& d) {
      EXPECT_EQ(d.Text(kMessageDlgTextId), c.shown) << c.text.size();
      d.PressEnter();
    }, 1);
    EXPECT_EQ(Lib().ShowMessageDialog(c.text.c_str(), -1, 1), 1);
  }
  // The dialog itself never cuts what it is given.
  MessageDlgRequest request;
  std::string caption(255, 'C');
  // std::string::copy writes no terminator; the 255 characters end where the request's own
  // following byte ends them.
  caption.copy(request.Caption, caption.size());
  full.copy(request.Message, full.size());
  request.ButtonMask = kMessageDlgOk;
  MessageDlg dialog(nullptr, request);
  ScriptedDialogs script;
  script.Expect(kMessageDlgTemplateId, [&](DialogDriver& d) {
    EXPECT_EQ(d.Caption(), caption);
    EXPECT_EQ(d.Text(kMessageDlgTextId), full);
    EXPECT_FALSE(d.IsVisible(kIdDlgCancel));
    EXPECT_FALSE(d.IsVisible(kIdDlgHelp));
    // Esc gives 2 even for a dialog with nothing but OK.
    d.PressEscape();
  }, 2);
  EXPECT_EQ(dialog.Execute(), 2);
}

}  // namespace
