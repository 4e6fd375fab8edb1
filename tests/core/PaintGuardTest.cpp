// The paint guard: what is deferred while painting runs once, in order, after the outermost
// paint; the one-time message keeps its single showing across the deferral.
#include <gtest/gtest.h>

#include <string>

#include "GlobalFixture.h"
#include "core/PaintGuard.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "platform/testing/WindowDriver.h"
#include "platform/testing/ScriptedMessageBoxes.h"

namespace {

TEST(PaintGuard, DeferredActionsRunInOrderWhenTheOutermostPaintEnds) {
  std::string log;
  PaintGuard::RunWhenNotPainting([&] { log += "now "; });
  EXPECT_EQ(log, "now ");
  {
    PaintGuard outer;
    PaintGuard::RunWhenNotPainting([&] { log += "a "; });
    {
      PaintGuard inner;
      PaintGuard::RunWhenNotPainting([&] {
        log += "b ";
        // Painting is over while deferred actions run: this one runs at once.
        PaintGuard::RunWhenNotPainting([&] { log += "c "; });
      });
    }
    EXPECT_EQ(log, "now ");
    EXPECT_TRUE(PaintGuard::IsPainting());
  }
  EXPECT_EQ(log, "now a b c ");
  EXPECT_FALSE(PaintGuard::IsPainting());
  { PaintGuard again; }
  EXPECT_EQ(log, "now a b c ");  // each action runs once
}

class PaintGuardMessages : public GlobalFixture {};

TEST_F(PaintGuardMessages, TheOneTimeMessageIsShownAfterThePaintAndOnlyOnce) {
  platform::testing::ScriptedMessageBoxes boxes;
  boxes.Expect("first", platform::kMbOk, platform::kIdOk);
  {
    PaintGuard paint;
    Lib().ShowMessageOnce("first");
    Lib().ShowMessageOnce("second");
    EXPECT_EQ(boxes.Shown().size(), 0u);
  }
  Lib().ShowMessageOnce("third");
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, "first");
}

// Once tied, a window's Paint runs inside a guard: what it asks for runs after the paint.
TEST(PaintGuard, AWindowsPaintRunsInsideAGuardOnceTied) {
  struct View : platform::Window {
    std::string log;
    void Paint(platform::Dc&, bool, const platform::Rect&) override {
      PaintGuard::RunWhenNotPainting([this] { log += "deferred "; });
      log += PaintGuard::IsPainting() ? "painted " : "unguarded ";
    }
  } view;
  view.SetStyle(platform::kWsPopup | platform::kWsVisible);
  view.SetPlacement(0, 0, 20, 20);
  PaintGuard::GuardWindowPaints();
  platform::testing::WindowDriver drive(view);
  drive.Show();
  platform::SetPaintScope(nullptr);
  EXPECT_EQ(view.log, "painted deferred ");
}

}  // namespace
