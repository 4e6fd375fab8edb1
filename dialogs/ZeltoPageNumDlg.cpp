/*
 * Shows and edits one report mode's page-numbering fields, reached through a table of member
 * pointers so that the same code serves both modes. SetupWindow fixes the mode and loads the
 * fields into the controls, and CmOk stores them back through the same table entry. In between,
 * the controls hold the working values: ApplyEnabling follows the two check boxes, and
 * SettleNumber corrects a number when its edit loses the focus, when its spin is clicked and once
 * more on OK.
 */
#include "dialogs/ZeltoPageNumDlg.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <string>

#include "core/GlobalObject.h"
#include "core/ZeltoLib.h"
#include "dialogs/DialogTexts.h"
#include "platform/DialogTemplate.h"
#include "platform/ScrollBar.h"
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Control.h"
#include "platform/controls/Edit.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"

namespace {

using platform::ControlKind;
using platform::kNoText;

enum : int32_t {
  kPageCheck = 2781, kPageGroup = 2782, kStartLabel = 2783, kStartEdit = 2784, kStartSpin = 2785,
  kPositionLabel = 2786, kVerticalList = 2787, kHorizontalList = 2788, kChapterCheck = 2789,
  kChapterLabel = 2791, kChapterEdit = 2792, kChapterSpin = 2793,
};
// Nine digits make at most 999999999, which fits int32_t, so parsing cannot overflow and neither
// can adding a step of 1.
constexpr int32_t kReadChars = 9;
constexpr int32_t kMinNumber = 1;
constexpr int32_t kMaxNumber = 999;

const platform::ControlTemplate kControls[] = {
    {kPageCheck, ControlKind::CheckBox, 482, "Page number addition", 8, 6, 120, 10, 0},
    {kPageGroup, ControlKind::GroupBox, 481, "Page number", 6, 20, 168, 96, 0},
    {kStartLabel, ControlKind::Static, 483, "Start number", 14, 34, 60, 10, 0},
    {kStartEdit, ControlKind::Edit, kNoText, "", 78, 32, 32, 12, 0},
    {kStartSpin, ControlKind::ScrollBar, kNoText, nullptr, 110, 32, 8, 12, 0},
    {kPositionLabel, ControlKind::Static, 484, "Position", 14, 52, 60, 10, 0},
    {kVerticalList, ControlKind::ComboBox, kNoText, nullptr, 78, 50, 40, 40, 0},
    {kHorizontalList, ControlKind::ComboBox, kNoText, nullptr, 124, 50, 44, 40, 0},
    {kChapterCheck, ControlKind::CheckBox, 490, "Chapter number addition", 14, 70, 120, 10, 0},
    {kChapterLabel, ControlKind::Static, 491, "Chapter number", 24, 88, 60, 10, 0},
    {kChapterEdit, ControlKind::Edit, kNoText, "", 88, 86, 32, 12, 0},
    {kChapterSpin, ControlKind::ScrollBar, kNoText, nullptr, 120, 86, 8, 12, 0},
    {kIdDlgOk, ControlKind::Button, 34, "OK", 182, 6, 46, 14, platform::kBsDefault},
    {kIdDlgCancel, ControlKind::Button, 35, "Cancel", 182, 24, 46, 14, 0},
};
const platform::DialogTemplate kTemplate{kPageNumDlgTemplateId, 481, "Page number",
                                         platform::kDsCaption | platform::kDsSysMenu | platform::kDsModalFrame,
                                         40, 40, 236, 122, kControls, std::size(kControls)};
// Has to stay below kTemplate: objects in one source file are initialized in the order of their
// definition, and this one takes the template while static initialization runs.
const platform::DialogTemplateRegistration kRegistration(kTemplate);

// The texts of the two position lists, in item order; the item index is the stored value.
constexpr int32_t kVerticalItems[] = {485, 486};
// The ids are deliberately out of numeric order: index 1 shows text 489 and index 2 shows text
// 488. Sorting them would give values already stored in reports another meaning.
constexpr int32_t kHorizontalItems[] = {487, 489, 488};

// The page-numbering fields of one report mode.
struct NumberingSet {
  int32_t RptDataData::*Check;
  int32_t RptDataData::*Start;
  int32_t RptDataData::*Vertical;
  int32_t RptDataData::*Horizontal;
  int32_t RptDataData::*Chapter;
  int32_t RptDataData::*ChapterNumber;
};
// Indexed directly by the report mode, so the total-table entry must stay at 0 and the waveform
// entry at 1.
constexpr NumberingSet kSets[2] = {
    {&RptDataData::TtmChkPage, &RptDataData::TtmStartPage, &RptDataData::TtmPositionAB,
     &RptDataData::TtmPositionRCL, &RptDataData::TtmChkChapter, &RptDataData::TtmChapterNum},
    {&RptDataData::WaveChkPage, &RptDataData::WaveStartPage, &RptDataData::WavePositionAB,
     &RptDataData::WavePositionRCL, &RptDataData::WaveChkChapter, &RptDataData::WaveChapterNum},
};

// Any other mode gives null, and both callers then leave the report data alone.
const NumberingSet* SetOfMode(int32_t mode) {
  return mode == ReportModeTotalTable || mode == ReportModeWavePrint ? &kSets[mode] : nullptr;
}

// The number of the first characters of an edit; 0 when they hold none.
int32_t ReadNumber(const std::string& text) {
  const std::string head = text.substr(0, kReadChars);
  // This 0 is the result when no number is found, as from_chars leaves v unchanged on failure.
  // Parsing stops at the first character that is not a digit, so "12a" gives 12.
  int32_t v = 0;
  std::from_chars(head.data(), head.data() + head.size(), v);
  return v;
}

std::string NumberText(int32_t v) {
  // The longest int32_t text, "-2147483648", needs 12 bytes with its terminator.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%d", v);
  return buffer;
}

}  // namespace

// The control objects get this dialog as their parent; the pointers kept here only refer to them,
// and nothing in this class deletes them.
ZeltoPageNumDlg::ZeltoPageNumDlg(platform::Window* parent, ReportData* report, int32_t templateId)
    : ZeltoDialog(parent, templateId),
      report_(report),
      pageCheck_(new platform::CheckBox(this, kPageCheck)),
      startEdit_(new platform::Edit(this, kStartEdit, kReadChars + 1)),
      startSpin_(new platform::ScrollBar(this, kStartSpin, 0, 0, 0, 0, false)),
      verticalList_(new platform::ComboBox(this, kVerticalList)),
      horizontalList_(new platform::ComboBox(this, kHorizontalList)),
      chapterCheck_(new platform::CheckBox(this, kChapterCheck)),
      chapterEdit_(new platform::Edit(this, kChapterEdit, kReadChars + 1)),
      chapterSpin_(new platform::ScrollBar(this, kChapterSpin, 0, 0, 0, 0, false)) {
  CreateOkButton();
  CreateCancelButton();
}

ZeltoPageNumDlg::~ZeltoPageNumDlg() = default;

void ZeltoPageNumDlg::SetupWindow() {
  ZeltoDialog::SetupWindow();
  ApplyTemplateTexts(*this);
  startEdit_->SetFilter("0-9");
  chapterEdit_->SetFilter("0-9");
  for (platform::ScrollBar* spin : {startSpin_, chapterSpin_}) {
    // A spin is a scroll bar resting in the middle of a three-step range, which leaves room for
    // one step either way.
    spin->SetRange(-1, 1);
    spin->SetPosition(0);
  }
  // The lists are emptied and filled before anything is selected, because the stored positions are
  // used as item indexes further down.
  verticalList_->ClearList();
  for (int32_t id : kVerticalItems) verticalList_->AddString(gZeltoLib ? gZeltoLib->GetText(id) : "");
  horizontalList_->ClearList();
  for (int32_t id : kHorizontalItems) horizontalList_->AddString(gZeltoLib ? gZeltoLib->GetText(id) : "");

  // Kept in a member so that CmOk writes to the set that was shown, even if the flow's mode has
  // changed since. gReportFlow must be set by the time the dialog is shown.
  mode_ = gReportFlow->GetMode();
  const NumberingSet* set = SetOfMode(mode_);
  if (report_ && set) {
    const RptDataData& r = *report_;
    // The arrow binds tighter than the member-pointer operator, so this reads r.*(set->Check).
    // Only a stored 1 shows a tick.
    pageCheck_->SetCheck(r.*set->Check == 1 ? platform::kChecked : platform::kUnchecked);
    chapterCheck_->SetCheck(r.*set->Chapter == 1 ? platform::kChecked : platform::kUnchecked);
    // The stored number is shown as it is, without limits. A stored 0 appears as "0", is settled
    // to 1 on OK and then counts as a change.
    startEdit_->SetText(NumberText(r.*set->Start).c_str());
    chapterEdit_->SetText(NumberText(r.*set->ChapterNumber).c_str());
    verticalList_->SetSelIndex(r.*set->Vertical);
    horizontalList_->SetSelIndex(r.*set->Horizontal);
  } else {
    verticalList_->SetSelIndex(0);
    horizontalList_->SetSelIndex(0);
  }
  ApplyEnabling();
}

void ZeltoPageNumDlg::ApplyEnabling() {
  numbering_ = pageCheck_->GetCheck() == platform::kChecked;
  // The chapter controls need both ticks. Clearing the page box greys them but leaves the chapter
  // tick in place, so it takes effect again when numbering is turned back on.
  chapter_ = numbering_ && chapterCheck_->GetCheck() == platform::kChecked;
  for (int32_t id : {kChapterLabel, kChapterEdit, kChapterSpin})
    if (platform::Window* c = ChildWithId(id)) c->EnableWindow(chapter_);
  for (int32_t id : {kPageGroup, kStartLabel, kStartEdit, kStartSpin, kPositionLabel, kVerticalList, kHorizontalList,
                     kChapterCheck})
    if (platform::Window* c = ChildWithId(id)) c->EnableWindow(numbering_);
}

void ZeltoPageNumDlg::SettleNumber(platform::Edit& edit, int32_t step) {
  const std::string text = edit.GetText();
  int32_t v = kMinNumber;
  // An empty edit ignores the step and becomes 1. Otherwise "5" with step 1 gives 6, "999" with
  // step 1 stays 999, and "0" gives 1.
  if (!text.empty()) v = std::clamp(ReadNumber(text) + step, kMinNumber, kMaxNumber);
  edit.SetText(NumberText(v).c_str());
}

bool ZeltoPageNumDlg::Find(int32_t id) {
  if (id == kPageCheck || id == kChapterCheck) {
    ApplyEnabling();
    return true;
  }
  return ZeltoDialog::Find(id);
}

void ZeltoPageNumDlg::EvChildNotify(int32_t childId, int32_t code) {
  if (code == platform::kEnKillFocus && (childId == kStartEdit || childId == kChapterEdit))
    return SettleNumber(childId == kStartEdit ? *startEdit_ : *chapterEdit_, 0);
  if (childId == kStartSpin || childId == kChapterSpin) {
    platform::ScrollBar& spin = childId == kStartSpin ? *startSpin_ : *chapterSpin_;
    platform::Edit& edit = childId == kStartSpin ? *startEdit_ : *chapterEdit_;
    // The upper arrow raises the number, whichever way the scroll bar itself counts.
    if (code == platform::kSbLineUp) SettleNumber(edit, 1);
    if (code == platform::kSbLineDown) SettleNumber(edit, -1);
    // Back to the middle after each notification, so that the next click can go either way. Other
    // scroll codes do nothing but this.
    spin.SetPosition(0);
    return;
  }
  ZeltoDialog::EvChildNotify(childId, code);
}

void ZeltoPageNumDlg::CmOk() {
  const NumberingSet* set = SetOfMode(mode_);
  if (report_ && set) {
    // A number typed and confirmed at once is held in range as leaving its edit would.
    SettleNumber(*startEdit_, 0);
    SettleNumber(*chapterEdit_, 0);
    RptDataData& r = *report_;
    bool changed = false;
    // Assigns in any case but notes real differences, so OK on an untouched dialog does not mark
    // the report as modified.
    auto store = [&](int32_t RptDataData::*field, int32_t v) {
      if (r.*field != v) changed = true;
      r.*field = v;
    };
    store(set->Check, numbering_ ? 1 : 0);
    // Takes the box itself and not chapter_, which is false while page numbering is off. With the
    // page box clear and the chapter box ticked, 0 and 1 are stored, so the chapter choice
    // survives.
    store(set->Chapter, chapterCheck_->GetCheck() == platform::kChecked ? 1 : 0);
    // A list without a choice keeps what was stored.
    if (verticalList_->GetSelIndex() >= 0) store(set->Vertical, verticalList_->GetSelIndex());
    if (horizontalList_->GetSelIndex() >= 0) store(set->Horizontal, horizontalList_->GetSelIndex());
    store(set->Start, ReadNumber(startEdit_->GetText()));
    store(set->ChapterNumber, ReadNumber(chapterEdit_->GetText()));
    // The numbering is saved with the report.
    if (changed) r.Modified = 1;
  }
  ZeltoDialog::CmOk();
}
