/*
 * Binds button objects to template controls, captions them at set-up, and routes commands and
 * colours for the dialogs built on it. The Create calls have to come before SetupWindow, which
 * captions just the buttons bound by then. A command passes from EvCommand to the virtual Find and
 * through the response table to its handler, and falls to the platform dialog if the table does
 * not take it.
 */
#include "ui/ZeltoDialog.h"

#include "core/GlobalObject.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"

namespace {

constexpr PaletteColor kDialogGrey = 7;
constexpr int32_t kOkText = 34;
constexpr int32_t kCancelText = 35;
constexpr int32_t kHelpText = 36;
constexpr int32_t kInitializeText = 37;

// Binds a button object to the template's control once.
void BindOnce(ZeltoDialog& dialog, platform::Button*& button, bool& created, int32_t id) {
  // Without this test a second call would put another object on the same control and lose the
  // first pointer.
  if (created) return;
  button = new platform::Button(&dialog, id);
  created = true;
}

void CaptionButton(platform::Button* button, int32_t textId, int32_t shown) {
  // A button that was not bound is null here, so SetupWindow can run through all four.
  if (!button) return;
  button->SetText(gZeltoLib ? gZeltoLib->GetText(textId) : "");
  // A nonzero flag makes no call and leaves the control's visibility as it is.
  if (shown == 0) button->ShowWindow(platform::kSwHide);
}

}  // namespace

ZeltoDialog::ZeltoDialog(platform::Window* parent, int32_t templateId) : Dialog(parent, templateId) {}

// The button objects are children of the dialog and go with it.
ZeltoDialog::~ZeltoDialog() = default;

void ZeltoDialog::CreateOkButton() { BindOnce(*this, OkButton, OkCreated, kIdDlgOk); }
void ZeltoDialog::CreateCancelButton() { BindOnce(*this, CancelButton, CancelCreated, kIdDlgCancel); }
void ZeltoDialog::CreateHelpButton() { BindOnce(*this, HelpButton, HelpCreated, kIdDlgHelp); }
void ZeltoDialog::CreateInitializeButton() {
  BindOnce(*this, InitializeButton, InitializeCreated, kIdDlgInitialize);
}

void ZeltoDialog::SetupWindow() {
  Dialog::SetupWindow();
  CenterWindowOnScreen(*this);
  // The captions are set on every showing, so a language switch between two runs shows.
  CaptionButton(OkButton, kOkText, OkShown);
  CaptionButton(CancelButton, kCancelText, CancelShown);
  CaptionButton(HelpButton, kHelpText, HelpShown);
  CaptionButton(InitializeButton, kInitializeText, InitializeShown);
}

const platform::ResponseTable<ZeltoDialog>& ZeltoDialog::Responses() {
  static const platform::ResponseTable<ZeltoDialog> table({
      {kIdDlgHelp, &ZeltoDialog::CmHelp},
      {kIdDlgInitialize, &ZeltoDialog::CmInitialize},
  });
  return table;
}

bool ZeltoDialog::Find(int32_t id) { return Responses().Dispatch(*this, id) || Dialog::EvCommand(id); }

void ZeltoDialog::EvCtlColor(platform::Window& control, int32_t kind, platform::Colour& text, platform::Colour& back) {
  // The base goes first, as the grey below replaces its background; its text colour stands.
  Dialog::EvCtlColor(control, kind, text, back);
  if (kind == platform::kCtlColorEdit || kind == platform::kCtlColorListBox || kind == platform::kCtlColorScrollBar)
    return;
  back = ZeltoResource::GetColor(kDialogGrey);
}

void ZeltoDialog::Initialize() {}

void ZeltoDialog::CmHelp() {
  if (HelpTopic != -1 && gZeltoLib) gZeltoLib->ShowHelp(this, HelpTopic);
}

// The virtual call reaches a derived dialog's override.
void ZeltoDialog::CmInitialize() { Initialize(); }
