/*
 * Checks two help services: a recorder that takes the place of the one behind platform::Help(),
 * and BrowserHelp, which turns a help file and a page into the path of an HTML file. The recorder
 * tests go through the global accessor, so they depend on the scoped object being alive; the
 * BrowserHelp tests call their own object and script the browser and the message boxes around it.
 * In both services Quit reports whether there was something to close, so its result depends on the
 * show calls before it.
 */
#include "platform/Help.h"

#include <gtest/gtest.h>

#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/testing/HelpRecorder.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/support/TestFiles.h"

namespace {

using platform::testing::HelpCall;

TEST(PlatformHelp, RecorderStandsInForTheViewer) {
  platform::testing::ScopedHelpRecorder help;
  const char* program = "/opt/zelto/KX6604B.HLP";
  const char* report = "/opt/zelto/REPORT.HLP";
  // Set before the calls below: showing this path then returns false, but the call is still
  // logged.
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
  // One row per call above, in call order, failed ones included. Calls that take no context number
  // are logged with 0.
  const Row kExpected[] = {
      {HelpCall::Quit, program, 0, false},
      {HelpCall::Context, report, 10000, true},
      {HelpCall::Contents, program, 0, true},
      {HelpCall::HelpOnHelp, program, 0, true},
      {HelpCall::Context, "/opt/zelto/MISSING.HLP", 10082, false},
      {HelpCall::Quit, report, 0, true},
      {HelpCall::Quit, report, 0, false},
  };
  // Must stop the test on a mismatch, because the loop indexes Calls() by the length of kExpected.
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
    // The inner block ends the recorder's life before the last check, which compares addresses to
    // see that the same service object is back.
    platform::testing::ScopedHelpRecorder help;
    EXPECT_EQ(&platform::Help(), &help);
  }
  EXPECT_EQ(&platform::Help(), before);
}

}  // namespace

namespace {

using platform::BrowserHelp;
using platform::testing::ScopedHelpLauncher;
using platform::testing::ScriptedMessageBoxes;

// The folder is the file's base name without its last extension, so my.help.HLP gives my.help, and
// the directory the file is in plays no part.
TEST(PlatformBrowserHelp, PagesLieInAFolderNamedAfterTheHelpFile) {
  const BrowserHelp help("/opt/zelto/help");
  struct Case {
    const char* file;
    const char* page;
    const char* path;
  };
  const Case kCases[] = {
      {"/opt/zelto/KX6604B.HLP", "index.html", "/opt/zelto/help/KX6604B/index.html"},
      {"/opt/zelto/REPORT.HLP", "10082.html", "/opt/zelto/help/REPORT/10082.html"},
      {"/elsewhere/KX6604B.hlp", "using-help.html", "/opt/zelto/help/KX6604B/using-help.html"},
      {"/opt/zelto/my.help.HLP", "index.html", "/opt/zelto/help/my.help/index.html"},
      {"/opt/zelto/NOEXT", "index.html", "/opt/zelto/help/NOEXT/index.html"},
      {"/opt/zelto/.HLP", "index.html", ""},  // no name: no page
      {"", "index.html", ""},
  };
  for (const Case& c : kCases) EXPECT_EQ(help.PagePath(c.file, c.page), c.path) << c.file;
  // By default the folder is "help" beside the program.
  EXPECT_EQ(BrowserHelp().PagePath("/x/KX6604B.HLP", "index.html"),
            platform::ProgramDirectory() + "/help/KX6604B/index.html");
}

TEST(PlatformBrowserHelp, OpensExistingPagesAndNamesAMissingOne) {
  testing_support::TempDir dir;
  const std::string folder = dir.File("help");
  ASSERT_TRUE(platform::MakeDirectory(folder.c_str()));
  ASSERT_TRUE(platform::MakeDirectory((folder + "/KX6604B").c_str()));
  for (const char* page : {"index.html", "10082.html", "using-help.html"})
    testing_support::WriteFileBytes(folder + "/KX6604B/" + page, "<html></html>");
  // Only the base name matters here: it selects KX6604B under the temporary folder.
  const std::string file = "/opt/zelto/KX6604B.HLP";
  // Context 10000 maps to this page, which the loop above leaves out.
  const std::string missing = folder + "/KX6604B/10000.html";

  BrowserHelp help(folder);
  ScopedHelpLauncher browser;
  ScriptedMessageBoxes boxes;
  boxes.Expect("The help page was not found:\n" + missing, platform::kMbOk | platform::kMbIconError, platform::kIdOk);
  EXPECT_FALSE(help.Quit(nullptr, file.c_str()));  // nothing shown yet
  EXPECT_TRUE(help.ShowContents(nullptr, file.c_str()));
  EXPECT_TRUE(help.ShowContext(nullptr, file.c_str(), 10082));
  EXPECT_FALSE(help.ShowContext(nullptr, file.c_str(), 10000));
  EXPECT_TRUE(help.ShowHelpOnHelp(nullptr, file.c_str()));
  const std::vector<std::string> kOpened = {folder + "/KX6604B/index.html", folder + "/KX6604B/10082.html",
                                            folder + "/KX6604B/using-help.html"};
  // Pages are listed in call order, and the failed context adds no entry.
  EXPECT_EQ(browser.Pages(), kOpened);
  // Nothing pending means the scripted error box was really shown.
  EXPECT_EQ(boxes.Pending(), 0u);
  // One Quit covers all three pages shown; the next has nothing left to close.
  EXPECT_TRUE(help.Quit(nullptr, file.c_str()));
  EXPECT_FALSE(help.Quit(nullptr, file.c_str()));

  // A desktop that cannot show the page: the call fails, and quitting has nothing to close.
  browser.Fail();
  // index.html exists, so this failure comes from the launcher alone. The state was already closed
  // by the Quit calls above, so the false below shows that a failed launch does not count as open.
  EXPECT_FALSE(help.ShowContents(nullptr, file.c_str()));
  EXPECT_FALSE(help.Quit(nullptr, file.c_str()));
}

}  // namespace
