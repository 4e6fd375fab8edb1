// Members of a settings dialog that radio buttons choose: each row names a radio button, the
// member it sets and the value a click gives it. The dialog keeps the members; the settings are
// stored by the command that ran it.
#pragma once

#include <cstdint>
#include <span>

namespace platform {
class Dialog;
}

struct RadioChoice {
  int32_t RadioId;
  int32_t Member;  // index into the dialog's members
  int32_t Value;
};

// Checks each radio button whose member holds its value and clears the others, so a value no
// radio button stands for leaves its whole group unchecked.
void ShowRadioChoices(platform::Dialog& dialog, std::span<const RadioChoice> rows, const int32_t* members);
// A click on a radio button of the rows sets its member; false for any other id.
bool TakeRadioChoice(std::span<const RadioChoice> rows, int32_t id, int32_t* members);
