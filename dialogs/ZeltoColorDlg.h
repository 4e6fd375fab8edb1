// The display colours: background, grid, event marker and the eight traces, each a palette
// colour chosen from a drop-down list of colour swatches. The dialog reads the settings when it
// is shown and holds the choices; Initialize puts every choice back to the settings' defaults;
// the command that ran it stores the eleven choices on 1.
//
// The swatches are painted from one working array of the current choices (the dialog is modal,
// so one array serves the program), refilled from the settings at every showing.
#pragma once

#include <cstdint>

#include "core/ZeltoResource.h"
#include "platform/controls/ComboBox.h"
#include "ui/ZeltoDialog.h"

inline constexpr int32_t kColorDlgTemplateId = 2300;
inline constexpr int32_t kColorChoiceCount = 11;

// The working array's colour of a combo box of the dialog: 2302 event marker, 2303 background,
// 2304 grid, 2305..2312 traces 1..8; 0 for any other id.
PaletteColor WorkingColorOf(int32_t comboId);

// A drop-down list of the 16 palette colours, each row a swatch. The closed box shows the
// colour its dialog has chosen for it; every paint draws from the current choice and focus.
class TDrawableComboBox : public platform::ComboBox {
 public:
  TDrawableComboBox(platform::Window* parent, int32_t resourceId);
  ~TDrawableComboBox() override;

  void DrawItem(platform::Dc& dc, const platform::DrawItemInfo& item) override;

 protected:
  // One whole row or the closed face: the swatch 3 pixels inside the item's rectangle, in the
  // black pen, and the focus frame around the focused face or the selected row.
  void ODADrawEntire(platform::Dc& dc, const platform::DrawItemInfo& item);
};

class ZeltoColorDlg : public ZeltoDialog {
 public:
  explicit ZeltoColorDlg(platform::Window* owner, int32_t templateId = kColorDlgTemplateId);
  ~ZeltoColorDlg() override;

  void SetupWindow() override;
  void Initialize() override;
  void EvChildNotify(int32_t childId, int32_t code) override;

  // The choices, in the order the command stores them.
  PaletteColor BackgroundColor() const { return choices_[0]; }
  PaletteColor GridColor() const { return choices_[1]; }
  PaletteColor EventMarkerColor() const { return choices_[2]; }
  // Trace 0..7.
  PaletteColor TraceColor(int32_t trace) const { return trace >= 0 && trace < 8 ? choices_[3 + trace] : 0; }

 private:
  void Choose(int32_t slot, PaletteColor color);

  // Background, grid, event marker, traces 1..8.
  PaletteColor choices_[kColorChoiceCount] = {};
  TDrawableComboBox* combos_[kColorChoiceCount] = {};
};
