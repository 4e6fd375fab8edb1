// Keyboard and mouse facts the program's handlers read: virtual-key codes, the key-state bits
// that come with mouse messages, the state of a key at the time of the message, and the mouse
// pointer's screen position and shape. The codes carry the values the program was written with.
#pragma once

#include <cstdint>

#include "platform/Geometry.h"

namespace platform {

// Virtual keys. Letters and digits are their upper-case ASCII codes ('A', '0').
inline constexpr uint32_t kVkLButton = 0x01;
inline constexpr uint32_t kVkRButton = 0x02;
inline constexpr uint32_t kVkMButton = 0x04;
inline constexpr uint32_t kVkBack = 0x08;
inline constexpr uint32_t kVkTab = 0x09;
inline constexpr uint32_t kVkReturn = 0x0D;
inline constexpr uint32_t kVkShift = 0x10;
inline constexpr uint32_t kVkControl = 0x11;
inline constexpr uint32_t kVkMenu = 0x12;  // Alt
inline constexpr uint32_t kVkPause = 0x13;
inline constexpr uint32_t kVkCapital = 0x14;
inline constexpr uint32_t kVkEscape = 0x1B;
inline constexpr uint32_t kVkSpace = 0x20;
inline constexpr uint32_t kVkPrior = 0x21;  // Page Up
inline constexpr uint32_t kVkNext = 0x22;   // Page Down
inline constexpr uint32_t kVkEnd = 0x23;
inline constexpr uint32_t kVkHome = 0x24;
inline constexpr uint32_t kVkLeft = 0x25;
inline constexpr uint32_t kVkUp = 0x26;
inline constexpr uint32_t kVkRight = 0x27;
inline constexpr uint32_t kVkDown = 0x28;
inline constexpr uint32_t kVkInsert = 0x2D;
inline constexpr uint32_t kVkDelete = 0x2E;
inline constexpr uint32_t kVkNumpad0 = 0x60;  // .. 0x69 for 9
inline constexpr uint32_t kVkMultiply = 0x6A;
inline constexpr uint32_t kVkAdd = 0x6B;
inline constexpr uint32_t kVkSubtract = 0x6D;
inline constexpr uint32_t kVkDecimal = 0x6E;
inline constexpr uint32_t kVkDivide = 0x6F;
inline constexpr uint32_t kVkF1 = 0x70;  // .. kVkF1 + 11 for F12
inline constexpr uint32_t kVkF2 = 0x71;
inline constexpr uint32_t kVkNumLock = 0x90;
inline constexpr uint32_t kVkScroll = 0x91;

// Key state sent with mouse messages (which buttons and modifier keys are down).
inline constexpr uint32_t kMkLButton = 0x0001;
inline constexpr uint32_t kMkRButton = 0x0002;
inline constexpr uint32_t kMkShift = 0x0004;
inline constexpr uint32_t kMkControl = 0x0008;
inline constexpr uint32_t kMkMButton = 0x0010;

// Flags sent with key messages: the key was already down (auto-repeat).
inline constexpr uint32_t kKfRepeat = 0x4000;

// The state of a key as of the message being handled: negative (top bit set) while it is down;
// bit 0 set while a lock key (Caps, Num, Scroll) is on. Kept from the key and mouse events the
// application has seen, so a key held since before the current command counts as down.
int16_t GetKeyState(uint32_t virtualKey);
inline bool IsKeyDown(uint32_t virtualKey) { return GetKeyState(virtualKey) < 0; }

// The mouse pointer in screen coordinates.
Point GetCursorPos();
// Moves the pointer; false (and nothing happens) where the display does not let a program move it.
bool SetCursorPos(Point screen);

enum class CursorShape { Arrow, Help, Wait, Cross };

}  // namespace platform
