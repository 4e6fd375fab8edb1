/*
 * Edits six short texts of a trace, driven by one table whose rows tie an edit control to a field
 * of the caller's record and to the trace's getter. The constructor makes an edit for each row,
 * SetupWindow fills them from the current trace or else from the record, and EvChildNotify copies
 * an edit into the record at every change. Since the record follows the typing, OK has nothing
 * left to collect.
 */
#include "dialogs/ZeltoTraceInfoDlg.h"

#include <cstring>
#include <iterator>

#include "core/GlobalObject.h"
#include "dialogs/DialogTexts.h"
#include "platform/DialogTemplate.h"
#include "platform/Text.h"
#include "platform/controls/Control.h"
#include "platform/controls/Edit.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"

namespace {

using platform::ControlKind;
using platform::kNoText;

constexpr int32_t kHelpTopic = 53;
// The size without its terminator: 41 - 1 = 40 bytes.
constexpr int32_t kTextBytes = static_cast<int32_t>(TraceInfoData::kTextSize) - 1;

// Pointers to members let one loop serve all the texts: Text picks the array in the record, Get
// the function that reads the same text from the trace.
struct InfoRow {
  int32_t EditId;
  char (TraceInfoData::*Text)[TraceInfoData::kTextSize];
  const char* (OtdrFileData::*Get)() const;
};
// The row number is also the index into edits_, and EditId must match an edit in kControls below.
// A further text needs a row, a control, a field and a higher kTraceInfoTextCount.
const InfoRow kRows[kTraceInfoTextCount] = {
    {2752, &TraceInfoData::CableId, &OtdrFileData::GetCableId},
    {2754, &TraceInfoData::FiberId, &OtdrFileData::GetFiberId},
    {2756, &TraceInfoData::OriginatingLocation, &OtdrFileData::GetOriginatingLocation},
    {2758, &TraceInfoData::TerminatingLocation, &OtdrFileData::GetTerminatingLocation},
    {2760, &TraceInfoData::CableCode, &OtdrFileData::GetCableCode},
    {2762, &TraceInfoData::Operator, &OtdrFileData::GetInfoOperator},
};

constexpr uint32_t kLabel = platform::kSsNoWrap;
const platform::ControlTemplate kControls[] = {
    {2751, ControlKind::Static, 471, "Cable ID", 8, 10, 84, 10, kLabel},
    {2752, ControlKind::Edit, kNoText, "", 96, 8, 170, 12, 0},
    {2753, ControlKind::Static, 472, "Fiber ID", 8, 26, 84, 10, kLabel},
    {2754, ControlKind::Edit, kNoText, "", 96, 24, 170, 12, 0},
    {2755, ControlKind::Static, 473, "Orginating Location", 8, 42, 84, 10, kLabel},
    {2756, ControlKind::Edit, kNoText, "", 96, 40, 170, 12, 0},
    {2757, ControlKind::Static, 474, "Terminating Location", 8, 58, 84, 10, kLabel},
    {2758, ControlKind::Edit, kNoText, "", 96, 56, 170, 12, 0},
    {2759, ControlKind::Static, 475, "Cable Code", 8, 74, 84, 10, kLabel},
    {2760, ControlKind::Edit, kNoText, "", 96, 72, 170, 12, 0},
    {2761, ControlKind::Static, 476, "Operator", 8, 90, 84, 10, kLabel},
    {2762, ControlKind::Edit, kNoText, "", 96, 88, 170, 12, 0},
    {kIdDlgOk, ControlKind::Button, 34, "OK", 64, 108, 46, 14, platform::kBsDefault},
    {kIdDlgCancel, ControlKind::Button, 35, "Cancel", 116, 108, 46, 14, 0},
    {kIdDlgHelp, ControlKind::Button, 36, "Help", 168, 108, 46, 14, 0},
};
const platform::DialogTemplate kTemplate{kTraceInfoDlgTemplateId, 477, "Trace Information",
                                         platform::kDsCaption | platform::kDsSysMenu | platform::kDsModalFrame,
                                         30, 30, 274, 128, kControls, std::size(kControls)};
const platform::DialogTemplateRegistration kRegistration(kTemplate);

}  // namespace

// Walks the text character by character, adding up whole characters while they fit, then copies
// them in one go and terminates the result.
void CopyTraceInfoText(char* to, size_t size, const char* text) {
  // With no room even for the terminator nothing is written; size - 1 below would also wrap round
  // to a huge number.
  if (size == 0) return;
  size_t n = 0;
  const size_t length = text ? std::strlen(text) : 0;
  while (n < length) {
    // The second half of the test keeps a lead byte at the very end of the text from counting the
    // terminator as its partner.
    const bool pair = platform::IsCp932LeadByte(static_cast<unsigned char>(text[n])) && n + 1 < length;
    const size_t step = pair ? 2 : 1;
    // With a size of 41 and 39 bytes taken, a single byte still fits, but a double-byte character
    // would make 41 bytes, more than 40, so the copy ends at 39.
    if (n + step > size - 1) break;
    n += step;
  }
  // A null text leaves n at 0, so memcpy is never called with a null pointer and the result is an
  // empty string.
  if (n > 0) std::memcpy(to, text, n);
  to[n] = 0;
}

ZeltoTraceInfoDlg::ZeltoTraceInfoDlg(platform::Window* owner, TraceInfoData& data, int32_t templateId)
    : ZeltoDialog(owner, templateId), data_(&data) {
  for (int32_t i = 0; i < kTraceInfoTextCount; ++i) edits_[i] = new platform::Edit(this, kRows[i].EditId, kTextBytes + 1);
  CreateOkButton();
  CreateCancelButton();
  CreateHelpButton();
  HelpTopic = kHelpTopic;
}

ZeltoTraceInfoDlg::~ZeltoTraceInfoDlg() = default;

void ZeltoTraceInfoDlg::SetupWindow() {
  ZeltoDialog::SetupWindow();
  ApplyTemplateTexts(*this);
  const ZeltoOtdrData* trace = gOtdrDataList ? gOtdrDataList->GetTrace(-1) : nullptr;
  for (int32_t i = 0; i < kTraceInfoTextCount; ++i) {
    const InfoRow& row = kRows[i];
    // The trace's text wins over the record's; the record supplies it only when no trace is
    // current.
    edits_[i]->SetText(trace ? (trace->*row.Get)() : data_->*row.Text);
  }
}

void ZeltoTraceInfoDlg::EvChildNotify(int32_t childId, int32_t code) {
  for (int32_t i = 0; i < kTraceInfoTextCount; ++i) {
    if (kRows[i].EditId != childId) continue;
    if (code == platform::kEnChange)
      CopyTraceInfoText(data_->*kRows[i].Text, TraceInfoData::kTextSize, edits_[i]->GetText().c_str());
    // Other notifications of these edits end here too and do not reach the base dialog.
    return;
  }
  ZeltoDialog::EvChildNotify(childId, code);
}
