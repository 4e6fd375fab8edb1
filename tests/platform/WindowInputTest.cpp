// Mouse, capture, keys, focus and visibility as the handlers see them.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/WindowImpl.h"
#include "platform/testing/WindowDriver.h"
#include "tests/platform/WindowTestSupport.h"

namespace {

using namespace wintest;
using platform::testing::WindowDriver;
using Log = std::vector<std::string>;

// Sets the style and the place but creates nothing; each test calls Show or Create afterwards.
void OpenTop(Window& w, int32_t width = 200, int32_t height = 150) {
  w.SetStyle(platform::kWsPopup | platform::kWsVisible);
  w.SetPlacement(0, 0, width, height);
}

TEST(PlatformWindowMouse, ButtonsReachTheHandlersWithClientPointsAndKeyState) {
  Probe w;
  OpenTop(w);
  WindowDriver drive(w);
  drive.Show();
  drive.Click({12, 34}, platform::kMkShift);
  drive.RightClick({5, 6}, platform::kMkControl);
  drive.DoubleClick({7, 8});
  const Log expected = {
      "LDown (12,34) 5", "LUp (12,34) 4",            // MK_LBUTTON | MK_SHIFT while down, shift only after
      "RDown (5,6) 10",  "RUp (5,6) 8",              // MK_RBUTTON | MK_CONTROL
      "LDown (7,8) 1",   "LUp (7,8) 0",   "LDbl (7,8) 1", "LUp (7,8) 0",
  };
  Log got;
  // Paint, size and other entries may fall between the clicks, so the comparison keeps the button
  // entries alone, in their order.
  for (const std::string& s : w.Log())
    if (s[0] == 'L' || s[0] == 'R') got.push_back(s);
  EXPECT_EQ(got, expected);
}

TEST(PlatformWindowMouse, CaptureKeepsADragOutsideTheWindowComingUntilReleased) {
  Probe top;
  OpenTop(top, 300, 200);
  top.name = "top";
  Log log;
  // The pane alone is given this log. The top window keeps its own, so a move that goes to the top
  // window leaves no entry here.
  Probe pane(&top, &log);
  pane.SetPlacement(50, 50, 100, 80);
  pane.logMoves = true;
  // The handlers take and release the capture themselves; the press alone does not hold the
  // pointer.
  pane.onLButtonDown = [&](uint32_t, const Point&) { pane.SetCapture(); };
  pane.onLButtonUp = [&](uint32_t, const Point&) { pane.ReleaseCapture(); };
  WindowDriver drive(pane);
  drive.Show();
  WindowDriver(top).Show();
  drive.LButtonDown({10, 10});
  EXPECT_EQ(Window::GetCapture(), &pane);
  // Points are in the pane's own coordinates, and the pane sits at (50,50) in a 300 by 200 window.
  // So (-30,5) is (20,55) in the top window, (120,-70) is (170,-20) and (400,300) is (450,350).
  drive.MouseMove({-30, 5});     // left of the pane, inside the top window
  drive.MouseMove({120, -70});   // above the top window
  drive.MouseMove({400, 300});   // right of and below everything
  drive.LButtonUp({400, 300});
  EXPECT_EQ(Window::GetCapture(), nullptr);
  drive.MouseMove({-20, -20});   // over the top window again, no capture: not the pane's
  // Captured without a button held, as a button that waits for its release elsewhere does.
  pane.SetCapture();
  // Logged with key state 0, since no button is down. The move to (-45,10) after the release must
  // leave no entry.
  drive.MouseMove({-40, 10});
  pane.ReleaseCapture();
  drive.MouseMove({-45, 10});
  // The pointer first arrives at the press point (Qt reports that move, as the display would).
  const Log expected = {"Move (10,10) 0",   "LDown (10,10) 1", "Move (-30,5) 1", "Move (120,-70) 1",
                        "Move (400,300) 1", "LUp (400,300) 0", "Move (-40,10) 0"};
  Log got;
  for (const std::string& s : log)
    if (s.rfind("Paint", 0) != 0 && s.rfind("Setup", 0) != 0 && s.rfind("Size", 0) != 0 && s.rfind("Show", 0) != 0)
      got.push_back(s);
  EXPECT_EQ(got, expected);
}

TEST(PlatformWindowMouse, APreDispatchHookThatConsumesMouseMovesKeepsThemFromTheWindow) {
  Probe w;
  OpenTop(w);
  w.logMoves = true;
  WindowDriver drive(w);
  drive.Show();
  int seen = 0;
  // Returning true consumes the message. The lambda holds references to locals of this test, so
  // the previous hook has to be put back before they go out of scope.
  auto previous = platform::Application::SetPreDispatchHook([&](const platform::AppMessage& m) {
    if (m.kind != platform::AppMessage::MouseMove) return false;
    ++seen;
    return m.target == &w;
  });
  drive.MouseMove({3, 4});
  platform::Application::SetPreDispatchHook(previous);
  // The hook is gone by now, so this move is logged and the count stays at 1.
  drive.MouseMove({5, 6});
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(Only(w.Log(), "Move"), (Log{"Move (5,6) 0"}));
}

// A dialog-like top window holding Qt's own controls: a line edit with the focus, a second
// one after it and a default button, all of which would take Tab or Enter in plain Qt.
struct Form {
  // The factory set in the constructor keeps a pointer to this Form, so a Form must stay where it
  // was built and must not be copied or moved.
  Probe window;
  // The three control pointers are null until the factory has run, so the tests show the window
  // before they use them. The dialog owns the controls as their Qt parent.
  QLineEdit* edit = nullptr;
  QLineEdit* next = nullptr;
  QPushButton* ok = nullptr;
  int clicked = 0;
  Form() {
    // Registers the factory only; it runs when the window needs its widget, not here.
    platform::detail::SetWidgetFactory(window, [this](QWidget* parent) -> QWidget* {
      auto* dialog = new QDialog(parent);
      auto* layout = new QVBoxLayout(dialog);
      // Qt's default tab order is the order of creation, so making this edit before the next one
      // lets Tab lead from the first to the second.
      edit = new QLineEdit(dialog);
      next = new QLineEdit(dialog);
      ok = new QPushButton(QStringLiteral("OK"), dialog);
      // In a QDialog Enter presses the default button, so a click count of 0 shows that Enter
      // never got that far.
      ok->setDefault(true);
      QObject::connect(ok, &QPushButton::clicked, dialog, [this] { ++clicked; });
      layout->addWidget(edit);
      layout->addWidget(next);
      layout->addWidget(ok);
      return dialog;
    });
    OpenTop(window);
  }
};

TEST(PlatformWindowKeys, TabEnterEscReachTheWindowAsCharactersBeforeTheFocusChainOrDefaultButton) {
  struct Case {
    uint32_t key;
    uint32_t mods;
    uint32_t ch;
    bool shiftDown;
  };
  const Case cases[] = {
      {platform::kVkTab, 0, 9, false},
      {platform::kVkTab, platform::kMkShift, 9, true},
      {platform::kVkReturn, 0, 13, false},
      {platform::kVkEscape, 0, 27, false},
  };
  for (const Case& c : cases) {
    Form form;
    bool shiftAtChar = false;
    // An empty handler still matters: with no key or character handler set, as in the next test,
    // Tab goes on to Qt and moves the focus.
    form.window.onKeyDown = [](uint32_t, uint32_t) {};  // consumed, as a control wrapper does
    // Tab and Shift+Tab both arrive as character 9, so a handler can tell them apart only by the
    // Shift state at that moment. It is read inside the handler because the key is up again once
    // KeyPress returns.
    form.window.onChar = [&](uint32_t) { shiftAtChar = platform::IsKeyDown(platform::kVkShift); };
    WindowDriver drive(form.window);
    drive.Show();
    form.edit->setFocus();
    ASSERT_TRUE(form.edit->hasFocus());
    drive.KeyPress(c.key, c.mods);
    const std::string label = "key " + std::to_string(c.key) + " mods " + std::to_string(c.mods);
    EXPECT_EQ(Only(form.window.Log(), "Char"), (Log{"Char " + std::to_string(c.ch)})) << label;
    EXPECT_EQ(Only(form.window.Log(), "KeyDown"), (Log{"KeyDown " + std::to_string(c.key)})) << label;
    EXPECT_EQ(shiftAtChar, c.shiftDown) << label;
    // Each of the next checks catches one key that slipped through to Qt: Tab would move the
    // focus, Enter would click the button and Esc would close the dialog.
    EXPECT_TRUE(form.edit->hasFocus()) << label << ": the focus moved";
    EXPECT_EQ(form.clicked, 0) << label << ": the default button was pressed";
    EXPECT_TRUE(form.window.IsCreated()) << label << ": the dialog closed";
    EXPECT_EQ(form.edit->text(), QString()) << label;
  }
}

TEST(PlatformWindowKeys, AKeyTheWindowLetThroughReachesTheQtControl) {
  Form form;
  WindowDriver drive(form.window);
  drive.Show();
  form.edit->setFocus();
  drive.Type("ab");
  EXPECT_EQ(form.edit->text(), QStringLiteral("ab"));
  // The window sees each character and the edit still receives it: 97 is 'a' and 98 is 'b'.
  EXPECT_EQ(Only(form.window.Log(), "Char"), (Log{"Char 97", "Char 98"}));
  drive.KeyPress(platform::kVkTab);  // defaulted: Qt's focus chain moves on
  EXPECT_TRUE(form.next->hasFocus());
}

TEST(PlatformWindowKeys, NavigationAndFunctionKeysComeAsVirtualKeysWithoutCharacters) {
  Probe w;
  OpenTop(w);
  // SetStyle replaces the whole style, so the new bit is added to the current one to keep the
  // popup and visible bits.
  w.SetStyle(w.Style() | platform::kWsTabStop);
  WindowDriver drive(w);
  drive.Show();
  w.SetFocus();
  const uint32_t keys[] = {platform::kVkLeft, platform::kVkUp,    platform::kVkRight, platform::kVkDown,
                           platform::kVkF1,   platform::kVkF2,    platform::kVkPrior, platform::kVkNext,
                           platform::kVkHome, platform::kVkEnd,   platform::kVkDelete};
  for (uint32_t k : keys) drive.KeyPress(k);
  Log expected;
  for (uint32_t k : keys) expected.push_back("KeyDown " + std::to_string(k));
  EXPECT_EQ(Only(w.Log(), "KeyDown"), expected);
  // Delete is among the keys: it too must come as a key press with no character after it.
  EXPECT_TRUE(Only(w.Log(), "Char").empty());
}

TEST(PlatformWindowKeys, KeyStateFollowsPressesSoAHeldF1IsSeenAtCommandTime) {
  Probe w;
  OpenTop(w);
  WindowDriver drive(w);
  drive.Show();
  std::vector<bool> f1AtCommand;
  // The hook just watches: it returns false, so each command still reaches the window. It reads F1
  // when the command is delivered, not when it is posted.
  auto previous = platform::Application::SetPreDispatchHook([&](const platform::AppMessage& m) {
    if (m.kind == platform::AppMessage::Command) f1AtCommand.push_back(platform::IsKeyDown(platform::kVkF1));
    return false;
  });
  drive.KeyDown(platform::kVkF1);
  drive.KeyDown(platform::kVkF1, 0, true);  // auto-repeat: still down
  w.PostCommand(10022);
  // Delivers the first command while F1 is still held. Without this both commands would arrive
  // after the release and both would read false.
  WindowDriver::Drain();
  drive.KeyUp(platform::kVkF1);
  w.PostCommand(10022);
  WindowDriver::Drain();
  platform::Application::SetPreDispatchHook(previous);
  EXPECT_EQ(f1AtCommand, (std::vector<bool>{true, false}));
  EXPECT_EQ(Only(w.Log(), "Command"), (Log{"Command 10022", "Command 10022"}));
  // Caps Lock is a lock key: each press toggles its low bit.
  const int16_t before = platform::GetKeyState(platform::kVkCapital) & 1;
  // The lock may be on or off when the test starts, so the low bit is compared with its earlier
  // value and not with a fixed one.
  drive.KeyPress(platform::kVkCapital);
  EXPECT_NE(platform::GetKeyState(platform::kVkCapital) & 1, before);
  // The top bit of the 16-bit state means the key is held and makes the value negative, so a
  // released key reads 0 or 1.
  EXPECT_GE(platform::GetKeyState(platform::kVkCapital), 0) << "released";
}

TEST(PlatformWindowKeys, AHookThatConsumesAKeyKeepsItFromTheWindow) {
  Probe w;
  OpenTop(w);
  WindowDriver drive(w);
  drive.Show();
  // For a key message the value is the virtual key. F1 is consumed and F2, which is 113, goes
  // through, so one entry remains.
  auto previous = platform::Application::SetPreDispatchHook([](const platform::AppMessage& m) {
    return m.kind == platform::AppMessage::KeyDown && m.value == static_cast<int32_t>(platform::kVkF1);
  });
  drive.KeyPress(platform::kVkF1);
  drive.KeyPress(platform::kVkF2);
  platform::Application::SetPreDispatchHook(previous);
  EXPECT_EQ(Only(w.Log(), "KeyDown"), (Log{"KeyDown 113"}));
}

TEST(PlatformWindowFocus, MovingTheFocusTellsTheLoserFirstThenTheWinner) {
  Log log;
  Probe top(nullptr, &log);
  OpenTop(top);
  top.name = "top";
  // Both children write to the same log, which is what makes the order between the two windows
  // visible.
  Probe a(&top, &log), b(&top, &log);
  a.name = "a";
  b.name = "b";
  a.SetPlacement(0, 0, 50, 50);
  b.SetPlacement(60, 0, 50, 50);
  WindowDriver drive(top);
  drive.Show();
  a.SetFocus();
  EXPECT_TRUE(a.HasFocus());
  // Drops the entries from giving the focus to the first child, so that just the change from one
  // child to the other is compared.
  log.clear();
  b.SetFocus();
  EXPECT_EQ(Window::GetFocus(), &b);
  EXPECT_EQ(Only(log, "Focus"), (Log{"a KillFocus to b", "b SetFocus from a"}));
}

TEST(PlatformWindowShow, EvShowWindowComesForTheWindowsOwnShowWindowOnlyNotWhenItsParentAppears) {
  Log log;
  Probe top(nullptr, &log);
  top.name = "top";
  top.SetStyle(platform::kWsPopup);  // created hidden
  top.SetPlacement(0, 0, 100, 100);
  Probe page(&top, &log);
  page.name = "page";
  page.SetPlacement(0, 0, 50, 50);
  Probe hidden(&top, &log);
  hidden.name = "hidden";
  // Replaces the style with one that lacks the visible bit, so this child stays hidden until its
  // own ShowWindow. The page keeps the style it was built with and appears along with its parent.
  hidden.SetStyle(platform::kWsChild);
  ASSERT_TRUE(top.Create());
  log.clear();
  top.ShowWindow(platform::kSwShow);    // the parent appears: only it is told
  top.ShowWindow(platform::kSwShow);    // no change: nothing
  hidden.ShowWindow(platform::kSwShowNA);
  page.ShowWindow(platform::kSwHide);
  EXPECT_EQ(Only(log, "Show").size() + Only(log, "Hide").size(), 3u);
  // The whole log is compared, so an entry for the page when its parent appeared, or a second one
  // for the repeated show, would fail here.
  EXPECT_EQ((Log{log.begin(), log.end()}), (Log{"top Show", "hidden Show", "page Hide"}));
  EXPECT_TRUE(hidden.IsWindowVisible());
  EXPECT_FALSE(page.IsWindowVisible());
  top.ShowWindow(platform::kSwHide);
  EXPECT_FALSE(hidden.IsWindowVisible()) << "a child of a hidden window is not visible";
}

}  // namespace
