/*
 * Keeps the range, position and steps in a state of its own and mirrors them into a QScrollBar
 * while one exists, so they can be set and read before the widget is made or after it is gone.
 * User actions come back from Qt as signals, are turned into scroll codes and applied to that
 * state, and are then reported to the parent. Updates of range and position from code block the
 * widget's signals.
 */
#include "platform/ScrollBar.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

#include "platform/WindowImpl.h"

namespace platform {

struct ScrollBar::State {
  bool horizontal = true;
  int32_t min = 0;
  int32_t max = 100;
  int32_t position = 0;
  int32_t line = 1;
  int32_t page = 10;
  QScrollBar* bar = nullptr;  // while created
};

namespace {

// -1 marks an action without a scroll code; the caller drops it.
int32_t CodeOfAction(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return kSbLineDown;
    case QAbstractSlider::SliderSingleStepSub: return kSbLineUp;
    case QAbstractSlider::SliderPageStepAdd: return kSbPageDown;
    case QAbstractSlider::SliderPageStepSub: return kSbPageUp;
    case QAbstractSlider::SliderToMinimum: return kSbTop;
    case QAbstractSlider::SliderToMaximum: return kSbBottom;
    case QAbstractSlider::SliderMove: return kSbThumbTrack;
    default: return -1;
  }
}

}  // namespace

ScrollBar::ScrollBar(Window* parent, int32_t id, int32_t x, int32_t y, int32_t width, int32_t height,
                     bool horizontal)
    : Window(parent), state_(std::make_unique<State>()) {
  state_->horizontal = horizontal;
  SetId(id);
  SetPlacement(x, y, width, height);
  detail::SetWidgetFactory(*this, [this](QWidget* parentWidget) -> QWidget* {
    State& s = *state_;
    auto* bar = new QScrollBar(s.horizontal ? Qt::Horizontal : Qt::Vertical, parentWidget);
    s.bar = bar;
    {
      const QSignalBlocker block(bar);
      bar->setRange(s.min, s.max);
      bar->setSingleStep(s.line);
      bar->setPageStep(s.page);
      bar->setValue(s.position);
    }
    bar->setFocusPolicy(Style() & kWsTabStop ? Qt::StrongFocus : Qt::NoFocus);
    // Qt emits this after moving the slider position but before the value follows, so the thumb's
    // place is read from sliderPosition().
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [this, bar](int action) {
      const int32_t code = CodeOfAction(action);
      if (code >= 0) UserScroll(code, bar->sliderPosition());
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar,
                     [this, bar] { UserScroll(kSbThumbPosition, bar->sliderPosition()); });
    // Clears the pointer only if it still names this widget, so the late end of an old one cannot
    // drop its successor.
    QObject::connect(bar, &QObject::destroyed, bar, [this, bar] {
      if (state_ && state_->bar == bar) state_->bar = nullptr;
    });
    return bar;
  });
}

ScrollBar::~ScrollBar() {
  // The lambdas hold this, so a widget that outlives the object must not be able to call them.
  if (state_->bar) QObject::disconnect(state_->bar, nullptr, nullptr, nullptr);
  state_->bar = nullptr;
}

bool ScrollBar::IsHorizontal() const { return state_->horizontal; }

void ScrollBar::SetRange(int32_t min, int32_t max, bool) {
  State& s = *state_;
  // SetRange(50, 10) is kept as 10..50, and a position of 0 then becomes 10.
  s.min = std::min(min, max);
  s.max = std::max(min, max);
  s.position = std::clamp(s.position, s.min, s.max);
  if (s.bar) {
    const QSignalBlocker block(s.bar);
    s.bar->setRange(s.min, s.max);
    s.bar->setValue(s.position);
  }
}

void ScrollBar::GetRange(int32_t& min, int32_t& max) const {
  min = state_->min;
  max = state_->max;
}

void ScrollBar::SetPosition(int32_t position, bool) {
  State& s = *state_;
  s.position = std::clamp(position, s.min, s.max);
  if (s.bar) {
    const QSignalBlocker block(s.bar);
    s.bar->setValue(s.position);
    s.bar->setSliderPosition(s.position);
  }
}

int32_t ScrollBar::GetPosition() const { return state_->position; }

void ScrollBar::SetLineMagnitude(int32_t step) {
  state_->line = std::max(step, 1);
  if (state_->bar) state_->bar->setSingleStep(state_->line);
}

int32_t ScrollBar::LineMagnitude() const { return state_->line; }

void ScrollBar::SetPageMagnitude(int32_t step) {
  state_->page = std::max(step, 1);
  if (state_->bar) state_->bar->setPageStep(state_->page);
}

int32_t ScrollBar::PageMagnitude() const { return state_->page; }

void ScrollBar::UserScroll(int32_t code, int32_t thumbPosition) {
  State& s = *state_;
  // 64 bits keep a step near the int32_t limits from overflowing before the clamp. Position 95
  // with page 10 gives 105, held to 100 in the default range.
  int64_t p = s.position;
  switch (code) {
    case kSbLineUp: p -= s.line; break;
    case kSbLineDown: p += s.line; break;
    case kSbPageUp: p -= s.page; break;
    case kSbPageDown: p += s.page; break;
    case kSbThumbPosition:
    case kSbThumbTrack: p = thumbPosition; break;
    case kSbTop: p = s.min; break;
    case kSbBottom: p = s.max; break;
    // An unlisted code such as kSbEndScroll moves nothing, yet the parent is still told.
    default: break;
  }
  // Stored before the notification, so the parent's handler reads the new position.
  SetPosition(static_cast<int32_t>(std::clamp<int64_t>(p, s.min, s.max)));
  Window* parent = Parent();
  if (!parent) return;
  // The parent may move or delete this bar from its handler; this bar waits until it returns.
  detail::HandlerScope self(*this);
  detail::HandlerScope scope(*parent);
  parent->EvChildNotify(Id(), code);
}

}  // namespace platform
