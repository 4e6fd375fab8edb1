#include "platform/Help.h"

#include <gtest/gtest.h>

#include "platform/testing/HelpRecorder.h"

namespace {

using platform::testing::HelpCall;

TEST(PlatformHelp, RecorderStandsInForTheViewer) {
  platform::testing::ScopedHelpRecorder help;
  const char* program = "/opt/zelto/KX6604B.HLP";
  const char* report = "/opt/zelto/REPORT.HLP";
  help.FailFile("/opt/zelto/MISSING.HLP");
  EXPECT_FALSE(platform::Help().Quit(nullptr, program));  // nothing open yet
  EXPECT_TRUE(platform::Help().ShowContext(nullptr, report, 10000));
  EXPECT_TRUE(platform::Help().ShowContents(nullptr, program));
  EXPECT_TRUE(platform::Help().ShowHelpOnHelp(nullptr, program));
  EXPECT_FALSE(platform::Help().ShowContext(nullptr, "/opt/zelto/MISSING.HLP", 10082));
  EXPECT_TRUE(platform::Help().Quit(nullptr, report));
  EXPECT_FALSE(platform::Help().Quit(nullptr, report));  // already closed

  struct Row {
    HelpCall::Kind kind;
    const char* file;
    int32_t context;
    bool result;
  };
  const Row kExpected[] = {
      {HelpCall::Quit, program, 0, false},
      {HelpCall::Context, report, 10000, true},
      {HelpCall::Contents, program, 0, true},
      {HelpCall::HelpOnHelp, program, 0, true},
      {HelpCall::Context, "/opt/zelto/MISSING.HLP", 10082, false},
      {HelpCall::Quit, report, 0, true},
      {HelpCall::Quit, report, 0, false},
  };
  ASSERT_EQ(help.Calls().size(), std::size(kExpected));
  for (size_t i = 0; i < std::size(kExpected); ++i) {
    EXPECT_EQ(help.Calls()[i].kind, kExpected[i].kind) << i;
    EXPECT_EQ(help.Calls()[i].file, kExpected[i].file) << i;
    EXPECT_EQ(help.Calls()[i].context, kExpected[i].context) << i;
    EXPECT_EQ(help.Calls()[i].result, kExpected[i].result) << i;
  }
}

TEST(PlatformHelp, ScopedRecorderRestoresTheService) {
  platform::HelpService* before = &platform::Help();
  {
    platform::testing::ScopedHelpRecorder help;
    EXPECT_EQ(&platform::Help(), &help);
  }
  EXPECT_EQ(&platform::Help(), before);
}

}  // namespace
