/*
 * Builds a small prompt-and-edit dialog whose mode picks the caption, the prompt and the starting
 * text. SetupWindow fills the controls once the window exists; after that each change notice from
 * the edit refreshes text_, so the caller can read the result without the control. Nothing here
 * writes to the trace.
 */
#include "dialogs/ZeltoEventCommentDlg.h"

#include <iterator>

#include "core/GlobalObject.h"
#include "core/ZeltoLib.h"
#include "dialogs/FileDialogRequest.h"
#include "platform/DialogTemplate.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Static.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"

namespace {

using platform::ControlKind;
using platform::kNoText;

constexpr int32_t kHelpTopic = 47;
constexpr int32_t kCommentCaption = 61;
constexpr int32_t kStartText = 62;
constexpr int32_t kEventNumberText = 63;
constexpr int32_t kEndText = 64;
constexpr int32_t kDirectoryText = 69;
constexpr int32_t kMakeDirectoryCaption = 544;

const platform::ControlTemplate kControls[] = {
    {kEventCommentDlgPrompt, ControlKind::Static, kNoText, "", 8, 8, 120, 8, platform::kSsNoWrap},
    {kEventCommentDlgEdit, ControlKind::Edit, kNoText, "", 8, 20, 196, 12, 0},
    {kIdDlgOk, ControlKind::Button, 34, "OK", 214, 6, 46, 14, platform::kBsDefault},
    {kIdDlgCancel, ControlKind::Button, 35, "Cancel", 214, 22, 46, 14, 0},
    {kIdDlgHelp, ControlKind::Button, 36, "Help", 214, 38, 46, 14, 0},
};

const platform::DialogTemplate kTemplate{
    kEventCommentDlgTemplateId, kNoText, "Event comment",
    platform::kDsCaption | platform::kDsSysMenu | platform::kDsModalFrame, 40, 40, 268, 58, kControls,
    std::size(kControls)};
const platform::DialogTemplateRegistration kRegistration(kTemplate);

// Gives an empty text, not null, without the library, because EventCommentPrompt builds a
// std::string from the result.
const char* TextOf(int32_t id) { return gZeltoLib ? gZeltoLib->GetText(id) : ""; }

}  // namespace

// The start test comes first, so the only entry of a one-event trace is labelled as the start.
// With 5 used events, 0 gives the start text, 4 the end text and 2 the number text followed by
// "2".
std::string EventCommentPrompt(const ZeltoOtdrData& trace, int32_t e) {
  if (e == 0) return TextOf(kStartText);
  if (e == trace.UsedEventCount() - 1) return TextOf(kEndText);
  return std::string(TextOf(kEventNumberText)) + std::to_string(e);
}

ZeltoEventCommentDlg::ZeltoEventCommentDlg(platform::Window* parent, int32_t mode, int32_t templateId)
    : ZeltoDialog(parent, templateId),
      mode_(mode),
      prompt_(new platform::Static(this, kEventCommentDlgPrompt)),
      edit_(new platform::Edit(this, kEventCommentDlgEdit, kEventCommentTextLength + 1)) {
  CreateOkButton();
  CreateCancelButton();
  CreateHelpButton();
  HelpTopic = kHelpTopic;
  HelpShown = mode_ == kEventCommentMode ? 1 : 0;
}

ZeltoEventCommentDlg::~ZeltoEventCommentDlg() = default;

void ZeltoEventCommentDlg::SetupWindow() {
  ZeltoDialog::SetupWindow();
  SetCaption(TextOf(mode_ == kDirectoryNameMode ? kMakeDirectoryCaption : kCommentCaption));
  if (mode_ == kDirectoryNameMode) {
    prompt_->SetText(TextOf(kDirectoryText));
    edit_->SetText("");
  } else if (mode_ == kEventCommentMode) {
    const ZeltoOtdrData* trace = gOtdrDataList ? gOtdrDataList->GetTrace(-1) : nullptr;
    const int32_t e = trace ? trace->CurrentEvent : -1;
    // CurrentEvent may lie outside the used entries, so Events is indexed only after this check;
    // otherwise prompt and edit are both left empty.
    const bool known = trace && e >= 0 && e < trace->UsedEventCount();
    prompt_->SetText(known ? EventCommentPrompt(*trace, e).c_str() : "");
    edit_->SetText(known ? trace->Events[e].Comment : "");
  }
}

void ZeltoEventCommentDlg::EvChildNotify(int32_t childId, int32_t code) {
  if (childId == kEventCommentDlgEdit && code == platform::kEnChange) {
    // The cut is made on the copy alone; the edit keeps what was typed.
    text_ = CutToCharacters(edit_->GetText(), kEventCommentTextLength);
    return;
  }
  ZeltoDialog::EvChildNotify(childId, code);
}
