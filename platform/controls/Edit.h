// A single-line edit box. The text limit counts CP932 bytes including the terminator (a limit
// of n lets n - 1 bytes in; 0: no limit) and, with the character filter, holds only for what
// the user types or pastes: such a change is taken whole or refused whole. Text set from code
// is taken as it is, and like every change of the text it sends kEnChange.
#pragma once

#include <memory>

#include "platform/controls/CharFilter.h"
#include "platform/controls/Control.h"

namespace platform {
namespace detail {
struct EditState;
}

class Edit : public Control {
 public:
  // Made in code; flags kEsCentre, kEsRight, kEsReadOnly and the kCs... flags.
  Edit(Window* parent, int32_t id, const char* text, int32_t x, int32_t y, int32_t width, int32_t height,
       int32_t textLimit = 0, uint32_t flags = 0);
  Edit(Window* parent, int32_t resourceId, int32_t textLimit = 0);
  ~Edit() override;

  void SetText(const char* cp932) override;
  std::string GetText() const override;
  int32_t GetTextLength() const;  // bytes

  void LimitText(int32_t limitWithTerminator);
  int32_t TextLimit() const;
  // "0-9", "0-9.-", ...: the characters the user may type; empty: any.
  void SetFilter(const char* chars);

  // The selection in bytes from the start; end -1 is the end of the text. Moves the caret to end.
  void SetSelection(int32_t start, int32_t end);
  void GetSelection(int32_t& start, int32_t& end) const;

  void ApplyTemplate(const ControlTemplate& row, const DialogBaseUnits& base) override;
  void EvSetFocus(Window* lost) override;
  void EvKillFocus(Window* getting) override;

  // Sets the text without telling the parent (the test driver's quiet set).
  void SetTextQuietly(const char* cp932);

 private:
  void Install();
  std::unique_ptr<detail::EditState> state_;
};

}  // namespace platform
