// The texts of a settings dialog in the current language: its caption and every control of its
// template that names a text id. The template's own texts stay where a row names none (unit
// marks, sample formats), so a dialog sets only what it makes up itself.
#pragma once

#include <cstdint>

namespace platform {
class Dialog;
}

// From a dialog's SetupWindow, once its controls exist.
void ApplyTemplateTexts(platform::Dialog& dialog);
// The text of the control with that id (a static, a button, a group box), CP932.
void SetControlText(platform::Dialog& dialog, int32_t id, const char* text);
