/*
 * Answers queries for the program's version texts. Each VersionInfo copies the data in force when
 * it is made, which is the built-in data or the top of a stack of overrides, so a later override
 * does not change it. QueryValue checks the prefix and translation of a path and leaves the key to
 * QueryKey.
 */
#include "platform/VersionInfo.h"

#include <cstdio>
#include <cstring>

#include "platform/Text.h"
#include "platform/VersionData.h"

namespace platform {
namespace {

struct VersionData {
  bool present = false;
  uint32_t translation = 0;
  std::vector<std::pair<std::string, std::string>> values;
};

// The texts of the build; an empty one is a key the data does not hold.
VersionData BuiltIn() {
  VersionData d;
  d.present = true;
  d.translation = version_data::kTranslation;
  // Keys and texts are paired by index, so both arrays need the same length and order.
  static_assert(std::size(version_data::kValues) == std::size(kVersionKeys));
  for (size_t i = 0; i < std::size(kVersionKeys); ++i)
    if (*version_data::kValues[i]) d.values.emplace_back(kVersionKeys[i], Utf8ToCp932(version_data::kValues[i]));
  return d;
}

struct Override {
  VersionData data;
  testing::ScopedVersionData* owner = nullptr;
};
std::vector<Override> g_overrides;

const VersionData& InForce() {
  static const VersionData builtIn = BuiltIn();
  return g_overrides.empty() ? builtIn : g_overrides.back().data;
}

}  // namespace

VersionInfo::VersionInfo() {
  const VersionData& d = InForce();
  present_ = d.present;
  translation_ = d.translation;
  values_ = d.values;
}

bool VersionInfo::QueryKey(const char* key, std::string& value) const {
  if (!present_ || !key) return false;
  for (const auto& [k, v] : values_) {
    if (!EqualNoCase(k, key)) continue;
    value = v;
    return true;
  }
  return false;
}

bool VersionInfo::QueryValue(const char* path, std::string& value) const {
  if (!present_ || !path) return false;
  static const char kPrefix[] = "\\StringFileInfo\\";
  const size_t prefix = std::strlen(kPrefix);
  if (!EqualNoCase(std::string_view(path).substr(0, prefix), kPrefix)) return false;
  char block[9];
  std::snprintf(block, sizeof block, "%08x", static_cast<unsigned>(translation_));
  const std::string_view rest = std::string_view(path).substr(prefix);
  // Ten characters are the least: eight digits, a backslash and one of the key. Translation
  // 0x00010002 accepts "00010002\FileVersion", and hex letters match in either case.
  if (rest.size() < 10 || !EqualNoCase(rest.substr(0, 8), block) || rest[8] != '\\') return false;
  return QueryKey(std::string(rest.substr(9)).c_str(), value);
}

namespace testing {

ScopedVersionData::ScopedVersionData() { g_overrides.push_back(Override{VersionData{}, this}); }

ScopedVersionData::ScopedVersionData(std::vector<std::pair<std::string, std::string>> values, uint32_t translation)
    {
  g_overrides.push_back(Override{VersionData{true, translation, std::move(values)}, this});
}

ScopedVersionData::~ScopedVersionData() {
  // Scopes nest: an entry is removed by its own owner while it is on top.
  if (!g_overrides.empty() && g_overrides.back().owner == this) g_overrides.pop_back();
}

}  // namespace testing
}  // namespace platform
