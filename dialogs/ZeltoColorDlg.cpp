/*
 * Lets the user pick eleven palette colours from swatch lists. A choice lives twice, in the
 * dialog's choices_ for the command and in gWorkingColors for painting, and the two must be
 * written together. SetupWindow fills the lists and then puts the settings through Choose,
 * Initialize puts the defaults through it, and a selection change writes both arrays itself.
 * SlotOfCombo and ComboOfSlot translate between control ids and array slots, and a combo box finds
 * the colour of its closed face by its own id through WorkingColorOf. The settings in gAppData are
 * read here but not written.
 */
#include "dialogs/ZeltoColorDlg.h"

#include <cstdio>
#include <iterator>

#include "core/GlobalObject.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "dialogs/DialogTexts.h"
#include "platform/DialogTemplate.h"
#include "platform/gdi/Dc.h"

namespace {

using platform::ControlKind;
using platform::kNoText;

// The trace combos run from 2305 to 2312 and the labels start at 2313, so a ninth trace would need
// new numbers. The trace labels run from 2316 to 2323.
enum : int32_t {
  kEventMarkerCombo = 2302, kBackgroundCombo = 2303, kGridCombo = 2304, kFirstTraceCombo = 2305,
  kEventMarkerLabel = 2313, kBackgroundLabel = 2314, kGridLabel = 2315, kFirstTraceLabel = 2316,
};
constexpr int32_t kHelpTopic = 40;
constexpr int32_t kTraceText = 49;
constexpr int32_t kTraceCount = 8;
constexpr int32_t kSwatchMargin = 3;

// Choice slots, as the working array and the command order them.
enum : int32_t { kBackgroundSlot = 0, kGridSlot = 1, kEventMarkerSlot = 2, kFirstTraceSlot = 3 };

constexpr uint32_t kSwatches = platform::kCbsOwnerDrawFixed;
constexpr uint32_t kLabel = platform::kSsNoWrap;
// No sort style is set, because a row's index is its palette colour. The height of 130 includes
// the dropped list, which is why boxes 16 apart seem to overlap.
const platform::ControlTemplate kControls[] = {
    {kEventMarkerLabel, ControlKind::Static, 46, "Event Marker", 8, 9, 64, 10, kLabel},
    {kEventMarkerCombo, ControlKind::ComboBox, kNoText, nullptr, 76, 6, 110, 130, kSwatches},
    {kBackgroundLabel, ControlKind::Static, 47, "Background", 8, 25, 64, 10, kLabel},
    {kBackgroundCombo, ControlKind::ComboBox, kNoText, nullptr, 76, 22, 110, 130, kSwatches},
    {kGridLabel, ControlKind::Static, 48, "Grid", 8, 41, 64, 10, kLabel},
    {kGridCombo, ControlKind::ComboBox, kNoText, nullptr, 76, 38, 110, 130, kSwatches},
    {kFirstTraceLabel + 0, ControlKind::Static, kNoText, "Trace 1", 8, 57, 64, 10, kLabel},
    {kFirstTraceCombo + 0, ControlKind::ComboBox, kNoText, nullptr, 76, 54, 110, 130, kSwatches},
    {kFirstTraceLabel + 1, ControlKind::Static, kNoText, "Trace 2", 8, 73, 64, 10, kLabel},
    {kFirstTraceCombo + 1, ControlKind::ComboBox, kNoText, nullptr, 76, 70, 110, 130, kSwatches},
    {kFirstTraceLabel + 2, ControlKind::Static, kNoText, "Trace 3", 8, 89, 64, 10, kLabel},
    {kFirstTraceCombo + 2, ControlKind::ComboBox, kNoText, nullptr, 76, 86, 110, 130, kSwatches},
    {kFirstTraceLabel + 3, ControlKind::Static, kNoText, "Trace 4", 8, 105, 64, 10, kLabel},
    {kFirstTraceCombo + 3, ControlKind::ComboBox, kNoText, nullptr, 76, 102, 110, 130, kSwatches},
    {kFirstTraceLabel + 4, ControlKind::Static, kNoText, "Trace 5", 8, 121, 64, 10, kLabel},
    {kFirstTraceCombo + 4, ControlKind::ComboBox, kNoText, nullptr, 76, 118, 110, 130, kSwatches},
    {kFirstTraceLabel + 5, ControlKind::Static, kNoText, "Trace 6", 8, 137, 64, 10, kLabel},
    {kFirstTraceCombo + 5, ControlKind::ComboBox, kNoText, nullptr, 76, 134, 110, 130, kSwatches},
    {kFirstTraceLabel + 6, ControlKind::Static, kNoText, "Trace 7", 8, 153, 64, 10, kLabel},
    {kFirstTraceCombo + 6, ControlKind::ComboBox, kNoText, nullptr, 76, 150, 110, 130, kSwatches},
    {kFirstTraceLabel + 7, ControlKind::Static, kNoText, "Trace 8", 8, 169, 64, 10, kLabel},
    {kFirstTraceCombo + 7, ControlKind::ComboBox, kNoText, nullptr, 76, 166, 110, 130, kSwatches},
    {kIdDlgOk, ControlKind::Button, 34, "OK", 4, 188, 44, 14, platform::kBsDefault},
    {kIdDlgCancel, ControlKind::Button, 35, "Cancel", 52, 188, 44, 14, 0},
    {kIdDlgInitialize, ControlKind::Button, 37, "Initialize", 100, 188, 44, 14, 0},
    {kIdDlgHelp, ControlKind::Button, 36, "Help", 148, 188, 44, 14, 0},
};
const platform::DialogTemplate kTemplate{kColorDlgTemplateId, 45, "Color",
                                         platform::kDsCaption | platform::kDsSysMenu | platform::kDsModalFrame,
                                         40, 20, 196, 208, kControls, std::size(kControls)};
const platform::DialogTemplateRegistration kRegistration(kTemplate);

// Not shown: each row's item text only names its colour.
const char* const kColorNames[kPaletteSize] = {
    "Black",       "Blue",         "Green",        "Cyan",        "Red",      "Magenta",
    "Yellow",      "Light Gray",   "Dark Blue",    "Dark Green",  "Dark Cyan", "Dark Red",
    "Dark Magenta", "Dark Yellow", "Dark Gray",    "White",
};

// The settings' defaults, by choice slot.
constexpr PaletteColor kInitialColors[kColorChoiceCount] = {0, 9, 2, 6, 4, 3, 1, 5, 2, 15, 11};

// The current choices of the open colour dialog, by choice slot.
PaletteColor gWorkingColors[kColorChoiceCount] = {};

// Slots do not follow the id order: the event marker has the lowest combo id but slot 2. Combo
// 2309 gives 3 + 2309 - 2305 = 7, the slot of trace 5; an id that is not a colour combo gives -1.
int32_t SlotOfCombo(int32_t comboId) {
  switch (comboId) {
    case kEventMarkerCombo: return kEventMarkerSlot;
    case kBackgroundCombo: return kBackgroundSlot;
    case kGridCombo: return kGridSlot;
    default:
      if (comboId >= kFirstTraceCombo && comboId < kFirstTraceCombo + kTraceCount)
        return kFirstTraceSlot + comboId - kFirstTraceCombo;
      return -1;
  }
}

// The inverse of SlotOfCombo for slots 0 to 10: slot 7 gives 2305 + 7 - 3 = 2309. Other slots are
// not refused, so callers must stay in that range.
int32_t ComboOfSlot(int32_t slot) {
  if (slot == kBackgroundSlot) return kBackgroundCombo;
  if (slot == kGridSlot) return kGridCombo;
  if (slot == kEventMarkerSlot) return kEventMarkerCombo;
  return kFirstTraceCombo + slot - kFirstTraceSlot;
}

// The frame of a focused item: a dotted line just inside its rectangle.
void DrawFocusFrame(platform::Dc& dc, const platform::Rect& r) {
  const platform::Pen dots{platform::PenStyle::Dot, 0, platform::Colour{0, 0, 0}};
  const platform::Pen oldPen = dc.SelectPen(dots);
  // Without the null brush, Rectangle would fill the frame and cover the swatch already drawn.
  const platform::Brush oldBrush = dc.SelectBrush(platform::Brush{platform::BrushStyle::Null, {}});
  dc.Rectangle(r);
  dc.SelectBrush(oldBrush);
  dc.SelectPen(oldPen);
}

}  // namespace

PaletteColor WorkingColorOf(int32_t comboId) {
  const int32_t slot = SlotOfCombo(comboId);
  return slot < 0 ? 0 : gWorkingColors[slot];
}

TDrawableComboBox::TDrawableComboBox(platform::Window* parent, int32_t resourceId)
    : platform::ComboBox(parent, resourceId) {}

TDrawableComboBox::~TDrawableComboBox() = default;

void TDrawableComboBox::DrawItem(platform::Dc& dc, const platform::DrawItemInfo& item) { ODADrawEntire(dc, item); }

void TDrawableComboBox::ODADrawEntire(platform::Dc& dc, const platform::DrawItemInfo& item) {
  // A negative index is an item without a row. The closed face is still drawn then, because its
  // colour comes from the working array and not from the index.
  if (!item.comboFace && item.index < 0) return;
  const PaletteColor color = item.comboFace ? WorkingColorOf(Id()) : item.index;
  const platform::Pen black = gZeltoResource ? gZeltoResource->GetPen(0) : platform::Pen{};
  const platform::Pen oldPen = dc.SelectPen(black);
  const platform::Brush oldBrush =
      dc.SelectBrush(platform::Brush{platform::BrushStyle::Solid, ZeltoResource::GetColor(color)});
  const platform::Rect& r = item.rect;
  dc.Rectangle(platform::Rect{r.left + kSwatchMargin, r.top + kSwatchMargin, r.right - kSwatchMargin,
                              r.bottom - kSwatchMargin});
  dc.SelectBrush(oldBrush);
  dc.SelectPen(oldPen);
  if (item.comboFace ? item.focused : item.selected) DrawFocusFrame(dc, r);
}

ZeltoColorDlg::ZeltoColorDlg(platform::Window* owner, int32_t templateId) : ZeltoDialog(owner, templateId) {
  // Each box is created under the id that belongs to its slot; painting depends on this, as it
  // maps Id() back to the slot.
  for (int32_t slot = 0; slot < kColorChoiceCount; ++slot) combos_[slot] = new TDrawableComboBox(this, ComboOfSlot(slot));
  CreateOkButton();
  CreateCancelButton();
  CreateInitializeButton();
  CreateHelpButton();
  HelpTopic = kHelpTopic;
}

ZeltoColorDlg::~ZeltoColorDlg() = default;

void ZeltoColorDlg::SetupWindow() {
  ZeltoDialog::SetupWindow();
  ApplyTemplateTexts(*this);
  // The trace labels have no text number in the template, so they are composed here from one word
  // and a number, "Trace 1" to "Trace 8" when gZeltoLib is absent.
  for (int32_t t = 0; t < kTraceCount; ++t) {
    char label[64];
    std::snprintf(label, sizeof label, "%s %d", gZeltoLib ? gZeltoLib->GetText(kTraceText) : "Trace", t + 1);
    SetControlText(*this, kFirstTraceLabel + t, label);
  }
  // The rows must exist before Choose selects one below. Clearing first keeps a second setup from
  // doubling them.
  for (TDrawableComboBox* combo : combos_) {
    combo->ClearList();
    for (const char* name : kColorNames) combo->AddString(name);
  }
  // A run that was cancelled leaves nothing behind: every choice starts from the settings.
  PaletteColor settings[kColorChoiceCount] = {};
  // Without gAppData the zeros stay, so every choice starts as palette colour 0.
  if (gAppData) {
    settings[kBackgroundSlot] = gAppData->BackgroundColor;
    settings[kGridSlot] = gAppData->GridColor;
    settings[kEventMarkerSlot] = gAppData->EventMarkerColor;
    for (int32_t t = 0; t < kTraceCount; ++t) settings[kFirstTraceSlot + t] = gAppData->WaveformColor[t];
  }
  for (int32_t slot = 0; slot < kColorChoiceCount; ++slot) Choose(slot, settings[slot]);
}

void ZeltoColorDlg::Initialize() {
  // The defaults go to the dialog's choices alone, so a Cancel after Initialize leaves gAppData as
  // it was. Background 0, grid 9 and event marker 2 are Black, Dark Green and Green.
  for (int32_t slot = 0; slot < kColorChoiceCount; ++slot) Choose(slot, kInitialColors[slot]);
}

void ZeltoColorDlg::EvChildNotify(int32_t childId, int32_t code) {
  const int32_t slot = SlotOfCombo(childId);
  if (slot < 0 || code != platform::kCbnSelChange) {
    ZeltoDialog::EvChildNotify(childId, code);
    return;
  }
  const int32_t index = combos_[slot]->GetSelIndex();
  // With no row selected the index is negative and the earlier choice stays; otherwise the row
  // index is itself the palette colour.
  if (index >= 0) {
    choices_[slot] = index;
    gWorkingColors[slot] = index;
  }
}

// Both arrays are set before the control is touched, so a repaint caused by the new selection
// already finds the new colour.
void ZeltoColorDlg::Choose(int32_t slot, PaletteColor color) {
  choices_[slot] = color;
  gWorkingColors[slot] = color;
  combos_[slot]->SetSelIndex(color);
  combos_[slot]->Invalidate();
}
