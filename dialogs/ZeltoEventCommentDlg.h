// A one-line entry of at most 60 bytes with two uses: the comment of the current trace's edited
// event (mode -1, labelled by where the event lies) and the name of a new directory (mode 0,
// for the save and convert dialogs). The caller reads Text after 1 and stores it itself.
#pragma once

#include <cstdint>
#include <string>

#include "ui/ZeltoDialog.h"

namespace platform {
class Edit;
class Static;
}  // namespace platform
class ZeltoOtdrData;

inline constexpr int32_t kEventCommentDlgTemplateId = 2220;

enum EventCommentDlgControlId : int32_t {
  kEventCommentDlgEdit = 2221,
  kEventCommentDlgPrompt = 2222,
};

inline constexpr int32_t kEventCommentMode = -1;
inline constexpr int32_t kDirectoryNameMode = 0;
// Bytes of CP932, as an event entry holds them.
inline constexpr int32_t kEventCommentTextLength = 60;

// The label of event entry e of a trace: "Start Point" for the first, "End Point" for the last,
// else "Event No." followed by e.
std::string EventCommentPrompt(const ZeltoOtdrData& trace, int32_t e);

class ZeltoEventCommentDlg : public ZeltoDialog {
 public:
  ZeltoEventCommentDlg(platform::Window* parent, int32_t mode, int32_t templateId = kEventCommentDlgTemplateId);
  ~ZeltoEventCommentDlg() override;

  void SetupWindow() override;
  void EvChildNotify(int32_t childId, int32_t code) override;

  // What the edit held last, at most 60 bytes and never half a character.
  const std::string& Text() const { return text_; }

 private:
  int32_t mode_;
  std::string text_;
  platform::Static* prompt_;
  platform::Edit* edit_;
};
