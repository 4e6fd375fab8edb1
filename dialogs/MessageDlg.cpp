#include "dialogs/MessageDlg.h"

#include "platform/controls/Static.h"

namespace {

class MessageDlgRunner final : public MessageDialogRunner {
 public:
  int32_t RunMessageDialog(const platform::Window* owner, const MessageDlgRequest& request) override {
    // The owner only becomes the dialog's parent for the run. The table is named here so that
    // a program linking the dialog links (and registers) its template too.
    MessageDlg dialog(const_cast<platform::Window*>(owner), request, kMessageDlgTemplate.id);
    return dialog.Execute();
  }
};

}  // namespace

MessageDlg::MessageDlg(platform::Window* owner, const MessageDlgRequest& request, int32_t templateId)
    : ZeltoDialog(owner, templateId), request_(&request), text_(new platform::Static(this, kMessageDlgTextId)) {
  CreateOkButton();
  CreateCancelButton();
  CreateHelpButton();
  if (!(request.ButtonMask & kMessageDlgOk)) OkShown = 0;
  if (!(request.ButtonMask & kMessageDlgCancel)) CancelShown = 0;
  if (!(request.ButtonMask & kMessageDlgHelp)) HelpShown = 0;
}

void MessageDlg::SetupWindow() {
  ZeltoDialog::SetupWindow();
  HelpTopic = request_->HelpTopic;
  SetCaption(request_->Caption);
  text_->SetText(request_->Message);
}

MessageDialogRunner* MessageDlg::Runner() {
  static MessageDlgRunner runner;
  return &runner;
}
