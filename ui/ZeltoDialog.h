// The base of every dialog of the program. It runs a dialog template modally, centres it on the
// screen, gives the four standard buttons their captions in the current language each time it
// is shown (hiding those marked hidden), paints the dialog, its statics and buttons in the
// program's grey while edit boxes and lists keep the system colours, opens the dialog's help
// topic from Help and calls Initialize from the Initialize button. OK and Cancel keep the
// platform dialog's handling: OK ends with 1 when CanClose agrees, Cancel, Esc and the close box
// end with 2, whether or not a Cancel button is shown. Each derived dialog sets its own caption
// and control texts.
#pragma once

#include <cstdint>

#include "platform/Dialog.h"
#include "platform/ResponseTable.h"
#include "platform/controls/Button.h"

// Ids of the standard controls of every dialog template.
inline constexpr int32_t kIdDlgOk = 1;
inline constexpr int32_t kIdDlgCancel = 2;
inline constexpr int32_t kIdDlgHelp = 9;
inline constexpr int32_t kIdDlgInitialize = 2999;

class ZeltoDialog : public platform::Dialog {
 public:
  ZeltoDialog(platform::Window* parent, int32_t templateId);
  ~ZeltoDialog() override;

  // Each binds, once, a button object to the template's control 1, 2, 9 or 2999; a second call
  // does nothing. A derived constructor calls those its template has.
  void CreateOkButton();
  void CreateCancelButton();
  void CreateHelpButton();
  void CreateInitializeButton();

  // The platform's set-up, then centred on the screen, then each bound button captioned with
  // texts 34 to 37 and hidden when its shown flag is 0. A derived SetupWindow calls this first.
  void SetupWindow() override;
  // The command lookup: this dialog's table (Help, Initialize), then OK and Cancel. A derived
  // dialog's Find looks in its own table and then calls this one.
  virtual bool Find(int32_t id);
  bool EvCommand(int32_t id) final { return Find(id); }
  // Grey (palette colour 7) for the dialog, statics, buttons and group boxes; edit boxes, list
  // and combo boxes and scroll bars keep the system colours.
  void EvCtlColor(platform::Window& control, int32_t kind, platform::Colour& text, platform::Colour& back) override;

  // Puts the dialog's controls back to their defaults; the base does nothing.
  virtual void Initialize();

  // The topic the Help command opens (ZeltoLib::ShowHelp); -1: none.
  int32_t HelpTopic = -1;

  // 1: the button shows; a derived constructor sets 0 to hide one.
  int32_t OkShown = 1;
  int32_t CancelShown = 1;
  int32_t HelpShown = 1;
  int32_t InitializeShown = 1;

 protected:
  void CmHelp();
  void CmInitialize();

  platform::Button* OkButton = nullptr;
  platform::Button* CancelButton = nullptr;
  platform::Button* HelpButton = nullptr;
  platform::Button* InitializeButton = nullptr;
  // Set once the button object exists.
  bool OkCreated = false;
  bool CancelCreated = false;
  bool HelpCreated = false;
  bool InitializeCreated = false;

 private:
  static const platform::ResponseTable<ZeltoDialog>& Responses();
};
