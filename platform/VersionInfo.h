// The program's own version data, as the build compiled it in: seven texts and the
// translation (language in the high 16 bits, code page in the low 16). A text is queried by
// "\StringFileInfo\<translation as 8 hex digits>\<key>" or by its key alone.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {

inline constexpr const char* kVersionKeys[] = {"ProductName",  "ProductVersion", "LegalCopyright", "SpecialBuild",
                                               "FileDescription", "FileVersion",  "InternalName"};

class VersionInfo {
 public:
  // The data in force: the built-in one, or a test's (absent included).
  VersionInfo();

  bool HasData() const { return present_; }
  uint32_t Translation() const { return translation_; }
  // The text (CP932) at a path as above; false without data, for another translation, or for a
  // key the data does not hold.
  bool QueryValue(const char* path, std::string& value) const;
  bool QueryKey(const char* key, std::string& value) const;

 private:
  bool present_ = false;
  uint32_t translation_ = 0;
  std::vector<std::pair<std::string, std::string>> values_;
};

namespace testing {

// Other version data for the life of the object: none at all, or the given texts.
class ScopedVersionData {
 public:
  ScopedVersionData();  // no version data
  ScopedVersionData(std::vector<std::pair<std::string, std::string>> values, uint32_t translation);
  ~ScopedVersionData();
  ScopedVersionData(const ScopedVersionData&) = delete;
  ScopedVersionData& operator=(const ScopedVersionData&) = delete;
};

}  // namespace testing
}  // namespace platform
