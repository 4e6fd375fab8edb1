// The main frame as the start leaves it: caption per language, the tool bar's buttons in their
// order, the balloon tips with their three timers, the LSA/TPA buttons following the current
// trace, and the pictures drawn for the buttons and windows.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/Resources.h"
#include "platform/StatusBar.h"
#include "platform/ToolBar.h"
#include "platform/testing/WindowDriver.h"
#include "tests/ui/AppStartFixture.h"
#include "trace/OtdrDataList.h"
#include "ui/BalloonHelpWindow.h"
#include "ui/ProgramPictures.h"
#include "ui/ZeltoCommands.h"
#include "ui/ZeltoTButtonGadget.h"

namespace {

using apptest::AppStart;
using platform::ButtonGadget;
using platform::Colour;
using platform::Point;
using platform::Rect;
using platform::testing::WindowDriver;

// The midpoint in the rectangle's own coordinates, with halves cut off. Bounds of a gadget are
// relative to the tool bar, so the result suits a driver made for the bar.
Point Centre(const Rect& r) { return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

TEST_F(AppStart, TheCaptionIsTheProductAndTextTwoInTheCurrentLanguage) {
  Start();
  EXPECT_EQ(Frame().Caption(), "KX6604B OTDR Emulation Software");
  gZeltoLib->SetLanguage(LanguageJapanese);
  EXPECT_EQ(Frame().Caption(), std::string("KX6604B ") + gZeltoLib->GetText(LanguageJapanese, 2));
  // The check above would also pass if text 2 read the same in both languages; this one makes sure
  // that the caption really changed.
  EXPECT_NE(Frame().Caption(), "KX6604B OTDR Emulation Software");
  gZeltoLib->SetLanguage(LanguageEnglish);
  EXPECT_EQ(Frame().Caption(), "KX6604B OTDR Emulation Software");
}

TEST_F(AppStart, TheFrameHasItsBarsAndTheStatusBarItsFourIndicators) {
  Start();
  CloseViews();  // the client's own colour shows where no view covers it
  ASSERT_NE(Frame().GetToolBar(), nullptr);
  ASSERT_NE(Frame().GetStatusBar(), nullptr);
  EXPECT_EQ(gFrameWindow, &Frame());
  // Receivers are registered as UpdateReceiver pointers, so frame and client are cast to that base
  // before the addresses are compared.
  EXPECT_EQ(GetUpdateReceiver(ReceiverFrame), static_cast<UpdateReceiver*>(&Frame()));
  EXPECT_EQ(GetUpdateReceiver(ReceiverMdiClient), static_cast<UpdateReceiver*>(&Client()));
  // Tool bar along the top, status bar along the bottom, the client between.
  const Rect frame = Frame().GetWindowRect();
  const Rect tools = Frame().GetToolBar()->GetWindowRect();
  const Rect status = Frame().GetStatusBar()->GetWindowRect();
  const Rect client = Client().GetWindowRect();
  // Equality, not an inequality: the three must meet with neither a strip between them nor an
  // overlap.
  EXPECT_EQ(tools.bottom, client.top);
  EXPECT_EQ(client.bottom, status.top);
  EXPECT_GT(tools.top, frame.top);
  EXPECT_LE(status.bottom, frame.bottom);
  // As the screen shows them: button faces along the top, the black client, the status bar's
  // face along the bottom.
  const platform::Bitmap shown = WindowDriver(Frame()).Grab();
  const Point origin = Frame().ClientToScreen(Point{0, 0});
  // Window rectangles are in screen coordinates and the picture starts at the frame's client
  // origin, so the origin is taken off first. With the origin at (4, 42), a bar at (4, 500) and an
  // offset of (3, 3), the pixel read is (3, 461).
  auto at = [&](const Rect& r, int32_t dx, int32_t dy) {
    return shown.PixelAt(r.left - origin.x + dx, r.top - origin.y + dy);
  };
  const Colour face(192, 192, 192);
  EXPECT_EQ(at(status, 3, 3), face);
  EXPECT_EQ(at(status, (status.right - status.left) / 2, (status.bottom - status.top) - 4), face);
  EXPECT_EQ(at(client, (client.right - client.left) / 2, (client.bottom - client.top) / 2), Colour(0, 0, 0));
  // Gadget 2 is the first gap, after Open and Close, so its middle shows the bar's own face and no
  // button. Its bounds are relative to the bar, which is what the offsets of at() expect.
  const Rect gap = Frame().GetToolBar()->GadgetAt(2)->Bounds();
  EXPECT_EQ(at(tools, (gap.left + gap.right) / 2, (gap.top + gap.bottom) / 2), face);
  platform::StatusBar& bar = *Frame().GetStatusBar();
  // A pane of no width would mean that the indicator was not set up on this bar.
  for (uint32_t indicator : {platform::kIndicatorCapsLock, platform::kIndicatorNumLock, platform::kIndicatorScrollLock,
                             platform::kIndicatorOvertype})
    EXPECT_GT(bar.IndicatorPane(indicator).right, bar.IndicatorPane(indicator).left) << indicator;
}

TEST_F(AppStart, TheToolBarHoldsItsButtonsAndGapsInOrder) {
  struct Expected {
    int32_t id;   // 0: a gap
    int32_t gap;  // its size
    const char* tip;  // null: no tip
  };
  // The order here is the order on the bar, gaps included: 22 buttons and 9 gaps make the 31
  // gadgets counted below. A new button needs a row at its place and new totals at the end.
  const Expected rows[] = {
      {CmFileOpenId, 0, nullptr},         {CmFileCloseId, 0, nullptr},      {0, 6, nullptr},
      {CmMarker1Id, 0, "Marker(1)"},      {CmMarker2Id, 0, "Marker(2)"},    {CmMarker3Id, 0, "Marker(3)"},
      {0, 3, nullptr},                    {CmMarkerY1Id, 0, "Marker(Y1)"},  {CmMarkerY2Id, 0, "Marker(Y2)"},
      {CmMarkerY3Id, 0, "Marker(Y3)"},    {0, 3, nullptr},                  {CmClearMarkersId, 0, "Clear"},
      {0, 6, nullptr},                    {CmZoomInId, 0, "Zoom In"},       {CmZoomOutId, 0, "Zoom Out"},
      {CmZoomInitializeId, 0, "Initialize"}, {0, 6, nullptr},               {CmCursorLinkId, 0, "Cursor Link"},
      {CmSlopeFitId, 0, "Slope Fit"},     {CmSetReferenceId, 0, "Set Reference"}, {0, 3, nullptr},
      {CmLsaId, 0, "LSA"},                {CmTpaId, 0, "TPA"},              {0, 6, nullptr},
      {CmPreviousEventId, 0, "Previous Event"}, {CmNextEventId, 0, "Next Event"}, {0, 3, nullptr},
      {CmInsertEventId, 0, "Insert Event"}, {CmDeleteEventId, 0, "Delete Event"}, {0, 3, nullptr},
      {CmEventCommentId, 0, "Event Comment"},
  };
  Start();
  Frame().BuildToolBar();  // as made, before any enabler or setting touched it
  // Fetched after BuildToolBar, so that it names the bar just built.
  platform::ToolBar& bar = *Frame().GetToolBar();
  ASSERT_EQ(bar.GadgetCount(), static_cast<int32_t>(std::size(rows)));
  // -1 in right means that no gadget came before; the first one has no neighbour to be compared
  // with.
  int32_t buttons = 0, gaps = 0, right = -1;
  for (int32_t i = 0; i < bar.GadgetCount(); ++i) {
    SCOPED_TRACE(i);
    const Expected& e = rows[i];
    platform::Gadget* g = bar.GadgetAt(i);
    const Rect r = g->Bounds();
    if (right >= 0) {
      EXPECT_EQ(r.left, right) << "gadgets side by side";
    }
    right = r.right;
    // Null for a gap, which is how the two branches below tell gaps from buttons.
    auto* b = dynamic_cast<ZeltoTButtonGadget*>(g);
    if (e.id == 0) {
      ++gaps;
      EXPECT_EQ(b, nullptr);
      EXPECT_EQ(r.right - r.left, e.gap);
      continue;
    }
    ++buttons;
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->CommandId(), e.id);
    EXPECT_EQ(b->GetType(), ButtonGadget::Type::Command);
    EXPECT_FALSE(b->IsEnabled());
    EXPECT_EQ(b->GetButtonState(), ButtonGadget::State::Up);
    EXPECT_EQ(b->DesiredSize(), bar.GadgetAt(0)->DesiredSize()) << "all buttons one size";
    // Larger than the picture in both directions, so that room is left for the button's edge
    // around it.
    EXPECT_GT(b->DesiredSize().cx, kButtonPictureWidth);
    EXPECT_GT(b->DesiredSize().cy, kButtonPictureHeight);
    EXPECT_EQ(r.right - r.left, b->DesiredSize().cx);
    if (e.tip) {
      // -1 stands for no tip, so it is ruled out before the number is used to fetch a text.
      ASSERT_NE(b->TipTextId(), -1);
      EXPECT_STREQ(gZeltoLib->GetText(b->TipTextId()), e.tip);
    } else {
      EXPECT_EQ(b->TipTextId(), -1);
    }
    // Its picture is the one drawn for its command.
    const platform::Bitmap* picture = platform::FindBitmapResource(e.id);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), kButtonPictureWidth);
  }
  EXPECT_EQ(buttons, 22);
  EXPECT_EQ(gaps, 9);
  // The frame keeps pointers to five of its buttons; after a rebuild they must name the buttons of
  // the new bar.
  EXPECT_EQ(Frame().CursorLinkButton()->CommandId(), CmCursorLinkId);
  EXPECT_EQ(Frame().SlopeFitButton()->CommandId(), CmSlopeFitId);
  EXPECT_EQ(Frame().SetReferenceButton()->CommandId(), CmSetReferenceId);
  EXPECT_EQ(Frame().LsaButton()->CommandId(), CmLsaId);
  EXPECT_EQ(Frame().TpaButton()->CommandId(), CmTpaId);
}

TEST_F(AppStart, TipsShowAfterARestAtOnceAlongTheBarAndHideByThemselves) {
  Start();
  platform::ToolBar& bar = *Frame().GetToolBar();
  BalloonHelpWindow& tip = *Frame().GetBalloon();
  WindowDriver tools(bar);
  // Looks the button up by its command at each call and gives a point in the bar's coordinates, as
  // the mouse driver for the bar takes it.
  auto centreOf = [&](int32_t id) { return Centre(bar.FindButton(id)->Bounds()); };

  // The Open button has no tip.
  tools.MouseMove(centreOf(CmFileOpenId));
  EXPECT_EQ(tip.TipText(), nullptr);
  // The balloon window need not exist yet, since no button with a tip has been touched. IsCreated
  // comes first so that no timer is asked of a window that is not there.
  EXPECT_FALSE(tip.IsCreated() && WindowDriver(tip).HasTimer(BalloonHelpWindow::kDelayTimer));

  // Zoom In: after one second of rest.
  tools.MouseMove(centreOf(CmZoomInId));
  WindowDriver balloon(tip);
  ASSERT_TRUE(tip.IsCreated());
  EXPECT_EQ(balloon.TimerPeriod(BalloonHelpWindow::kDelayTimer), 1000);
  EXPECT_FALSE(tip.IsShown());
  EXPECT_FALSE(tip.IsWindowVisible());
  // Timers are fired by hand and their periods read off, so the test takes no real seconds. The
  // path is: delay runs out, tip shows, display timer starts.
  ASSERT_TRUE(balloon.Tick(BalloonHelpWindow::kDelayTimer));
  // Lets the waiting messages be handled before the window's state is looked at.
  WindowDriver::Drain();
  EXPECT_TRUE(tip.IsShown());
  EXPECT_TRUE(tip.IsWindowVisible());
  EXPECT_STREQ(tip.TipText(), "Zoom In");
  EXPECT_FALSE(balloon.HasTimer(BalloonHelpWindow::kDelayTimer)) << "a fired delay does not come again";
  EXPECT_EQ(balloon.TimerPeriod(BalloonHelpWindow::kDisplayTimer), 5000);
  // Under the button's left edge, as wide as the text and 8 more.
  const Rect zoomIn = bar.FindButton(CmZoomInId)->Bounds();
  const Point corner = bar.ClientToScreen(Point{zoomIn.left, zoomIn.bottom});
  EXPECT_EQ(tip.GetWindowRect().left, corner.x);
  EXPECT_EQ(tip.GetWindowRect().top, corner.y);
  // Black text on white.
  const platform::Bitmap shown = balloon.Grab();
  // Two colours are counted over the whole balloon: some black proves that the letters were drawn,
  // and more white than black that they stand on a white ground.
  int32_t black = 0, white = 0;
  for (int32_t y = 0; y < shown.Height(); ++y)
    for (int32_t x = 0; x < shown.Width(); ++x) {
      const Colour c = shown.PixelAt(x, y);
      if (c == Colour(0, 0, 0)) ++black;
      if (c == Colour(255, 255, 255)) ++white;
    }
  EXPECT_GT(black, 10);
  EXPECT_GT(white, black);

  // Straight on to Zoom Out: at once.
  tools.MouseMove(centreOf(CmZoomOutId));
  // No delay timer is fired between the two buttons. A tip already showing makes the next one skip
  // the second of rest, and the display time starts again at 5000.
  WindowDriver::Drain();
  EXPECT_TRUE(tip.IsShown());
  EXPECT_STREQ(tip.TipText(), "Zoom Out");
  EXPECT_FALSE(balloon.HasTimer(BalloonHelpWindow::kDelayTimer));
  EXPECT_EQ(balloon.TimerPeriod(BalloonHelpWindow::kDisplayTimer), 5000);
  const Rect zoomOut = bar.FindButton(CmZoomOutId)->Bounds();
  EXPECT_EQ(tip.GetWindowRect().left, bar.ClientToScreen(Point{zoomOut.left, zoomOut.bottom}).x);

  // Left alone it hides after five seconds, and half a second later the next waits again.
  ASSERT_TRUE(balloon.Tick(BalloonHelpWindow::kDisplayTimer));
  WindowDriver::Drain();
  EXPECT_FALSE(tip.IsShown());
  EXPECT_FALSE(tip.IsWindowVisible());
  EXPECT_FALSE(balloon.HasTimer(BalloonHelpWindow::kDisplayTimer)) << "a tip does not come back every period";
  // Hidden, yet still recent: for these 500 milliseconds the balloon remembers that a tip was just
  // up. Only when that timer has run out does the next button go back to the full delay of 1000.
  EXPECT_TRUE(tip.IsRecent());
  EXPECT_EQ(balloon.TimerPeriod(BalloonHelpWindow::kRecentTimer), 500);
  ASSERT_TRUE(balloon.Tick(BalloonHelpWindow::kRecentTimer));
  EXPECT_FALSE(tip.IsRecent());
  EXPECT_FALSE(balloon.HasTimer(BalloonHelpWindow::kRecentTimer));
  tools.MouseMove(centreOf(CmZoomInId));
  EXPECT_FALSE(tip.IsShown());
  EXPECT_EQ(balloon.TimerPeriod(BalloonHelpWindow::kDelayTimer), 1000);

  // Leaving before the second is up shows nothing.
  tools.MouseMove(centreOf(CmFileOpenId));
  // Moving to a button without a tip drops the running delay and the text. Recent stays false
  // because this tip was never shown.
  EXPECT_FALSE(balloon.HasTimer(BalloonHelpWindow::kDelayTimer));
  EXPECT_EQ(tip.TipText(), nullptr);
  EXPECT_FALSE(tip.IsRecent());
}

TEST_F(AppStart, TheLsaAndTpaButtonsFollowTheCurrentTrace) {
  Start();
  // With no trace attached, the bar starts with LSA down and TPA up.
  EXPECT_EQ(Frame().LsaButton()->GetButtonState(), ButtonGadget::State::Down);
  EXPECT_EQ(Frame().TpaButton()->GetButtonState(), ButtonGadget::State::Up);
  // release() gives up the test's ownership, so the trace is no longer freed here. Slot 0 gets the
  // TPA trace and slot 1 the LSA one, which lets the steps below switch between the two methods by
  // slot.
  ASSERT_EQ(gOtdrDataList->Attach(apptest::MakeTrace("/t/tpa.VTD", true).release(), 0), 1);
  ASSERT_EQ(gOtdrDataList->Attach(apptest::MakeTrace("/t/lsa.VTD", false).release(), 1), 1);
  struct Step {
    int32_t slot;
    int32_t code;
    bool tpa;
  };
  // Each of the two codes has to refresh the pair by itself. The third step goes back to slot 0,
  // so a button that could only be switched one way would be caught.
  for (const Step s : {Step{0, UpdTraceList, true}, Step{1, UpdAnalysisCondition, false}, Step{0, UpdTraceList, true}}) {
    gOtdrDataList->Select(s.slot);
    gZeltoLib->BroadcastUpdate(s.code);
    EXPECT_EQ(Frame().TpaButton()->GetButtonState(), s.tpa ? ButtonGadget::State::Down : ButtonGadget::State::Up);
    EXPECT_EQ(Frame().LsaButton()->GetButtonState(), s.tpa ? ButtonGadget::State::Up : ButtonGadget::State::Down);
  }
  // Other codes leave them.
  gOtdrDataList->Select(1);
  gZeltoLib->BroadcastUpdate(UpdCursor);
  EXPECT_EQ(Frame().TpaButton()->GetButtonState(), ButtonGadget::State::Down);
}

TEST(ProgramPictures, EveryButtonAndIconHasItsOwnPicture) {
  const int32_t buttons[] = {CmFileOpenId,     CmFileCloseId,      CmMarker1Id,      CmMarker2Id,       CmMarker3Id,
                             CmMarkerY1Id,     CmMarkerY2Id,       CmMarkerY3Id,     CmClearMarkersId,  CmZoomInId,
                             CmZoomOutId,      CmZoomInitializeId, CmCursorLinkId,   CmSlopeFitId,      CmSetReferenceId,
                             CmLsaId,          CmTpaId,            CmPreviousEventId, CmNextEventId,    CmInsertEventId,
                             CmDeleteEventId,  CmEventCommentId};
  // Joins all pixel values into one string, so that equal pictures give equal keys. The comma
  // keeps the values 1, 23 from reading like 12, 3.
  auto key = [](const platform::Bitmap& b) {
    std::string k;
    for (int32_t y = 0; y < b.Height(); ++y)
      for (int32_t x = 0; x < b.Width(); ++x) k += std::to_string(b.PixelAt(x, y).Value()) + ",";
    return k;
  };
  // Shared by both loops: an icon must differ from every button as well as from the other icons.
  std::set<std::string> seen;
  for (int32_t id : buttons) {
    const platform::Bitmap b = DrawButtonPicture(id);
    ASSERT_TRUE(b.IsValid()) << id;
    EXPECT_EQ(b.Width(), kButtonPictureWidth);
    EXPECT_EQ(b.Height(), kButtonPictureHeight);
    EXPECT_EQ(b.PixelAt(0, 0), Colour(192, 192, 192)) << id << ": on the button face";
    EXPECT_TRUE(seen.insert(key(b)).second) << id << " looks like another button";
  }
  for (int32_t id = IconProgram; id <= IconTotalTable; ++id) {
    const platform::Bitmap b = DrawIcon(id);
    ASSERT_TRUE(b.IsValid()) << id;
    EXPECT_EQ(b.Width(), kIconSize);
    EXPECT_TRUE(seen.insert(key(b)).second) << id << " looks like another picture";
  }
  // An id without a picture gives an invalid bitmap, and callers can test for that with IsValid.
  EXPECT_FALSE(DrawButtonPicture(10050).IsValid());
  EXPECT_FALSE(DrawIcon(117).IsValid());
  // Puts the pictures where the platform's resource lookup finds them by id; the lookup is tried
  // with the last icon of the range.
  RegisterProgramPictures();
  ASSERT_NE(platform::FindIconResource(IconTotalTable), nullptr);
  EXPECT_EQ(platform::FindIconResource(IconTotalTable)->Width(), kIconSize);
}

}  // namespace
