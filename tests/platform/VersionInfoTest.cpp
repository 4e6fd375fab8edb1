/*
 * Checks that a version text can be found by its full path or by its bare key, and that scoped
 * data changes what a VersionInfo reports. The first test reads the build's own data. The second
 * stacks two scopes and expects the end of each to bring back what was in force before it.
 */
#include "platform/VersionInfo.h"

#include <gtest/gtest.h>

namespace {

using platform::VersionInfo;

TEST(PlatformVersionInfo, TheBuildsTextsAnswerByPathAndByKey) {
  const VersionInfo info;
  ASSERT_TRUE(info.HasData());
  // The same number, written as eight hex digits, is the middle part of the paths below. Either
  // case of the digits matches, as 041103a4 and 041103A4 are both found.
  EXPECT_EQ(info.Translation(), 0x041103A4u);
  struct Case {
    const char* path;
    bool found;
    const char* value;
  };
  const Case kCases[] = {
      {"\\StringFileInfo\\041103a4\\ProductName", true, "KX6604B"},
      {"\\StringFileInfo\\041103A4\\ProductVersion", true, "2.55"},
      {"\\StringFileInfo\\041103a4\\FileVersion", true, "2.55.01"},
      {"\\StringFileInfo\\041103a4\\InternalName", true, "KX6604B"},
      {"\\StringFileInfo\\041103a4\\FileDescription", true, "OTDR Emulation Software"},
      {"\\StringFileInfo\\041103a4\\LegalCopyright", true, "Copyright (C) Zelto"},
      {"\\StringFileInfo\\041103a4\\SpecialBuild", false, ""},  // an empty text is no key
      {"\\StringFileInfo\\040904b0\\ProductName", false, ""},   // another translation
      {"\\StringFileInfo\\041103a4\\Comments", false, ""},
      {"\\StringFileInfo\\041103a4", false, ""},
      {"\\VarFileInfo\\Translation", false, ""},
      {"", false, ""},
  };
  for (const Case& c : kCases) {
    // A failed lookup must leave the caller's string alone, so it starts with a text that no entry
    // holds.
    std::string value = "untouched";
    EXPECT_EQ(info.QueryValue(c.path, value), c.found) << c.path;
    EXPECT_EQ(value, c.found ? c.value : "untouched") << c.path;
  }
  std::string value;
  EXPECT_TRUE(info.QueryKey("FileVersion", value));
  EXPECT_EQ(value, "2.55.01");
}

TEST(PlatformVersionInfo, TestsCanTakeTheDataAwayOrReplaceIt) {
  {
    platform::testing::ScopedVersionData none;
    const VersionInfo info;
    EXPECT_FALSE(info.HasData());
    for (const char* key : platform::kVersionKeys) {
      std::string value;
      EXPECT_FALSE(info.QueryKey(key, value)) << key;
      EXPECT_FALSE(info.QueryValue((std::string("\\StringFileInfo\\041103a4\\") + key).c_str(), value)) << key;
    }
    {
      // The inner data has a translation of its own, so its path names 040904b0, which the build's
      // data refused above.
      platform::testing::ScopedVersionData old({{"FileVersion", "0.90.00"}}, 0x040904B0);
      std::string value;
      EXPECT_TRUE(VersionInfo().QueryValue("\\StringFileInfo\\040904b0\\FileVersion", value));
      EXPECT_EQ(value, "0.90.00");
    }
    // Ending the inner scope brings back the empty data of the outer one, not the build's.
    EXPECT_FALSE(VersionInfo().HasData());
  }
  EXPECT_TRUE(VersionInfo().HasData());
}

}  // namespace
