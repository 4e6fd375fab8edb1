// The program started as a user starts it, on the real X platform under a virtual X server:
// its frame shows the tool bar and the status bar on the screen and the trace named on the
// command line in the trace view, and a second start ends at once with 0 and brings the first
// to the front. The program runs from a copy in a
// scratch directory (its program directory, where it keeps its INI files), with its lock and
// socket there as well, so it never meets a program the user runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <cstdio>
#include <string>

#include "platform/testing/WindowDriver.h"
#include "tests/support/TestFiles.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>  // last: it defines macros such as None and Bool

namespace {

using platform::testing::WindowDriver;

constexpr char kCaption[] = "KX6604B OTDR Emulation Software";
constexpr QRgb kFace = 0xC0C0C0;

Display* XDisplay() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->display() : nullptr;
}

std::string WindowName(Display* d, ::Window w) {
  Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string name;
  if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success &&
      data) {
    name.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return name;
}

// The top-level windows of the root, bottom to top.
std::vector<::Window> Stack(Display* d) {
  ::Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
  unsigned int n = 0;
  std::vector<::Window> out;
  if (XQueryTree(d, root, &root, &parent, &children, &n)) {
    out.assign(children, children + n);
    if (children) XFree(children);
  }
  return out;
}

::Window FindMapped(Display* d, const std::string& caption) {
  for (::Window w : Stack(d)) {
    XWindowAttributes a{};
    if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable && WindowName(d, w) == caption) return w;
  }
  return 0;
}

QRect Geometry(Display* d, ::Window w) {
  XWindowAttributes a{};
  if (!XGetWindowAttributes(d, w, &a)) return QRect();
  int x = 0, y = 0;
  ::Window child = 0;
  XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
  return QRect(x, y, a.width, a.height);
}

int StackIndex(Display* d, ::Window w) {
  const std::vector<::Window> s = Stack(d);
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == w) return static_cast<int>(i);
  return -1;
}

double Share(const QImage& image, int y, QRgb colour) {
  int n = 0;
  for (int x = 0; x < image.width(); ++x)
    if ((image.pixel(x, y) & 0xFFFFFF) == colour) ++n;
  return image.width() ? static_cast<double>(n) / image.width() : 0;
}

// What the frame must show: a tool bar of button faces with greyed pictures near the top and
// the status bar's face along the bottom.
bool ShowsTheFrame(const QImage& frame) {
  if (frame.height() < 200) return false;
  bool tools = false;
  for (int y = 0; y < 100 && !tools; ++y) {
    if (Share(frame, y, kFace) < 0.3) continue;
    int pictures = 0;
    for (int yy = y; yy < y + 10 && yy < frame.height(); ++yy)
      for (int x = 0; x < frame.width(); ++x)
        if ((frame.pixel(x, yy) & 0xFFFFFF) == 0x808080) ++pictures;
    tools = pictures > 50;
  }
  bool status = false;
  for (int y = frame.height() - 30; y < frame.height() && !status; ++y) status = Share(frame, y, kFace) > 0.5;
  return tools && status;
}

// The trace of slot 0 drawn in its colour (yellow by default) on the black graph pane: many
// more pixels than the band's small colour key holds.
bool ShowsTheTrace(const QImage& frame) {
  int yellow = 0;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x)
      if ((frame.pixel(x, y) & 0xFFFFFF) == 0xFFFF00) ++yellow;
  return yellow > 600;
}

class ProgramUnderX : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    display = XDisplay();
    ASSERT_NE(display, nullptr);
    program = QString::fromStdString(dir.File("zelto"));
    QFile::remove(program);
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZELTO_PROGRAM), program));
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("TMPDIR", QString::fromStdString(dir.Path()));
  }
  void TearDown() override {
    for (QProcess* p : {&first, &second})
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(5000);
      }
  }
  void Launch(QProcess& p, const QStringList& args = {}) {
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QString::fromStdString(dir.Path()));
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(program, args);
  }

  testing_support::TempDir dir;
  Display* display = nullptr;
  QString program;
  QProcessEnvironment env;
  QProcess first, second;
};

TEST_F(ProgramUnderX, TheFrameShowsTheTraceOfTheCommandLineAndASecondStartRaisesItAndEnds) {
  QElapsedTimer clock;
  clock.start();
  Launch(first, {QStringLiteral(ZELTO_SOURCE_DIR "/fuzz/corpus/sor/demo_ab.sor")});
  ASSERT_TRUE(first.waitForStarted(10000));

  // The frame with the trace in the trace view, as the screen shows it.
  ::Window frame = 0;
  QImage shot;
  qint64 painted = -1;
  while (clock.elapsed() < 30000 && painted < 0) {
    WindowDriver::ProcessEvents();
    if (!frame) frame = FindMapped(display, kCaption);
    if (frame) {
      const QRect g = Geometry(display, frame);
      shot = QGuiApplication::primaryScreen()->grabWindow(0, g.x(), g.y(), g.width(), g.height()).toImage();
      if (ShowsTheFrame(shot) && ShowsTheTrace(shot)) painted = clock.elapsed();
    }
    if (painted < 0) QThread::msleep(5);
  }
  ASSERT_NE(frame, 0u) << "no window captioned " << kCaption;
  ASSERT_GE(painted, 0) << "the frame never showed its bars and the trace";
  std::printf("start to first paint of the trace (process start, X, Qt, the run's state, frame, SOR file, "
              "trace view): %lld ms\n",
              static_cast<long long>(painted));
  EXPECT_EQ(Geometry(display, frame).width(), 600) << "the default placement";

  // A window of ours over it.
  QWidget cover;
  cover.setWindowTitle("cover");
  cover.setGeometry(Geometry(display, frame).adjusted(-10, -10, 10, 10));
  cover.show();
  cover.raise();
  const ::Window coverId = static_cast<::Window>(cover.winId());
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 5000 && StackIndex(display, coverId) < StackIndex(display, frame)) {
    WindowDriver::ProcessEvents();
    XSync(display, False);
  }
  ASSERT_GT(StackIndex(display, coverId), StackIndex(display, frame));

  // The second start ends at once with 0, and the first comes to the front.
  t.restart();
  Launch(second);
  ASSERT_TRUE(second.waitForFinished(20000));
  const qint64 secondMs = t.elapsed();
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  std::printf("second start ended after %lld ms\n", static_cast<long long>(secondMs));
  t.restart();
  while (t.elapsed() < 5000 && StackIndex(display, frame) < StackIndex(display, coverId)) {
    WindowDriver::ProcessEvents();
    XSync(display, False);
  }
  EXPECT_GT(StackIndex(display, frame), StackIndex(display, coverId)) << "the running program was not raised";
  EXPECT_EQ(first.state(), QProcess::Running);
}

}  // namespace
