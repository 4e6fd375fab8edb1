// Modal message boxes. Style bits and answer ids carry the values the program's calls were
// written with, so a style can be passed through unchanged.
#pragma once

#include <cstdint>

namespace platform {

class Window;

// Buttons (one of these).
inline constexpr uint32_t kMbOk = 0x0000;
inline constexpr uint32_t kMbOkCancel = 0x0001;
inline constexpr uint32_t kMbYesNo = 0x0004;
inline constexpr uint32_t kMbRetryCancel = 0x0005;
inline constexpr uint32_t kMbButtonMask = 0x000F;
// Icon (one of these, or none).
inline constexpr uint32_t kMbIconError = 0x0010;
inline constexpr uint32_t kMbIconQuestion = 0x0020;
inline constexpr uint32_t kMbIconWarning = 0x0030;
inline constexpr uint32_t kMbIconInformation = 0x0040;
inline constexpr uint32_t kMbIconMask = 0x00F0;
// The second button is the default one (the first is otherwise).
inline constexpr uint32_t kMbDefaultButton2 = 0x0100;
inline constexpr uint32_t kMbDefaultMask = 0x0F00;

// Answers.
inline constexpr int32_t kIdOk = 1;
inline constexpr int32_t kIdCancel = 2;
inline constexpr int32_t kIdRetry = 4;
inline constexpr int32_t kIdYes = 6;
inline constexpr int32_t kIdNo = 7;

// Shows text and caption (CP932) with the style's buttons and icon, modal to owner (null: the
// active window), and returns the id of the button pressed. Closing the box counts as its
// Cancel or No button (OK for a box with OK alone). An unknown button style shows OK.
int32_t ShowMessageBox(const Window* owner, const char* text, const char* caption, uint32_t style);

// The answer ids a style offers, in button order; returns how many (at most 2).
int32_t MessageBoxButtons(uint32_t style, int32_t ids[2]);

// The window layer tells the message boxes how to find the widget behind a Window
// (returned as void* so that this header needs no Qt).
void SetMessageBoxOwnerResolver(void* (*resolve)(const Window* owner));

}  // namespace platform
