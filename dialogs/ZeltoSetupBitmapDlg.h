// How a trace is written as a BMP file: the layout, the size in percent and which state of the
// waveform is drawn. Set 0 serves File > Save As, set 1 File Convert. The dialog edits the record
// it is given, field by field as the controls change; the caller copies a set of the settings in
// and stores it back only on 1, so a Cancel leaves the settings alone.
#pragma once

#include <cstdint>

#include "ui/ZeltoDialog.h"

namespace platform {
class ComboBox;
class Edit;
class RadioButton;
}  // namespace platform
class ZeltoAppData;

inline constexpr int32_t kSetupBitmapDlgTemplateId = 2800;

enum SetupBitmapDlgControlId : int32_t {
  kSetupBitmapDlgKindCaption = 2801,
  kSetupBitmapDlgKind = 2802,
  kSetupBitmapDlgZoomCaption = 2803,
  kSetupBitmapDlgZoom = 2804,
  kSetupBitmapDlgWaveformGroup = 2805,
  kSetupBitmapDlgInitialState = 2806,
  kSetupBitmapDlgShownState = 2807,
};

struct BitmapSettings {
  int32_t ImageKind = 0;         // 0 Standard, 1 KX-4340 image, 2 KX5850 image
  int32_t Magnification = 100;   // percent, 20..500
  int32_t WaveformPosition = 0;  // 0 Initial State; 1 as displayed (set 0) or as saved (set 1)
};

inline constexpr int32_t kLeastMagnification = 20;
inline constexpr int32_t kMostMagnification = 500;

// The set of the settings, every value held in its range (a stored value out of range shows
// clamped).
BitmapSettings BitmapSettingsOf(const ZeltoAppData& settings, int32_t set);
// Stores the three values into the set and marks the settings modified; a set other than 0 or
// 1 stores nothing.
void StoreBitmapSettings(ZeltoAppData& settings, int32_t set, const BitmapSettings& values);
// The "Setting of BMP" button of the save and convert dialogs: the set copied out of the global
// settings, the dialog run on it, stored back on 1. Returns the dialog's result.
int32_t EditBitmapSettings(platform::Window* owner, int32_t set);

class ZeltoSetupBitmapDlg : public ZeltoDialog {
 public:
  // settings must outlive the dialog; set chooses the text of the second waveform choice.
  ZeltoSetupBitmapDlg(platform::Window* parent, BitmapSettings* settings, int32_t set,
                      int32_t templateId = kSetupBitmapDlgTemplateId);
  ~ZeltoSetupBitmapDlg() override;

  void SetupWindow() override;
  // OK confirmed with Enter in the magnification edit takes the number clamped, as a focus
  // loss would.
  bool CanClose() override;
  bool Find(int32_t id) override;
  void EvChildNotify(int32_t childId, int32_t code) override;

 private:
  // Reads the edit, clamps, shows the clamped number when it was out of range and stores it.
  void SettleMagnification();

  BitmapSettings* settings_;
  int32_t set_;
  platform::ComboBox* kind_;
  platform::Edit* zoom_;
  platform::RadioButton* initialState_;
  platform::RadioButton* shownState_;
};
