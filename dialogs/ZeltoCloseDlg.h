// The close dialog: the open traces, each in its trace colour, any number of them chosen. It
// closes nothing: after OK the caller closes the chosen slots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ZeltoResource.h"
#include "platform/controls/ListBox.h"
#include "ui/ZeltoDialog.h"

class OtdrDataList;

inline constexpr int32_t kCloseDlgTemplateId = 2200;
inline constexpr int32_t kCloseDlgList = 2201;

// An owner-drawn list of at most eight coloured texts. Each row is painted whole from its
// current selection state, so a repaint never undoes or doubles a selection mark.
class TDrawableListBox : public platform::ListBox {
 public:
  static constexpr int32_t kMostEntries = 8;

  TDrawableListBox(platform::Window* parent, int32_t resourceId);

  // False once the list is full.
  bool AddEntry(const std::string& text, PaletteColor color);
  int32_t EntryCount() const { return static_cast<int32_t>(entries_.size()); }

  void DrawItem(platform::Dc& dc, const platform::DrawItemInfo& item) override;
  void ODADrawEntire(platform::Dc& dc, const platform::DrawItemInfo& item);

 private:
  struct Entry {
    std::string text;
    PaletteColor color;
  };
  std::vector<Entry> entries_;
};

class ZeltoCloseDlg : public ZeltoDialog {
 public:
  // One chosen trace: its slot in the list and its file path.
  struct Choice {
    int32_t slot;
    std::string path;
  };

  ZeltoCloseDlg(platform::Window* parent, const OtdrDataList& traces, int32_t templateId = kCloseDlgTemplateId);

  void SetupWindow() override;
  void EvChildNotify(int32_t childId, int32_t code) override;

  // The chosen traces in list order; empty until the user changes the selection.
  const std::vector<Choice>& Chosen() const { return chosen_; }

 private:
  const OtdrDataList& traces_;
  std::vector<Choice> listed_;
  std::vector<Choice> chosen_;
  TDrawableListBox* list_;
};

// Closes each chosen slot; true when one was closed (the caller then tells the views).
bool CloseChosenTraces(OtdrDataList& traces, const std::vector<ZeltoCloseDlg::Choice>& chosen);
