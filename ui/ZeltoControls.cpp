#include "ui/ZeltoControls.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/Input.h"

namespace {

int32_t ArrowKind(uint32_t key) {
  switch (key) {
    case platform::kVkLeft: return CeLeft;
    case platform::kVkUp: return CeUp;
    case platform::kVkRight: return CeRight;
    case platform::kVkDown: return CeDown;
    default: return CeNone;
  }
}

}  // namespace

template <class Base>
void ZeltoReporting<Base>::Forget() {
  if (!reporting_) SetEventType(CeNone);
}

template <class Base>
void ZeltoReporting<Base>::Report(int32_t kind) {
  SetEventType(kind);
  platform::Window* parent = this->Parent();
  if (!parent) return;
  // The parent's handler may delete this control.
  const std::weak_ptr<int> alive = life_;
  reporting_ = true;
  platform::SendCommand(*parent, this->Id());
  if (!alive.expired()) reporting_ = false;
}

template <class Base>
void ZeltoReporting<Base>::EvKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) {
  Forget();
  int32_t kind = CeNone;
  if (events_.arrows) kind = ArrowKind(key);
  if (events_.f2 && key == platform::kVkF2) kind = CeF2;
  if (kind != CeNone) {
    Report(kind);
    return;
  }
  Base::EvKeyDown(key, repeatCount, flags);
}

template <class Base>
void ZeltoReporting<Base>::EvChar(uint32_t ch, uint32_t repeatCount, uint32_t flags) {
  Forget();
  int32_t kind = CeNone;
  if (events_.tab && ch == 9) kind = platform::IsKeyDown(platform::kVkShift) ? CeShiftTab : CeTab;
  if (events_.enter && ch == 13) kind = CeEnter;
  if (events_.esc && ch == 27) kind = CeEsc;
  if (kind != CeNone) {
    Report(kind);
    return;
  }
  Base::EvChar(ch, repeatCount, flags);
}

template <class Base>
void ZeltoReporting<Base>::EvRButtonDown(uint32_t modKeys, const platform::Point& p) {
  Forget();
  if (events_.rightButton) {
    Report(CeRightButton);
    return;
  }
  Base::EvRButtonDown(modKeys, p);
}

template <class Base>
void ZeltoReporting<Base>::EvKeyUp(uint32_t key, uint32_t repeatCount, uint32_t flags) {
  Forget();
  Base::EvKeyUp(key, repeatCount, flags);
}

template <class Base>
void ZeltoReporting<Base>::EvLButtonDown(uint32_t modKeys, const platform::Point& p) {
  Forget();
  Base::EvLButtonDown(modKeys, p);
}

template <class Base>
void ZeltoReporting<Base>::EvLButtonUp(uint32_t modKeys, const platform::Point& p) {
  Forget();
  Base::EvLButtonUp(modKeys, p);
}

template <class Base>
void ZeltoReporting<Base>::EvLButtonDblClk(uint32_t modKeys, const platform::Point& p) {
  Forget();
  Base::EvLButtonDblClk(modKeys, p);
}

template <class Base>
void ZeltoReporting<Base>::EvRButtonUp(uint32_t modKeys, const platform::Point& p) {
  Forget();
  Base::EvRButtonUp(modKeys, p);
}

template <class Base>
void ZeltoReporting<Base>::EvRButtonDblClk(uint32_t modKeys, const platform::Point& p) {
  Forget();
  Base::EvRButtonDblClk(modKeys, p);
}

template <class Base>
void ZeltoReporting<Base>::EvMouseMove(uint32_t modKeys, const platform::Point& p) {
  Forget();
  Base::EvMouseMove(modKeys, p);
}

template <class Base>
void ZeltoReporting<Base>::EvSetFocus(platform::Window* lost) {
  Forget();
  Base::EvSetFocus(lost);
}

template <class Base>
void ZeltoReporting<Base>::EvKillFocus(platform::Window* getting) {
  Forget();
  Base::EvKillFocus(getting);
}

template <class Base>
void ZeltoReporting<Base>::EvControlPaint() {
  Forget();
  Base::EvControlPaint();
}

template class ZeltoReporting<platform::Button>;
template class ZeltoReporting<platform::Edit>;
template class ZeltoReporting<platform::ComboBox>;
template class ZeltoReporting<platform::ListBox>;
template class ZeltoReporting<platform::RadioButton>;

// --- The six wrappers

ZeltoTButton::ZeltoTButton(platform::Window* parent, int32_t id, const char* text, int32_t x, int32_t y,
                           int32_t width, int32_t height, bool isDefault)
    : ZeltoReporting(ReportedEvents{.tab = true, .enter = true}, parent, id, text, x, y, width, height, isDefault) {}

ZeltoTEdit::ZeltoTEdit(platform::Window* parent, int32_t id, const char* text, int32_t x, int32_t y, int32_t width,
                       int32_t height, int32_t textLimit)
    : ZeltoReporting(ReportedEvents{.tab = true, .enter = true, .esc = true}, parent, id, text, x, y, width, height,
                     textLimit, uint32_t{0}) {}

void ZeltoTEdit::EvSetFocus(platform::Window* lost) {
  ZeltoReporting::EvSetFocus(lost);
  const std::string text = GetText();
  const size_t lineEnd = text.find_first_of("\r\n");
  SetSelection(0, static_cast<int32_t>(lineEnd == std::string::npos ? text.size() : lineEnd));
}

ZeltoTComboBox::ZeltoTComboBox(platform::Window* parent, int32_t id, int32_t x, int32_t y, int32_t width,
                               int32_t height, uint32_t flags)
    : ZeltoReporting(ReportedEvents{.tab = true, .enter = true, .esc = true}, parent, id, x, y, width, height,
                     flags) {}

ZeltoTListBox::ZeltoTListBox(platform::Window* parent, int32_t id, int32_t x, int32_t y, int32_t width,
                             int32_t height, uint32_t flags)
    : ZeltoReporting(ReportedEvents{.rightButton = true}, parent, id, x, y, width, height, flags) {}

ZeltoReTListBox::ZeltoReTListBox(platform::Window* parent, int32_t resourceId)
    : ZeltoReporting(ReportedEvents{.rightButton = true, .f2 = true}, parent, resourceId) {}

ZeltoTRadioButton::ZeltoTRadioButton(platform::Window* parent, int32_t id, const char* text, int32_t x, int32_t y,
                                     int32_t width, int32_t height, platform::GroupBox* group)
    : ZeltoReporting(ReportedEvents{.tab = true, .enter = true, .esc = true, .arrows = true}, parent, id, text, x, y,
                     width, height, group) {}

platform::Window* NextInFocusRing(const std::vector<platform::Window*>& ring, const platform::Window* from,
                                  bool back) {
  if (!from) return nullptr;
  const auto at = std::find(ring.begin(), ring.end(), from);
  if (at == ring.end()) return nullptr;
  const size_t n = ring.size();
  size_t k = static_cast<size_t>(at - ring.begin());
  for (size_t step = 1; step < n; ++step) {
    k = (k + (back ? n - 1 : 1)) % n;
    platform::Window* w = ring[k];
    if (w && w->IsWindowVisible() && w->IsWindowEnabled()) return w;
  }
  return nullptr;
}

bool ReportedTab(const platform::Window& parent, int32_t id, bool& back) {
  const auto* reporting = dynamic_cast<const ZeltoControlEventType*>(parent.ChildWithId(id));
  const int32_t kind = reporting ? reporting->GetEventType() : CeNone;
  back = kind == CeShiftTab;
  return kind == CeTab || kind == CeShiftTab;
}
