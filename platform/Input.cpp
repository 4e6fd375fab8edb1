/*
 * Keeps a table of which keys and buttons are down and which lock keys are on, and translates
 * between Qt key codes and virtual keys. The Note functions in detail feed the table from events,
 * and GetKeyState only reads it, so its answer reflects the events noted so far rather than the
 * hardware at that moment. A Qt key is meant to pass through VirtualKeyOf before NoteKey, which
 * ignores the 0 given for an unknown key. The pointer functions ask Qt directly and share none of
 * this state.
 */
#include "platform/Input.h"

#include <QCursor>
#include <QGuiApplication>
#include <array>

#include "platform/WindowImpl.h"

namespace platform {
namespace {

// Down and toggled state per virtual key, as the events seen so far left it.
std::array<bool, 256> g_down{};
std::array<bool, 256> g_toggled{};

struct KeyPair {
  int qt;
  uint32_t vk;
};
// Order matters where two Qt keys share a virtual key: QtKeyOf takes the first match, so kVkTab
// gives Key_Tab, not Key_Backtab, and kVkReturn gives Key_Return, not Key_Enter.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, kVkBack},   {Qt::Key_Tab, kVkTab},         {Qt::Key_Backtab, kVkTab},
    {Qt::Key_Return, kVkReturn},    {Qt::Key_Enter, kVkReturn},    {Qt::Key_Shift, kVkShift},
    {Qt::Key_Control, kVkControl},  {Qt::Key_Alt, kVkMenu},        {Qt::Key_Pause, kVkPause},
    {Qt::Key_CapsLock, kVkCapital}, {Qt::Key_Escape, kVkEscape},   {Qt::Key_Space, kVkSpace},
    {Qt::Key_PageUp, kVkPrior},     {Qt::Key_PageDown, kVkNext},   {Qt::Key_End, kVkEnd},
    {Qt::Key_Home, kVkHome},        {Qt::Key_Left, kVkLeft},       {Qt::Key_Up, kVkUp},
    {Qt::Key_Right, kVkRight},      {Qt::Key_Down, kVkDown},       {Qt::Key_Insert, kVkInsert},
    {Qt::Key_Delete, kVkDelete},    {Qt::Key_NumLock, kVkNumLock}, {Qt::Key_ScrollLock, kVkScroll},
    {Qt::Key_Semicolon, 0xBA},      {Qt::Key_Equal, 0xBB},         {Qt::Key_Comma, 0xBC},
    {Qt::Key_Minus, 0xBD},          {Qt::Key_Period, 0xBE},        {Qt::Key_Slash, 0xBF},
    {Qt::Key_QuoteLeft, 0xC0},      {Qt::Key_BracketLeft, 0xDB},   {Qt::Key_Backslash, 0xDC},
    {Qt::Key_BracketRight, 0xDD},   {Qt::Key_Apostrophe, 0xDE},
};

// Keys that get another code on the keypad: Key_Minus is 0x6D here but 0xBD in kKeys.
constexpr KeyPair kKeypad[] = {
    {Qt::Key_Asterisk, kVkMultiply}, {Qt::Key_Plus, kVkAdd},     {Qt::Key_Minus, kVkSubtract},
    {Qt::Key_Period, kVkDecimal},    {Qt::Key_Slash, kVkDivide},
};

}  // namespace

int16_t GetKeyState(uint32_t virtualKey) {
  if (virtualKey >= g_down.size()) return 0;
  // -32768 is the top bit alone, which makes the result negative; a lock key that is both held and
  // on gives -32767.
  int16_t state = g_down[virtualKey] ? static_cast<int16_t>(-32768) : 0;
  if (g_toggled[virtualKey]) state = static_cast<int16_t>(state | 1);
  return state;
}

Point GetCursorPos() {
  // QCursor needs a GUI application; without one the answer is the origin.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return Point{};
  const QPoint p = QCursor::pos();
  return Point{p.x(), p.y()};
}

bool SetCursorPos(Point screen) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  QCursor::setPos(screen.x, screen.y);
  // Some displays (Wayland) do not let a program move the pointer; then it stays where it was.
  const QPoint now = QCursor::pos();
  return now.x() == screen.x && now.y() == screen.y;
}

namespace detail {

uint32_t VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers) {
  // The keypad is tried first, since Qt uses the same code for both digit rows: Key_5 becomes 0x65
  // with the keypad modifier and 0x35 without. Keypad keys not matched here, such as Enter or the
  // arrows, fall through to the general table.
  if (modifiers & Qt::KeypadModifier) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return kVkNumpad0 + static_cast<uint32_t>(qtKey - Qt::Key_0);
    for (const KeyPair& k : kKeypad)
      if (k.qt == qtKey) return k.vk;
  }
  if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
    return static_cast<uint32_t>(qtKey);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return kVkF1 + static_cast<uint32_t>(qtKey - Qt::Key_F1);
  for (const KeyPair& k : kKeys)
    if (k.qt == qtKey) return k.vk;
  return 0;
}

// Not a full inverse of VirtualKeyOf: the keypad modifier is lost, so kVkNumpad0 + 3 and '3' both
// give Key_3.
int QtKeyOf(uint32_t vk) {
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return static_cast<int>(vk);
  if (vk >= kVkF1 && vk < kVkF1 + 24) return Qt::Key_F1 + static_cast<int>(vk - kVkF1);
  if (vk >= kVkNumpad0 && vk <= kVkNumpad0 + 9) return Qt::Key_0 + static_cast<int>(vk - kVkNumpad0);
  for (const KeyPair& k : kKeypad)
    if (k.vk == vk) return k.qt;
  for (const KeyPair& k : kKeys)
    if (k.vk == vk) return k.qt;
  return 0;
}

void NoteKey(uint32_t vk, bool down) {
  if (vk == 0 || vk >= g_down.size()) return;
  // Lock keys change their toggle on each press, not on the auto-repeats.
  if (down && !g_down[vk] && (vk == kVkCapital || vk == kVkNumLock || vk == kVkScroll)) g_toggled[vk] = !g_toggled[vk];
  // Stored last, because the toggle test above needs the previous state: press, repeat, release of
  // Caps Lock flips it once.
  g_down[vk] = down;
}

// Overwrites all three states from the event's modifiers, so a missed press or release is
// corrected by the next call.
void NoteModifiers(Qt::KeyboardModifiers modifiers) {
  g_down[kVkShift] = modifiers & Qt::ShiftModifier;
  g_down[kVkControl] = modifiers & Qt::ControlModifier;
  g_down[kVkMenu] = modifiers & Qt::AltModifier;
}

void NoteMouseButtons(Qt::MouseButtons buttons) {
  g_down[kVkLButton] = buttons & Qt::LeftButton;
  g_down[kVkRButton] = buttons & Qt::RightButton;
  g_down[kVkMButton] = buttons & Qt::MiddleButton;
}

// Mouse buttons share the table and are cleared too; the lock toggles stay, as they do not depend
// on a key being held.
void ClearKeyState() {
  // The releases of keys held while the application lost the keyboard never come.
  g_down.fill(false);
}

// Left button with Control gives 0x0001 | 0x0008 = 0x0009. Alt has no bit in this set, so handlers
// must ask GetKeyState for it.
uint32_t ModKeysOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  uint32_t k = 0;
  if (buttons & Qt::LeftButton) k |= kMkLButton;
  if (buttons & Qt::RightButton) k |= kMkRButton;
  if (buttons & Qt::MiddleButton) k |= kMkMButton;
  if (modifiers & Qt::ShiftModifier) k |= kMkShift;
  if (modifiers & Qt::ControlModifier) k |= kMkControl;
  return k;
}

}  // namespace detail
}  // namespace platform
