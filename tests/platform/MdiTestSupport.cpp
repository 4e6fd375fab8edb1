/*
 * Builds the small MDI program that the frame tests run against, takes it down again, and supplies
 * the menu bar, pictures and rectangle helpers around it. SetUp puts client, menu, tool bar and
 * status bar together before the frame is created and shown. AddView and FocusedControlIn then add
 * windows to that running frame, and both drain the window driver before handing back a pointer.
 */
#include "MdiTestSupport.h"

#include <QColor>
#include <QImage>
#include <QMdiSubWindow>

#include "platform/Resources.h"
#include "platform/WindowImpl.h"
#include "platform/gdi/Bitmap.h"
#include "platform/testing/MenuDriver.h"

namespace mditest {

using platform::Rect;
using platform::testing::WindowDriver;

void MdiProgramTest::SetUp() {
  platform::RegisterBitmapResource(kPictureZoomIn, Glyph());
  platform::RegisterBitmapResource(kPictureLsa, Glyph());
  // The fixture holds client, tools and status as plain pointers and deletes none of them itself;
  // TearDown resets just the frame.
  client = new Client;
  frame = std::make_unique<platform::MdiFrame>("Zelto", *client);
  frame->SetPlacement(40, 30, 640, 480);
  frame->SetMenu(MakeBar());
  tools = new platform::ToolBar(frame.get());
  tools->Insert(std::make_unique<platform::ButtonGadget>(kPictureZoomIn, kCmZoomIn));
  tools->Insert(std::make_unique<platform::SeparatorGadget>(6));
  tools->Insert(std::make_unique<platform::ButtonGadget>(kPictureLsa, kCmLsa));
  status = new platform::StatusBar(frame.get(), platform::kIndicatorCapsLock | platform::kIndicatorNumLock |
                                                    platform::kIndicatorScrollLock | platform::kIndicatorOvertype);
  // A failure here leaves SetUp at once, and gtest then skips the test body but still runs
  // TearDown.
  ASSERT_TRUE(frame->Create());
  frame->ShowWindow(platform::kSwShow);
  WindowDriver::Drain();
}

void MdiProgramTest::TearDown() {
  // The driver works on a reference to the frame, so an open menu has to be closed before the
  // reset.
  platform::testing::MenuDriver(*frame).Close();
  frame.reset();
  WindowDriver::Drain();
}

// The view's destructor writes through destroyed, so that bool must outlive the view.
View* MdiProgramTest::AddView(const char* caption, Rect r, bool* destroyed, uint32_t extraStyle) {
  auto* v = new View(*client, caption, destroyed);
  // Extra bits are added to the style the view already has; none can be cleared this way.
  v->SetStyle(v->Style() | extraStyle);
  v->SetPlacement(r.left, r.top, r.right - r.left, r.bottom - r.top);
  EXPECT_TRUE(v->Create());
  WindowDriver::Drain();
  return v;
}

Control* MdiProgramTest::FocusedControlIn(View& view) {
  auto* control = new Control(&view);
  EXPECT_TRUE(control->Create());
  control->SetFocus();
  WindowDriver::Drain();
  EXPECT_EQ(platform::Window::GetFocus(), control);
  return control;
}

QMdiSubWindow* MdiProgramTest::SubOf(platform::Window& w) {
  return qobject_cast<QMdiSubWindow*>(platform::detail::FrameWidgetOf(w));
}

// Maps the top left corner and keeps the size: 150,130-350,230 on screen, with the parent's client
// origin at 100,100, gives 50,30-250,130. The window must have a parent.
Rect InParent(const platform::Window& w) {
  const Rect screen = w.GetWindowRect();
  const platform::Point at = w.Parent()->ScreenToClient({screen.left, screen.top});
  return Rect{at.x, at.y, at.x + screen.right - screen.left, at.y + screen.bottom - screen.top};
}

bool Same(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Show(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," + std::to_string(r.bottom);
}

std::unique_ptr<platform::Menu> MakeBar(const char* fileTitle, const char* viewTitle) {
  auto file = std::make_unique<platform::Menu>();
  file->AppendString(kCmNew, "&New\tCtrl+N");
  file->AppendString(kCmSave, "&Save\tCtrl+S", platform::kMfGrayed);
  file->AppendString(kCmNoHandler, "File Con&vert...");
  file->AppendSeparator();
  file->AppendString(kCmExit, "E&xit\tAlt+F4");
  auto view = std::make_unique<platform::Menu>();
  view->AppendString(kCmTraceView, "&Trace View");
  view->AppendSeparator();
  // Picture ids must run on from kCmSelect0, because CeSelect compares the id's offset with
  // current: current 1 ticks the blue item.
  view->AppendBitmap(kCmSelect0, Block(90, 14, platform::Colour(255, 0, 0)));
  view->AppendBitmap(kCmSelect0 + 1, Block(120, 14, platform::Colour(0, 0, 255)));
  auto defaults = std::make_unique<platform::Menu>();
  defaults->AppendString(kCmDefaultExecute, "&Execute");
  view->AppendPopup(std::move(defaults), "&Default");
  auto help = std::make_unique<platform::Menu>();
  help->AppendString(kCmHelpAbout, "&About...");
  auto bar = std::make_unique<platform::Menu>();
  bar->AppendPopup(std::move(file), fileTitle);
  bar->AppendPopup(std::move(view), viewTitle);
  bar->AppendPopup(std::move(help), "&Help");
  return bar;
}

platform::Bitmap Block(int32_t width, int32_t height, platform::Colour colour) {
  platform::Bitmap b(width, height);
  b.Image().fill(QColor(colour.r, colour.g, colour.b));
  return b;
}

platform::Bitmap Glyph() {
  platform::Bitmap b = Block(kPictureSize, kPictureSize, platform::Colour(192, 192, 192));
  // Pixels 4 to 11 of 16 are set, leaving a grey margin of 4 on each side.
  for (int y = 4; y < 12; ++y)
    for (int x = 4; x < 12; ++x) b.Image().setPixel(x, y, qRgb(0, 0, 0));
  return b;
}

}  // namespace mditest
