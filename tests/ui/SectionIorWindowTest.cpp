// The section-IOR window: values typed, approved, restored and stepped, what Close and Cancel
// leave in the trace, the keyboard cycle and the help button.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "platform/ScrollBar.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Static.h"
#include "platform/testing/HelpRecorder.h"
#include "tests/ui/ViewsTestSupport.h"
#include "ui/ZeltoControls.h"
#include "ui/ZeltoMDIChildIOREventList.h"

namespace {

using namespace views_test;
using Window = ZeltoMDIChildIOREventList;

// Each text goes through ReadIorText and then ClampIor, so the value column is what comes out of
// both steps. "2.5" is cut to 1.99999, "0.9" is raised to 1.0, and the infinities end at the
// nearer limit.
TEST(SectionIorText, ReadsAndHoldsTheValueInRange) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {{"1.5", 1.5}, {"2.5", 1.99999}, {"0.9", 1.0}, {"1.99999", 1.99999}, {"abc", 1.0},
                        {"inf", 1.99999}, {"nan", 1.0}, {"-inf", 1.0}};
  // The text is added to the failure message because the loop would not otherwise say which case
  // broke.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ClampIor(ReadIorText(c.text)), c.value) << c.text;
  // The clamped result is 1.0 both for "abc" and for "0.9", so the NaN from the reading step has
  // to be checked apart.
  EXPECT_TRUE(std::isnan(ReadIorText("abc")));
}

// Gives each test an editable trace with known IORs and a modal window to act on. Tests pass their
// steps to Run as a body, and read the trace directly to see what the window stored.
class SectionIorTest : public ViewsTest {
 protected:
  // A null trace ends the set-up with a fatal failure, and googletest then skips the test body, so
  // tests use trace_ without checking it.
  void SetUp() override {
    ViewsTest::SetUp();
    trace_ = AddEditable();
    ASSERT_NE(trace_, nullptr);
    // Values a "%7.5f" text reads back exactly.
    for (int32_t i = 0; i < trace_->UsedEventCount(); ++i) trace_->SectionIors[i] = 1.25 + 0.125 * i;
    trace_->PerSectionIor = 0;
    // Copied after the loop, so it holds the known values: 1.375 for event 1, 1.5 for event 2 and
    // 1.625 for event 3.
    opening_.assign(trace_->SectionIors, trace_->SectionIors + trace_->UsedEventCount());
  }
  // Runs the window modally; body acts inside the run and ends it (or the run ends with 99).
  int32_t Run(const std::function<void(Window&)>& body) {
    auto* w = new Window(client_);
    // Shared by value with the queued callbacks, because the fallback may still be waiting in the
    // queue after the window has been deleted. It reads this flag before it touches the window.
    auto alive = std::make_shared<bool>(true);
    // Has to be queued before Execute, which does not return until the modal run is over.
    platform::testing::RunSoon([w, alive, &body] {
      WindowDriver::Drain();  // the window shows and takes the focus
      body(*w);
      // A body that stopped early still ends the run, at the loop's next pass.
      platform::testing::RunSoon([w, alive] {
        if (*alive && w->IsModal()) w->EndModal(99);
      });
    });
    const int32_t code = w->Execute();
    *alive = false;
    delete w;
    return code;
  }
  // Replaces the whole text of the box without storing it. The focus is set first, so a following
  // Enter or Tab starts from the box.
  void Type(Window& w, const char* text) {
    w.IorEdit().SetFocus();
    WindowDriver::Drain();
    w.IorEdit().SetText(text);
  }
  void Key(Window& w, uint32_t key, uint32_t mods = 0) {
    WindowDriver(w).KeyPress(key, mods);
    WindowDriver::Drain();
  }
  void Press(Window& w, int32_t button) {
    WindowDriver(w.ButtonOf(button)).Click({3, 3});
    WindowDriver::Drain();
  }
  void ClickLine(Window& w, int32_t line) {
    const Rect r = w.List().GetItemRect(line);
    WindowDriver(w.List()).Click({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    WindowDriver::Drain();
  }
  // Looks for the text anywhere in the line, so the other columns do not matter.
  static bool LineShows(Window& w, int32_t line, const char* text) {
    return w.List().GetString(line).find(text) != std::string::npos;
  }

  ZeltoOtdrData* trace_ = nullptr;
  std::vector<double> opening_;
};

TEST_F(SectionIorTest, OpensOnTheFirstListedEventAfterTheStart) {
  const int32_t code = Run([&](Window& w) {
    EXPECT_EQ(w.Caption(), "Setting of Section IOR");
    EXPECT_EQ(w.List().GetCount(), 3);  // the start is not listed
    EXPECT_EQ(w.List().GetSelIndex(), 0);
    EXPECT_EQ(w.SelectedEvent(), 1);
    EXPECT_EQ(trace_->CurrentEvent, 1);
    // SetUp left the flag at 0, so the 1 comes from opening the window.
    EXPECT_EQ(trace_->PerSectionIor, 1);
    EXPECT_EQ(w.LabelStatic().GetText(), "Event");
    // rfind from position 0 succeeds only at the very beginning, which makes this a prefix test.
    EXPECT_EQ(w.NumberStatic().GetText().rfind("  No.", 0), 0u);
    EXPECT_NE(w.NumberStatic().GetText().find('1'), std::string::npos);
    // Event 1 was given 1.25 + 0.125 * 1 = 1.375, shown with five decimals.
    EXPECT_EQ(w.IorEdit().GetText(), "1.37500");
    EXPECT_TRUE(w.IorEdit().HasFocus());
    Press(w, kIorCloseId);
  });
  EXPECT_EQ(code, 1);
}

TEST_F(SectionIorTest, EnterStoresTheValueHeldInRangeAndTheListShowsIt) {
  Run([&](Window& w) {
    Type(w, "2.5");
    Key(w, platform::kVkReturn);
    EXPECT_DOUBLE_EQ(trace_->SectionIors[1], 1.99999);
    EXPECT_TRUE(LineShows(w, 0, "1.99999"));
    EXPECT_EQ(w.IorEdit().GetText(), "1.99999");
    Type(w, "0.9");
    Key(w, platform::kVkReturn);
    EXPECT_DOUBLE_EQ(trace_->SectionIors[1], 1.0);
    EXPECT_TRUE(LineShows(w, 0, "1.00000"));
    // A text that is no number reads as the lowest IOR, never as an unset value.
    Type(w, "x");
    Key(w, platform::kVkReturn);
    EXPECT_DOUBLE_EQ(trace_->SectionIors[1], 1.0);
    // Leaving the box holds the text in range but stores nothing.
    Type(w, "1.7");
    Key(w, platform::kVkTab);
    EXPECT_EQ(w.IorEdit().GetText(), "1.70000");
    // Still the 1.0 from the last Enter, although the box now reads 1.70000.
    EXPECT_DOUBLE_EQ(trace_->SectionIors[1], 1.0);
    Press(w, kIorCloseId);
  });
}

TEST_F(SectionIorTest, ApproveStoresAChangedValueOnly) {
  Run([&](Window& w) {
    // Empty: nothing changes.
    Type(w, "");
    Press(w, kIorApproveId);
    EXPECT_DOUBLE_EQ(trace_->SectionIors[1], opening_[1]);
    // The value already stored: the list is not filled again, so a change made behind the
    // window's back does not show yet.
    trace_->SectionIors[2] = 1.55;
    // This is event 1's stored 1.375 as the box writes it, so Approve finds no change.
    Type(w, "1.37500");
    Press(w, kIorApproveId);
    EXPECT_FALSE(LineShows(w, 1, "1.55000"));
    // A new value: stored, and the refilled list shows both.
    Type(w, "1.5");
    Press(w, kIorApproveId);
    EXPECT_DOUBLE_EQ(trace_->SectionIors[1], 1.5);
    EXPECT_TRUE(LineShows(w, 0, "1.50000"));
    EXPECT_TRUE(LineShows(w, 1, "1.55000"));
    Press(w, kIorCloseId);
  });
}

TEST_F(SectionIorTest, EscRestoresOnlyTheSelectedEventsOpeningValue) {
  Run([&](Window& w) {
    Type(w, "1.5");
    Key(w, platform::kVkReturn);
    ClickLine(w, 1);
    EXPECT_EQ(w.SelectedEvent(), 2);
    EXPECT_EQ(trace_->CurrentEvent, 2);
    Type(w, "1.6");
    Key(w, platform::kVkReturn);
    // Two values are stored for event 2, so that going back to the opening value can be told from
    // undoing only the last step: 1.5, then 1.6, then 1.7, and Esc must give 1.5.
    Type(w, "1.7");
    Key(w, platform::kVkReturn);
    EXPECT_DOUBLE_EQ(trace_->SectionIors[2], 1.7);
    w.IorEdit().SetFocus();
    WindowDriver::Drain();
    Key(w, platform::kVkEscape);
    EXPECT_DOUBLE_EQ(trace_->SectionIors[2], opening_[2]);
    // Event 1 opened with 1.375, so 1.5 here is the value entered above and not a restored one.
    EXPECT_DOUBLE_EQ(trace_->SectionIors[1], 1.5);
    // This is event 2's opening value, 1.25 + 0.125 * 2.
    EXPECT_EQ(w.IorEdit().GetText(), "1.50000");
    Press(w, kIorCloseId);
  });
}

TEST_F(SectionIorTest, CancelPutsBackTheOpeningValuesAndCloseKeepsTheNewOnes) {
  struct Case {
    int32_t button;  // 0: the window manager's close
    int32_t openingFlag;
    int32_t code;
    bool restored;
    int32_t flag;
  };
  const Case cases[] = {
      {kIorCancelId, 0, 2, true, 0}, {kIorCancelId, 1, 2, true, 1}, {0, 0, 2, true, 0}, {kIorCloseId, 0, 1, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // The cases share one trace, so the values stored by the case before must be undone first.
    std::copy(opening_.begin(), opening_.end(), trace_->SectionIors);
    trace_->PerSectionIor = c.openingFlag;
    CodeLog log;
    const int32_t code = Run([&](Window& w) {
      Type(w, "1.5");
      Key(w, platform::kVkReturn);
      ClickLine(w, 2);
      Type(w, "1.6");
      Key(w, platform::kVkReturn);
      // Drops the codes logged while values were entered, so those checked below can only come
      // from ending the window.
      log.codes.clear();
      if (c.button) {
        Press(w, c.button);
      } else {
        w.PostClose();
        WindowDriver::Drain();
      }
    });
    EXPECT_EQ(code, c.code);
    // Events 1 and 3 were both changed and only 3 is still selected, so this shows that cancelling
    // restores more than the selected event.
    EXPECT_DOUBLE_EQ(trace_->SectionIors[1], c.restored ? opening_[1] : 1.5);
    EXPECT_DOUBLE_EQ(trace_->SectionIors[3], c.restored ? opening_[3] : 1.6);
    // Cancelling brings back the flag the window opened with, 0 or 1, while Close leaves it at 1.
    EXPECT_EQ(trace_->PerSectionIor, c.flag);
    EXPECT_TRUE(log.Saw(UpdSectionIor));
    EXPECT_TRUE(log.Saw(UpdEventListClosed));  // the window's end, as the event list's
  }
}

TEST_F(SectionIorTest, TabSkipsApproveAndHelpTakesTheFocusBackAtThePaint) {
  platform::testing::ScopedHelpRecorder help;
  Run([&](Window& w) {
    // The IOR box stands at both ends of the list. The forward loop ends with a Tab from Help, and
    // the first check of the backward loop proves that it wrapped round to the box.
    platform::Window* cycle[] = {&w.IorEdit(), &w.ButtonOf(kIorCloseId), &w.ButtonOf(kIorCancelId),
                                 &w.ButtonOf(kIorHelpId), &w.IorEdit()};
    for (size_t i = 0; i + 1 < std::size(cycle); ++i) {
      ASSERT_TRUE(cycle[i]->HasFocus()) << i;
      Key(w, platform::kVkTab);
    }
    for (size_t i = std::size(cycle) - 1; i > 0; --i) {
      ASSERT_TRUE(cycle[i]->HasFocus()) << i;
      Key(w, platform::kVkTab, platform::kMkShift);
    }
    // Approve is reached by the mouse; Tab from there goes on to Close.
    w.ButtonOf(kIorApproveId).SetFocus();
    WindowDriver::Drain();
    Key(w, platform::kVkTab);
    EXPECT_TRUE(w.ButtonOf(kIorCloseId).HasFocus());

    Press(w, kIorHelpId);
    ASSERT_EQ(help.Calls().size(), 1u);
    EXPECT_EQ(help.Calls()[0].context, HelpContextTable[49]);
    // The focus is moved away from Help on purpose, so that finding it there after the paint shows
    // that painting took it back.
    w.IorEdit().SetFocus();
    WindowDriver::Drain();
    w.Invalidate(true);
    WindowDriver(w).PaintNow();
    WindowDriver::Drain();
    EXPECT_TRUE(w.ButtonOf(kIorHelpId).HasFocus());
    Press(w, kIorCloseId);
  });
}

TEST_F(SectionIorTest, TheSpinStepsTheTextOnlyWithinTheRange) {
  Run([&](Window& w) {
    Type(w, "1.5");
    w.SpinBar().UserScroll(platform::kSbLineUp);
    WindowDriver::Drain();
    // One step is 0.00001, the last decimal shown.
    EXPECT_EQ(w.IorEdit().GetText(), "1.50001");
    EXPECT_TRUE(w.IorEdit().HasFocus());
    EXPECT_DOUBLE_EQ(trace_->SectionIors[1], opening_[1]) << "only Enter or Approve store it";
    Type(w, "1.99999");
    w.SpinBar().UserScroll(platform::kSbLineUp);
    EXPECT_EQ(w.IorEdit().GetText(), "1.99999");
    Type(w, "1.00001");
    w.SpinBar().UserScroll(platform::kSbLineDown);
    // The first step down reaches 1.00000, and the second must leave the text there.
    w.SpinBar().UserScroll(platform::kSbLineDown);
    EXPECT_EQ(w.IorEdit().GetText(), "1.00000");
    Press(w, kIorCloseId);
  });
}

}  // namespace
