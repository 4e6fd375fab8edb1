// The layout of the program's message dialog: fixed whatever the message, so a hidden button
// leaves its gap and the text wraps inside its box.
#pragma once

#include <cstdint>

#include "platform/DialogTemplate.h"

inline constexpr int32_t kMessageDlgTemplateId = 2280;
inline constexpr int32_t kMessageDlgTextId = 2281;  // the message, centred

extern const platform::DialogTemplate kMessageDlgTemplate;
