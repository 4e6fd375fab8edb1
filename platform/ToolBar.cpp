/*
 * Lays out, paints and runs a bar of picture buttons. LayoutSession gives the gadgets their
 * rectangles from left to right, and painting, hit testing and invalidation all read them, so it
 * has to run again after Insert or RemoveAll. Mouse events keep two plain pointers into gadgets_,
 * hover_ and pressed_, and a click released on its button becomes a command posted to the target
 * that CommandTargetOf picks. While the window exists, an idle action asks the command enablers
 * for the buttons' states. Enablers and gadget handlers may delete the bar, so a weak id is
 * checked after them.
 */
#include "platform/ToolBar.h"

#include <QEvent>
#include <QImage>
#include <QWidget>
#include <algorithm>

#include "platform/CommandRoute.h"
#include "platform/Idle.h"
#include "platform/MdiFrame.h"
#include "platform/Resources.h"
#include "platform/WindowImpl.h"
#include "platform/gdi/Dc.h"

namespace platform {
namespace {

constexpr Colour kFace(192, 192, 192);
constexpr Colour kFaceDown(224, 224, 224);  // a button held down by its state, not the mouse
constexpr Colour kHighlight(255, 255, 255);
constexpr Colour kShadow(128, 128, 128);
constexpr Colour kDarkShadow(0, 0, 0);
constexpr int32_t kButtonExtraWidth = 7;
constexpr int32_t kButtonExtraHeight = 6;
constexpr int32_t kBlankPictureWidth = 16;
constexpr int32_t kBlankPictureHeight = 15;
constexpr int32_t kBarLeft = 4;
constexpr int32_t kBarMargin = 2;

void Fill(Dc& dc, int32_t left, int32_t top, int32_t right, int32_t bottom, Colour c) {
  dc.FillRect(Rect{left, top, right, bottom}, Brush{BrushStyle::Solid, c});
}

// Right and bottom edges are outside, so of two buttons that touch only one contains the point
// between them.
bool Contains(const Rect& r, const Point& p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Forwards the pointer leaving the bar's widget, which the window layer does not report.
class LeaveWatch : public QObject {
 public:
  // Holds the bar by weak id: the filter belongs to the widget, which Qt deletes later and which
  // can outlive the bar.
  LeaveWatch(QObject* parent, uint64_t bar) : QObject(parent), bar_(bar) {}
  bool eventFilter(QObject*, QEvent* e) override {
    // The point (-1, -1) lies outside every laid-out gadget, since layout starts at x = 4. The
    // move therefore ends the hover, or shows a pressed button as released.
    if (e->type() == QEvent::Leave)
      if (auto* bar = dynamic_cast<ToolBar*>(detail::FromWeakId(bar_))) bar->EvMouseMove(0, Point{-1, -1});
    return false;
  }

 private:
  uint64_t bar_;
};

// A bar without a parent receives its own commands.
Window* CommandTargetOf(Window& bar) {
  Window* parent = bar.Parent();
  if (auto* frame = dynamic_cast<MdiFrame*>(parent)) return frame->CommandTarget();
  return parent ? parent : &bar;
}

}  // namespace

// --- Gadgets ---

Gadget::~Gadget() = default;
void Gadget::MouseEnter(uint32_t, const Point&) {}
void Gadget::MouseLeave(uint32_t, const Point&) {}

SeparatorGadget::SeparatorGadget(int32_t size) : size_(std::max(0, size)) {}
// The height 0 makes LayoutSession use the bar's full inner height.
Extent SeparatorGadget::DesiredSize() const { return Extent{size_, 0}; }
void SeparatorGadget::Paint(Dc&) {}

ButtonGadget::ButtonGadget(int32_t bitmapResourceId, int32_t commandId, Type type, bool enabled, State state)
    : bitmap_(bitmapResourceId), command_(commandId), type_(type), enabled_(enabled), state_(state) {}

const Bitmap& ButtonGadget::Picture() const {
  // The resource is copied on first use and then kept, so a bitmap registered later under the same
  // id does not replace it.
  if (!picture_.IsValid()) {
    const Bitmap* registered = FindBitmapResource(bitmap_);
    if (registered && registered->IsValid()) {
      picture_ = *registered;
    } else {
      picture_ = Bitmap(kBlankPictureWidth, kBlankPictureHeight);
      picture_.Image().fill(QColor(kFace.r, kFace.g, kFace.b));
    }
  }
  return picture_;
}

// The picture of a greyed button: its dark strokes etched, grey with a white shadow.
const Bitmap& ButtonGadget::GreyPicture() const {
  if (!grey_.IsValid()) {
    const Bitmap& pic = Picture();
    grey_ = Bitmap(pic.Width(), pic.Height());
    QImage& out = grey_.Image();
    out.fill(QColor(kFace.r, kFace.g, kFace.b));
    auto dark = [&](int x, int y) {
      const Colour c = pic.PixelAt(x, y);
      // Brightness in percent weights: pure red gives 255 * 30 / 100 = 76 and counts as dark, mid
      // grey 128 does not.
      return x < pic.Width() && y < pic.Height() && (c.r * 30 + c.g * 59 + c.b * 11) / 100 < 128;
    };
    for (int y = 0; y < pic.Height(); ++y)
      for (int x = 0; x < pic.Width(); ++x) {
        // A dark pixel at (3, 3) turns grey and makes (4, 4) white, unless (4, 4) is dark itself.
        // The test reads the original picture, not the output, so the order of the loops does not
        // matter.
        if (dark(x, y)) out.setPixel(x, y, qRgb(kShadow.r, kShadow.g, kShadow.b));
        else if (x > 0 && y > 0 && dark(x - 1, y - 1)) out.setPixel(x, y, qRgb(255, 255, 255));
      }
  }
  return grey_;
}

Extent ButtonGadget::DesiredSize() const {
  const Bitmap& pic = Picture();
  // A 16 x 15 picture gives a button of 23 x 21.
  return Extent{pic.Width() + kButtonExtraWidth, pic.Height() + kButtonExtraHeight};
}

void ButtonGadget::Invalidate() {
  if (ToolBar* bar = GetToolBar(); bar && bar->IsCreated()) bar->InvalidateRect(Bounds(), true);
}

void ButtonGadget::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // A button greyed under the mouse loses its pressed look; the release checks IsEnabled again
  // before it sends anything.
  if (!enabled_) pressed_ = false;
  Invalidate();
}

void ButtonGadget::SetButtonState(State state) {
  if (state_ == state) return;
  state_ = state;
  Invalidate();
}

void ButtonGadget::Paint(Dc& dc) {
  const Rect& b = Bounds();
  const bool down = pressed_ || state_ == State::Down;
  // The lighter face marks a button that is down by state alone; one held by the mouse keeps the
  // normal face.
  Fill(dc, b.left, b.top, b.right, b.bottom, down && !pressed_ ? kFaceDown : kFace);
  const Colour topLeft = down ? kShadow : kHighlight;
  const Colour bottomRight = down ? kHighlight : kDarkShadow;
  // The top and left lines stop one pixel short, which leaves the shared corners to the bottom and
  // right lines.
  Fill(dc, b.left, b.top, b.right - 1, b.top + 1, topLeft);
  Fill(dc, b.left, b.top, b.left + 1, b.bottom - 1, topLeft);
  Fill(dc, b.left, b.bottom - 1, b.right, b.bottom, bottomRight);
  Fill(dc, b.right - 1, b.top, b.right, b.bottom, bottomRight);
  if (!down) {
    Fill(dc, b.left + 1, b.bottom - 2, b.right - 1, b.bottom - 1, kShadow);
    Fill(dc, b.right - 2, b.top + 1, b.right - 1, b.bottom - 1, kShadow);
  }
  const Bitmap& pic = enabled_ ? Picture() : GreyPicture();
  // The picture moves one pixel right and down with a button that is down.
  const int32_t shift = down ? 1 : 0;
  dc.DrawBitmap(Point{b.left + (b.right - b.left - pic.Width()) / 2 + shift, b.top + (b.bottom - b.top - pic.Height()) / 2 + shift},
                pic);
}

void ButtonGadget::MouseEnter(uint32_t, const Point&) {
  if (ToolBar* bar = GetToolBar()) bar->ShowHint(command_);
}

void ButtonGadget::MouseLeave(uint32_t, const Point&) {
  if (ToolBar* bar = GetToolBar()) bar->ShowHint(0);
}

// --- The bar ---

ToolBar::ToolBar(Window* parent) : Window(parent) {
  SetStyle(kWsChild | kWsVisible);
  SetBkgndColour(kFace);
}

ToolBar::~ToolBar() {
  // Needed besides CleanupWindow: when ~Window takes the widget away, the ToolBar part is already
  // gone and the virtual call reaches only Window::CleanupWindow.
  if (idle_) RemoveIdleAction(idle_);
}

// Takes ownership and ignores null. The gadget's rectangle stays empty, so it cannot be hit, until
// LayoutSession runs.
void ToolBar::Insert(std::unique_ptr<Gadget> gadget) {
  if (!gadget) return;
  gadget->bar_ = this;
  gadgets_.push_back(std::move(gadget));
}

void ToolBar::RemoveAll() {
  // Both pointers lead into gadgets_, so they are dropped before clear() deletes the gadgets. The
  // hovered gadget gets no MouseLeave.
  hover_ = nullptr;
  if (pressed_) ReleaseCapture();
  pressed_ = nullptr;
  gadgets_.clear();
  Invalidate(true);
}

Gadget* ToolBar::GadgetAt(int32_t index) const {
  if (index < 0 || index >= GadgetCount()) return nullptr;
  return gadgets_[static_cast<size_t>(index)].get();
}

ButtonGadget* ToolBar::FindButton(int32_t commandId) const {
  for (const auto& g : gadgets_)
    if (auto* b = dynamic_cast<ButtonGadget*>(g.get()); b && b->CommandId() == commandId) return b;
  return nullptr;
}

int32_t ToolBar::DesiredHeight() const {
  int32_t h = 0;
  for (const auto& g : gadgets_) h = std::max(h, g->DesiredSize().cy);
  // An empty bar, or one of separators alone, is as high as one with blank buttons: 15 + 6 = 21,
  // plus 4 for the margins and 1 for the line, 26 in all.
  if (h == 0) h = kBlankPictureHeight + kButtonExtraHeight;
  return h + 2 * kBarMargin + 1;  // and the line along the bottom
}

void ToolBar::LayoutSession() {
  const int32_t inner = DesiredHeight() - 2 * kBarMargin - 1;
  int32_t x = kBarLeft;
  for (auto& g : gadgets_) {
    const Extent size = g->DesiredSize();
    const int32_t h = size.cy > 0 ? size.cy : inner;
    const int32_t top = kBarMargin + (inner - h) / 2;
    // Two buttons of 23 x 21 get x from 4 to 27 and from 27 to 50, with top 2. A lower gadget is
    // centred in the inner height.
    g->bounds_ = Rect{x, top, x + size.cx, top + h};
    x += size.cx;
  }
  Invalidate(true);
  // The bar's height may have changed, so the frame arranges its decorations again.
  if (auto* frame = dynamic_cast<MdiFrame*>(Parent())) frame->LayoutDecorations();
}

void ToolBar::UpdateButtons() {
  if (!IsCreated()) return;
  const uint64_t id = detail::WeakIdOf(*this);
  for (size_t i = 0; i < gadgets_.size(); ++i) {
    auto* b = dynamic_cast<ButtonGadget*>(gadgets_[i].get());
    if (!b) continue;
    CommandEnabler ce(b->CommandId());
    RouteCommandEnable(*CommandTargetOf(*this), ce);
    // The weak id is tested first, because gadgets_ cannot be read once the bar is deleted.
    if (detail::FromWeakId(id) != this || i >= gadgets_.size() || gadgets_[i].get() != b) return;  // an enabler rebuilt the bar
    b->SetEnabled(ce.Enabled());
    if (ce.CheckSet()) b->SetButtonState(ce.Checked() ? ButtonGadget::State::Down : ButtonGadget::State::Up);
  }
}

void ToolBar::Paint(Dc& dc, bool, const Rect&) {
  const Rect r = GetClientRect();
  Fill(dc, r.left, r.top, r.right, r.bottom, kFace);
  Fill(dc, r.left, r.top, r.right, r.top + 1, kHighlight);
  Fill(dc, r.left, r.bottom - 1, r.right, r.bottom, kShadow);
  for (auto& g : gadgets_) g->Paint(dc);
}

void ToolBar::SetupWindow() {
  Window::SetupWindow();
  const uint64_t id = detail::WeakIdOf(*this);
  // The action holds the id and not the bar, and the test of idle_ keeps a second one from being
  // registered.
  if (!idle_) idle_ = AddIdleAction([id] {
    if (auto* bar = dynamic_cast<ToolBar*>(detail::FromWeakId(id))) bar->UpdateButtons();
  });
  if (QWidget* w = detail::WidgetOf(*this)) {
    leaveWatch_ = new LeaveWatch(w, id);
    w->installEventFilter(leaveWatch_);
  }
  LayoutSession();
}

void ToolBar::CleanupWindow() {
  if (idle_) RemoveIdleAction(idle_);
  idle_ = 0;
  hover_ = nullptr;
  pressed_ = nullptr;
  leaveWatch_ = nullptr;  // goes with the widget
  Window::CleanupWindow();
}

Gadget* ToolBar::GadgetAtPoint(const Point& p) const {
  for (const auto& g : gadgets_)
    if (Contains(g->Bounds(), p)) return g.get();
  return nullptr;
}

void ToolBar::SetHover(Gadget* g, uint32_t modKeys, const Point& p) {
  if (g == hover_) return;
  const uint64_t id = detail::WeakIdOf(*this);
  if (Gadget* old = hover_) {
    // Cleared before the call, so that code run by MouseLeave finds no hovered gadget.
    hover_ = nullptr;
    old->MouseLeave(modKeys, p);
    if (detail::FromWeakId(id) != this) return;
  }
  hover_ = g;
  if (g) g->MouseEnter(modKeys, p);
}

void ToolBar::EvMouseMove(uint32_t modKeys, const Point& p) {
  // During a press the other gadgets get no hover; the pressed button only goes up and down as the
  // pointer leaves and returns.
  if (pressed_) {
    const bool inside = Contains(pressed_->Bounds(), p);
    if (inside != pressed_->pressed_) {
      pressed_->pressed_ = inside;
      pressed_->Invalidate();
    }
    return;
  }
  SetHover(GadgetAtPoint(p), modKeys, p);
}

void ToolBar::EvLButtonDown(uint32_t, const Point& p) {
  auto* b = dynamic_cast<ButtonGadget*>(GadgetAtPoint(p));
  if (!b || !b->IsEnabled()) return;
  pressed_ = b;
  b->pressed_ = true;
  SetCapture();
  b->Invalidate();
}

void ToolBar::EvLButtonUp(uint32_t, const Point&) {
  ButtonGadget* b = pressed_;
  if (!b) return;
  // The button's last shown state decides, not the release point: dragging off it before letting
  // go cancels the click.
  const bool inside = b->pressed_;
  b->pressed_ = false;
  pressed_ = nullptr;
  ReleaseCapture();
  b->Invalidate();
  if (inside && b->IsEnabled()) Activate(*b);
}

void ToolBar::Activate(ButtonGadget& button) {
  // The state flips before the command is posted, so the command's handler sees the new one.
  if (button.GetType() == ButtonGadget::Type::Toggle)
    button.SetButtonState(button.GetButtonState() == ButtonGadget::State::Down ? ButtonGadget::State::Up
                                                                               : ButtonGadget::State::Down);
  CommandTargetOf(*this)->PostCommand(button.CommandId());
}

// The id 0, sent when the pointer leaves a button, stands for no hint. Under a parent that is not
// an MdiFrame nothing happens.
void ToolBar::ShowHint(int32_t id) {
  if (auto* frame = dynamic_cast<MdiFrame*>(Parent())) frame->ShowHint(id);
}

}  // namespace platform
