// Timers, posted messages, modal runs, closing, and what waits for a paint or a size to end.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <chrono>
#include <thread>

#include "platform/Application.h"
#include "platform/ScrollBar.h"
#include "platform/testing/WindowDriver.h"
#include "tests/platform/WindowTestSupport.h"

namespace {

using namespace wintest;
using platform::testing::RunSoon;
using platform::testing::WindowDriver;
using Log = std::vector<std::string>;

// Sets the style and the place but creates nothing. A test follows it with Create, Show or
// Execute, and Execute makes the window itself.
void OpenTop(Window& w, int32_t width = 200, int32_t height = 150) {
  w.SetStyle(platform::kWsPopup | platform::kWsVisible);
  w.SetPlacement(0, 0, width, height);
}

// Event-loop passes until done() or the time runs out.
template <class F>
void RunUntil(F done, int ms = 2000) {
  // The condition is tested before each pass, so one that already holds runs no pass. Nothing
  // reports a timeout: the caller has to check its result, and a slow pass can overrun the limit.
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) WindowDriver::ProcessEvents();
}

// A job done a step per tick of a 0 ms timer, with Cancel live between the steps.
struct StepJob : Probe {
  // Ticks handled so far.
  int steps = 0;
  // The value of steps at the latest paint, not a number of paints.
  int paintsSeen = 0;
  StepJob() {
    onTimer = [this](int32_t) {
      ++steps;
      // Asks for a paint and returns; the paint handler copies the step count later, when the
      // event loop gets to it.
      Invalidate(false);  // each step shows its progress
    };
    onPaint = [this](Dc&, bool, const Rect&) { paintsSeen = steps; };
    onCommand = [this](int32_t id) {
      // Returning false leaves a command unhandled, so it can go on to whoever is asked next.
      if (id != 2) return false;
      KillTimer(0);  // Cancel
      return true;
    };
  }
};

TEST(PlatformWindowTimers, AZeroPeriodTimerStepsOncePerPassWithPaintAndInputBetween) {
  StepJob job;
  OpenTop(job);
  WindowDriver drive(job);
  drive.Show();
  // Both the id and the period are 0, and both are valid: success is told by the return value.
  ASSERT_TRUE(job.SetTimer(0, 0));
  EXPECT_EQ(drive.TimerPeriod(0), 0);
  for (int pass = 1; pass <= 5; ++pass) {
    WindowDriver::ProcessEvents();
    EXPECT_EQ(job.steps, pass) << "one tick per pass";
    // The paint for a tick may come in the same pass or in the next one. In pass 3 the painted
    // count may be 2 or 3, but 1 would mean that a step ran unseen.
    EXPECT_GE(job.paintsSeen, pass - 1) << "the previous step was painted before the next ran";
  }
  job.PostCommand(2);  // Cancel pressed between two ticks
  WindowDriver::ProcessEvents();
  // Read after the pass that delivers the command, since a last tick may come before it in that
  // pass. From here on the count must not move.
  const int atCancel = job.steps;
  for (int pass = 0; pass < 5; ++pass) WindowDriver::ProcessEvents();
  EXPECT_EQ(job.steps, atCancel);
  EXPECT_FALSE(drive.HasTimer(0));
}

TEST(PlatformWindowTimers, TicksOfASlowHandlerCoalesce) {
  Probe w;
  OpenTop(w);
  WindowDriver drive(w);
  drive.Show();
  int ticks = 0;
  w.onTimer = [&](int32_t) {
    ++ticks;
    // Thirty times the timer's period, so many ticks fall due while one is handled.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  };
  ASSERT_TRUE(w.SetTimer(7, 1));
  QElapsedTimer t;
  t.start();
  RunUntil([&] { return t.elapsed() >= 150; });
  // Ticks missed while the handler slept are not made up afterwards.
  EXPECT_GE(ticks, 1);
  // About five handlers of 30 ms fit into 150 ms. The bound leaves room for one that starts just
  // before the limit and ends after it.
  EXPECT_LE(ticks, 7);
}

TEST(PlatformWindowTimers, ADestroyedWindowsTimersNeverFire) {
  Probe w;
  OpenTop(w);
  WindowDriver drive(w);
  drive.Show();
  ASSERT_TRUE(w.SetTimer(1, 0));
  ASSERT_TRUE(w.SetTimer(2, 5));
  // Ends the window but not the Probe object, so its log can still be read below.
  w.Destroy();
  EXPECT_FALSE(drive.HasTimer(1));
  for (int i = 0; i < 5; ++i) WindowDriver::ProcessEvents();
  // Longer than the 5 ms period, so the second timer would be due in the next pass if it were
  // still alive.
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  WindowDriver::ProcessEvents();
  EXPECT_TRUE(Only(w.Log(), "Timer").empty());
  EXPECT_FALSE(w.SetTimer(1, 0)) << "no timers for a window that is not there";
}

TEST(PlatformWindowPosts, APostToAWindowThatWasDeletedIsDropped) {
  auto* w = new Probe;
  OpenTop(*w);
  ASSERT_TRUE(w->Create());
  w->PostCommand(10042);
  w->PostClose();
  delete w;  // the poster goes before the message is delivered
  // Drain returns the number of messages it delivered; here both the command and the close were
  // dropped.
  EXPECT_EQ(WindowDriver::Drain(), 0);
}

TEST(PlatformWindowPosts, PostedCommandsGoThroughTheHookThenUpTheParents) {
  Log log;
  Probe top(nullptr, &log);
  top.name = "top";
  OpenTop(top);
  Probe child(&top, &log);
  child.name = "child";
  // Command 900 is taken here and stops. Command 123 is refused and goes on to the application's
  // handler.
  top.onCommand = [](int32_t id) { return id == 900; };
  ASSERT_TRUE(top.Create());
  int hookSaw = 0;
  auto previous = platform::Application::SetPreDispatchHook([&](const platform::AppMessage& m) {
    if (m.kind == platform::AppMessage::Command && m.target == &child) ++hookSaw;
    // The count above comes first, so the hook sees all three commands though it keeps one.
    // Command 5 therefore has no entry in any window's log.
    return m.value == 5;  // the hook takes command 5 itself
  });
  int appSaw = 0;
  auto previousApp = platform::Application::SetCommandHandler([&](int32_t id) {
    appSaw = id;
    return true;
  });
  child.PostCommand(900);
  child.PostCommand(5);
  child.PostCommand(123);
  EXPECT_TRUE(Only(log, "Command").empty()) << "posted, not sent";
  // The command the hook consumed counts as delivered too.
  EXPECT_EQ(WindowDriver::Drain(), 3);
  // Both handlers refer to locals of this test, so the earlier ones are put back before it ends.
  platform::Application::SetPreDispatchHook(previous);
  platform::Application::SetCommandHandler(previousApp);
  EXPECT_EQ(hookSaw, 3);
  EXPECT_EQ(Only(log, "Command"), (Log{"child Command 900", "top Command 900", "child Command 123", "top Command 123"}));
  EXPECT_EQ(appSaw, 123);
}

TEST(PlatformWindowPosts, APostedCloseAsksCanCloseAndAWindowClosedFromItsOwnHandlerGoesAfterIt) {
  bool deleted = false;
  // Made with new because the window deletes itself once it closes; the pointer must not be used
  // after that.
  auto* w = new Probe;
  OpenTop(*w);
  w->SetDeleteOnClose(true);
  // The flag lives outside the window, so it can be read when the window is gone.
  w->destroyedFlag = &deleted;
  w->canClose = false;
  ASSERT_TRUE(w->Create());
  w->PostClose();
  WindowDriver::Drain();
  EXPECT_FALSE(deleted) << "CanClose refused";
  w->canClose = true;
  bool aliveInHandler = false;
  w->onLButtonDown = [&](uint32_t, const Point&) {
    w->CloseWindow();
    // Still whole until this handler returns: its members may be used.
    aliveInHandler = !deleted && w->IsCreated();
    // Writes through a member after the close was asked for, which works only because the deletion
    // waits for this handler.
    w->Note("after close");
  };
  WindowDriver drive(*w);
  drive.Show();
  drive.LButtonDown({5, 5});
  EXPECT_TRUE(aliveInHandler);
  // The deletion is done by the time the driver's press returns, without a further pass of the
  // event loop.
  EXPECT_TRUE(deleted);
  WindowDriver::Drain();
}

TEST(PlatformWindowPosts, AWindowClosedFromAChildGoesOnceWhenTheFocusMovesToASiblingAsItsChildrenGo) {
  Log log;
  bool deleted = false;
  auto* top = new Probe(nullptr, &log);
  top->name = "top";
  OpenTop(*top);
  top->SetDeleteOnClose(true);
  top->destroyedFlag = &deleted;
  // The test never deletes the children: closing the top window is what cleans them up.
  auto* first = new Probe(top, &log);
  first->name = "first";
  auto* second = new Probe(top, &log);
  second->name = "second";
  // Both children are visible tab stops, so the second can take the focus when the first goes.
  for (Probe* child : {first, second}) {
    child->SetStyle(platform::kWsChild | platform::kWsVisible | platform::kWsTabStop);
    child->SetPlacement(child == first ? 0 : 50, 0, 40, 40);
  }
  ASSERT_TRUE(top->Create());
  WindowDriver drive(*top);
  drive.Show();
  first->SetFocus();
  ASSERT_TRUE(first->HasFocus());
  // Closed from the focused child's handler: the window goes once that handler returns, and
  // as its first child goes the focus passes to the second, whose handler returns in turn
  // while the window is still on its way out.
  first->onLButtonDown = [&](uint32_t, const Point&) { top->CloseWindow(); };
  WindowDriver(*first).LButtonDown({5, 5});
  EXPECT_TRUE(deleted);
  // One entry for each window, the parent first and then its children in the order they were made.
  // A window torn down twice would show up as a repeated entry.
  EXPECT_EQ(Only(log, "Cleanup"), (Log{"top Cleanup", "first Cleanup", "second Cleanup"}));
  WindowDriver::Drain();
}

TEST(PlatformWindowModal, NestedModalRunsEndInnermostFirstAndPostsArriveInsideThem) {
  Log log;
  Probe outer(nullptr, &log), inner(nullptr, &log);
  outer.name = "outer";
  inner.name = "inner";
  OpenTop(outer);
  OpenTop(inner);
  std::vector<int32_t> codes;
  outer.onCommand = [&](int32_t id) {
    if (id != 1) return false;
    inner.PostCommand(2);  // delivered by the inner run
    // Runs a second modal loop inside the outer window's command handler, and returns 5 once the
    // inner handler ends it.
    codes.push_back(inner.Execute());
    // Replaces the 4 that the inner handler asked for while the inner run was still going, so the
    // outer Execute returns 3.
    outer.EndModal(3);
    return true;
  };
  inner.onCommand = [&](int32_t id) {
    if (id != 2) return false;
    // Asking the outer run to end first changes nothing: the inner one returns first.
    outer.EndModal(4);
    inner.EndModal(5);
    return true;
  };
  // Posted before the outer window exists; it waits and is delivered by the run that Execute
  // starts.
  outer.PostCommand(1);
  codes.push_back(outer.Execute());
  EXPECT_EQ(codes, (std::vector<int32_t>{5, 3}));
  EXPECT_FALSE(inner.IsCreated()) << "Execute destroys the window after its run";
  EXPECT_FALSE(outer.IsModal());
}

TEST(PlatformWindowModal, ClosingAModalWindowEndsItsRunWithCancelAndAnEarlyEndReturnsAtOnce) {
  Probe w;
  OpenTop(w);
  // Execute does not return until the run ends, so the close has to be arranged beforehand.
  RunSoon([&] { w.PostClose(); });
  EXPECT_EQ(w.Execute(), platform::kModalCancel);
  w.onCommand = nullptr;
  // Execute destroyed the window after its run, so it is created again. BeginModal is used on its
  // own here, which leaves creating and destroying to the caller.
  ASSERT_TRUE(w.Create());
  w.EndModal(9);  // before the run begins, as from SetupWindow
  EXPECT_EQ(w.BeginModal(), 9);
  w.Destroy();
}

TEST(PlatformWindowDeferred, ShowFocusAndMovesAskedInsidePaintRunAfterIt) {
  Log log;
  Probe top(nullptr, &log);
  top.name = "top";
  OpenTop(top);
  Probe other(&top, &log);
  other.name = "other";
  other.SetStyle(platform::kWsChild);
  other.SetPlacement(0, 0, 10, 10);
  // Starts true so that the check below also fails if the paint handler never ran.
  bool focusDuringPaint = true;
  bool once = false;
  top.onPaint = [&](Dc&, bool, const Rect&) {
    if (once) return;
    // Set before the requests, so that a later paint does not ask for them again.
    once = true;
    other.ShowWindow(platform::kSwShow);
    other.SetFocus();
    other.MoveWindow(5, 5, 20, 20, true);
    focusDuringPaint = other.HasFocus();
    // Marks the end of the handler in the shared log. Whatever the other window logs after this
    // line was held back until the paint was over.
    top.Note("paint ends");
  };
  WindowDriver drive(top);
  drive.Show();
  EXPECT_FALSE(focusDuringPaint);
  EXPECT_TRUE(other.HasFocus());
  Log tail;
  bool after = false;
  for (const std::string& s : log) {
    // Collects from the marker on, so a request carried out during the paint would be missing from
    // the result. The three must also come in the order they were asked for.
    if (s == "top paint ends") after = true;
    else if (after && s.rfind("other", 0) == 0 && s.find("Paint") == std::string::npos) tail.push_back(s);
  }
  EXPECT_EQ(tail, (Log{"other Show", "other SetFocus from none", "other Size 0 20x20"}));
}

TEST(PlatformWindowDeferred, ASizeAskedInsideEvSizeRunsAfterItAndAnUnchangedSizeSendsNothing) {
  Probe w;
  OpenTop(w, 300, 200);
  int depth = 0, deepest = 0;
  // Held at a minimum width of 200, as the trace view holds itself.
  w.onSize = [&](uint32_t, const Extent& e) {
    // The depth goes up before the move is asked for and down after it, so a size handled inside
    // this one would reach 2.
    deepest = std::max(deepest, ++depth);
    // A width of 150 asks for 200, and the size that follows is no longer below the limit, so the
    // correction happens once.
    if (e.cx < 200) w.MoveWindow(0, 0, 200, e.cy, true);
    --depth;
  };
  WindowDriver drive(w);
  drive.Show();
  // Drops the sizes logged while the window was being shown.
  w.Log().clear();
  w.MoveWindow(0, 0, 150, 120, true);
  w.MoveWindow(0, 0, 200, 120, true);  // the size it already has
  EXPECT_EQ(Only(w.Log(), "Size"), (Log{"Size 0 150x120", "Size 0 200x120"}));
  EXPECT_EQ(deepest, 1) << "EvSize ran inside EvSize";
  EXPECT_EQ(w.GetClientRect().right, 200);
}

TEST(PlatformWindowScrollBar, SettingRangeOrPositionTellsNobodyAndUserActionsStepAndNotify) {
  Probe parent;
  OpenTop(parent);
  auto* bar = new platform::ScrollBar(&parent, 203, 10, 10, 16, 100, false);
  // The ends are given high to low. The bar still runs from -100 to 100: Top goes to -100 and
  // Bottom to 100.
  bar->SetRange(100, -100);
  bar->SetLineMagnitude(5);
  bar->SetPageMagnitude(20);
  ASSERT_TRUE(parent.Create());
  bar->SetPosition(500);
  EXPECT_EQ(bar->GetPosition(), 100) << "held in the range";
  bar->SetPosition(0);
  EXPECT_TRUE(Only(parent.Log(), "Notify").empty());
  struct Case {
    int32_t code;
    int32_t thumb;
    int32_t position;
  };
  const Case cases[] = {
      {platform::kSbLineDown, 0, 5},       {platform::kSbLineUp, 0, 0},        {platform::kSbPageDown, 0, 20},
      {platform::kSbPageUp, 0, 0},         {platform::kSbThumbTrack, 42, 42},  {platform::kSbThumbPosition, -77, -77},
      {platform::kSbTop, 0, -100},         {platform::kSbLineUp, 0, -100},     {platform::kSbBottom, 0, 100},
      {platform::kSbPageDown, 0, 100},     {platform::kSbEndScroll, 0, 100},
  };
  // The cases build on one another, starting from 0: a line down gives 5, a line up goes back to
  // 0, a page down gives 20. Changing the order of the rows changes the expected positions.
  for (const Case& c : cases) {
    parent.Log().clear();
    bar->UserScroll(c.code, c.thumb);
    EXPECT_EQ(bar->GetPosition(), c.position) << "code " << c.code;
    // One notification comes for each action, even when the position cannot change, as for a line
    // up at -100.
    EXPECT_EQ(Only(parent.Log(), "Notify"), (Log{"Notify 203 " + std::to_string(c.code)})) << "code " << c.code;
  }
}

TEST(PlatformWindowScrollBar, ClickOnTheBarsArrowStepsItAndTheParentMaySetThePositionFromItsNotification) {
  Probe parent;
  OpenTop(parent, 200, 200);
  auto* bar = new platform::ScrollBar(&parent, 201, 0, 0, 200, 16, true);
  bar->SetRange(0, 30000);
  bar->SetLineMagnitude(300);
  bar->SetPageMagnitude(3000);
  // A value the bar cannot hold, so a notification that never came would show.
  int seen = -1;
  parent.onChildNotify = [&](int32_t, int32_t) {
    // The bar has already moved when the parent is told: one line from 0 is 300.
    seen = bar->GetPosition();
    bar->SetPosition(12345);  // the parent places the bar itself, as the shift bar does
  };
  WindowDriver drive(parent);
  drive.Show();
  WindowDriver barDrive(*bar);
  // The bar is 200 wide and 16 high, so this point is 5 from its right end and halfway down.
  barDrive.Click({195, 8});  // the right arrow
  // The parent's own SetPosition inside the handler sends nothing, so there is one entry and no
  // endless round of notifications.
  EXPECT_EQ(Only(parent.Log(), "Notify"), (Log{"Notify 201 1"}));
  EXPECT_EQ(seen, 300);
  EXPECT_EQ(bar->GetPosition(), 12345);
  // Another pass gives any late update of the bar the chance to overwrite the parent's position;
  // it must still be 12345.
  WindowDriver::ProcessEvents();
  EXPECT_EQ(bar->GetPosition(), 12345);
}

}  // namespace
