/*
 * Draws the hint and the mode indicators, and keeps the indicators' state as one set of bits that
 * is compared with fresh lock states, so only panes that changed are repainted. While the window
 * exists, an idle action polls the lock keys and an application-wide event filter watches for
 * Insert; both reach the bar through a weak id, not a pointer. Pane rectangles are not stored but
 * worked out from the client area and the text widths each time, for painting and invalidating
 * alike.
 */
#include "platform/StatusBar.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <cstring>

#include "platform/Idle.h"
#include "platform/MdiFrame.h"
#include "platform/WindowImpl.h"
#include "platform/gdi/ImageDc.h"

namespace platform {

// From StatusBarXkb.cpp: the keyboard's own lock indicators.
LockKeyStates ReadKeyboardLockKeys();

namespace {

constexpr Colour kFace(192, 192, 192);
constexpr Colour kHighlight(255, 255, 255);
constexpr Colour kShadow(128, 128, 128);
constexpr int32_t kMargin = 2;
constexpr int32_t kPaneGap = 2;
constexpr int32_t kPanePadding = 4;

struct Indicator {
  uint32_t flag;
  const char* text;
};
// The order is the panes' order from left to right; the layout walks it backwards.
constexpr Indicator kIndicators[] = {
    {kIndicatorCapsLock, "CAPS"},
    {kIndicatorNumLock, "NUM"},
    {kIndicatorScrollLock, "SCRL"},
    {kIndicatorOvertype, "OVR"},
};

LockKeySource& Source() {
  static LockKeySource source;
  return source;
}

void Fill(Dc& dc, const Rect& r, Colour c) { dc.FillRect(r, Brush{BrushStyle::Solid, c}); }

void Recessed(Dc& dc, const Rect& r) {
  Fill(dc, Rect{r.left, r.top, r.right, r.top + 1}, kShadow);
  Fill(dc, Rect{r.left, r.top, r.left + 1, r.bottom}, kShadow);
  Fill(dc, Rect{r.left, r.bottom - 1, r.right, r.bottom}, kHighlight);
  Fill(dc, Rect{r.right - 1, r.top, r.right, r.bottom}, kHighlight);
}

// Measures on a 1 by 1 scratch image, so it works with no window or paint under way; null text
// gives the average character width and the font's height.
Extent TextSize(const char* text) {
  QImage scratch(1, 1, QImage::Format_RGB32);
  ImageDc dc(scratch);
  dc.SelectFont(SystemFont());
  if (!text) {
    const TextMetrics m = dc.GetTextMetrics();
    return Extent{m.averageCharWidth, m.height};
  }
  return dc.GetTextExtent(text, static_cast<int32_t>(std::strlen(text)));
}

// Insert pressed anywhere in the bar's top-level window, and not in an open menu, switches
// Overtype, as the keyboard's insert mode does.
class InsertWatch : public QObject {
 public:
  InsertWatch(uint64_t bar) : bar_(bar) {}
  bool eventFilter(QObject* receiver, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    // Auto-repeat would flip the mode back and forth while the key is held, and Insert with a
    // modifier is a different command, such as Shift+Insert for paste.
    if (k->key() != Qt::Key_Insert || k->isAutoRepeat() ||
        (k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
      return false;
    if (QApplication::activePopupWidget()) return false;
    // A key event travels up the parents when not taken; only its first delivery counts.
    QWidget* first = QApplication::focusWidget();
    if (!first) first = QApplication::activeWindow();
    if (receiver != first) return false;
    auto* bar = dynamic_cast<StatusBar*>(detail::FromWeakId(bar_));
    QWidget* mine = bar ? detail::WidgetOf(*bar) : nullptr;
    if (mine && first && first->window() == mine->window()) bar->ToggleOvertype();
    // Not consumed: the focused control still gets its Insert.
    return false;
  }

 private:
  uint64_t bar_;
};

}  // namespace

LockKeySource SetLockKeySource(LockKeySource source) { return std::exchange(Source(), std::move(source)); }

LockKeyStates ReadLockKeys() {
  if (Source()) return Source()();
  return ReadKeyboardLockKeys();
}

StatusBar::StatusBar(Window* parent, uint32_t indicators) : Window(parent), indicators_(indicators) {
  SetStyle(kWsChild | kWsVisible);
  SetBkgndColour(kFace);
}

// Repeats the clean-up for a bar destroyed without CleanupWindow; after that call both members are
// zero and nothing is done twice.
StatusBar::~StatusBar() {
  if (idle_) RemoveIdleAction(idle_);
  delete insertWatch_;
}

void StatusBar::SetHintText(const char* cp932) {
  const std::string text = cp932 ? cp932 : "";
  if (text == hint_) return;
  hint_ = text;
  if (IsCreated()) InvalidateRect(HintPane(), true);
}

void StatusBar::UpdateIndicators() {
  const LockKeyStates keys = ReadLockKeys();
  // Overtype is not among the lock states read, so its bit is carried over. With 0x9 (Caps,
  // Overtype) on and only Num Lock now lit, on becomes 0xA and changed 0x3, so the Caps and Num
  // panes are repainted.
  uint32_t on = on_ & kIndicatorOvertype;
  if (keys.capsLock) on |= kIndicatorCapsLock;
  if (keys.numLock) on |= kIndicatorNumLock;
  if (keys.scrollLock) on |= kIndicatorScrollLock;
  on &= indicators_;
  if (on == on_) return;
  const uint32_t changed = on ^ on_;
  on_ = on;
  if (!IsCreated()) return;
  for (const Indicator& i : kIndicators)
    if (changed & i.flag) InvalidateRect(IndicatorPane(i.flag), true);
}

void StatusBar::ToggleOvertype() {
  if (!(indicators_ & kIndicatorOvertype)) return;
  on_ ^= kIndicatorOvertype;
  if (IsCreated()) InvalidateRect(IndicatorPane(kIndicatorOvertype), true);
}

int32_t StatusBar::TextHeight() const { return TextSize(nullptr).cy; }

// A text height of 16 gives 24: panes of 20 between the margins, with the text starting 2 below
// the pane's top.
int32_t StatusBar::DesiredHeight() const { return TextHeight() + 2 * kMargin + 4; }

// With a client width of 300, Num and Overtype asked for and texts 30 wide, each pane is 30 + 2 *
// 4 = 38 wide: Overtype spans 260 to 298 and Num 220 to 258. An indicator not asked for gets a
// rectangle of no width just left of the row.
Rect StatusBar::IndicatorPane(uint32_t indicator) const {
  const Rect client = GetClientRect();
  int32_t right = client.right - kMargin;
  // Laid out from the right: Overtype rightmost.
  for (auto it = std::rbegin(kIndicators); it != std::rend(kIndicators); ++it) {
    if (!(indicators_ & it->flag)) continue;
    const int32_t width = TextSize(it->text).cx + 2 * kPanePadding;
    const Rect pane{right - width, kMargin, right, client.bottom - kMargin};
    if (it->flag == indicator) return pane;
    right -= width + kPaneGap;
  }
  return Rect{right, kMargin, right, client.bottom - kMargin};
}

Rect StatusBar::HintPane() const {
  const Rect client = GetClientRect();
  int32_t right = client.right - kMargin;
  for (const Indicator& i : kIndicators)
    if (indicators_ & i.flag) right = std::min(right, IndicatorPane(i.flag).left - kPaneGap);
  // A bar too narrow for its indicators gets a hint pane of no width instead of a reversed one.
  return Rect{kMargin, kMargin, std::max<int32_t>(kMargin, right), client.bottom - kMargin};
}

void StatusBar::Paint(Dc& dc, bool, const Rect&) {
  const Rect client = GetClientRect();
  Fill(dc, client, kFace);
  Fill(dc, Rect{client.left, client.top, client.right, client.top + 1}, kHighlight);
  dc.SelectFont(SystemFont());
  dc.SetBackMode(BackMode::Transparent);
  dc.SetTextColour(Colour(0, 0, 0));
  const Rect hint = HintPane();
  Recessed(dc, hint);
  if (!hint_.empty()) {
    // Keeps a long hint off the pane's edge and the indicators; the clip must be reset before
    // those are drawn.
    dc.SetClipRect(Rect{hint.left + 1, hint.top + 1, hint.right - 1, hint.bottom - 1});
    dc.SetTextAlign(kAlignLeft | kAlignTop);
    dc.TextOut(Point{hint.left + kPanePadding, hint.top + 2}, hint_.c_str(), static_cast<int32_t>(hint_.size()));
    dc.ResetClip();
  }
  for (const Indicator& i : kIndicators) {
    if (!(indicators_ & i.flag)) continue;
    const Rect pane = IndicatorPane(i.flag);
    Recessed(dc, pane);
    if (!(on_ & i.flag)) continue;
    dc.SetTextAlign(kAlignCenter | kAlignTop);
    dc.TextOut(Point{(pane.left + pane.right) / 2, pane.top + 2}, i.text, static_cast<int32_t>(std::strlen(i.text)));
  }
}

void StatusBar::SetupWindow() {
  Window::SetupWindow();
  const uint64_t id = detail::WeakIdOf(*this);
  if (!idle_) idle_ = AddIdleAction([id] {
    if (auto* bar = dynamic_cast<StatusBar*>(detail::FromWeakId(id))) bar->UpdateIndicators();
  });
  if (!insertWatch_) {
    insertWatch_ = new InsertWatch(id);
    qApp->installEventFilter(insertWatch_);
  }
  UpdateIndicators();
  if (auto* frame = dynamic_cast<MdiFrame*>(Parent())) frame->LayoutDecorations();
}

void StatusBar::CleanupWindow() {
  if (idle_) RemoveIdleAction(idle_);
  // Zeroed so that a later SetupWindow adds the action again.
  idle_ = 0;
  delete insertWatch_;
  insertWatch_ = nullptr;
  Window::CleanupWindow();
}

}  // namespace platform
