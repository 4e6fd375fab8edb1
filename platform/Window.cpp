/*
 * Implements the program's windows on Qt widgets, with each client area kept in a retained image.
 * A Window owns a WindowImpl that holds its state; Create gives it a widget and DestroyNow takes
 * the widget away, while the Window itself can live on. Qt events come in through the WindowImpl's
 * event filter, the application-wide filter and the Poster, and reach the virtual handlers through
 * Dispatch, whose scope marks the window busy. A Destroy or delete asked for while busy waits for
 * the scope to end. Handlers may delete windows, so code that continues after one looks the window
 * up again by weak id.
 */
#include "platform/Window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QTimerEvent>
#include <QWindow>
#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>

#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"
#include "platform/WindowImpl.h"
#include "platform/gdi/FontMapper.h"
#include "platform/gdi/ScreenMetrics.h"

namespace platform {
namespace detail {

class WindowWidget;

// A window's state, kept also while it has no widget. It is a QObject so that it can filter the
// widget's events and own its timers. The QPointers turn null by themselves when Qt deletes a
// widget first.
struct WindowImpl : public QObject {
  static WindowImpl* Of(const Window& w) { return w.impl_.get(); }

  Window* self = nullptr;
  Window* parent = nullptr;
  std::vector<Window*> children;
  uint64_t weakId = 0;

  uint32_t style = 0;
  // The outer rectangle to use at creation; it is not updated while a widget exists.
  QRect placement;
  int32_t id = 0;
  bool deleteOnClose = false;
  std::string caption;
  Colour bkgnd{255, 255, 255};
  std::unique_ptr<FontSpec> font;
  CursorShape cursor = CursorShape::Arrow;

  WidgetFactory factory;
  ShowHandler showHandler;
  QPointer<QWidget> widget;
  QPointer<QWidget> frame;   // null: the widget itself
  QPointer<QWidget> client;  // null: the widget itself
  // The same object as widget when no factory supplied one, otherwise null. The border, the
  // painting from the image and the fixed size depend on it.
  WindowWidget* own = nullptr;

  // Shared, so that a ClientDc or a running paint can keep the image after the window has gone.
  std::shared_ptr<QImage> image = std::make_shared<QImage>();
  // A window that is never shown (a page window sized to a printer page, up to 32000 x 32000)
  // keeps no image of its size: the image follows the client only once the window paints on
  // the screen or something draws into it.
  bool imageWanted = false;
  // What is still to paint, in client coordinates. The erase flag holds for the whole region: one
  // request with erase makes all of it erased.
  QRegion invalid;
  bool eraseNeeded = false;
  bool redraw = true;
  bool sizeKnown = false;
  QSize lastSize;
  bool inEvSize = false;
  bool exposeOnResize = true;  // false while a move without redraw resizes the widget
  // Sizes asked for inside EvSize, run by SizeChanged once the handler has returned.
  std::vector<std::function<void()>> afterSize;

  struct Timer {
    int qtId = 0;
    uint32_t period = 0;
  };
  std::map<int32_t, Timer> timers;

  // The running modal loops, the innermost at the back. They are locals of BeginModal, which takes
  // its own out again.
  std::vector<QEventLoop*> modalLoops;
  // Set when EndModal comes before the loop runs; the next BeginModal then returns endCode without
  // running one.
  bool endPending = false;
  int32_t endCode = 0;

  // How many handler scopes are open on this window; above zero, destruction and deletion are put
  // off.
  int busy = 0;
  bool destroying = false;
  bool destroyPending = false;
  bool deletePending = false;

  std::map<int, std::function<void(bool, const Rect&)>> paintObservers;
  int nextObserver = 1;

  QWidget* Frame() const { return frame ? frame.data() : widget.data(); }
  QWidget* Client() const { return client ? client.data() : widget.data(); }
  int Border() const { return own && (style & kWsBorder) ? 1 : 0; }
  bool IsTopLevel() const { return !parent || (style & kWsPopup); }
  // A 200 x 100 widget with a border has a client of 198 x 98; without a widget the size is empty.
  QSize ClientSize() const {
    if (!widget) return QSize(0, 0);
    const int b = Border();
    return QSize(std::max(0, widget->width() - 2 * b), std::max(0, widget->height() - 2 * b));
  }
  QRect ClientQRect() const { return QRect(QPoint(0, 0), ClientSize()); }
  // A handler running in a child also counts, since destroying the parent would take the child
  // from under it.
  bool SubtreeBusy() const {
    if (busy > 0) return true;
    for (Window* c : children)
      if (Of(*c)->SubtreeBusy()) return true;
    return false;
  }

  void DestroyNow();
  void ResizeImage(bool exposeNew);
  void EnsureImage() {
    if (imageWanted) return;
    // Set first, because ResizeImage makes only a 1 x 1 image while this is false.
    imageWanted = true;
    ResizeImage(false);
    // Nothing has been painted yet: all of it is to paint.
    invalid = QRegion(ClientQRect());
    eraseNeeded = true;
  }
  void SizeChanged(bool exposeNew);
  void PaintInvalid();
  void RequestUpdate(const QRegion& clientRegion);
  void Place(const QRect& outer, bool move, bool size, bool redrawExposed);
  bool eventFilter(QObject* watched, QEvent* e) override;
  void timerEvent(QTimerEvent* e) override;
  void KillAllTimers() {
    for (auto& entry : timers) killTimer(entry.second.qtId);
    timers.clear();
  }
};

namespace {

// --- Weak references and the widget registry ---

uint64_t g_nextId = 1;
std::unordered_map<uint64_t, Window*>& Registry() {
  static std::unordered_map<uint64_t, Window*> map;
  return map;
}
// Holds a window's widget and its separate frame widget, so WindowOf finds the window from either.
QHash<const QWidget*, Window*>& WidgetRegistry() {
  static QHash<const QWidget*, Window*> map;
  return map;
}

// --- Painting depth and what waits for it ---

int g_paintDepth = 0;
PaintScope g_paintScope = nullptr;
std::vector<std::function<void()>>& AfterPaint() {
  static std::vector<std::function<void()>> actions;
  return actions;
}

HandlerScope* g_scope = nullptr;
ModalObserver g_modalObserver = nullptr;

QColor ToQColor(Colour c) { return QColor(c.r, c.g, c.b); }
// QRect::right() is one less than left plus width, while Rect has exclusive edges: a QRect at 0 of
// width 10 gives right = 10.
Rect ToRect(const QRect& r) { return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
// Swapped edges are put in order: left 10 and right 4 give x = 4 and width 6.
QRect ToQRect(const Rect& r) {
  return QRect(std::min(r.left, r.right), std::min(r.top, r.bottom), std::abs(r.right - r.left),
               std::abs(r.bottom - r.top));
}

// Runs a handler of w in a scope; returns whether it asked for the default processing.
template <class F>
bool Dispatch(Window& w, F&& f) {
  HandlerScope scope(w);
  f();
  // The answer is read before the scope's destructor runs, and that destructor may delete the
  // window. Callers must not use w afterwards without a new lookup.
  return scope.defaulted();
}

// Whether the window or one of its parents is on its way out: a handler that returns while its
// children go (a focus change as their widgets disappear) must not take it from under that.
bool BeingDestroyed(Window& w) {
  for (Window* p = &w; p; p = p->Parent())
    if (WindowImpl::Of(*p)->destroying) return true;
  return false;
}

void RunPendingFrom(uint64_t id) {
  // The window and its parents may have asked to go while a handler below them ran.
  std::vector<uint64_t> chain;
  // Ids are collected first, from the window up to its outermost parent, because a deletion on the
  // way breaks the chain of pointers.
  for (Window* w = FromWeakId(id); w; w = w->Parent()) chain.push_back(WeakIdOf(*w));
  for (uint64_t wid : chain) {
    Window* w = FromWeakId(wid);
    if (!w) continue;
    WindowImpl* impl = WindowImpl::Of(*w);
    // Never from inside its own or a parent's destruction (a child's hiding moved the focus):
    // that runs to its end first.
    if (impl->SubtreeBusy() || BeingDestroyed(*w)) continue;
    if (impl->deletePending) {
      // Destroyed before it is deleted, while the object is whole, so that a derived class's
      // CleanupWindow still runs.
      w->Destroy();
      delete w;
    } else if (impl->destroyPending) {
      impl->destroyPending = false;
      w->Destroy();
    }
  }
}

// --- Posted commands and closes, addressed by weak id ---

constexpr QEvent::Type kPostedEvent = static_cast<QEvent::Type>(QEvent::User + 0x2301);
// Carries a weak id in place of a pointer, since the window may be deleted while the event waits
// in the queue.
struct PostedEvent : QEvent {
  enum Kind { Command, Close };
  PostedEvent(uint64_t w, Kind k, int32_t i) : QEvent(kPostedEvent), window(w), kind(k), id(i) {}
  uint64_t window;
  Kind kind;
  int32_t id;
};
int32_t g_delivered = 0;
int32_t g_pending = 0;

class Poster : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() != kPostedEvent) return QObject::event(e);
    auto* posted = static_cast<PostedEvent*>(e);
    // Counted down before the window is looked up, so that a dropped post does not stay pending.
    --g_pending;
    Window* w = FromWeakId(posted->window);
    if (!w || !w->IsCreated()) return true;  // its window is gone: dropped
    ++g_delivered;
    if (posted->kind == PostedEvent::Command) {
      // Commands climb through the parents in SendCommand; a close goes to this one window.
      SendCommand(*w, posted->id);
    } else {
      Dispatch(*w, [&] { w->EvClose(); });
    }
    return true;
  }
};

Poster& ThePoster() {
  static Poster* poster = new Poster;  // lives as long as the process
  return *poster;
}

void Post(const Window& w, PostedEvent::Kind kind, int32_t id) {
  // The application object has to exist before an event is posted. Qt's queue then owns the event
  // and deletes it after delivery.
  Application::Ensure();
  ++g_pending;
  QCoreApplication::postEvent(&ThePoster(), new PostedEvent(WeakIdOf(w), kind, id));
}

// --- The application-wide filter: keys first to our windows, key state, focus ---

bool IsPopupWidget(const QObject* o) {
  QWidget* popup = QApplication::activePopupWidget();
  if (!popup) return false;
  for (auto* w = qobject_cast<const QWidget*>(o); w; w = w->parentWidget())
    if (w == popup) return true;
  return false;
}

// Gives these keys one fixed character each, so both Enter keys give 13 and Backtab gives 9 like
// Tab. With 0 the event's own text decides.
uint32_t CharOfKey(const QKeyEvent* k) {
  switch (k->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    default: return 0;
  }
}

class AppFilter : public QObject {
 public:
  AppFilter() {
    QObject::connect(qApp, &QApplication::focusChanged, this, &AppFilter::FocusChanged);
    // Keys let go while another application is active are not reported here, so the remembered
    // state is cleared on leaving.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState s) {
      if (s != Qt::ApplicationActive) ClearKeyState();
    });
  }

  bool eventFilter(QObject* receiver, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease: return Key(receiver, static_cast<QKeyEvent*>(e));
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
        // Mouse events are only noted here and go on to their widget.
        NoteMouseButtons(m->buttons());
        NoteModifiers(m->modifiers());
        return false;
      }
      default: return false;
    }
  }

 private:
  // Handles one key delivery; true stops the event before Qt's widget sees it. The order is key
  // state, PreDispatch, EvKeyDown, then EvChar for each byte.
  static bool Key(QObject* receiver, QKeyEvent* k) {
    const bool press = k->type() == QEvent::KeyPress;
    const uint32_t vk = VirtualKeyOf(k->key(), k->modifiers());
    // A key event travels up the parents when not accepted; only its first delivery counts.
    QWidget* first = QApplication::focusWidget();
    if (!first) first = QApplication::activeWindow();
    if (IsPopupWidget(receiver)) {
      // The release half of an auto-repeat is not noted, as the key is still held.
      if (!k->isAutoRepeat() || press) NoteKey(vk, press);
      NoteModifiers(k->modifiers());
      // Our own Enter that chooses the highlighted item is not the user's. A key the program
      // took goes no further: unhandled by the menu it would reach the window below as well.
      if (press && k->spontaneous() &&
          Application::PreDispatch(AppMessage{AppMessage::MenuIdle, static_cast<int32_t>(vk), nullptr}))
        return true;
      return false;
    }
    auto* target = qobject_cast<QWidget*>(receiver);
    // With a focus widget, only the delivery to it counts; with none, only one to a top-level
    // widget does. Without this test one key would call the handlers again at each parent it
    // climbs to.
    if (!target || (first ? target != first : !target->isWindow())) return false;
    if (!k->isAutoRepeat() || press) NoteKey(vk, press);
    NoteModifiers(k->modifiers());
    // The event's modifier flags may not yet include the key that caused it, so that key is noted
    // once more, last.
    if (vk == kVkShift || vk == kVkControl || vk == kVkMenu) NoteKey(vk, press);
    Window* w = WindowOf(target);
    if (!w) return false;
    const uint64_t id = WeakIdOf(*w);
    const uint32_t repeat = static_cast<uint32_t>(std::max(1, k->count()));
    const uint32_t flags = k->isAutoRepeat() ? kKfRepeat : 0;
    if (!press) {
      if (k->isAutoRepeat()) return false;  // an auto-repeat is a press again, not a release
      return !Dispatch(*w, [&] { w->EvKeyUp(vk, repeat, flags); });
    }
    if (Application::PreDispatch(AppMessage{AppMessage::KeyDown, static_cast<int32_t>(vk), w})) return true;
    // The window went during PreDispatch; the key counts as used and does not reach the widget.
    if (!FromWeakId(id)) return true;
    // A key without a virtual code makes no EvKeyDown call and passes on unless EvChar keeps its
    // character.
    bool passOn = vk == 0 || Dispatch(*w, [&] { w->EvKeyDown(vk, repeat, flags); });
    // The typed character follows the key, as one call per CP932 byte.
    std::string bytes;
    if (const uint32_t c = CharOfKey(k)) {
      bytes.push_back(static_cast<char>(c));
    } else if (!k->text().isEmpty() && k->text() != QStringLiteral("\x7f")) {
      // A double-byte character gives two calls: U+3042 arrives as 0x82 and then 0xA0.
      bytes = Utf8ToCp932(k->text().toStdString());
    }
    for (char c : bytes) {
      // Looked up for each byte, as the handler of the one before may have deleted the window.
      Window* target = FromWeakId(id);
      if (!target) return true;
      // One handler that keeps its byte is enough to keep the whole key from Qt.
      if (!Dispatch(*target, [&] { target->EvChar(static_cast<unsigned char>(c), repeat, flags); })) passOn = false;
    }
    return !passOn || !FromWeakId(id);
  }

  void FocusChanged(QWidget* old, QWidget* now) {
    Window* lost = WindowOf(old);
    Window* got = WindowOf(now);
    // Focus moving between two widgets inside one window is no change for the program.
    if (lost == got) return;
    // EvKillFocus may delete the window about to get the focus, so that one is found again by id
    // before EvSetFocus.
    const uint64_t gotId = got ? WeakIdOf(*got) : 0;
    if (lost) Dispatch(*lost, [&] { lost->EvKillFocus(got); });
    got = gotId ? FromWeakId(gotId) : nullptr;
    lost = nullptr;  // it may be gone by now
    if (got) Dispatch(*got, [&] { got->EvSetFocus(WindowOf(old)); });
  }
};

void EnsureAppFilter() {
  static AppFilter* filter = nullptr;
  if (filter) return;
  // The filter's constructor connects to qApp, so the application has to exist first.
  Application::Ensure();
  filter = new AppFilter;
  qApp->installEventFilter(filter);
  // A message box owned by a window opens over that window's top-level window.
  SetMessageBoxOwnerResolver([](const Window* owner) -> void* {
    QWidget* frame = owner ? FrameWidgetOf(*owner) : nullptr;
    return frame ? frame->window() : nullptr;
  });
}

Qt::WindowFlags TopLevelFlags(uint32_t style) {
  Qt::WindowFlags f = Qt::Window;
  if (!(style & kWsCaption)) return f | Qt::FramelessWindowHint;
  // CustomizeWindowHint turns off Qt's default title bar buttons, leaving those that the style
  // names.
  f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (style & kWsSysMenu) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (style & kWsMinimizeBox) f |= Qt::WindowMinimizeButtonHint;
  if (style & kWsMaximizeBox) f |= Qt::WindowMaximizeButtonHint;
  return f;
}

Qt::CursorShape QtCursorOf(CursorShape shape) {
  switch (shape) {
    case CursorShape::Help: return Qt::WhatsThisCursor;
    case CursorShape::Wait: return Qt::WaitCursor;
    case CursorShape::Cross: return Qt::CrossCursor;
    default: return Qt::ArrowCursor;
  }
}

}  // namespace

// The window's own widget: shows the retained image, with a thin border when asked.
class WindowWidget : public QWidget {
 public:
  WindowWidget(WindowImpl* impl, QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags), impl_(impl) {
    // The image covers what is painted, so Qt need not fill a background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking, Qt reports moves only while a button is held, and hovering would go
    // unseen.
    setMouseTracking(true);
  }
  // Cuts the widget off from a WindowImpl that may go first: the widget is deleted later, and a
  // paint until then does nothing.
  void Detach() { impl_ = nullptr; }

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (!impl_) return;
    const uint64_t id = impl_->weakId;
    // The first paint on the screen makes the image of the client's size, all of it to paint:
    // resizes before it invalidated nothing.
    impl_->EnsureImage();
    impl_->PaintInvalid();
    if (!FromWeakId(id) || !impl_) return;  // went from inside its own paint
    QPainter p(this);
    const int b = impl_->Border();
    p.setClipRegion(e->region());
    // The image starts inside the border; the clip limits the copy to the area Qt asked for.
    p.drawImage(b, b, *impl_->image);
    if (b) {
      p.setPen(Qt::black);
      p.setBrush(Qt::NoBrush);
      p.drawRect(0, 0, width() - 1, height() - 1);
    }
  }

 private:
  WindowImpl* impl_;
};

// Takes the widget away at once and resets the state, so that Create can make a new one. It does
// not wait for running handlers; Destroy does that before calling it.
void WindowImpl::DestroyNow() {
  if (!widget || destroying) return;
  destroying = true;
  const uint64_t id = weakId;
  // Makes a CloseWindow called from CleanupWindow note its request to delete instead of deleting
  // the window here.
  ++busy;
  self->CleanupWindow();
  --busy;
  if (!FromWeakId(id)) return;
  // Children go while the parent's widget still stands. The list is copied because their cleanup
  // may change it.
  for (Window* c : std::vector<Window*>(children)) Of(*c)->DestroyNow();
  KillAllTimers();
  // Each BeginModal still running on this window gets kModalCancel as its result.
  for (QEventLoop* loop : modalLoops) loop->exit(kModalCancel);
  if (QWidget::mouseGrabber() == widget) widget->releaseMouse();
  // Unregistered before hide(), so that a focus change caused by hiding no longer finds this
  // window through its widget.
  WidgetRegistry().remove(widget.data());
  if (frame && frame != widget) WidgetRegistry().remove(frame.data());
  widget->removeEventFilter(this);
  if (frame) frame->removeEventFilter(this);
  if (own) own->Detach();
  QWidget* f = Frame();
  f->hide();
  // Later: Qt may still be delivering the event whose handler closed the window.
  f->deleteLater();
  widget = nullptr;
  own = nullptr;
  frame = nullptr;
  client = nullptr;
  invalid = QRegion();
  sizeKnown = false;
  // A waiting destruction is now done; deletePending stays set, since the object itself is still
  // to be deleted.
  destroyPending = false;
  endPending = false;
  destroying = false;
  if (Application::MainWindow() == self) {
    Application::SetMainWindow(nullptr);
    // Only a running loop is ended: asked while none runs, Qt would end every later modal run
    // at once, until the next Run.
    if (Application::IsRunning()) QCoreApplication::exit(0);
  }
}

// Makes the image follow the client, keeping the old pixels at the top left. From 100 x 50 to 120
// x 50 the new strip from x = 100 gets the background colour and, with exposeNew, becomes invalid.
void WindowImpl::ResizeImage(bool exposeNew) {
  const QSize size = ClientSize();
  // At least 1 x 1, so that the image is not null even when the client is empty.
  const QSize imageSize = imageWanted ? QSize(std::max(1, size.width()), std::max(1, size.height())) : QSize(1, 1);
  if (image->size() == imageSize) return;
  QImage next(imageSize, QImage::Format_RGB32);
  next.fill(ToQColor(bkgnd));
  QRegion exposed(QRect(QPoint(0, 0), imageSize));
  if (!image->isNull()) {
    QPainter p(&next);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, *image);
    exposed -= QRegion(QRect(QPoint(0, 0), image->size()));
  }
  *image = std::move(next);
  if (exposeNew && !exposed.isEmpty()) {
    invalid += exposed;
    eraseNeeded = true;
  }
  // After shrinking, parts that lie outside the client are no longer to paint.
  invalid &= QRegion(imageWanted ? QRect(QPoint(0, 0), imageSize) : ClientQRect());
}

void WindowImpl::SizeChanged(bool exposeNew) {
  if (!widget) return;
  const QSize size = ClientSize();
  if (sizeKnown && size == lastSize) return;  // an unchanged size sends nothing
  sizeKnown = true;
  // Noted before EvSize runs, so that a further call with the same size ends at the test above.
  lastSize = size;
  ResizeImage(exposeNew);
  uint32_t kind = kSizeRestored;
  // The kind comes from the frame, because that is the widget which is minimised or maximised.
  if (QWidget* f = Frame()) {  // a top-level window or an MDI sub-window
    if (f->windowState() & Qt::WindowMinimized) kind = kSizeMinimized;
    else if (f->windowState() & Qt::WindowMaximized) kind = kSizeMaximized;
  }
  const uint64_t myId = weakId;
  inEvSize = true;
  Dispatch(*self, [&] { self->EvSize(kind, Extent{size.width(), size.height()}); });
  // After a deletion not even inEvSize may be touched.
  if (!FromWeakId(myId)) return;
  inEvSize = false;
  // A size asked inside EvSize runs now; it sends its own EvSize when it changes anything.
  while (!afterSize.empty()) {
    // Moved out first, since an action may add new ones; the outer loop runs until none is left.
    auto actions = std::move(afterSize);
    afterSize.clear();
    for (auto& a : actions) {
      if (!FromWeakId(myId)) return;
      a();
    }
  }
}

// Asks Qt for a repaint, moved by the border into widget coordinates. It does not add to the
// invalid region.
void WindowImpl::RequestUpdate(const QRegion& clientRegion) {
  if (!widget) return;
  const int b = Border();
  widget->update(clientRegion.translated(b, b));
}

void WindowImpl::PaintInvalid() {
  // With redraw off the invalid region is kept and painted later.
  if (!widget || !redraw || invalid.isEmpty()) return;
  EnsureImage();
  const QRegion region = invalid & QRegion(QRect(QPoint(0, 0), image->size()));
  const bool erase = eraseNeeded;
  // Cleared before Paint runs, so that an Invalidate made inside Paint is kept for the next round.
  invalid = QRegion();
  eraseNeeded = false;
  if (region.isEmpty()) return;
  std::shared_ptr<QImage> keep = image;  // the image outlives a window closed by its own paint
  QImage& target = *keep;
  if (erase) {
    QPainter p(&target);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : region) p.fillRect(r, ToQColor(bkgnd));
  }
  const QRect box = region.boundingRect();
  // Paint is clipped to a rectangle; what it draws outside the region between the parts of a
  // region of several rectangles is put back afterwards.
  QImage saved;
  // With two rectangles at opposite corners, Paint may draw anywhere in the box around both. The
  // copy holds the pixels of the box, of which those outside the region are put back.
  if (region.rectCount() > 1) saved = target.copy(box);
  const Rect rect = ToRect(box);
  ++g_paintDepth;
  {
    ImageDc dc(target);
    dc.SetClipRect(rect);
    // The paint scope gets a plain function and a pointer to this struct; Paint runs only when it
    // calls that function.
    struct Ctx {
      Window* w;
      Dc* dc;
      bool erase;
      Rect rect;
    } ctx{self, &dc, erase, rect};
    auto run = [](void* c) {
      auto* x = static_cast<Ctx*>(c);
      x->w->Paint(*x->dc, x->erase, x->rect);
    };
    // Observers are told before Paint, with the same erase flag and rectangle.
    for (auto& o : paintObservers) o.second(erase, rect);
    Dispatch(*self, [&] {
      if (g_paintScope) g_paintScope(run, &ctx);
      else run(&ctx);
    });
  }
  if (!saved.isNull()) {
    QPainter p(&target);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setClipRegion(QRegion(box) - region);
    p.drawImage(box.topLeft(), saved);
  }
  // A paint nested in another leaves the waiting actions to the outermost one. They may start new
  // paints or ask for more, hence the loop.
  if (--g_paintDepth == 0) {
    // What was asked during the paint runs now, in the order it was asked.
    while (!AfterPaint().empty()) {
      auto actions = std::move(AfterPaint());
      AfterPaint().clear();
      for (auto& a : actions) a();
    }
  }
}

// Moves and sizes the window by its outer rectangle. Without a widget it only changes the
// placement that Create will use.
void WindowImpl::Place(const QRect& outer, bool move, bool size, bool redrawExposed) {
  QWidget* f = Frame();
  if (!f) {
    if (move) placement.moveTopLeft(outer.topLeft());
    if (size) placement.setSize(outer.size());
    return;
  }
  const bool top = f->isWindow();
  QSize margins(0, 0);
  // Decorations around a top-level window are taken off the size: with 2 x 30 of them, an outer
  // 320 x 240 leaves 318 x 210.
  if (top) margins = f->frameGeometry().size() - f->geometry().size();
  if (size) {
    QSize s(std::max(0, outer.width() - margins.width()), std::max(0, outer.height() - margins.height()));
    const bool saved = exposeOnResize;
    // Read by eventFilter when resize() sends its Resize event from inside this call, and put back
    // afterwards.
    exposeOnResize = redrawExposed;
    // A window without a sizing frame is held at its size; a plain resize would leave the user
    // free to change it.
    if (top && !(style & kWsThickFrame) && own) f->setFixedSize(s);
    else f->resize(s);
    exposeOnResize = saved;
  }
  if (move) {
    QPoint at = outer.topLeft();
    // A child's position counts from the parent's client, which lies inside the parent's border.
    if (!top && parent) at += ClientOriginOf(*parent);
    f->move(at);
  }
  // Qt holds back the Resize event of a hidden widget, so the change is reported here. If the
  // event did come, the unchanged size makes this call do nothing.
  SizeChanged(redrawExposed);
}

bool WindowImpl::eventFilter(QObject* watched, QEvent* e) {
  if (watched != widget.data() && watched != frame.data()) return false;
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      // Mouse events on a separate frame widget are left to Qt.
      if (watched != widget.data()) return false;
      auto* m = static_cast<QMouseEvent*>(e);
      const QPoint q = m->position().toPoint() - QPoint(Border(), Border());
      const Point p{q.x(), q.y()};
      const uint32_t keys = ModKeysOf(m->buttons(), m->modifiers());
      Window* w = self;
      // Read before the handler runs: it may delete this window.
      const bool ownWidget = own != nullptr;
      if (e->type() == QEvent::MouseMove) {
        if (Application::PreDispatch(AppMessage{AppMessage::MouseMove, 0, w})) return true;
        // An own widget ends the event here even after default processing, or Qt would offer it to
        // the parent widget. A factory's widget gets it when the handler asked for the default.
        return !Dispatch(*w, [&] { w->EvMouseMove(keys, p); }) || ownWidget;
      }
      const bool left = m->button() == Qt::LeftButton;
      const bool right = m->button() == Qt::RightButton;
      if (!left && !right) return ownWidget;
      bool passOn = true;
      if (e->type() == QEvent::MouseButtonPress) {
        passOn = Dispatch(*w, [&] { left ? w->EvLButtonDown(keys, p) : w->EvRButtonDown(keys, p); });
      } else if (e->type() == QEvent::MouseButtonRelease) {
        passOn = Dispatch(*w, [&] { left ? w->EvLButtonUp(keys, p) : w->EvRButtonUp(keys, p); });
      } else {
        passOn = Dispatch(*w, [&] { left ? w->EvLButtonDblClk(keys, p) : w->EvRButtonDblClk(keys, p); });
      }
      return !passOn || ownWidget;
    }
    case QEvent::Resize:
      if (watched == widget.data()) SizeChanged(exposeOnResize);
      return false;
    case QEvent::Close: {
      // The window decides: EvClose asks CanClose and destroys it when allowed.
      e->ignore();
      Dispatch(*self, [&] { self->EvClose(); });
      return true;
    }
    default: return false;
  }
}

// Qt's timer id is turned back into the program's. The loop is left right after the handler, which
// may change the map or delete the window.
void WindowImpl::timerEvent(QTimerEvent* e) {
  for (auto& entry : timers) {
    if (entry.second.qtId != e->timerId()) continue;
    const int32_t tid = entry.first;
    Dispatch(*self, [&] { self->EvTimer(tid); });
    return;
  }
}

// --- The seams ---

QWidget* WidgetOf(const Window& w) { return WindowImpl::Of(w)->widget.data(); }

// Finds the nearest registered widget at w or above it, so a widget nested inside a factory's
// widget also leads to its window.
Window* WindowOf(const QWidget* w) {
  const auto& reg = WidgetRegistry();
  for (; w; w = w->parentWidget()) {
    auto it = reg.find(w);
    if (it != reg.end()) return it.value();
  }
  return nullptr;
}

void SetWidgetFactory(Window& w, WidgetFactory factory) { WindowImpl::Of(w)->factory = std::move(factory); }

// Replaces the outer widget. The old one is unregistered first; the window's own widget is left
// alone, as Create registered it.
void SetFrameWidget(Window& w, QWidget* f) {
  WindowImpl* impl = WindowImpl::Of(w);
  if (impl->frame && impl->frame != impl->widget) {
    impl->frame->removeEventFilter(impl);
    WidgetRegistry().remove(impl->frame.data());
  }
  impl->frame = f;
  if (f && f != impl->widget) {
    f->installEventFilter(impl);
    WidgetRegistry().insert(f, &w);
  }
}

QWidget* FrameWidgetOf(const Window& w) { return WindowImpl::Of(w)->Frame(); }
void SetClientWidget(Window& w, QWidget* c) { WindowImpl::Of(w)->client = c; }
void SetShowHandler(Window& w, ShowHandler handler) { WindowImpl::Of(w)->showHandler = std::move(handler); }
QWidget* ClientWidgetOf(const Window& w) { return WindowImpl::Of(w)->Client(); }

// Only a child without a widget can change parents. Ownership goes along, since a window deletes
// those in its children list.
bool AdoptChild(Window& parent, Window& child) {
  WindowImpl* c = WindowImpl::Of(child);
  if (c->widget || &parent == &child) return false;
  if (c->parent) {
    auto& siblings = WindowImpl::Of(*c->parent)->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &child), siblings.end());
  }
  c->parent = &parent;
  WindowImpl::Of(parent)->children.push_back(&child);
  return true;
}

uint64_t WeakIdOf(const Window& w) { return WindowImpl::Of(w)->weakId; }

// A window is found until the very end of its destructor, also while its children are being
// deleted.
Window* FromWeakId(uint64_t id) {
  auto it = Registry().find(id);
  return it == Registry().end() ? nullptr : it->second;
}

QSize RetainedImageSizeOf(const Window& w) { return WindowImpl::Of(w)->image->size(); }

// Brings the image to the client's size first, so a window drawn into from outside keeps a full
// image from then on.
std::shared_ptr<QImage> RetainedImageOf(const Window& w) {
  WindowImpl* d = WindowImpl::Of(w);
  d->EnsureImage();
  return d->image;
}

QPoint ClientOriginOf(const Window& w) {
  const int b = WindowImpl::Of(w)->Border();
  return QPoint(b, b);
}

// Opens a handler call on the window: it counts as busy and becomes the innermost scope, where
// DefaultProcessing looks first.
HandlerScope::HandlerScope(Window& window) : id_(WeakIdOf(window)), window_(&window), outer_(g_scope) {
  ++WindowImpl::Of(window)->busy;
  g_scope = this;
}

HandlerScope::~HandlerScope() {
  // Restored before pending work runs, as that work calls handlers with scopes of their own.
  g_scope = outer_;
  if (Window* w = FromWeakId(id_)) {
    --WindowImpl::Of(*w)->busy;
    RunPendingFrom(id_);
  }
}

// Runs the action at once outside painting; during a paint it waits for the outermost one to end.
// The action must not rely on a window pointer, hence the weak ids its callers capture.
void RunWhenNotPainting(std::function<void()> action) {
  if (g_paintDepth > 0) AfterPaint().push_back(std::move(action));
  else action();
}

int AddPaintObserver(Window& w, std::function<void(bool, const Rect&)> observer) {
  WindowImpl* impl = WindowImpl::Of(w);
  const int id = impl->nextObserver++;
  impl->paintObservers[id] = std::move(observer);
  return id;
}

void RemovePaintObserver(Window& w, int observer) { WindowImpl::Of(w)->paintObservers.erase(observer); }

QRegion PendingInvalidOf(const Window& w) { return WindowImpl::Of(w)->invalid; }

bool FireTimer(Window& w, int32_t id) {
  WindowImpl* impl = WindowImpl::Of(w);
  if (!impl->timers.count(id)) return false;
  Dispatch(w, [&] { w.EvTimer(id); });
  return true;
}

// Gives -1 for an unknown timer, which no real period can be.
int64_t TimerPeriodOf(const Window& w, int32_t id) {
  const WindowImpl* impl = WindowImpl::Of(w);
  auto it = impl->timers.find(id);
  return it == impl->timers.end() ? -1 : static_cast<int64_t>(it->second.period);
}

void SetModalObserver(ModalObserver observer) { g_modalObserver = observer; }

int32_t DeliveredPostCount() { return g_delivered; }
int32_t PendingPostCount() { return g_pending; }

}  // namespace detail

using detail::Dispatch;
using detail::WindowImpl;

// --- Window ---

Window::Window(Window* parent, const char* caption) : impl_(std::make_unique<WindowImpl>()) {
  WindowImpl& d = *impl_;
  d.self = this;
  d.parent = parent;
  d.weakId = detail::g_nextId++;
  // A window with a parent starts as a visible child; a popup needs SetStyle before Create.
  d.style = parent ? (kWsChild | kWsVisible) : kWsOverlapped;
  if (caption) d.caption = caption;
  detail::Registry()[d.weakId] = this;
  if (parent) parent->impl_->children.push_back(this);
}

Window::~Window() {
  WindowImpl& d = *impl_;
  // Derived classes are already gone here, so CleanupWindow reaches only the base version; one
  // that must run its own has to be destroyed earlier. Each child deleted next removes itself from
  // the list, which ends the loop.
  d.DestroyNow();
  // Children are owned: they go with their parent.
  while (!d.children.empty()) delete d.children.back();
  if (d.parent) {
    auto& siblings = d.parent->impl_->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  // Last, so that handlers called during the destruction can still be checked by weak id.
  detail::Registry().erase(d.weakId);
}

void Window::SetStyle(uint32_t style) {
  impl_->style = style;
  // On a live window only the focus policy and the enabled state follow the new style. Showing and
  // hiding go through ShowWindow.
  if (QWidget* f = impl_->Frame()) {
    if (!f->isWindow()) f->setFocusPolicy(style & kWsTabStop ? Qt::StrongFocus : Qt::NoFocus);
    f->setEnabled(!(style & kWsDisabled));
  }
}
uint32_t Window::Style() const { return impl_->style; }

void Window::SetPlacement(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (IsCreated()) MoveWindow(x, y, width, height, true);
  else impl_->placement = QRect(x, y, std::max(0, width), std::max(0, height));
}

void Window::SetId(int32_t id) { impl_->id = id; }
int32_t Window::Id() const { return impl_->id; }
void Window::SetDeleteOnClose(bool on) { impl_->deleteOnClose = on; }

// Makes the widget, then calls SetupWindow, sends the first EvSize and shows the window, in that
// order, so children exist before they are sized or seen. False means no widget or a window that
// went during one of these calls; a second call returns true.
bool Window::Create() {
  WindowImpl& d = *impl_;
  if (d.widget) return true;
  if (d.parent && !d.parent->IsCreated()) return false;
  detail::EnsureAppFilter();
  const bool top = d.IsTopLevel();
  QWidget* parentWidget = nullptr;
  // A popup is attached to its parent's top-level window, a child to the parent's client widget.
  if (d.parent) parentWidget = top ? detail::FrameWidgetOf(*d.parent)->window() : detail::ClientWidgetOf(*d.parent);
  QWidget* w = nullptr;
  if (d.factory) {
    w = d.factory(parentWidget);
  } else {
    d.own = new detail::WindowWidget(&d, parentWidget, top ? detail::TopLevelFlags(d.style) : Qt::Widget);
    w = d.own;
  }
  if (!w) return false;
  d.widget = w;
  detail::WidgetRegistry().insert(w, this);
  w->installEventFilter(&d);
  if (d.own) d.own->setFocusPolicy(d.style & kWsTabStop ? Qt::StrongFocus : Qt::NoFocus);
  if (!top && !d.own && !(d.style & kWsTabStop)) w->setFocusPolicy(Qt::NoFocus);
  if (!d.caption.empty()) w->setWindowTitle(QString::fromStdString(Cp932ToUtf8(d.caption)));
  if (d.font) w->setFont(RealiseFont(*d.font).font);
  if (d.style & kWsDisabled) w->setEnabled(false);
  if (d.cursor != CursorShape::Arrow) w->setCursor(detail::QtCursorOf(d.cursor));

  QRect outer = d.placement;
  // A top-level window with an empty width or height gets 320 x 240.
  if (top && (outer.width() <= 0 || outer.height() <= 0)) outer.setSize(QSize(320, 240));
  if (top) {
    // The platform window is made now so that its frame is known: the placement is the outer size.
    // A factory's widget may sit inside a frame widget of its own (an MDI frame): that is placed.
    QWidget* f = d.Frame();
    f->winId();
    const QSize frame = f->frameGeometry().size() - f->geometry().size();
    QSize client(std::max(0, outer.width() - frame.width()), std::max(0, outer.height() - frame.height()));
    // Without a sizing frame the user cannot change the size, as in Place.
    if (d.own && !(d.style & kWsThickFrame)) f->setFixedSize(client);
    else f->resize(client);
    f->move(outer.topLeft());
  } else {
    w->setGeometry(QRect(outer.topLeft() + detail::ClientOriginOf(*d.parent), outer.size()));
    // Qt shows a child with its parent unless it was hidden: one made without kWsVisible is.
    if (!(d.style & kWsVisible)) d.Frame()->hide();
  }
  d.ResizeImage(false);
  // Everything is to paint and erase, even though no full image exists yet.
  d.invalid = QRegion(d.ClientQRect());
  d.eraseNeeded = true;

  const uint64_t id = d.weakId;
  // Checked afterwards because SetupWindow may destroy or delete the window.
  Dispatch(*this, [&] { SetupWindow(); });
  if (!detail::FromWeakId(id) || !d.widget) return false;
  // The smallest size the window may take, by the user's dragging or by code, is kept by the
  // window system itself: a size handler never has to size the window back (which would loop
  // against a window manager).
  if (const Extent least = QueryMinMaxInfo().minTrackSize; least.cx > 0 || least.cy > 0) {
    QWidget* f = d.Frame();
    // The least size is an outer size, Qt's is without decorations, so the frame is taken off.
    const QSize frame = f->isWindow() ? f->frameGeometry().size() - f->geometry().size() : QSize(0, 0);
    f->setMinimumSize(std::max(0, least.cx - frame.width()), std::max(0, least.cy - frame.height()));
  }
  if (!detail::FromWeakId(id) || !d.widget) return false;
  d.SizeChanged(false);
  if (!detail::FromWeakId(id) || !d.widget) return false;
  if (d.style & kWsVisible) {
    // ShowWindow sends EvShowWindow only when the flag changes, so it is cleared to make the first
    // showing count as a change.
    d.style &= ~kWsVisible;  // ShowWindow sets it again
    ShowWindow(d.style & kWsMaximize ? kSwShowMaximized : d.style & kWsMinimize ? kSwShowMinimized : kSwShow);
  }
  return detail::FromWeakId(id) != nullptr;
}

bool Window::IsCreated() const { return impl_->widget != nullptr; }

void Window::Destroy() {
  WindowImpl& d = *impl_;
  if (!d.widget || d.destroying) return;
  // Also true when a child's handler is running. RunPendingFrom then destroys the window as the
  // last scope ends.
  if (d.SubtreeBusy()) {
    d.destroyPending = true;  // once the running handler returns
    return;
  }
  d.DestroyNow();
}

// Ends the window in one of three ways once CanClose agrees: a modal run is ended and the window
// stays for Execute to destroy, a delete-on-close window is deleted, and any other is destroyed
// but remains an object.
bool Window::CloseWindow(int32_t retVal) {
  WindowImpl& d = *impl_;
  if (!CanClose()) return false;
  if (!d.modalLoops.empty()) {
    EndModal(retVal);
    return true;
  }
  if (d.deleteOnClose) {
    if (d.SubtreeBusy()) {
      d.deletePending = true;  // once the running handler returns
      return true;
    }
    Destroy();
    // Nothing may touch a member after this, in here or in the caller.
    delete this;
    return true;
  }
  Destroy();
  return true;
}

// Creates the window, runs it modally and destroys it; -1 means that it could not be created. The
// window may be deleted during the run, so it is found again by id.
int32_t Window::Execute() {
  if (!Create()) return -1;
  const uint64_t id = impl_->weakId;
  const int32_t code = BeginModal();
  if (Window* w = detail::FromWeakId(id)) w->Destroy();
  return code;
}

Window* Window::Parent() const { return impl_->parent; }
std::vector<Window*> Window::Children() const { return impl_->children; }

Window* Window::ChildWithId(int32_t id) const {
  for (Window* c : impl_->children)
    if (c->Id() == id) return c;
  return nullptr;
}

void Window::SetCaption(const char* cp932) {
  impl_->caption = cp932 ? cp932 : "";
  if (QWidget* f = impl_->Frame()) f->setWindowTitle(QString::fromStdString(Cp932ToUtf8(impl_->caption)));
}

std::string Window::Caption() const { return impl_->caption; }

// Shows at the next erase; nothing is invalidated here.
void Window::SetBkgndColour(Colour colour) { impl_->bkgnd = colour; }
Colour Window::BkgndColour() const { return impl_->bkgnd; }

void Window::SetWindowFont(const FontSpec& font, bool redraw) {
  impl_->font = std::make_unique<FontSpec>(font);
  if (impl_->widget) {
    impl_->widget->setFont(RealiseFont(font).font);
    if (redraw) Invalidate(true);
  }
}

const FontSpec* Window::WindowFont() const { return impl_->font.get(); }

void Window::SetCursor(CursorShape shape) {
  impl_->cursor = shape;
  if (impl_->widget) impl_->widget->setCursor(detail::QtCursorOf(shape));
}

Rect Window::GetClientRect() const {
  if (!impl_->widget) return Rect{0, 0, 0, 0};
  const QSize s = impl_->ClientSize();
  return Rect{0, 0, s.width(), s.height()};
}

// Gives screen coordinates with decorations for a created window, and the stored placement before
// that.
Rect Window::GetWindowRect() const {
  QWidget* f = impl_->Frame();
  if (!f) {
    const QRect& p = impl_->placement;
    return Rect{p.left(), p.top(), p.left() + p.width(), p.top() + p.height()};
  }
  QRect r = f->isWindow() ? f->frameGeometry() : QRect(f->mapToGlobal(QPoint(0, 0)), f->size());
  return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

Point Window::ClientToScreen(Point p) const {
  if (!impl_->widget) return p;
  const QPoint q = impl_->widget->mapToGlobal(QPoint(p.x, p.y) + detail::ClientOriginOf(*this));
  return Point{q.x(), q.y()};
}

Point Window::ScreenToClient(Point p) const {
  if (!impl_->widget) return p;
  const QPoint q = impl_->widget->mapFromGlobal(QPoint(p.x, p.y)) - detail::ClientOriginOf(*this);
  return Point{q.x(), q.y()};
}

void Window::MoveWindow(int32_t x, int32_t y, int32_t width, int32_t height, bool repaint) {
  SetWindowPos(ZOrder::Top, x, y, width, height, kSwpNoZOrder | kSwpNoActivate | (repaint ? 0 : kSwpNoRedraw));
}

// Runs now, after the current paint, or after the window's own EvSize if it changes the size; the
// weak id covers a window deleted meanwhile. Position and size are outer ones, with a child's
// position relative to its parent's client.
void Window::SetWindowPos(ZOrder z, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t flags) {
  const uint64_t id = impl_->weakId;
  auto apply = [id, z, x, y, width, height, flags] {
    Window* w = detail::FromWeakId(id);
    if (!w) return;
    WindowImpl& d = *w->impl_;
    if (d.inEvSize && !(flags & kSwpNoSize)) {
      // Sized from inside its own EvSize: after that returns.
      d.afterSize.push_back([id, z, x, y, width, height, flags] {
        if (Window* again = detail::FromWeakId(id)) again->SetWindowPos(z, x, y, width, height, flags);
      });
      return;
    }
    const QRect current = [&] {
      Rect r = w->GetWindowRect();
      if (QWidget* f = d.Frame(); f && !f->isWindow()) {
        const QPoint rel = f->pos() - (d.parent ? detail::ClientOriginOf(*d.parent) : QPoint());
        return QRect(rel, f->size());
      }
      return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }();
    // A part that the flags leave out keeps its present value, so Place gets a full rectangle.
    QRect outer(flags & kSwpNoMove ? current.topLeft() : QPoint(x, y),
                flags & kSwpNoSize ? current.size() : QSize(std::max(0, width), std::max(0, height)));
    d.Place(outer, !(flags & kSwpNoMove), !(flags & kSwpNoSize), !(flags & kSwpNoRedraw));
    if (!detail::FromWeakId(id)) return;
    if (QWidget* f = d.Frame(); f && !(flags & kSwpNoZOrder)) {
      if (z == ZOrder::Top) f->raise();
      else f->lower();
    }
    if (flags & kSwpShowWindow) w->ShowWindow(flags & kSwpNoActivate ? kSwShowNA : kSwShow);
    if (flags & kSwpHideWindow) w->ShowWindow(kSwHide);
  };
  detail::RunWhenNotPainting(apply);
}

MinMaxInfo Window::QueryMinMaxInfo() {
  const ScreenMetrics m = GetScreenMetrics();
  MinMaxInfo info;
  // By default a maximised window hangs over the screen by its frame: 1920 x 1080 with a frame of
  // 4 gives 1928 x 1088 at (-4, -4). EvGetMinMaxInfo may change any of it.
  info.maxSize = Extent{m.widthPixels + 2 * m.frameWidth, m.heightPixels + 2 * m.frameWidth};
  info.maxPosition = Point{-m.frameWidth, -m.frameWidth};
  info.minTrackSize = Extent{0, 0};
  info.maxTrackSize = info.maxSize;
  Dispatch(*this, [&] { EvGetMinMaxInfo(info); });
  return info;
}

// Returns whether the window was visible before the call. During a paint the change itself comes
// later.
bool Window::ShowWindow(int32_t command) {
  WindowImpl& d = *impl_;
  const bool was = (d.style & kWsVisible) != 0;
  const uint64_t id = d.weakId;
  detail::RunWhenNotPainting([id, command] {
    Window* w = detail::FromWeakId(id);
    if (!w) return;
    WindowImpl& d = *w->impl_;
    const bool show = command != kSwHide;
    const bool wasShown = (d.style & kWsVisible) != 0;
    if (show != wasShown) {
      // Told before the change, and only for a change of this window itself.
      Dispatch(*w, [&] { w->EvShowWindow(show, 0); });
      if (!detail::FromWeakId(id)) return;
    }
    if (show) d.style |= kWsVisible;
    else d.style &= ~kWsVisible;
    QWidget* f = d.Frame();
    if (!f) return;
    if (!show) {
      f->hide();
      return;
    }
    if (d.showHandler) {
      // A show handler replaces Qt's own showing, and activation is then its business too.
      d.showHandler(command);
      d.SizeChanged(true);
      return;
    }
    const bool activate = command != kSwShowNoActivate && command != kSwShowNA && command != kSwShowMinNoActive;
    f->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    if (f->isWindow()) {
      switch (command) {
        case kSwShowMinimized:
        case kSwMinimize:
        case kSwShowMinNoActive: f->showMinimized(); break;
        case kSwShowMaximized: f->showMaximized(); break;
        case kSwShowNormal:
        case kSwRestore: f->showNormal(); break;
        default: f->show(); break;
      }
      if (activate) f->activateWindow();
    } else {
      f->show();
    }
    // Minimising and maximising change the size; if it did not change, this sends nothing.
    d.SizeChanged(true);
  });
  return was;
}

bool Window::IsWindowVisible() const {
  for (const Window* w = this; w; w = w->Parent()) {
    if (!(w->impl_->style & kWsVisible) || !w->IsCreated()) return false;
    // The search ends at the top-level window: a popup can be visible while its owner is hidden.
    if (w->impl_->IsTopLevel()) break;
  }
  return true;
}

bool Window::IsIconic() const {
  QWidget* f = impl_->Frame();
  return f && f->isMinimized();
}

bool Window::IsZoomed() const {
  QWidget* f = impl_->Frame();
  return f && f->isMaximized();
}

void Window::SetRedraw(bool on) {
  impl_->redraw = on;
  // Turning updates on again makes Qt update the widget, which paints the region gathered
  // meanwhile.
  if (impl_->widget) impl_->widget->setUpdatesEnabled(on);
}

void Window::Invalidate(bool erase) {
  WindowImpl& d = *impl_;
  if (!d.widget) return;
  const QSize size = d.ClientSize();
  InvalidateRect(Rect{0, 0, size.width(), size.height()}, erase);
}

void Window::InvalidateRect(const Rect& rect, bool erase) {
  WindowImpl& d = *impl_;
  if (!d.widget) return;
  // Clipped to the client, so a rectangle wholly outside it asks for nothing.
  const QRect r = detail::ToQRect(rect) & d.ClientQRect();
  if (r.isEmpty()) return;
  d.invalid += r;
  d.eraseNeeded = d.eraseNeeded || erase;
  d.RequestUpdate(QRegion(r));
}

// Paints the invalid region before returning, unless the window is hidden or has nothing to paint.
void Window::UpdateWindow() {
  WindowImpl& d = *impl_;
  if (!d.widget || d.invalid.isEmpty() || !d.widget->isVisible()) return;
  const int b = d.Border();
  const QRegion region = d.invalid.translated(b, b);
  d.widget->repaint(region);
  // Qt paints nothing until the display has exposed the window; Paint runs all the same, and the
  // screen shows its image once the window is exposed.
  if (d.widget && !d.invalid.isEmpty()) {
    d.PaintInvalid();
    if (d.widget) d.widget->update(region);
  }
}

void Window::SetFocus() {
  const uint64_t id = impl_->weakId;
  detail::RunWhenNotPainting([id] {
    Window* w = detail::FromWeakId(id);
    if (!w || !w->impl_->widget) return;
    QWidget* widget = w->impl_->widget;
    // Qt gives keys to the active window only, so that is activated first.
    if (!widget->window()->isActiveWindow() && widget->window()->isVisible()) widget->window()->activateWindow();
    widget->setFocus(Qt::OtherFocusReason);
  });
}

bool Window::HasFocus() const { return GetFocus() == this; }

Window* Window::GetFocus() { return detail::WindowOf(QApplication::focusWidget()); }

void Window::SetCapture() {
  if (impl_->widget) impl_->widget->grabMouse();
}

void Window::ReleaseCapture() {
  // Only this window's own grab is released; one held by another widget stays.
  if (impl_->widget && QWidget::mouseGrabber() == impl_->widget) impl_->widget->releaseMouse();
}

Window* Window::GetCapture() {
  QWidget* grabber = QWidget::mouseGrabber();
  Window* w = detail::WindowOf(grabber);
  // A grab by a widget nested inside a window, such as a part of a factory's widget, is not
  // reported as the window's capture.
  return w && detail::WidgetOf(*w) == grabber ? w : nullptr;
}

void Window::EnableWindow(bool on) {
  if (on) impl_->style &= ~kWsDisabled;
  else impl_->style |= kWsDisabled;
  if (impl_->widget) impl_->widget->setEnabled(on);
}

bool Window::IsWindowEnabled() const { return !(impl_->style & kWsDisabled); }

bool Window::SetTimer(int32_t id, uint32_t periodMs) {
  WindowImpl& d = *impl_;
  if (!d.widget) return false;
  // A timer set again under the same id replaces the old one.
  KillTimer(id);
  // Qt takes an int, so the period is capped at 0x7FFFFFFF; the map keeps the period as asked.
  const int qtId = d.startTimer(static_cast<int>(std::min<uint32_t>(periodMs, 0x7FFFFFFF)), Qt::PreciseTimer);
  if (qtId == 0) return false;
  d.timers[id] = WindowImpl::Timer{qtId, periodMs};
  return true;
}

bool Window::KillTimer(int32_t id) {
  WindowImpl& d = *impl_;
  auto it = d.timers.find(id);
  if (it == d.timers.end()) return false;
  d.killTimer(it->second.qtId);
  d.timers.erase(it);
  return true;
}

// Returns at once. The post is dropped if the window has no widget when its turn comes.
void Window::PostCommand(int32_t id) { detail::Post(*this, detail::PostedEvent::Command, id); }
void Window::PostClose() { detail::Post(*this, detail::PostedEvent::Close, 0); }

int32_t Window::BeginModal() {
  WindowImpl& d = *impl_;
  if (!Create()) return -1;
  // EndModal came first, for instance from SetupWindow: no loop runs, but the observer still sees
  // a start and an end.
  if (d.endPending) {
    d.endPending = false;
    if (detail::g_modalObserver) {
      detail::g_modalObserver(d.weakId, true, 0);
      detail::g_modalObserver(d.weakId, false, d.endCode);
    }
    return d.endCode;
  }
  const uint64_t id = d.weakId;
  QWidget* top = d.Frame()->window();
  const bool wasVisible = top->isVisible();
  // Qt applies a new modality only when the window is hidden and shown again.
  if (wasVisible) top->hide();
  top->setWindowModality(Qt::ApplicationModal);
  // A window not yet shown goes through ShowWindow so that it gets EvShowWindow; one hidden just
  // above is only put back.
  if (!(d.style & kWsVisible)) ShowWindow(kSwShow);
  else top->show();
  QEventLoop loop;
  d.modalLoops.push_back(&loop);
  if (detail::g_modalObserver) detail::g_modalObserver(id, true, 0);
  const int code = loop.exec();
  Window* w = detail::FromWeakId(id);
  // The observer hears of the end even if the window was deleted during the run.
  if (detail::g_modalObserver) detail::g_modalObserver(id, false, code);
  if (!w) return code;
  auto& loops = w->impl_->modalLoops;
  // The loop is a local, so its pointer has to leave the list before this function returns.
  loops.erase(std::remove(loops.begin(), loops.end(), &loop), loops.end());
  // The run is over: the window stays, but no longer holds the others.
  if (QWidget* f = w->impl_->Frame()) {
    QWidget* t = f->window();
    const bool visible = t->isVisible();
    t->hide();
    t->setWindowModality(Qt::NonModal);
    if (visible) t->show();
  }
  return code;
}

void Window::EndModal(int32_t code) {
  WindowImpl& d = *impl_;
  if (d.modalLoops.empty()) {
    d.endPending = true;  // ended before its run began: the run returns at once
    d.endCode = code;
    return;
  }
  // Only the innermost run ends; outer ones on the same window need their own call.
  d.modalLoops.back()->exit(code);
}

bool Window::IsModal() const { return !impl_->modalLoops.empty(); }

// --- Handlers ---

void Window::Paint(Dc&, bool, const Rect&) {}

// Creates the children that have no widget yet. An override that does not call this leaves them
// uncreated. The copied list allows children to be added meanwhile.
void Window::SetupWindow() {
  for (Window* c : std::vector<Window*>(impl_->children))
    if (!c->IsCreated()) c->Create();
}

void Window::CleanupWindow() {}

// One created child that refuses keeps the whole window open.
bool Window::CanClose() {
  for (Window* c : std::vector<Window*>(impl_->children))
    if (c->IsCreated() && !c->CanClose()) return false;
  return true;
}

void Window::EvClose() { CloseWindow(kModalCancel); }
void Window::EvSize(uint32_t, const Extent&) {}
void Window::EvShowWindow(bool, uint32_t) {}
void Window::EvGetMinMaxInfo(MinMaxInfo&) {}
// The base mouse and key handlers ask for default processing. An override that does not call them,
// or DefaultProcessing, keeps the event from Qt.
void Window::EvLButtonDown(uint32_t, const Point&) { DefaultProcessing(); }
void Window::EvLButtonUp(uint32_t, const Point&) { DefaultProcessing(); }
void Window::EvLButtonDblClk(uint32_t, const Point&) { DefaultProcessing(); }
void Window::EvRButtonDown(uint32_t, const Point&) { DefaultProcessing(); }
void Window::EvRButtonUp(uint32_t, const Point&) { DefaultProcessing(); }
void Window::EvRButtonDblClk(uint32_t, const Point&) { DefaultProcessing(); }
void Window::EvMouseMove(uint32_t, const Point&) { DefaultProcessing(); }
void Window::EvKeyDown(uint32_t, uint32_t, uint32_t) { DefaultProcessing(); }
void Window::EvKeyUp(uint32_t, uint32_t, uint32_t) { DefaultProcessing(); }
void Window::EvChar(uint32_t, uint32_t, uint32_t) { DefaultProcessing(); }
void Window::EvSetFocus(Window*) {}
void Window::EvKillFocus(Window*) {}
void Window::EvTimer(int32_t) {}
// False sends the command on to the parent.
bool Window::EvCommand(int32_t) { return false; }
void Window::EvCommandEnable(CommandEnabler&) {}
void Window::EvChildNotify(int32_t, int32_t) {}
void Window::EvCtlColor(Window&, int32_t, Colour&, Colour&) {}

void Window::DefaultProcessing() {
  // Handlers can nest, so the innermost scope of this very window is marked, not simply the top
  // one. Outside a handler of this window the call does nothing.
  for (detail::HandlerScope* s = detail::g_scope; s; s = s->outer_) {
    if (s->window_ == this) {
      s->defaulted_ = true;
      return;
    }
  }
}

// --- Commands ---

bool SendCommand(Window& target, int32_t id) {
  if (Application::PreDispatch(AppMessage{AppMessage::Command, id, &target})) return true;
  uint64_t next = detail::WeakIdOf(target);
  // The scope at each step ends before the next begins and may delete the window just asked, so
  // the parent is found by id.
  while (Window* w = detail::FromWeakId(next)) {
    bool handled = false;
    {
      detail::HandlerScope scope(*w);
      handled = w->EvCommand(id);
      // Taken while the window cannot go: its parent outlives the scope.
      next = w->Parent() ? detail::WeakIdOf(*w->Parent()) : 0;
    }
    if (handled) return true;
  }
  return Application::HandleCommand(id);
}

// --- ClientDc ---

ClientDc::ClientDc(Window& window) : ClientDc(window, detail::RetainedImageOf(window)) {}

ClientDc::ClientDc(Window& window, std::shared_ptr<QImage> image)
    : ImageDc(*image), image_(std::move(image)), window_(detail::WeakIdOf(window)) {}

ClientDc::~ClientDc() {
  Window* w = detail::FromWeakId(window_);
  if (!w || !w->IsCreated()) return;
  const Rect clip = platform::LogicalToDevice(*this, GetClipBox());
  // Only the screen is refreshed from the image. The area is not made invalid, because Paint would
  // then draw over what was just drawn here.
  WindowImpl::Of(*w)->RequestUpdate(QRegion(detail::ToQRect(clip)));
}

// --- Painting scope ---

void SetPaintScope(PaintScope scope) { detail::g_paintScope = scope; }
bool IsPainting() { return detail::g_paintDepth > 0; }

}  // namespace platform
