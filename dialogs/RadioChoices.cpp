/*
 * Carries values between a dialog's member array and its radio buttons through one table of rows,
 * so showing and clicking agree on what a button stands for.
 */
#include "dialogs/RadioChoices.h"

#include "platform/Dialog.h"
#include "platform/controls/Button.h"

void ShowRadioChoices(platform::Dialog& dialog, std::span<const RadioChoice> rows, const int32_t* members) {
  for (const RadioChoice& row : rows) {
    // An id without a check box behind it is skipped.
    if (auto* radio = dynamic_cast<platform::CheckBox*>(dialog.ChildWithId(row.RadioId)))
      radio->SetCheck(members[row.Member] == row.Value ? platform::kChecked : platform::kUnchecked);
  }
}

bool TakeRadioChoice(std::span<const RadioChoice> rows, int32_t id, int32_t* members) {
  for (const RadioChoice& row : rows) {
    if (row.RadioId != id) continue;
    members[row.Member] = row.Value;
    return true;
  }
  return false;
}
