/*
 * Walks a dialog's template and sets the looked-up caption and control texts, reaching each
 * control through the id in its row.
 */
#include "dialogs/DialogTexts.h"

#include "core/GlobalObject.h"
#include "core/ZeltoLib.h"
#include "platform/Dialog.h"
#include "platform/controls/Control.h"

void ApplyTemplateTexts(platform::Dialog& dialog) {
  const platform::DialogTemplate* table = dialog.Template();
  if (!table || !gZeltoLib) return;
  if (table->captionTextId != platform::kNoText) dialog.SetCaption(gZeltoLib->GetText(table->captionTextId));
  for (size_t i = 0; i < table->controlCount; ++i) {
    const platform::ControlTemplate& row = table->controls[i];
    if (row.id != -1 && row.textId != platform::kNoText) SetControlText(dialog, row.id, gZeltoLib->GetText(row.textId));
  }
}

void SetControlText(platform::Dialog& dialog, int32_t id, const char* text) {
  // A null child or one that is no Control makes the cast null, so the text is dropped quietly.
  if (auto* control = dynamic_cast<platform::Control*>(dialog.ChildWithId(id))) control->SetText(text);
}
