// The program's own modal message box: the caption and message of a request, with those of OK,
// Cancel and Help that its button mask asks for, at their fixed places (a hidden button leaves
// its gap). Help opens the request's help topic and leaves the box open; OK gives 1; Cancel, Esc
// and the close box give 2, also when Cancel is not shown. The message is shown as the request
// holds it (the message service has already cut it to fit).
#pragma once

#include <cstdint>

#include "core/ZeltoLib.h"
#include "dialogs/MessageDlgTemplate.h"
#include "ui/ZeltoDialog.h"

namespace platform {
class Static;
}

class MessageDlg : public ZeltoDialog {
 public:
  // The request must outlive the dialog.
  MessageDlg(platform::Window* owner, const MessageDlgRequest& request, int32_t templateId = kMessageDlgTemplateId);

  void SetupWindow() override;

  // What ZeltoLib::ShowMessageDialog runs once it is installed with SetMessageDialogRunner:
  // a MessageDlg over the owner, modally.
  static MessageDialogRunner* Runner();

 private:
  const MessageDlgRequest* request_;
  platform::Static* text_;
};
