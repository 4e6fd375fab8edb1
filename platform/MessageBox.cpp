/*
 * Turns a style word into a Qt message box and its pressed button back into a kId answer. A call
 * goes first to an active test script, then to the rule that forbids real boxes, and only after
 * both to Qt. The id array filled by MessageBoxButtons fixes the button order, the default button
 * and the answer for a closed box.
 */
#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include "platform/Application.h"
#include "platform/Text.h"
#include "platform/testing/ScriptedMessageBoxes.h"

namespace platform {
namespace {

// Null until SetMessageBoxOwnerResolver is called; ShowMessageBox then uses the active window as
// parent.
void* (*g_ownerResolver)(const Window*) = nullptr;

QMessageBox::StandardButton ButtonOf(int32_t id) {
  switch (id) {
    case kIdOk: return QMessageBox::Ok;
    case kIdCancel: return QMessageBox::Cancel;
    case kIdRetry: return QMessageBox::Retry;
    case kIdYes: return QMessageBox::Yes;
    case kIdNo: return QMessageBox::No;
    default: return QMessageBox::NoButton;
  }
}

QMessageBox::Icon IconOf(uint32_t style) {
  switch (style & kMbIconMask) {
    case kMbIconError: return QMessageBox::Critical;
    case kMbIconQuestion: return QMessageBox::Question;
    case kMbIconWarning: return QMessageBox::Warning;
    case kMbIconInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

}  // namespace

// The last id must be the declining one, because ShowMessageBox returns it for a closed box:
// kMbYesNo fills {6, 7}, so closing answers 7. With one button ids[1] is left unwritten, so read
// no more entries than the returned count.
int32_t MessageBoxButtons(uint32_t style, int32_t ids[2]) {
  switch (style & kMbButtonMask) {
    case kMbOkCancel: ids[0] = kIdOk; ids[1] = kIdCancel; return 2;
    case kMbYesNo: ids[0] = kIdYes; ids[1] = kIdNo; return 2;
    case kMbRetryCancel: ids[0] = kIdRetry; ids[1] = kIdCancel; return 2;
    default: ids[0] = kIdOk; return 1;
  }
}

void SetMessageBoxOwnerResolver(void* (*resolve)(const Window* owner)) { g_ownerResolver = resolve; }

int32_t ShowMessageBox(const Window* owner, const char* text, const char* caption, uint32_t style) {
  testing::MessageBoxCall call{text ? text : "", caption ? caption : "", style};
  if (testing::ScriptedMessageBoxes* script = testing::ActiveMessageBoxScript()) return script->Answer(call);

  int32_t ids[2];
  const int32_t count = MessageBoxButtons(style, ids);
  const int32_t closed = ids[count - 1];  // closing the box answers with its last button
  // The caller still gets the closing answer, so a test run goes on instead of waiting in exec().
  if (testing::RealMessageBoxesForbidden()) {
    testing::ReportFailure("unexpected message box: \"" + Cp932ToUtf8(call.text) + "\"");
    return closed;
  }

  Application::Ensure();
  QWidget* parent = nullptr;
  if (owner && g_ownerResolver) parent = static_cast<QWidget*>(g_ownerResolver(owner));
  if (!parent) parent = QApplication::activeWindow();
  QMessageBox box(IconOf(style), QString::fromStdString(Cp932ToUtf8(call.caption)),
                  QString::fromStdString(Cp932ToUtf8(call.text)), QMessageBox::NoButton, parent);
  // Plain text: a file name or label in the message must never be taken as markup.
  box.setTextFormat(Qt::PlainText);
  QPushButton* buttons[2] = {};
  for (int32_t i = 0; i < count; ++i) buttons[i] = box.addButton(ButtonOf(ids[i]));
  // Style 0x0104 (yes/no, second button) gives index 1; with OK alone the bit is ignored, as
  // buttons[1] is null.
  const int32_t def = (style & kMbDefaultMask) == kMbDefaultButton2 && count > 1 ? 1 : 0;
  box.setDefaultButton(buttons[def]);
  box.setEscapeButton(buttons[count - 1]);
  box.exec();
  QAbstractButton* pressed = box.clickedButton();
  for (int32_t i = 0; i < count; ++i)
    if (pressed == buttons[i]) return ids[i];
  return closed;
}

}  // namespace platform
