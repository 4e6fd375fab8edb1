// The frame's tool bar and status bar on the offscreen platform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MdiTestSupport.h"
#include "platform/Input.h"
#include "platform/testing/MenuDriver.h"

namespace {

using namespace mditest;
using platform::ButtonGadget;
using platform::Colour;
using platform::Point;
using platform::Rect;
using platform::testing::WindowDriver;

using ToolBarTest = MdiProgramTest;
using StatusBarTest = MdiProgramTest;

Point Centre(const Rect& r) { return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// A button that writes down what the pointer did, with the rectangle it had then.
struct RecordingButton : ButtonGadget {
  RecordingButton(int32_t command, std::vector<std::string>* log) : ButtonGadget(kPictureZoomIn, command), log_(log) {}
  void MouseEnter(uint32_t modKeys, const Point& p) override {
    log_->push_back("enter " + std::to_string(CommandId()) + " " + Show(Bounds()));
    ButtonGadget::MouseEnter(modKeys, p);
  }
  void MouseLeave(uint32_t modKeys, const Point& p) override {
    log_->push_back("leave " + std::to_string(CommandId()));
    ButtonGadget::MouseLeave(modKeys, p);
  }
  std::vector<std::string>* log_;
};

TEST_F(ToolBarTest, ButtonsAndSeparatorsAreLaidOutInOrder) {
  tools->RemoveAll();
  EXPECT_EQ(tools->GadgetCount(), 0);
  EXPECT_EQ(tools->FindButton(kCmZoomIn), nullptr);
  tools->Insert(std::make_unique<ButtonGadget>(kPictureZoomIn, kCmNew));
  tools->Insert(std::make_unique<platform::SeparatorGadget>(3));
  tools->Insert(std::make_unique<ButtonGadget>(kPictureZoomIn, kCmZoomIn));
  tools->Insert(std::make_unique<platform::SeparatorGadget>(6));
  tools->Insert(std::make_unique<ButtonGadget>(4242, kCmLsa));  // no picture registered: a blank face
  tools->LayoutSession();
  WindowDriver::Drain();
  // A button is its picture and a bevel of 7 by 6; a separator is blank space of its size.
  const Rect kBounds[] = {{4, 2, 27, 24}, {27, 2, 30, 24}, {30, 2, 53, 24}, {53, 2, 59, 24}, {59, 2, 82, 23}};
  ASSERT_EQ(tools->GadgetCount(), 5);
  for (int32_t i = 0; i < 5; ++i) EXPECT_TRUE(Same(tools->GadgetAt(i)->Bounds(), kBounds[i])) << i << " " << Show(tools->GadgetAt(i)->Bounds());
  EXPECT_EQ(tools->DesiredHeight(), 27);
  EXPECT_EQ(InParent(*client).top, 27) << "the frame gives the client what the bar leaves";
}

TEST_F(ToolBarTest, AClickSendsTheCommandOnceTheEnablerHasEnabledTheButton) {
  WindowDriver bar(*tools);
  const Rect zoom = tools->FindButton(kCmZoomIn)->Bounds();
  // Buttons start disabled; a click on one does nothing.
  EXPECT_FALSE(tools->FindButton(kCmZoomIn)->IsEnabled());
  bar.Click(Centre(zoom));
  WindowDriver::Drain();
  EXPECT_TRUE(client->ran.empty());
  WindowDriver::RunIdle();
  ASSERT_TRUE(tools->FindButton(kCmZoomIn)->IsEnabled());
  bar.Click(Centre(zoom));
  WindowDriver::Drain();
  EXPECT_EQ(client->ran, (std::vector<int32_t>{kCmZoomIn}));
  // Pressed and released outside the button: no command.
  bar.LButtonDown(Centre(zoom));
  bar.MouseMove(Point{zoom.right + 30, zoom.top});
  bar.LButtonUp(Point{zoom.right + 30, zoom.top});
  WindowDriver::Drain();
  EXPECT_EQ(client->ran, (std::vector<int32_t>{kCmZoomIn}));
}

TEST_F(ToolBarTest, AButtonGreysAtIdleWhenItsEnablerSaysSo) {
  WindowDriver bar(*tools);
  const Point glyph = Centre(tools->FindButton(kCmZoomIn)->Bounds());
  WindowDriver::RunIdle();
  bar.PaintNow();
  EXPECT_EQ(bar.Pixel(glyph.x, glyph.y), Colour(0, 0, 0));
  client->zoomable = false;
  WindowDriver::RunIdle();
  EXPECT_FALSE(tools->FindButton(kCmZoomIn)->IsEnabled());
  bar.PaintNow();
  // The picture's dark strokes etched: grey, with a white shadow one pixel down and right.
  EXPECT_EQ(bar.Pixel(glyph.x, glyph.y), Colour(128, 128, 128));
  EXPECT_EQ(bar.Pixel(glyph.x + 4, glyph.y + 4), Colour(255, 255, 255));
  bar.Click(glyph);
  WindowDriver::Drain();
  EXPECT_TRUE(client->ran.empty());
}

TEST_F(ToolBarTest, AStateSetDirectlyLastsUntilTheEnablerSetsOne) {
  ButtonGadget* lsa = tools->FindButton(kCmLsa);
  ButtonGadget* zoom = tools->FindButton(kCmZoomIn);
  lsa->SetButtonState(ButtonGadget::State::Down);
  zoom->SetButtonState(ButtonGadget::State::Down);
  WindowDriver::RunIdle();
  // The LSA enabler sets the check from the client's state (up); Zoom In's only enables.
  EXPECT_EQ(lsa->GetButtonState(), ButtonGadget::State::Up);
  EXPECT_EQ(zoom->GetButtonState(), ButtonGadget::State::Down);
  client->lsa = true;
  WindowDriver::RunIdle();
  EXPECT_EQ(lsa->GetButtonState(), ButtonGadget::State::Down);
  // Down shows sunken: the light face and the picture one pixel down and right.
  WindowDriver bar(*tools);
  bar.PaintNow();
  const Rect b = lsa->Bounds();
  EXPECT_EQ(bar.Pixel(b.left + 2, b.bottom - 3), Colour(224, 224, 224));
  EXPECT_EQ(bar.Pixel(b.left, b.top), Colour(128, 128, 128));
  const Point glyphTopLeft{b.left + (b.right - b.left - kPictureSize) / 2 + 1 + 4, b.top + (b.bottom - b.top - kPictureSize) / 2 + 1 + 4};
  EXPECT_EQ(bar.Pixel(glyphTopLeft.x, glyphTopLeft.y), Colour(0, 0, 0));
  EXPECT_NE(bar.Pixel(glyphTopLeft.x - 1, glyphTopLeft.y - 1), Colour(0, 0, 0));
}

TEST_F(ToolBarTest, AToggleFlipsItsStateAndSendsItsCommand) {
  tools->Insert(std::make_unique<ButtonGadget>(kPictureZoomIn, kCmNew, ButtonGadget::Type::Toggle, true));
  tools->LayoutSession();
  ButtonGadget* toggle = tools->FindButton(kCmNew);
  WindowDriver bar(*tools);
  bar.Click(Centre(toggle->Bounds()));
  WindowDriver::Drain();
  EXPECT_EQ(toggle->GetButtonState(), ButtonGadget::State::Down);
  bar.Click(Centre(toggle->Bounds()));
  WindowDriver::Drain();
  EXPECT_EQ(toggle->GetButtonState(), ButtonGadget::State::Up);
  EXPECT_EQ(client->ran, (std::vector<int32_t>{kCmNew, kCmNew}));
}

TEST_F(ToolBarTest, ThePointerEnteringAndLeavingButtonsReachesThemWithTheirRectangles) {
  std::vector<std::string> log;
  tools->RemoveAll();
  tools->Insert(std::make_unique<RecordingButton>(kCmZoomIn, &log));
  tools->Insert(std::make_unique<platform::SeparatorGadget>(6));
  tools->Insert(std::make_unique<RecordingButton>(kCmLsa, &log));
  tools->LayoutSession();
  frame->SetHint(kCmZoomIn, "Zoom In");
  WindowDriver::Drain();
  WindowDriver bar(*tools);
  const Rect first = tools->GadgetAt(0)->Bounds();
  const Rect second = tools->GadgetAt(2)->Bounds();
  bar.MouseMove(Centre(first));
  EXPECT_EQ(status->HintText(), "Zoom In");
  bar.MouseMove(Point{first.left + 1, first.top + 1});  // still the same button: nothing new
  bar.MouseMove(Centre(second));
  EXPECT_EQ(status->HintText(), "") << "no hint for LSA";
  bar.MouseMove(Point{second.right + 2, 5});  // on the bar, off any button
  bar.MouseMove(Centre(first));
  // Off the bar altogether, onto the client.
  WindowDriver(*client).MouseMove(Point{50, 50});
  const std::vector<std::string> expected = {
      "enter 10527 " + Show(first), "leave 10527", "enter 10538 " + Show(second), "leave 10538",
      "enter 10527 " + Show(first), "leave 10527",
  };
  EXPECT_EQ(log, expected);
  EXPECT_EQ(status->HintText(), "");
}

// The lock keys as a test sets them, restored afterwards.
class ScopedLockKeys {
 public:
  explicit ScopedLockKeys(platform::LockKeyStates* states)
      : old_(platform::SetLockKeySource([states] { return *states; })) {}
  ~ScopedLockKeys() { platform::SetLockKeySource(old_); }

 private:
  platform::LockKeySource old_;
};

// Whether any black text pixel lies in the pane.
bool ShowsText(WindowDriver& bar, const Rect& pane) {
  for (int32_t y = pane.top + 1; y < pane.bottom - 1; ++y)
    for (int32_t x = pane.left + 1; x < pane.right - 1; ++x)
      if (bar.Pixel(x, y) == Colour(0, 0, 0)) return true;
  return false;
}

TEST_F(StatusBarTest, LockIndicatorsFollowTheKeyboardAtIdle) {
  platform::LockKeyStates keys;
  ScopedLockKeys scoped(&keys);
  WindowDriver bar(*status);
  WindowDriver::RunIdle();
  bar.PaintNow();
  for (uint32_t i : {platform::kIndicatorCapsLock, platform::kIndicatorNumLock, platform::kIndicatorScrollLock}) {
    EXPECT_FALSE(status->IsIndicatorOn(i));
    EXPECT_FALSE(ShowsText(bar, status->IndicatorPane(i))) << i;
  }
  keys.capsLock = true;
  keys.scrollLock = true;
  WindowDriver::RunIdle();
  bar.PaintNow();
  EXPECT_TRUE(status->IsIndicatorOn(platform::kIndicatorCapsLock));
  EXPECT_FALSE(status->IsIndicatorOn(platform::kIndicatorNumLock));
  EXPECT_TRUE(ShowsText(bar, status->IndicatorPane(platform::kIndicatorCapsLock)));
  EXPECT_FALSE(ShowsText(bar, status->IndicatorPane(platform::kIndicatorNumLock)));
  EXPECT_TRUE(ShowsText(bar, status->IndicatorPane(platform::kIndicatorScrollLock)));
  // The panes sit right to left from the bar's end, the hint pane before them.
  const Rect ovr = status->IndicatorPane(platform::kIndicatorOvertype);
  EXPECT_EQ(ovr.right, status->GetClientRect().right - 2);
  EXPECT_LT(status->IndicatorPane(platform::kIndicatorScrollLock).right, ovr.left);
  EXPECT_LT(status->HintPane().right, status->IndicatorPane(platform::kIndicatorCapsLock).left);
}

TEST_F(StatusBarTest, InsertTogglesOvertype) {
  View* v = AddView("Trace View", Rect{0, 0, 300, 200});
  Control* control = FocusedControlIn(*v);
  WindowDriver keys(*control);
  keys.KeyPress(platform::kVkInsert);
  EXPECT_TRUE(status->IsIndicatorOn(platform::kIndicatorOvertype));
  keys.KeyPress(platform::kVkInsert, platform::kMkShift);  // Shift+Insert is paste, not the mode
  EXPECT_TRUE(status->IsIndicatorOn(platform::kIndicatorOvertype));
  keys.KeyPress(platform::kVkInsert);
  EXPECT_FALSE(status->IsIndicatorOn(platform::kIndicatorOvertype));
  // Lock states read at idle leave Overtype alone.
  WindowDriver::RunIdle();
  keys.KeyPress(platform::kVkInsert);
  WindowDriver::RunIdle();
  EXPECT_TRUE(status->IsIndicatorOn(platform::kIndicatorOvertype));
}

TEST_F(StatusBarTest, HintPaneShowsTheHintText) {
  WindowDriver bar(*status);
  bar.PaintNow();
  EXPECT_FALSE(ShowsText(bar, status->HintPane()));
  status->SetHintText("Opens a trace");
  bar.PaintNow();
  EXPECT_TRUE(ShowsText(bar, status->HintPane()));
  status->SetHintText("");
  bar.PaintNow();
  EXPECT_FALSE(ShowsText(bar, status->HintPane()));
}

}  // namespace
