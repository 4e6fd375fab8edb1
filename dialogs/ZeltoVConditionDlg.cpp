/*
 * Builds the View Condition dialog from a template held in this file and keeps its five two-way
 * settings in members_. SetupWindow fills that array from gAppData and passes it to
 * ShowRadioChoices; after that Find turns clicks into new array values. Nothing here writes back
 * to gAppData, so a caller has to read the result through the accessors in the header.
 */
#include "dialogs/ZeltoVConditionDlg.h"

#include <iterator>

#include "core/GlobalObject.h"
#include "core/ZeltoAppData.h"
#include "dialogs/DialogTexts.h"
#include "dialogs/RadioChoices.h"
#include "platform/DialogTemplate.h"

namespace {

using platform::ControlKind;

enum : int32_t {
  kLineGroup = 2061, kAverageGroup = 2062, kGridGroup = 2063, kCursorGroup = 2064, kGhostGroup = 2065,
  kDot = 2066, kLine = 2067, kAverageOn = 2068, kAverageOff = 2069, kGridOn = 2070, kGridOff = 2071,
  kCross = 2072, kCursorLine = 2073, kGhostOn = 2074, kGhostOff = 2075,
};
// Indices into members_. The header's accessors use the bare numbers 0 to 4, so reordering these
// names would make LineType() or Grid() return another setting.
enum : int32_t { kLineMember, kAverageMember, kGridMember, kCursorMember, kGhostMember };
constexpr int32_t kHelpTopic = 42;

// kCsGroup on the first button of each pair starts a new radio group, which keeps a choice in one
// pair from clearing another. The ON and OFF rows share text ids 107 and 108, but each has its own
// control id.
const platform::ControlTemplate kControls[] = {
    {kLineGroup, ControlKind::GroupBox, 103, "Dot/Line", 6, 4, 150, 22, 0},
    {kDot, ControlKind::RadioButton, 104, "Dot", 14, 13, 60, 10, platform::kCsGroup},
    {kLine, ControlKind::RadioButton, 105, "Line", 84, 13, 60, 10, 0},
    {kAverageGroup, ControlKind::GroupBox, 106, "Avg Disp", 6, 28, 150, 22, 0},
    {kAverageOn, ControlKind::RadioButton, 107, "ON", 14, 37, 60, 10, platform::kCsGroup},
    {kAverageOff, ControlKind::RadioButton, 108, "OFF", 84, 37, 60, 10, 0},
    {kGridGroup, ControlKind::GroupBox, 109, "Grid", 6, 52, 150, 22, 0},
    {kGridOn, ControlKind::RadioButton, 107, "ON", 14, 61, 60, 10, platform::kCsGroup},
    {kGridOff, ControlKind::RadioButton, 108, "OFF", 84, 61, 60, 10, 0},
    {kCursorGroup, ControlKind::GroupBox, 110, "Cursor", 6, 76, 150, 22, 0},
    {kCross, ControlKind::RadioButton, 111, "Cross", 14, 85, 60, 10, platform::kCsGroup},
    {kCursorLine, ControlKind::RadioButton, 112, "Line", 84, 85, 60, 10, 0},
    {kGhostGroup, ControlKind::GroupBox, 113, "Ghost", 6, 100, 150, 22, 0},
    {kGhostOn, ControlKind::RadioButton, 107, "ON", 14, 109, 60, 10, platform::kCsGroup},
    {kGhostOff, ControlKind::RadioButton, 108, "OFF", 84, 109, 60, 10, 0},
    {kIdDlgOk, ControlKind::Button, 34, "OK", 6, 128, 46, 14, platform::kBsDefault},
    {kIdDlgCancel, ControlKind::Button, 35, "Cancel", 58, 128, 46, 14, 0},
    {kIdDlgHelp, ControlKind::Button, 36, "Help", 110, 128, 46, 14, 0},
};
const platform::DialogTemplate kTemplate{kVConditionDlgTemplateId, 102, "View Condition",
                                         platform::kDsCaption | platform::kDsSysMenu | platform::kDsModalFrame,
                                         40, 40, 162, 148, kControls, std::size(kControls)};
// Registers through its constructor during static initialisation. It has to stay below kTemplate,
// because objects in one source file are initialised in order of definition.
const platform::DialogTemplateRegistration kRegistration(kTemplate);

// Each row ties a button to a member index and the value it stands for. Choosing kCursorLine, for
// example, puts 0 in members_[3], which CursorType() then returns.
const RadioChoice kChoices[] = {
    {kDot, kLineMember, 1},     {kLine, kLineMember, 0},        {kAverageOn, kAverageMember, 1},
    {kAverageOff, kAverageMember, 0}, {kGridOn, kGridMember, 1}, {kGridOff, kGridMember, 0},
    {kCross, kCursorMember, 1}, {kCursorLine, kCursorMember, 0}, {kGhostOn, kGhostMember, 1},
    {kGhostOff, kGhostMember, 0},
};

}  // namespace

ZeltoVConditionDlg::ZeltoVConditionDlg(platform::Window* owner, int32_t templateId) : ZeltoDialog(owner, templateId) {
  CreateOkButton();
  CreateCancelButton();
  CreateHelpButton();
  HelpTopic = kHelpTopic;
}

ZeltoVConditionDlg::~ZeltoVConditionDlg() = default;

void ZeltoVConditionDlg::SetupWindow() {
  ZeltoDialog::SetupWindow();
  ApplyTemplateTexts(*this);
  // Without gAppData the members keep their initial zeros, which select the second button of each
  // pair: Line, OFF, OFF, Line, OFF.
  if (gAppData) {
    members_[kLineMember] = gAppData->LineType;
    members_[kAverageMember] = gAppData->Average;
    members_[kGridMember] = gAppData->Grid;
    members_[kCursorMember] = gAppData->CursorType;
    members_[kGhostMember] = gAppData->GhostCursor;
  }
  // Has to follow the copying above, as the buttons are set from members_ and not from gAppData.
  ShowRadioChoices(*this, kChoices, members_);
}

// An id that TakeRadioChoice accepts ends here; the || passes any other id on to the base class.
bool ZeltoVConditionDlg::Find(int32_t id) { return TakeRadioChoice(kChoices, id, members_) || ZeltoDialog::Find(id); }
