/*
 * Describes the message box as constant tables and registers its template during static
 * initialisation.
 */
#include "dialogs/MessageDlgTemplate.h"

#include <iterator>

namespace {

using platform::ControlKind;

// Each button is 36 wide and starts 42 after the one before, which leaves a gap of 6 between them.
const platform::ControlTemplate kControls[] = {
    {1, ControlKind::Button, 34, "OK", 42, 42, 36, 12, platform::kBsDefault},
    {2, ControlKind::Button, 35, "Cancel", 84, 42, 36, 12, 0},
    {9, ControlKind::Button, 36, "Help", 126, 42, 36, 12, 0},
    {kMessageDlgTextId, ControlKind::Static, platform::kNoText, "", 3, 9, 198, 24, platform::kSsCentre},
};

}  // namespace

const platform::DialogTemplate kMessageDlgTemplate{
    kMessageDlgTemplateId, platform::kNoText, "Message",
    platform::kDsCaption | platform::kDsSysMenu | platform::kDsModalFrame,
    57, 42, 203, 62, kControls, std::size(kControls)};

namespace {
const platform::DialogTemplateRegistration kRegistration(kMessageDlgTemplate);
}  // namespace
