// The bitmap set-up, the event-list columns and the one-line comment entry, run modally
// through the scripted driver: what each shows, what it hands back, and what Cancel keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/ZeltoEventCommentDlg.h"
#include "dialogs/ZeltoEventListCustomizeDlg.h"
#include "dialogs/ZeltoSetupBitmapDlg.h"
#include "platform/Text.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedDialogs.h"
#include "tests/core/GlobalFixture.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"

namespace {

using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;

// Runs three small dialogs modally and compares what their controls show with what the caller's
// data holds afterwards. The bitmap and column tests prepare the global settings first, then
// expect Cancel to leave them alone and OK to lead to a store that also raises the Modified flag.
// The comment test works on a trace attached to the global trace list, whose current event decides
// the prompt and the initial text. Scripts are queued before the dialogs that use them.
class SmallEntryDialogs : public GlobalFixture {
 protected:
  // Pasting an empty text clears the edit first; otherwise the typed characters would join what is
  // already there.
  void Retype(DialogDriver& d, int32_t id, const std::string& text) {
    d.Paste(id, "");
    d.Type(id, text);
  }
};

// The range is 20 to 500. An empty edit counts as too small and gives 20; it does not return to
// the 100 shown at the start.
TEST_F(SmallEntryDialogs, MagnificationIsClampedOnFocusLossAndOnEnter) {
  struct Case {
    const char* typed;
    bool enter;
    const char* shown;
    int32_t stored;
  };
  const Case kCases[] = {{"10", false, "20", 20},   {"999", false, "500", 500}, {"", false, "20", 20},
                         {"10", true, "20", 20},    {"999", true, "500", 500},  {"", true, "20", 20},
                         {"250", true, "250", 250}, {"0", true, "20", 20}};
  for (const Case& c : kCases) {
    BitmapSettings values;
    ScriptedDialogs script;
    script.Expect(kSetupBitmapDlgTemplateId, [&](DialogDriver& d) {
      EXPECT_EQ(d.Text(kSetupBitmapDlgZoom), "100");
      Retype(d, kSetupBitmapDlgZoom, c.typed);
      // Enter ends the dialog while the edit still has the focus, so these rows check the stored
      // number alone.
      if (c.enter) {
        d.PressEnter();
        return;
      }
      // Moving to the list makes the edit lose the focus. The clamped text has to appear then,
      // before OK is clicked.
      d.Focus(kSetupBitmapDlgKind);
      EXPECT_EQ(d.Text(kSetupBitmapDlgZoom), c.shown) << c.typed;
      d.Click(kIdDlgOk);
    }, 1);
    ZeltoSetupBitmapDlg dialog(nullptr, &values, 0);
    EXPECT_EQ(dialog.Execute(), 1);
    EXPECT_EQ(values.Magnification, c.stored) << c.typed << (c.enter ? " Enter" : " focus");
  }
}

TEST_F(SmallEntryDialogs, BitmapSetsShowTheirStateTextAndOnlyOkStoresThemIntoTheSettings) {
  Settings().BitmapZoom[1] = 999;  // as a hand-edited file could hold it
  Settings().BitmapImage[1] = 2;
  Settings().BitmapSaveFlag[1] = 1;
  // Cleared so that a later 1 can only come from the dialogs run below.
  Settings().Modified = 0;
  ScriptedDialogs script;
  // Both scripts are queued up front and used in this order: the first for set 1, which is
  // cancelled, the second for set 0, which is confirmed. The two sets differ in the label of the
  // same check box.
  script.Expect(kSetupBitmapDlgTemplateId, [](DialogDriver& d) {
    EXPECT_EQ(d.Caption(), "Setting of BMP");
    EXPECT_EQ(d.Text(kSetupBitmapDlgShownState), "Saved State");
    EXPECT_EQ(d.Items(kSetupBitmapDlgKind), (std::vector<std::string>{"Standard", "KX-4340 Image", "KX5850 Image"}));
    // The stored image number is the zero-based position in the list, so 2 selects the third
    // entry.
    EXPECT_EQ(d.Selection(kSetupBitmapDlgKind), std::vector<int32_t>{2});
    EXPECT_EQ(d.Text(kSetupBitmapDlgZoom), "500") << "a stored value out of range shows clamped";
    EXPECT_TRUE(d.IsChecked(kSetupBitmapDlgShownState));
    EXPECT_EQ(d.Find(kIdDlgHelp), nullptr);
    d.ChooseFromList(kSetupBitmapDlgKind, 0);
    d.Check(kSetupBitmapDlgInitialState, true);
    d.Click(kIdDlgCancel);
  }, 2);
  script.Expect(kSetupBitmapDlgTemplateId, [](DialogDriver& d) {
    EXPECT_EQ(d.Text(kSetupBitmapDlgShownState), "Displayed State");
    d.ChooseFromList(kSetupBitmapDlgKind, 1);
    d.Check(kSetupBitmapDlgShownState, true);
    d.Click(kIdDlgOk);
  }, 1);
  EXPECT_EQ(EditBitmapSettings(nullptr, 1), 2);
  EXPECT_EQ(Settings().BitmapImage[1], 2);
  // The clamped 500 was for display only; Cancel leaves the stored 999 as it was.
  EXPECT_EQ(Settings().BitmapZoom[1], 999);
  EXPECT_EQ(Settings().BitmapSaveFlag[1], 1);
  EXPECT_EQ(Settings().Modified, 0) << "Cancel marked the settings modified";
  EXPECT_EQ(EditBitmapSettings(nullptr, 0), 1);
  EXPECT_EQ(Settings().BitmapImage[0], 1);
  // The second script did not touch the zoom, so OK writes back the 100 it was shown with.
  EXPECT_EQ(Settings().BitmapZoom[0], 100);
  EXPECT_EQ(Settings().BitmapSaveFlag[0], 1);
  EXPECT_EQ(Settings().Modified, 1);
}

TEST_F(SmallEntryDialogs, ColumnsShowTheStoredOrderInitializeThenCancelChangesNothingAndOkStoresKinds) {
  const int32_t stored[8] = {0, 3, 1, 0, 9, 8, 7, 2};  // 0 and 9 are no kind of the lists
  for (int32_t k = 0; k < 8; ++k) Settings().EventListColumnOrder[k] = stored[k];
  Settings().Modified = 0;
  // Entry 0 of the stored order has no list, so list k shows stored[k + 1]. A kind from 1 to 8
  // selects position kind - 1: stored[1] is 3 and gives 2. The invalid kinds 0 and 9 give 7, the
  // same "(Nothing)" position as kind 8.
  const std::vector<int32_t> shown = {2, 0, 7, 7, 7, 6, 1};
  ScriptedDialogs script;
  script.Expect(kEventListCustomizeDlgTemplateId, [&](DialogDriver& d) {
    EXPECT_EQ(d.Caption(), "Event List Customize");
    EXPECT_EQ(d.Text(kEventListCustomizeLeft), "Left");
    EXPECT_EQ(d.Items(kEventListCustomizeLists[0]).size(), 8u);
    EXPECT_EQ(d.Items(kEventListCustomizeLists[0]).back(), "(Nothing)");
    for (int32_t k = 0; k < kEventListChoices; ++k)
      EXPECT_EQ(d.Selection(kEventListCustomizeLists[k]), std::vector<int32_t>{shown[k]}) << k;
    d.Click(kIdDlgInitialize);
    // The defaults fill the first six lists with positions 0 to 5 and leave the seventh on
    // "(Nothing)".
    EXPECT_EQ(d.Selection(kEventListCustomizeLists[6]), std::vector<int32_t>{7});
    EXPECT_EQ(d.Selection(kEventListCustomizeLists[5]), std::vector<int32_t>{5});
    d.Click(kIdDlgCancel);
  }, 2);
  {
    ZeltoEventListCustomizeDlg dialog(nullptr);
    EXPECT_EQ(dialog.Execute(), 2);
  }
  // Neither Initialize nor the invalid kinds may reach the settings on Cancel; even 0 and 9 stay
  // as they were.
  for (int32_t k = 0; k < 8; ++k) EXPECT_EQ(Settings().EventListColumnOrder[k], stored[k]);
  EXPECT_EQ(Settings().Modified, 0);

  script.Expect(kEventListCustomizeDlgTemplateId, [&](DialogDriver& d) {
    d.Click(kIdDlgInitialize);
    d.ChooseFromList(2187, 6);  // the sixth list from the top: IOR
    d.ChooseFromList(kEventListCustomizeLists[0], 4);
    d.Click(kIdDlgOk);
  }, 1);
  ZeltoEventListCustomizeDlg dialog(nullptr);
  ASSERT_EQ(dialog.Execute(), 1);
  // Execute returns the choice and the caller stores it with this separate call.
  StoreEventListColumns(dialog, Settings());
  // Positions go back to kinds by adding 1. Position 4 in the first list becomes 5 and position 6
  // in the sixth becomes 7, while the untouched lists keep their defaults, ending with 8. Kind 5
  // appears twice, so duplicates are accepted. Entry 0 belongs to no list and keeps its 0.
  const int32_t expected[8] = {0, 5, 2, 3, 4, 5, 7, 8};
  for (int32_t k = 0; k < 8; ++k) EXPECT_EQ(Settings().EventListColumnOrder[k], expected[k]) << k;
  EXPECT_EQ(Settings().Modified, 1);
}

TEST_F(SmallEntryDialogs, TheCommentIsLabelledByItsEventAndTakesSixtyBytesOfWholeCharacters) {
  auto* trace = new ZeltoOtdrData;
  // Five events make index 4 the last one, which is why it is labelled as the end point below.
  trace->EventCount = 5;
  trace->Events[3].SetComment("splice box");
  ASSERT_EQ(gOtdrDataList->Attach(trace), 1);
  struct Case {
    int32_t event;
    const char* prompt;
  };
  // Event 3 comes last on purpose for what follows: it stays the current event, and the entry loop
  // further down writes its comments there.
  for (const Case& c : {Case{0, "Start Point"}, Case{4, "End Point"}, Case{3, "Event No.3"}}) {
    trace->CurrentEvent = c.event;
    ScriptedDialogs script;
    script.Expect(kEventCommentDlgTemplateId, [&](DialogDriver& d) {
      EXPECT_EQ(d.Caption(), "Event comment");
      EXPECT_EQ(d.Text(kEventCommentDlgPrompt), c.prompt);
      EXPECT_TRUE(d.IsVisible(kIdDlgHelp));
      EXPECT_EQ(d.Text(kEventCommentDlgEdit), c.event == 3 ? "splice box" : "");
      d.Click(kIdDlgCancel);
    }, 2);
    ZeltoEventCommentDlg dialog(nullptr, kEventCommentMode);
    EXPECT_EQ(dialog.Execute(), 2);
  }

  // 60 ASCII bytes are kept and the 61st is refused; 30 double-byte characters are kept and a
  // 31st is refused whole, even with one byte still free.
  const std::string ascii60(60, 'c');
  std::string kana30;
  for (int i = 0; i < 30; ++i) kana30 += "\xe6\xbc\xa2";  // 漢 in UTF-8, two bytes in CP932
  struct Entry {
    std::string typed;
    std::string expectedUtf8;
    // Counted in CP932, the encoding the dialog returns. Thirty of these characters take 90 bytes
    // in UTF-8 but 60 here.
    size_t bytes;
  };
  // In the last row 59 bytes are used and the next character needs two. Taking it would make 61,
  // and taking half of it would leave a broken character, so the text stays at 59.
  const Entry kEntries[] = {{ascii60 + "d", ascii60, 60},
                            {kana30 + "\xe6\xbc\xa2", kana30, 60},
                            {std::string(59, 'a') + "\xe6\xbc\xa2", std::string(59, 'a'), 59}};
  for (const Entry& e : kEntries) {
    ScriptedDialogs script;
    script.Expect(kEventCommentDlgTemplateId, [&](DialogDriver& d) {
      // The edit opens with the comment stored by the previous round, so it has to be cleared
      // before typing.
      Retype(d, kEventCommentDlgEdit, e.typed);
      d.Click(kIdDlgOk);
    }, 1);
    ZeltoEventCommentDlg dialog(nullptr, kEventCommentMode);
    ASSERT_EQ(dialog.Execute(), 1);
    EXPECT_EQ(dialog.Text().size(), e.bytes);
    EXPECT_EQ(platform::Cp932ToUtf8(dialog.Text()), e.expectedUtf8);
    trace->Events[trace->CurrentEvent].SetComment(dialog.Text().c_str());
    // Reads the event's own text up to its terminator, so a comment cut short when stored would
    // differ from the dialog's text.
    EXPECT_EQ(std::string(trace->Events[trace->CurrentEvent].Comment), dialog.Text()) << "the entry keeps it whole";
  }
}

}  // namespace
