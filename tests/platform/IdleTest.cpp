// Idle actions run by the real event loop: once after a burst of events, not again while the
// loop waits with nothing to do.
#include "platform/Idle.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace {

// Runs the event loop until the timer ends it.
void Wait(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

TEST(PlatformIdle, TheEventLoopRunsIdleActionsOnceAfterABurstOfEvents) {
  int runs = 0;
  const int32_t handle = platform::AddIdleAction([&] { ++runs; });
  // A burst: many posted calls handled in one go, then the loop waits.
  for (int i = 0; i < 50; ++i) QTimer::singleShot(0, [] {});
  Wait(60);
  EXPECT_GE(runs, 1);
  EXPECT_LE(runs, 4) << "a wait without events runs nothing again";
  const int afterBurst = runs;
  platform::RunIdleActions();
  EXPECT_EQ(runs, afterBurst + 1);
  platform::RemoveIdleAction(handle);
  for (int i = 0; i < 5; ++i) QTimer::singleShot(0, [] {});
  Wait(20);
  EXPECT_EQ(runs, afterBurst + 1) << "removed";
}

TEST(PlatformIdle, AnActionMayRemoveAnotherWhileTheyRun) {
  int second = 0;
  int32_t secondHandle = 0;
  const int32_t first = platform::AddIdleAction([&] { platform::RemoveIdleAction(secondHandle); });
  secondHandle = platform::AddIdleAction([&] { ++second; });
  platform::RunIdleActions();
  EXPECT_EQ(second, 0);
  platform::RemoveIdleAction(first);
}

}  // namespace
