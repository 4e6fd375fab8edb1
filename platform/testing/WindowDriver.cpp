/*
 * Feeds a window synthetic mouse and key events through the Qt test entry points declared below,
 * so they take the same route as events from the display. Client-area points are mapped to the
 * top-level window before they are sent. The input clock, the held mouse buttons and the active
 * pop-up script are globals shared by all drivers, while each driver keeps its own list of paint
 * calls. Input is sent straight away, but posted messages and paints wait until ProcessEvents,
 * Drain or PaintNow runs. Most methods look the window up by weak id and do nothing, or return an
 * empty value, once it is gone.
 */
#include "platform/testing/WindowDriver.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/Window.h"
#include "platform/WindowImpl.h"
#include "platform/testing/ScriptedMessageBoxes.h"

// The window-system entry points Qt's own test library uses to feed input as if it came from
// the display; exported by QtGui.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text, bool autorep, ushort count);

namespace platform::testing {
namespace {

// Shared by all drivers and only ever moved forward, so mouse events stay in time order even when
// a test drives several windows in turn.
int g_time = 100000;              // input time stamps, ms
Qt::MouseButtons g_buttons;       // held by the driver's presses
// The innermost living script. Each script remembers the one it replaced, which makes this the top
// of a stack.
ScriptedPopupMenus* g_popupScript = nullptr;

Qt::KeyboardModifiers ModifiersOf(uint32_t modKeys) {
  Qt::KeyboardModifiers m;
  if (modKeys & kMkShift) m |= Qt::ShiftModifier;
  if (modKeys & kMkControl) m |= Qt::ControlModifier;
  return m;
}

// Builds the text that goes with a key event. Digits ignore Shift, so Shift with '1' still gives
// "1", and letters follow it: 'A' is 65, and without Shift 65 + 32 = 97 gives "a". Control empties
// the text of letters and digits, but the keys in the switch keep theirs.
QString TextOfKey(uint32_t vk, uint32_t modKeys) {
  switch (vk) {
    case kVkTab: return QStringLiteral("\t");
    case kVkReturn: return QStringLiteral("\r");
    case kVkEscape: return QStringLiteral("\x1b");
    case kVkBack: return QStringLiteral("\b");
    case kVkSpace: return QStringLiteral(" ");
    default: break;
  }
  if (modKeys & kMkControl) return QString();
  if (vk >= '0' && vk <= '9') return QString(QChar(static_cast<char16_t>(vk)));
  if (vk >= 'A' && vk <= 'Z') return QString(QChar(static_cast<char16_t>(modKeys & kMkShift ? vk : vk + 32)));
  return QString();
}

}  // namespace

// The observer captures this driver, so it must be removed before the driver dies. The weak id is
// kept beside the pointer to tell whether the window still exists.
WindowDriver::WindowDriver(Window& window) : window_(&window), windowId_(detail::WeakIdOf(window)) {
  observer_ = detail::AddPaintObserver(window, [this](bool erase, const Rect& rect) {
    paints_.push_back(PaintCall{erase, rect});
  });
}

WindowDriver::~WindowDriver() {
  if (Window* w = detail::FromWeakId(windowId_)) detail::RemovePaintObserver(*w, observer_);
}

void WindowDriver::Show() {
  if (!detail::FromWeakId(windowId_)) return;
  window_->Create();
  window_->ShowWindow(kSwShow);
  ProcessEvents();
  PaintNow();
}

namespace {

// Step is how many milliseconds after the previous mouse event this one happens, which decides
// whether two presses form a double click. Nothing is sent, and neither clock nor buttons change,
// while the top-level window has no native handle.
void SendMouse(Window* window, QEvent::Type type, Qt::MouseButton button, Point p, uint32_t modKeys, int step) {
  QWidget* w = window ? detail::WidgetOf(*window) : nullptr;
  if (!w) return;
  QWidget* top = w->window();
  QWindow* handle = top->windowHandle();
  if (!handle) return;
  // The client area need not begin at the widget's corner, so its origin is added before mapping.
  const QPoint inWidget = QPoint(p.x, p.y) + detail::ClientOriginOf(*window);
  const QPoint local = w->mapTo(top, inWidget);
  const QPoint global = w->mapToGlobal(inWidget);
  // The button state is brought up to date before sending: a press reports its own button as held,
  // and a release reports it as already up.
  if (type == QEvent::MouseButtonPress) g_buttons |= button;
  if (type == QEvent::MouseButtonRelease) g_buttons &= ~button;
  g_time += step;
  qt_handleMouseEvent(handle, local, global, g_buttons, button, type, ModifiersOf(modKeys), g_time);
}

constexpr int kApart = 1000;  // far enough apart never to make a double click
// In DoubleClick the two presses lie 20 ms apart, 10 for the release and 10 for the second press,
// while LButtonDown starts 1000 ms after whatever came before.
constexpr int kClose = 10;

}  // namespace

void WindowDriver::LButtonDown(Point p, uint32_t k) { SendMouse(window_, QEvent::MouseButtonPress, Qt::LeftButton, p, k, kApart); }
void WindowDriver::LButtonUp(Point p, uint32_t k) { SendMouse(window_, QEvent::MouseButtonRelease, Qt::LeftButton, p, k, kClose); }
void WindowDriver::RButtonDown(Point p, uint32_t k) { SendMouse(window_, QEvent::MouseButtonPress, Qt::RightButton, p, k, kApart); }
void WindowDriver::RButtonUp(Point p, uint32_t k) { SendMouse(window_, QEvent::MouseButtonRelease, Qt::RightButton, p, k, kClose); }
// A move has no button of its own; the buttons that turn it into a drag come from g_buttons.
void WindowDriver::MouseMove(Point p, uint32_t k) { SendMouse(window_, QEvent::MouseMove, Qt::NoButton, p, k, kClose); }

void WindowDriver::Click(Point p, uint32_t k) {
  LButtonDown(p, k);
  LButtonUp(p, k);
}

void WindowDriver::DoubleClick(Point p, uint32_t k) {
  LButtonDown(p, k);
  LButtonUp(p, k);
  // The second press soon after at the same place is what makes the double click.
  SendMouse(window_, QEvent::MouseButtonPress, Qt::LeftButton, p, k, kClose);
  LButtonUp(p, k);
}

void WindowDriver::RightClick(Point p, uint32_t k) {
  RButtonDown(p, k);
  RButtonUp(p, k);
}

// The last point gets a move as well as the release, so the window sees the pointer arrive before
// the button goes up. A single point gives a press and release in place, and an empty list sends
// nothing.
void WindowDriver::Drag(const std::vector<Point>& points, uint32_t k) {
  if (points.empty()) return;
  LButtonDown(points.front(), k);
  for (size_t i = 1; i < points.size(); ++i) MouseMove(points[i], k);
  LButtonUp(points.back(), k);
}

void WindowDriver::KeyDown(uint32_t vk, uint32_t modKeys, bool autoRepeat) {
  QWidget* w = detail::FromWeakId(windowId_) ? detail::WidgetOf(*window_) : nullptr;
  QWindow* handle = w ? w->window()->windowHandle() : nullptr;
  if (!handle) return;
  int key = detail::QtKeyOf(vk);
  if (vk == kVkTab && (modKeys & kMkShift)) key = Qt::Key_Backtab;  // as the X display reports it
  qt_handleKeyEvent(handle, QEvent::KeyPress, key, ModifiersOf(modKeys), TextOfKey(vk, modKeys), autoRepeat, 1);
}

void WindowDriver::KeyUp(uint32_t vk, uint32_t modKeys) {
  QWidget* w = detail::FromWeakId(windowId_) ? detail::WidgetOf(*window_) : nullptr;
  QWindow* handle = w ? w->window()->windowHandle() : nullptr;
  if (!handle) return;
  int key = detail::QtKeyOf(vk);
  // The release must name the same key as the press, so the swap made in KeyDown is repeated here.
  if (vk == kVkTab && (modKeys & kMkShift)) key = Qt::Key_Backtab;
  qt_handleKeyEvent(handle, QEvent::KeyRelease, key, ModifiersOf(modKeys), TextOfKey(vk, modKeys), false, 1);
}

void WindowDriver::KeyPress(uint32_t vk, uint32_t modKeys) {
  KeyDown(vk, modKeys);
  KeyUp(vk, modKeys);
}

void WindowDriver::Type(const std::string& utf8) {
  QWidget* w = detail::FromWeakId(windowId_) ? detail::WidgetOf(*window_) : nullptr;
  QWindow* handle = w ? w->window()->windowHandle() : nullptr;
  if (!handle) return;
  for (QChar c : QString::fromStdString(utf8)) {
    const QString text(c);
    // Only ASCII letters and digits get a key code, that of the capital: 'a' is sent as key 65
    // with the text "a". Other characters have key 0 and are carried by their text alone.
    const int key = c.isLetterOrNumber() && c.unicode() < 128 ? c.toUpper().unicode() : 0;
    qt_handleKeyEvent(handle, QEvent::KeyPress, key, Qt::NoModifier, text, false, 1);
    qt_handleKeyEvent(handle, QEvent::KeyRelease, key, Qt::NoModifier, text, false, 1);
  }
}

bool WindowDriver::Tick(int32_t timerId) {
  Window* w = detail::FromWeakId(windowId_);
  return w && detail::FireTimer(*w, timerId);
}

// A period of 0 is a real timer; only a negative value means there is none.
bool WindowDriver::HasTimer(int32_t timerId) const { return TimerPeriod(timerId) >= 0; }

int64_t WindowDriver::TimerPeriod(int32_t timerId) const {
  Window* w = detail::FromWeakId(windowId_);
  return w ? detail::TimerPeriodOf(*w, timerId) : -1;
}

int32_t WindowDriver::ProcessEvents() {
  // The count of delivered posts is a running total, so the result is its growth during this pass.
  const int32_t before = detail::DeliveredPostCount();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // Widgets of destroyed windows go here: no event loop of the tests does it for them.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return detail::DeliveredPostCount() - before;
}

int32_t WindowDriver::Drain(int32_t maxPasses) {
  int32_t delivered = 0;
  for (int32_t pass = 0; pass < maxPasses; ++pass) {
    // A delivered command may post another, so the pending count is read after each pass.
    // maxPasses stops windows that keep posting to each other.
    delivered += ProcessEvents();
    if (detail::PendingPostCount() == 0) break;
  }
  ProcessEvents();  // the paints the last deliveries asked for
  return delivered;
}

void WindowDriver::PaintNow() {
  Window* w = detail::FromWeakId(windowId_);
  QWidget* widget = w ? detail::WidgetOf(*w) : nullptr;
  if (!widget || !widget->isVisible()) return;
  // Events already queued are delivered first, so the synchronous repaint shows their effect.
  QCoreApplication::sendPostedEvents();
  widget->repaint();
}

const std::vector<PaintCall>& WindowDriver::PaintCalls() const { return paints_; }
void WindowDriver::ClearPaintCalls() { paints_.clear(); }

Rect WindowDriver::PendingInvalid() const {
  Window* w = detail::FromWeakId(windowId_);
  if (!w) return Rect{};
  const QRect r = detail::PendingInvalidOf(*w).boundingRect();
  // The right and bottom edges are computed because QRect::right() names the last pixel inside.
  // For left 10 and width 5 it gives 14, while this returns 15.
  return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

Colour WindowDriver::Pixel(int32_t x, int32_t y) const {
  Window* w = detail::FromWeakId(windowId_);
  if (!w) return Colour();
  const std::shared_ptr<QImage> image = detail::RetainedImageOf(*w);
  // A point outside the image gives the same default colour as a window that is gone.
  if (x < 0 || y < 0 || x >= image->width() || y >= image->height()) return Colour();
  const QRgb p = image->pixel(x, y);
  return Colour(static_cast<uint8_t>(qRed(p)), static_cast<uint8_t>(qGreen(p)), static_cast<uint8_t>(qBlue(p)));
}

namespace {
Bitmap BitmapOf(const QImage& image) {
  Bitmap b(image.width(), image.height());
  if (b.IsValid()) b.Image() = image.convertToFormat(QImage::Format_RGB32);
  return b;
}
}  // namespace

Bitmap WindowDriver::RetainedImage() const {
  Window* w = detail::FromWeakId(windowId_);
  return w ? BitmapOf(*detail::RetainedImageOf(*w)) : Bitmap();
}

Bitmap WindowDriver::Grab() const {
  Window* w = detail::FromWeakId(windowId_);
  QWidget* widget = w ? detail::WidgetOf(*w) : nullptr;
  if (!widget) return Bitmap();
  const Rect client = w->GetClientRect();
  // The grab is cut to the client area, starting at its origin inside the widget, so whatever the
  // widget shows around it is left out.
  const QRect area(detail::ClientOriginOf(*w), QSize(client.right, client.bottom));
  return BitmapOf(widget->grab(area).toImage());
}

// --- Scripted pop-up menus ---

ScriptedPopupMenus::ScriptedPopupMenus() : outer_(g_popupScript) { g_popupScript = this; }

// Scripts must end in the reverse order of their creation, as nested scopes do, because each puts
// back the one it replaced. A choice left over fails the test, since a menu it expected never
// opened.
ScriptedPopupMenus::~ScriptedPopupMenus() {
  g_popupScript = outer_;
  if (Pending() > 0) ReportFailure(std::to_string(Pending()) + " scripted pop-up choice(s) never used");
}

ScriptedPopupMenus& ScriptedPopupMenus::Choose(int32_t id) {
  answers_.push_back(TrackResult{true, id});
  return *this;
}

ScriptedPopupMenus& ScriptedPopupMenus::Dismiss() {
  answers_.push_back(TrackResult{});
  return *this;
}

TrackResult ScriptedPopupMenus::Answer(const Shown& menu) {
  // The menu is recorded before the answer is looked up, so an unexpected one also appears in
  // Menus(). next_ never passes the number of answers, which keeps Pending() from wrapping below
  // zero.
  shown_.push_back(menu);
  if (next_ >= answers_.size()) {
    ReportFailure("unexpected pop-up menu");
    return TrackResult{};
  }
  return answers_[next_++];
}

ScriptedPopupMenus* ActivePopupScript() { return g_popupScript; }

void RunSoon(std::function<void()> action) {
  // The zero timer fires from whichever event loop runs next, including one nested in a modal
  // dialog. Whatever the action captures by reference must live until then.
  QTimer::singleShot(0, qApp, [a = std::move(action)] { a(); });
}

}  // namespace platform::testing
