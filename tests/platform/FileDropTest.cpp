/*
 * Checks that files dropped on a window reach its handler with names in CP932 and a point in the
 * frame's coordinates. DropOn sends Qt's enter and drop events directly to a widget. The handler
 * does not run inside the drop but later, when WindowDriver::Drain runs the event loop, so each
 * test drains before it looks at the result. Dropped web addresses and plain text are refused, and
 * a window that is gone by then gets nothing.
 */
#include "platform/FileDrop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/Text.h"
#include "platform/Window.h"
#include "platform/WindowImpl.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/WindowDriver.h"

namespace {

using platform::DroppedFile;
using platform::testing::WindowDriver;

// A frame with a child filling its right half, as a main window holds its client window.
struct Frame {
  // Stands before client because members are built in this order and client is created with the
  // address of the frame.
  platform::Window frame;
  platform::Window* client;
  // One entry for each call of the handler, so the outer size counts drops and the inner one
  // files.
  std::vector<std::vector<DroppedFile>> drops;
  Frame() : client(new platform::Window(&frame)) {
    frame.SetStyle(platform::kWsPopup | platform::kWsVisible);
    frame.SetPlacement(0, 0, 400, 300);
    client->SetStyle(platform::kWsChild | platform::kWsVisible);
    client->SetPlacement(200, 0, 200, 300);
  }
  bool Accept() {
    // The handler captures this object, so a Frame must stay where it is while drops are accepted.
    return platform::AcceptDroppedFiles(frame, [this](const std::vector<DroppedFile>& files) { drops.push_back(files); });
  }
};

// The caller owns the result; the tests hold it in a unique_ptr, since the drop events do not take
// it over.
QMimeData* UrlData(const QList<QUrl>& urls) {
  auto* data = new QMimeData;
  data->setUrls(urls);
  return data;
}

// A drag entering the widget at p and dropped there, as the desktop delivers it.
bool DropOn(QWidget* widget, QPoint p, QMimeData* data) {
  QDragEnterEvent enter(p, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &enter);
  // As on a desktop, a refused enter means that no drop follows.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(p), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &drop);
  return drop.isAccepted();
}

TEST(PlatformFileDrop, DroppedFilesArriveInOrderWithTheirPoint) {
  Frame f;
  WindowDriver driver(f.frame);
  driver.Show();
  ASSERT_TRUE(f.Accept());
  std::string unusable;
  // A precondition of the test: if this name could be converted, no message would appear and the
  // expected list would be wrong.
  ASSERT_FALSE(platform::Utf8ToCp932Exact("\xC3\xBC", unusable));  // "ü" has no CP932 form

  // Five addresses of which three arrive: the web address is left out silently and the name
  // without a CP932 form is reported in a message. The rest keep their order.
  std::unique_ptr<QMimeData> data(UrlData({QUrl::fromLocalFile("/data/b c.SOR"), QUrl("https://example.invalid/x.TRA"),
                                           QUrl::fromLocalFile("/data/\xC3\xBC.TRA"),
                                           QUrl::fromLocalFile("/data/\xE6\x97\xA5\xE6\x9C\xAC.TRA"),
                                           QUrl::fromLocalFile("/data/a.TRA")}));
  // Dropped on the client window: it takes no drops itself, so the frame gets them.
  ASSERT_TRUE(DropOn(platform::detail::WidgetOf(*f.client), QPoint(30, 40), data.get()));
  EXPECT_TRUE(f.drops.empty());  // handled after the drop is over

  platform::testing::ScriptedMessageBoxes boxes;
  // Scripted before the drain, because the message comes up during delivery. The character that
  // cannot be converted is shown as a question mark.
  boxes.Expect("This file name cannot be used:\n/data/?.TRA", platform::kIdOk);
  WindowDriver::Drain();
  ASSERT_EQ(f.drops.size(), 1u);
  const std::vector<std::string> kNames = {"/data/b c.SOR", "/data/\x93\xFA\x96\x7B.TRA", "/data/a.TRA"};
  ASSERT_EQ(f.drops[0].size(), kNames.size());
  for (size_t i = 0; i < kNames.size(); ++i) {
    EXPECT_EQ(f.drops[0][i].name, kNames[i]) << i;
    // The client window starts at x 200 in the frame, so its point 30 becomes 230; y needs no
    // shift.
    EXPECT_EQ(f.drops[0][i].point.x, 230) << i;  // the frame's client coordinates
    EXPECT_EQ(f.drops[0][i].point.y, 40) << i;
    EXPECT_TRUE(f.drops[0][i].inClient) << i;
  }
  // Nothing pending means that the expected message really was shown.
  EXPECT_EQ(boxes.Pending(), 0u);
}

TEST(PlatformFileDrop, OnlyLocalFilesAreTakenAndOnlyWhileAccepted) {
  Frame f;
  platform::Window unmade;
  // This window was never shown, so there is nothing yet that could take drops.
  EXPECT_FALSE(platform::AcceptDroppedFiles(unmade, [](const std::vector<DroppedFile>&) {}));
  WindowDriver driver(f.frame);
  driver.Show();
  QWidget* widget = platform::detail::WidgetOf(f.frame);
  // The same data is dropped before, during and after accepting, so the different results come
  // from the state of the window alone.
  std::unique_ptr<QMimeData> files(UrlData({QUrl::fromLocalFile("/data/a.TRA")}));
  EXPECT_FALSE(DropOn(widget, QPoint(10, 10), files.get()));  // not accepting yet

  ASSERT_TRUE(f.Accept());
  EXPECT_TRUE(widget->acceptDrops());
  std::unique_ptr<QMimeData> web(UrlData({QUrl("https://example.invalid/a.TRA")}));
  EXPECT_FALSE(DropOn(widget, QPoint(10, 10), web.get()));
  auto text = std::make_unique<QMimeData>();
  // Text that looks like a path is still not a file address and must be refused.
  text->setText("/data/a.TRA");
  EXPECT_FALSE(DropOn(widget, QPoint(10, 10), text.get()));
  ASSERT_TRUE(DropOn(widget, QPoint(10, 10), files.get()));
  WindowDriver::Drain();
  ASSERT_EQ(f.drops.size(), 1u);
  EXPECT_EQ(f.drops[0][0].name, "/data/a.TRA");

  // A null handler turns accepting off, and that counts as a success.
  ASSERT_TRUE(platform::AcceptDroppedFiles(f.frame, nullptr));
  EXPECT_FALSE(widget->acceptDrops());
  EXPECT_FALSE(DropOn(widget, QPoint(10, 10), files.get()));
  WindowDriver::Drain();
  EXPECT_EQ(f.drops.size(), 1u);
}

TEST(PlatformFileDrop, ADropForAWindowThatWentIsDropped) {
  int delivered = 0;
  {
    Frame f;
    WindowDriver driver(f.frame);
    driver.Show();
    // Uses its own handler with a counter declared outside the block, because the list inside the
    // Frame would be gone by the time of the check.
    ASSERT_TRUE(platform::AcceptDroppedFiles(f.frame, [&](const std::vector<DroppedFile>&) { ++delivered; }));
    std::unique_ptr<QMimeData> files(UrlData({QUrl::fromLocalFile("/data/a.TRA")}));
    ASSERT_TRUE(DropOn(platform::detail::WidgetOf(f.frame), QPoint(10, 10), files.get()));
  }  // the frame goes before the event loop delivers the drop
  WindowDriver::Drain();
  EXPECT_EQ(delivered, 0);
}

}  // namespace
