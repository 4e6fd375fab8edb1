// The view condition: dots or line, averaged display, grid, cursor shape and ghost cursor, each
// a pair of radio buttons. The dialog reads the five settings when it is shown and holds the
// choices; the command that ran it stores them on 1.
#pragma once

#include <cstdint>

#include "ui/ZeltoDialog.h"

inline constexpr int32_t kVConditionDlgTemplateId = 2060;

class ZeltoVConditionDlg : public ZeltoDialog {
 public:
  explicit ZeltoVConditionDlg(platform::Window* owner, int32_t templateId = kVConditionDlgTemplateId);
  ~ZeltoVConditionDlg() override;

  void SetupWindow() override;
  bool Find(int32_t id) override;

  int32_t LineType() const { return members_[0]; }  // 1 dots, 0 line
  int32_t Average() const { return members_[1]; }
  int32_t Grid() const { return members_[2]; }
  int32_t CursorType() const { return members_[3]; }  // 1 cross, 0 line
  int32_t GhostCursor() const { return members_[4]; }

 private:
  int32_t members_[5] = {};
};
