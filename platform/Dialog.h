// A modal dialog made from its template: the dialog font is the system font, the template's
// dialog units become pixels from that font's average character width and height, and every
// template control gets a control object (the one bound to its id in code, or a plain one), made
// in template order so that Tab follows it. The dialog is placed at the template's position from
// its owner's client origin.
//
// Keys and closing: Enter sends the command of the focused push button, else of the default push
// button (none when that one is disabled), else 1; Esc and the close box send 2. Commands go
// through the dialog's EvCommand, so a derived dialog's handlers see them first; the dialog's own
// handling of 1 asks CanClose and ends with 1, of 2 ends with 2.
// Colours: the dialog asks its own EvCtlColor for kCtlColorDialog and each control asks it for
// its kind, so one handler colours the dialog and its controls.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/DialogTemplate.h"
#include "platform/Window.h"

namespace platform {
namespace detail {
class DialogKeys;
}

class Dialog : public Window {
 public:
  Dialog(Window* parent, int32_t templateId);
  ~Dialog() override;

  // Runs the dialog modally and returns the code it ended with; -1 when its template does not
  // exist, and then nothing shows.
  int32_t Execute();
  void EndDialog(int32_t code);

  int32_t TemplateId() const { return templateId_; }
  const DialogTemplate* Template() const { return template_; }
  const DialogBaseUnits& BaseUnits() const { return base_; }
  // The command Enter would send now (-1: none).
  int32_t EnterCommandId() const;

  void SetupWindow() override;
  bool EvCommand(int32_t id) override;
  void EvClose() override;

 protected:
  // Command 1: ends the dialog with 1 when CanClose agrees.
  virtual void CmOk();
  // Command 2: ends the dialog with 2.
  virtual void CmCancel();

 private:
  friend class detail::DialogKeys;
  void MakeControls();
  void RunCommand(int32_t id);

  int32_t templateId_;
  const DialogTemplate* template_;
  DialogBaseUnits base_;
  std::vector<uint64_t> rowWindows_;  // the window of each template row, by weak id
};

}  // namespace platform
