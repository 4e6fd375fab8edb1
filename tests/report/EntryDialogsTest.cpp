// The header-item input and the core-number input, run as the user runs them: which slots and
// parts show, how much each edit takes, and what comes back in the caller's block.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/GlobalObject.h"
#include "core/ZeltoResource.h"
#include "platform/Input.h"
#include "platform/gdi/RecordingDc.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/HelpRecorder.h"
#include "platform/testing/ScriptedDialogs.h"
#include "report/ReportData.h"
#include "report/ZeltoItemInputDlg.h"
#include "report/ZeltoNoInputDlg.h"
#include "tests/core/GlobalFixture.h"
#include "ui/ZeltoControls.h"

namespace {

using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;

// The windows under test read their layout from the global report, so a case sets that report up
// before it opens one.
class EntryDialogs : public GlobalFixture {
 protected:
  ReportData& Global() { return *GlobalReportData(); }
};

// ---- header items

TEST_F(EntryDialogs, ItemInputShowsTheSlotsOfTheModeAndLimitsEachByItsKind) {
  const int32_t width = RptLayoutData::GetItemValueWidth();
  // With a width near zero, an edit that takes next to nothing would still pass the length check
  // below.
  ASSERT_GT(width, 10);
  const std::string longText(60, 'x');
  struct Case {
    int32_t mode;
    int32_t slot;
    int32_t kind;     // put into that slot of the mode's layout
    bool shown;
    size_t kept;      // bytes that typing 60 characters leaves
  };
  const Case kCases[] = {
      {0, 0, 0, true, static_cast<size_t>(width)},  // Location
      {0, 5, 13, true, 50},                         // a note
      {0, 7, 19, false, 0},                         // none
      {1, 5, 19, false, 0},                         // the default waveform layout's empty slots
      {1, 11, 19, false, 0},
      {1, 10, 13, true, 50},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " slot " << c.slot);
    // The qualified call runs the layout's own Init. It puts the default slots back, so a kind set
    // by one case does not reach the next.
    Global().RptLayoutData::Init();
    if (c.mode == 0)
      Global().SetTableItem(c.slot, c.kind);
    else
      Global().SetWaveItem(c.slot, c.kind);
    // Each slot gets a text with its own number, such as "text 5" in slot 5, so an edit wired to
    // the wrong slot shows the wrong number.
    ItemTextBlock block = {};
    for (int32_t i = 0; i < kHeaderSlots; ++i) std::snprintf(block[i], sizeof block[i], "text %d", i);
    ScriptedDialogs script;
    // The steps are registered first because Execute does not return until the dialog has ended.
    // They run inside it, and the last argument is the result the dialog must end with.
    script.Expect(kItemInputDlgTemplateId, [&](DialogDriver& d) {
      EXPECT_EQ(d.Caption(), "ID Entry");
      // Label and edit ids run in step with the slots, so slot 5 is the first id plus 5 in both
      // rows.
      const int32_t label = kItemInputFirstLabel + c.slot, edit = kItemInputFirstEdit + c.slot;
      EXPECT_EQ(d.IsVisible(label), c.shown);
      EXPECT_EQ(d.IsVisible(edit), c.shown);
      // A hidden slot has nothing to type into. OK is still clicked, so the check after Execute
      // can show that its text in the block survived.
      if (!c.shown) return d.Click(kIdDlgOk);
      EXPECT_EQ(d.Text(label), RptLayoutData::GetItemName(c.kind));
      EXPECT_EQ(d.Text(edit), "text " + std::to_string(c.slot));
      // The old text has to go first. Otherwise the 6 characters of "text 5" would use up part of
      // the limit, and a note would take 44 of the typed ones instead of 50.
      d.Paste(edit, "");
      d.Type(edit, longText);
      EXPECT_EQ(d.Text(edit).size(), c.kept);
      d.Click(kIdDlgOk);
    }, 1);
    EXPECT_EQ(ZeltoItemInputDlg(nullptr, &block, c.mode).Execute(), 1);
    EXPECT_EQ(std::string(block[c.slot]), c.shown ? longText.substr(0, c.kept) : "text " + std::to_string(c.slot));
    // The neighbour looked at is slot 0, or slot 1 when slot 0 is the one edited.
    EXPECT_STREQ(block[c.slot == 0 ? 1 : 0], c.slot == 0 ? "text 1" : "text 0") << "other slots unchanged";
  }
}

TEST_F(EntryDialogs, TwoSlotsOfOneKindShowOneText) {
  Global().SetTableItem(3, 0);  // slot 0 is Location too
  ItemTextBlock block = {};
  std::snprintf(block[0], sizeof block[0], "Tokyo");
  std::snprintf(block[3], sizeof block[3], "Tokyo");
  ScriptedDialogs script;
  script.Expect(kItemInputDlgTemplateId, [&](DialogDriver& d) {
    EXPECT_EQ(d.Text(kItemInputFirstLabel + 3), "Location");
    EXPECT_EQ(d.Text(kItemInputFirstEdit + 3), "Tokyo");
    d.Paste(kItemInputFirstEdit + 3, "Osaka");
    // Cancel does not restore the block: the edit wrote "Osaka" into it while the text changed. A
    // caller that wants to drop the edits must hand in a copy.
    d.Click(kIdDlgCancel);
  }, 2);
  EXPECT_EQ(ZeltoItemInputDlg(nullptr, &block, 0).Execute(), 2);
  EXPECT_STREQ(block[3], "Osaka") << "the block follows the typing; the caller stores it only on OK";
  // Slot 0 keeps its own text although it has the same kind, because the block is kept by slot and
  // not by kind.
  EXPECT_STREQ(block[0], "Tokyo");
}

// ---- core numbers

struct NoInputShows {
  std::vector<std::string> labels;  // as painted, top to bottom
  std::vector<int32_t> labelRows;   // their y in character heights
};

class CoreNoInput : public EntryDialogs {
 protected:
  int32_t H() { return gZeltoResource->GetCellHeight(1); }
  // The labels are painted on the window and are not child controls, so the driver cannot read
  // them. Painting into a recording context gives their texts and places, in paint order.
  NoInputShows Labels(ZeltoNoInputDlg& window) {
    platform::RecordingDc dc;
    window.Paint(dc, true, window.GetClientRect());
    NoInputShows out;
    for (const platform::DcRecord& r : dc.Records())
      if (r.op == platform::DcOp::TextOut) {
        out.labels.push_back(r.text);
        // Integer division drops an offset within the row: with a height of 16, a text at y 50
        // counts as row 3.
        out.labelRows.push_back(r.points[0].y / H());
      }
    return out;
  }
  // Runs the window on the block; the steps see the window and its driver.
  int32_t Run(CoreNoTextBlock& block, const std::function<void(DialogDriver&, ZeltoNoInputDlg&)>& steps,
              int32_t end) {
    ScriptedDialogs script;
    // The cast to a reference throws if another window turns up, so the steps cannot run on the
    // wrong type.
    script.ExpectWindow("ZeltoNoInputDlg",
                        [&](DialogDriver& d) { steps(d, dynamic_cast<ZeltoNoInputDlg&>(d.Target())); }, end);
    return ZeltoNoInputDlg(nullptr, &block).Execute();
  }
  // Looks up each id from the first site-1 edit to the last site-2 edit and keeps those that
  // exist. A disabled edit is found too, so enabling is checked separately.
  static std::vector<int32_t> MadeEdits(DialogDriver& d) {
    std::vector<int32_t> ids;
    for (int32_t id = kNoInputFirstEdit; id < kNoInputFirstSite2 + kNoInputParts; ++id)
      if (d.Find(id)) ids.push_back(id);
    return ids;
  }
};

TEST_F(CoreNoInput, TheFourLayouts) {
  struct Case {
    const char* what;
    int32_t eventPrint, waveOrder, measMode;
    std::vector<std::string> labels;
    std::vector<int32_t> labelRows;
    // Ids are 250 plus the part for site 1 and 260 plus the part for site 2. Parts 0 to 2 belong
    // to the first set and 3 to 5 to the second. Total Loss has a label but no edit, which is why
    // 252 is absent from these lists.
    std::vector<int32_t> edits;
    // These edits still show their texts. They belong to the second set while it is ordered by
    // core, and repeat the core number and site of the first.
    std::vector<int32_t> disabled;
    // In these cases the outer height is the last label row plus 4: 5 + 4 = 9 for one way, 15 + 4
    // = 19 for both sets.
    int32_t heightInRows;
  };
  const Case kCases[] = {
      {"one way", 0, 0, 0, {"Core No.", "Site1", "Total Loss"}, {1, 3, 5}, {250, 251}, {}, 9},
      {"two way", 0, 0, 1, {"Core No.", "Site1", "Site2", "Total Loss"}, {1, 3, 5, 7}, {250, 251, 261}, {}, 11},
      {"both sets by core", 1, 0, 0,
       {"Core No.", "Site1", "Total Loss", "*Event Trace", "Core No.", "Site1", "Event No."},
       {1, 3, 5, 9, 11, 13, 15}, {250, 251, 253, 254, 255}, {253, 254}, 19},
      {"second set by event, two way", 1, 1, 1, {"Core No.", "Site1", "Site2", "Event No."}, {1, 3, 5, 7},
       {253, 254, 255, 264}, {}, 11},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ReportData& r = Global();
    // The three switches are set in each round, so no case depends on the one before it.
    r.SetEventPrint(c.eventPrint);
    r.SetWaveOrder(c.waveOrder);
    r.SetMeasMode(c.measMode);
    CoreNoTextBlock block = {};
    std::snprintf(block[0], sizeof block[0], "C-7");
    std::snprintf(block[kCoreNoSite1Text], sizeof block[0], "North");
    std::snprintf(block[kCoreNoSite2Text], sizeof block[0], "South");
    Run(block, [&](DialogDriver& d, ZeltoNoInputDlg& window) {
      EXPECT_EQ(d.Caption(), "Core No. Entry");
      const NoInputShows shown = Labels(window);
      EXPECT_EQ(shown.labels, c.labels);
      EXPECT_EQ(shown.labelRows, c.labelRows);
      EXPECT_EQ(MadeEdits(d), c.edits);
      for (int32_t id : c.edits) {
        const bool disabled = std::find(c.disabled.begin(), c.disabled.end(), id) != c.disabled.end();
        EXPECT_EQ(d.IsEnabled(id), !disabled) << id;
        // The last digit is the part: 264 gives part 4, which is part 1 of the second set. Its
        // kind is 1 and its id is at least 260, so "South" is expected.
        const int32_t part = id % 10;
        const int32_t kind = part < 3 ? r.GetCoreNoItem(part) : r.GetCoreNoItem2(part - 3);
        const char* expected = kind == 0 ? "C-7" : kind == 1 ? (id >= 260 ? "South" : "North") : "";
        EXPECT_EQ(d.Text(id), expected) << id;
      }
      const platform::Rect outer = window.GetWindowRect();
      EXPECT_EQ(outer.bottom - outer.top, c.heightInRows * H());
      // The tab test below starts from this first focus on OK.
      EXPECT_EQ(d.FocusId(), kNoInputOk);
      d.Click(kNoInputCancel);
    }, 2);
  }
}

TEST_F(CoreNoInput, TypingGoesIntoTheBlockAndTheSiteTwoTextFollowsSiteOne) {
  Global().SetMeasMode(1);
  Global().SetCoreNoItem(2, 5);  // a note instead of the total loss
  CoreNoTextBlock block = {};
  std::snprintf(block[kCoreNoSite2Text], sizeof block[0], "South");
  EXPECT_EQ(Run(block, [&](DialogDriver& d, ZeltoNoInputDlg&) {
    d.Type(250, "123456789");  // 15 less the name "Core No.": 7
    EXPECT_EQ(d.Text(250), "1234567");
    // Part 2 has an edit here because its kind is now a note, and the note takes 20 characters.
    d.Type(252, std::string(25, 'n'));
    EXPECT_EQ(d.Text(252).size(), 20u);
    d.SetText(261, "East", false);  // the site-2 edit changed without a word
    // The order matters: this change notification makes the window read both site edits, so "East"
    // must already be in the site-2 edit.
    d.Type(251, "W");
    d.Click(kNoInputOk);
  }, 1), 1);
  EXPECT_STREQ(block[0], "1234567");
  // The block is indexed by kind here, not by part: edit 252 is part 2, but its kind 5 puts the
  // text into entry 5.
  EXPECT_EQ(std::string(block[5]), std::string(20, 'n'));
  EXPECT_STREQ(block[kCoreNoSite1Text], "W");
  EXPECT_STREQ(block[kCoreNoSite2Text], "East") << "taken from the site-2 edit with the site-1 change";
}

TEST_F(CoreNoInput, TabGoesRoundTheEditsAndButtonsAndEnterActs) {
  Global().SetMeasMode(1);
  Global().SetEventPrint(1);  // both sets: 250, 251, 261, then 253 and 254 (disabled), 264 (disabled), 255
  platform::testing::ScopedHelpRecorder help;
  CoreNoTextBlock block = {};
  Run(block, [&](DialogDriver& d, ZeltoNoInputDlg&) {
    // Starts after OK and comes back to it. The disabled 253, 254 and 264 are passed over, and the
    // site-2 edit follows its site-1 edit although its id is higher than 255.
    const std::vector<int32_t> ring = {kNoInputCancel, kNoInputHelp, 250, 251, 261, 255, kNoInputOk};
    for (int32_t id : ring) {
      d.Key(platform::kVkTab);
      EXPECT_EQ(d.FocusId(), id);
    }
    d.Key(platform::kVkTab, platform::kMkShift);
    EXPECT_EQ(d.FocusId(), 255);
    // Had Enter or Escape closed the window from an edit, the focus check and the steps after it
    // could not run.
    d.PressEnter();  // nothing in an edit
    d.PressEscape();
    EXPECT_EQ(d.FocusId(), 255);
    d.Focus(kNoInputHelp);
    d.PressEnter();
    EXPECT_EQ(help.Calls().size(), 1u) << "help, and the window stays";
    d.Focus(kNoInputOk);
    d.PressEnter();
  }, 1);
}

}  // namespace
