/*
 * Lists the open traces as coloured rows and turns the user's selection into slots to close.
 * SetupWindow walks the slots and fills the list box and listed_ together, so row n of the list is
 * listed_[n]. A selection change rebuilds chosen_ from those rows, while painting uses the list
 * box's own copy of text and colour. After the dialog has ended, the caller hands the chosen slots
 * to CloseChosenTraces, which does the closing.
 */
#include "dialogs/ZeltoCloseDlg.h"

#include <cstdio>
#include <iterator>

#include "core/GlobalObject.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "dialogs/FileDialogRequest.h"
#include "platform/DialogTemplate.h"
#include "platform/gdi/Dc.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"

namespace {

using platform::ControlKind;
using platform::kNoText;

constexpr int32_t kHelpTopic = 25;
constexpr int32_t kCaptionText = 65;
constexpr PaletteColor kWhite = 15;
constexpr PaletteColor kYellow = 6;
constexpr PaletteColor kOutline = 7;
constexpr int32_t kEntryFont = 4;

// The list has no sort style, because row numbers must stay equal to the positions in entries_ and
// listed_.
const platform::ControlTemplate kControls[] = {
    {kCloseDlgList, ControlKind::ListBox, kNoText, "", 6, 6, 141, 66,
     platform::kLbsOwnerDrawFixed | platform::kLbsExtendedSel | platform::kLbsHScroll},
    {kIdDlgOk, ControlKind::Button, 34, "OK", 156, 6, 36, 12, platform::kBsDefault},
    {kIdDlgCancel, ControlKind::Button, 35, "Cancel", 156, 21, 36, 12, 0},
    {kIdDlgHelp, ControlKind::Button, 36, "Help", 156, 36, 36, 12, 0},
};

const platform::DialogTemplate kTemplate{
    kCloseDlgTemplateId, kCaptionText, "Close", platform::kDsCaption | platform::kDsSysMenu | platform::kDsModalFrame,
    20, 20, 201, 79, kControls, std::size(kControls)};
const platform::DialogTemplateRegistration kRegistration(kTemplate);

// White {255, 255, 255} gives black {0, 0, 0}, and inverting twice gives the first colour back.
platform::Colour Inverted(platform::Colour c) {
  return platform::Colour{static_cast<uint8_t>(255 - c.r), static_cast<uint8_t>(255 - c.g),
                          static_cast<uint8_t>(255 - c.b)};
}

}  // namespace

TDrawableListBox::TDrawableListBox(platform::Window* parent, int32_t resourceId) : platform::ListBox(parent, resourceId) {}

bool TDrawableListBox::AddEntry(const std::string& text, PaletteColor color) {
  if (EntryCount() >= kMostEntries) return false;
  entries_.push_back(Entry{text, color});
  AddString(text.c_str());
  return true;
}

void TDrawableListBox::DrawItem(platform::Dc& dc, const platform::DrawItemInfo& item) { ODADrawEntire(dc, item); }

void TDrawableListBox::ODADrawEntire(platform::Dc& dc, const platform::DrawItemInfo& item) {
  if (item.index < 0 || item.index >= EntryCount()) return;
  const Entry& entry = entries_[static_cast<size_t>(item.index)];
  // A selected row is drawn in the inverse of its colours rather than inverted afterwards.
  auto shown = [&](platform::Colour c) { return item.selected ? Inverted(c) : c; };
  dc.FillRect(item.rect, platform::Brush{platform::BrushStyle::Solid, shown(platform::Colour{255, 255, 255})});
  // With an opaque background, each TextOut would paint over the outline drawn before it.
  const platform::BackMode oldMode = dc.SetBackMode(platform::BackMode::Transparent);
  const platform::Colour oldText = dc.TextColour();
  // The one pixel at the left leaves room for the outline's shifted copies.
  const int32_t x = item.rect.left + 1;
  const int32_t y = item.rect.top;
  const char* text = entry.text.c_str();
  // White and yellow would hardly show on the white row, so the text is first drawn eight times in
  // the outline colour, one pixel off in each direction; the real text then goes on top.
  if (entry.color == kWhite || entry.color == kYellow) {
    dc.SetTextColour(shown(ZeltoResource::GetColor(kOutline)));
    const int32_t around[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (const auto& d : around) dc.TextOut(platform::Point{x + d[0], y + d[1]}, text, -1);
  }
  dc.SetTextColour(shown(ZeltoResource::GetColor(entry.color)));
  dc.TextOut(platform::Point{x, y}, text, -1);
  dc.SetTextColour(oldText);
  dc.SetBackMode(oldMode);
}

// traces is kept by reference, so the OtdrDataList must outlive the dialog.
ZeltoCloseDlg::ZeltoCloseDlg(platform::Window* parent, const OtdrDataList& traces, int32_t templateId)
    : ZeltoDialog(parent, templateId), traces_(traces), list_(new TDrawableListBox(this, kCloseDlgList)) {
  HelpTopic = kHelpTopic;
  CreateOkButton();
  CreateCancelButton();
  CreateHelpButton();
}

void ZeltoCloseDlg::SetupWindow() {
  ZeltoDialog::SetupWindow();
  if (gZeltoLib) SetCaption(gZeltoLib->GetText(kCaptionText));
  const int32_t cell = gZeltoResource ? gZeltoResource->GetCellWidth(kEntryFont) : 8;
  size_t longest = 0;
  for (int32_t slot = 0; slot < OtdrDataList::kSlotCount; ++slot) {
    const ZeltoOtdrData* trace = traces_.GetTrace(slot);
    if (!trace) continue;
    std::string text = "Diff";
    if (trace->TraceKind != TraceKindDifference) {
      // The path is shortened in a copy, since the trace is const and listed_ keeps the full path.
      char shortened[sizeof trace->Path];
      std::snprintf(shortened, sizeof shortened, "%s", trace->Path);
      AbbreviatePathFor(*list_, shortened, sizeof shortened);
      text = shortened;
    }
    const PaletteColor color = gAppData ? gAppData->WaveformColor[slot] : 0;
    if (!list_->AddEntry(text, color)) break;
    // Empty slots take no row: with traces in slots 0, 2 and 5, row 1 is slot 2.
    listed_.push_back(Choice{slot, trace->Path});
    if (text.size() > longest) {
      // The scroll width follows the longest text: 20 characters in cells of 8 give 162.
      longest = text.size();
      list_->SetHorizontalExtent(cell * static_cast<int32_t>(longest) + 2);
    }
  }
}

void ZeltoCloseDlg::EvChildNotify(int32_t childId, int32_t code) {
  if (childId != kCloseDlgList || code != platform::kLbnSelChange) return ZeltoDialog::EvChildNotify(childId, code);
  // Rebuilt from nothing on each change, so a deselected row drops out.
  chosen_.clear();
  for (const int32_t index : list_->GetSelIndexes())
    if (index >= 0 && index < static_cast<int32_t>(listed_.size())) chosen_.push_back(listed_[static_cast<size_t>(index)]);
}

bool CloseChosenTraces(OtdrDataList& traces, const std::vector<ZeltoCloseDlg::Choice>& chosen) {
  bool closed = false;
  for (const ZeltoCloseDlg::Choice& c : chosen) {
    // A slot that holds no trace is skipped and does not count as closed.
    if (!traces.GetTrace(c.slot)) continue;
    traces.Close(c.slot);
    closed = true;
  }
  return closed;
}
