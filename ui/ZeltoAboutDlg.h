// Help > About: the program's version, legal notice, special-build note and description from its
// version data, beside the logo. A fixed sequence of nine left and right clicks on the box opens
// the credits box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Window.h"
#include "platform/gdi/Bitmap.h"
#include "ui/ZeltoDialog.h"

namespace platform {
class Static;
class VersionInfo;
}  // namespace platform

inline constexpr int32_t kAboutDlgTemplateId = 2000;
inline constexpr int32_t kAboutLogoBitmapId = 300;
inline constexpr int32_t kAboutVersionId = 2001;
inline constexpr int32_t kAboutCopyrightId = 2002;
inline constexpr int32_t kAboutSpecialBuildId = 2003;
inline constexpr int32_t kAboutDescriptionId = 2004;

// The program's version data, read once when made. Each getter points value at the text of its
// key and returns true; without version data, or for a key it does not hold, it returns false.
// The texts stay valid as long as the reader.
class ProjectRCVersion {
 public:
  ProjectRCVersion();
  virtual ~ProjectRCVersion();
  ProjectRCVersion(const ProjectRCVersion&) = delete;
  ProjectRCVersion& operator=(const ProjectRCVersion&) = delete;

  // Language in the high 16 bits, code page in the low 16.
  uint32_t Translation() const { return translation_; }

  bool QueryProductName(const char** value);
  bool QueryProductVersion(const char** value);
  bool QueryLegalCopyright(const char** value);
  bool QuerySpecialBuild(const char** value);
  bool QueryFileDescription(const char** value);
  bool QueryFileVersion(const char** value);
  bool QueryInternalName(const char** value);

  static constexpr size_t kKeyCount = 7;

 private:
  bool Query(size_t key, const char** value);

  uint32_t translation_ = 0;
  std::unique_ptr<platform::VersionInfo> data_;  // null without version data
  std::string values_[kKeyCount];
};

// The description as the box shows it: one that ends in " for Windows" after at least one more
// character has the blank before "for Windows" turned into a line break.
std::string AboutDescriptionText(const char* description);

// The logo (bitmap 300), drawn at its own size from the window's top-left corner.
class VektMarkWin : public platform::Window {
 public:
  VektMarkWin(platform::Window* parent, int32_t x, int32_t y);

  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;
  bool HasLogo() const { return hasLogo_; }

 private:
  platform::Bitmap logo_;
  bool hasLogo_ = false;
  platform::Rect source_{};  // 0, 0, the logo's width and height
};

class ZeltoAboutDlg : public ZeltoDialog {
 public:
  explicit ZeltoAboutDlg(platform::Window* parent, int32_t templateId = kAboutDlgTemplateId);

  // The dialog's set-up, then the statics from the version data.
  void SetupWindow() override;
  // The left button feeds 0 to the click sequence, the right button 1.
  void EvLButtonUp(uint32_t modKeys, const platform::Point& p) override;
  void EvRButtonUp(uint32_t modKeys, const platform::Point& p) override;

  // Where the click sequence stands (0: at its start).
  int32_t ClickPosition() const { return clickPosition_; }
  const VektMarkWin& Logo() const { return *logo_; }

  // The nine values of the click sequence: 0 left, 1 right.
  static constexpr int32_t kClickSequenceLength = 9;
  static const int32_t kClickSequence[kClickSequenceLength];

 private:
  void Click(int32_t value);
  void ShowCredits();

  platform::Static* version_;
  platform::Static* copyright_;
  platform::Static* specialBuild_;
  platform::Static* description_;
  VektMarkWin* logo_;
  int32_t clickPosition_ = 0;
};
