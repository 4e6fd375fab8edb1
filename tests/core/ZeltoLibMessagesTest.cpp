// Message boxes, the message dialog, help by topic, versions and paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GlobalFixture.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/testing/HelpRecorder.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/TempDir.h"

namespace {

using platform::testing::HelpCall;
using platform::testing::ScopedHelpRecorder;
using platform::testing::ScriptedMessageBoxes;

class ZeltoLibMessages : public GlobalFixture {};

// Stands in for the program's message dialog: records each request and answers in turn.
class RecordingDialog : public MessageDialogRunner {
 public:
  // The request is stored by value, so the checks can read it after the call has returned. The
  // owner is kept as a bare pointer and is not followed here.
  int32_t RunMessageDialog(const platform::Window* owner, const MessageDlgRequest& request) override {
    owners.push_back(owner);
    requests.push_back(request);
    return answer;
  }
  int32_t answer = 1;
  std::vector<const platform::Window*> owners;
  std::vector<MessageDlgRequest> requests;
};

TEST_F(ZeltoLibMessages, BoxesCarryTheCaptionOfTheLanguageAndPassStyleAndAnswer) {
  const uint32_t question = platform::kMbYesNo | platform::kMbIconQuestion;
  ScriptedMessageBoxes boxes;
  // Two boxes are scripted because two calls follow, and the queue is in call order: the first
  // answer belongs to the yes/no question, the second to the OK/Cancel box shown after the
  // language change.
  boxes.Expect("Sure?", question, platform::kIdNo).Expect("Sure?", platform::kMbOkCancel, platform::kIdCancel);
  EXPECT_EQ(Lib().ShowMessage("Sure?", question), platform::kIdNo);
  Lib().SetLanguageField(LanguageJapanese);
  EXPECT_EQ(Lib().ShowMessageOwned(nullptr, "Sure?", platform::kMbOkCancel), platform::kIdCancel);
  ASSERT_EQ(boxes.Shown().size(), 2u);
  EXPECT_EQ(boxes.Shown()[0].caption, "Message");
  EXPECT_EQ(boxes.Shown()[1].caption, Lib().GetText(LanguageJapanese, 133));
  // The line before compares the caption with the text table itself, so it would also pass if that
  // table gave the English word for Japanese. This check rules that out.
  EXPECT_NE(boxes.Shown()[1].caption, "Message");
}

TEST_F(ZeltoLibMessages, ShowMessageOnceShowsOneBoxInARun) {
  ScriptedMessageBoxes boxes;
  // One box is scripted for three calls. The count of shown boxes proves that the later two stay
  // silent, even the one with a different text.
  boxes.Expect("DspEventList::CSVGetDataStr()", platform::kMbOk, platform::kIdOk);
  Lib().ShowMessageOnce("DspEventList::CSVGetDataStr()");
  Lib().ShowMessageOnce("DspEventList::CSVGetDataStr()");
  Lib().ShowMessageOnce("another text");  // one flag for every caller
  EXPECT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Pending(), 0u);
}

TEST_F(ZeltoLibMessages, MessageDialogGetsItsRequestThroughTheRunner) {
  RecordingDialog dialog;
  // The setter returns the runner it replaces: null here, as none was set, and &dialog in the last
  // line. That last call also matters for lifetime, because the library holds a pointer to a local
  // object.
  EXPECT_EQ(Lib().SetMessageDialogRunner(&dialog), nullptr);
  dialog.answer = 2;
  // The arguments after the text are the help topic and the button mask. The mask 7 is the OK,
  // Cancel and Help bits together, as the check on ButtonMask shows, and the dialog's answer comes
  // back unchanged.
  EXPECT_EQ(Lib().ShowMessageDialog("Search events?", 36, 7), 2);
  // The message is cut to 255 bytes, never between the bytes of a double-byte character.
  std::string longText(254, 'a');
  longText += "\x93\xFA\x96\x7B";  // two double-byte characters from byte 254 on
  dialog.answer = 1;
  EXPECT_EQ(Lib().ShowMessageDialogOwned(nullptr, longText.c_str(), -1, 5), 1);
  ASSERT_EQ(dialog.requests.size(), 2u);
  const MessageDlgRequest& first = dialog.requests[0];
  EXPECT_STREQ(first.Caption, "Message");
  EXPECT_STREQ(first.Message, "Search events?");
  EXPECT_EQ(first.HelpTopic, 36);
  EXPECT_EQ(first.ButtonMask, kMessageDlgOk | kMessageDlgCancel | kMessageDlgHelp);
  // The text has 254 + 4 = 258 bytes. A plain cut at 255 would keep byte 254, the first half of a
  // double-byte character, so that byte is dropped as well and 254 remain.
  EXPECT_EQ(std::string(dialog.requests[1].Message), std::string(254, 'a'));
  EXPECT_EQ(dialog.requests[1].ButtonMask, 5u);
  EXPECT_EQ(Lib().SetMessageDialogRunner(nullptr), &dialog);
}

TEST_F(ZeltoLibMessages, WithoutTheDialogASystemBoxWithTheSameButtonsStandsIn) {
  ScriptedMessageBoxes boxes;
  // The button mask decides the box: 7 holds OK, Cancel and Help and becomes an OK/Cancel box, as
  // Help has no counterpart in it, while 5 lacks the Cancel bit and becomes a plain OK box. The
  // box's own answer is returned.
  boxes.Expect("Search events?", platform::kMbOkCancel, platform::kIdCancel)
      .Expect("Done.", platform::kMbOk, platform::kIdOk);
  EXPECT_EQ(Lib().ShowMessageDialog("Search events?", 36, 7), platform::kIdCancel);
  EXPECT_EQ(Lib().ShowMessageDialog("Done.", 48, 5), platform::kIdOk);
  EXPECT_EQ(boxes.Pending(), 0u);
}

TEST_F(ZeltoLibMessages, DriveCheckAsksRetryOrCancelWhileTheDirectoryCannotBeRead) {
  platform::testing::TempDir dir;
  ASSERT_TRUE(dir.Ok());
  const uint32_t retry = platform::kMbRetryCancel | platform::kMbIconError;
  {
    // The inner block ends this empty script before the next one is set up, so the two do not
    // overlap.
    ScriptedMessageBoxes boxes;  // a readable directory asks nothing
    EXPECT_EQ(Lib().CheckDriveReady(dir.Path().c_str(), nullptr), 1);
  }
  const std::string missing = dir.File("gone");
  ScriptedMessageBoxes boxes;
  // The missing directory is tried twice: the first failure is answered with Retry, which leads to
  // a second look and a second box, and Cancel there ends the loop with 0.
  boxes.Expect("Drive not ready.", retry, platform::kIdRetry).Expect("Drive not ready.", retry, platform::kIdCancel);
  EXPECT_EQ(Lib().CheckDriveReady(missing.c_str(), nullptr), 0);
  EXPECT_EQ(boxes.Pending(), 0u);
}

TEST_F(ZeltoLibMessages, HelpTopicsOpenTheirFileAtTheirContext) {
  const std::string dir = global_->GetProgramDirectory();
  const std::string program = dir + "/KX6604B.HLP";
  const std::string report = dir + "/REPORT.HLP";
  // The context is compared for Context calls only; the 0 in the Contents and HelpOnHelp rows is a
  // filler. The file member points at the strings above, which have to outlive the table.
  struct Case { int32_t topic; HelpCall::Kind kind; const std::string* file; int32_t context; };
  // Topics 54 and 55 sit on either side of the change from the program's help file to the
  // report's, where contexts start again at 10000. Contexts do not follow from the topic by a
  // fixed offset: 4 gives 10000 but 31 gives 10060. Topic 1 is left out because it closes help and
  // has its own test.
  const Case kCases[] = {
      {0, HelpCall::Contents, &program, 0},     {3, HelpCall::Contents, &program, 0},
      {2, HelpCall::HelpOnHelp, &program, 0},   {4, HelpCall::Context, &program, 10000},
      {31, HelpCall::Context, &program, 10060}, {54, HelpCall::Context, &program, 10082},
      {55, HelpCall::Context, &report, 10000},  {69, HelpCall::Context, &report, 10067},
      {89, HelpCall::Context, &report, 10072},
  };
  for (const auto& c : kCases) {
    // A new recorder for each row keeps the count at one call per topic.
    ScopedHelpRecorder help;
    EXPECT_TRUE(Lib().ShowHelp(nullptr, c.topic)) << c.topic;
    ASSERT_EQ(help.Calls().size(), 1u) << c.topic;
    EXPECT_EQ(help.Calls()[0].kind, c.kind) << c.topic;
    EXPECT_EQ(help.Calls()[0].file, *c.file) << c.topic;
    if (c.kind == HelpCall::Context) {
      EXPECT_EQ(help.Calls()[0].context, c.context) << c.topic;
    }
  }
  ScopedHelpRecorder help;
  EXPECT_FALSE(Lib().ShowHelp(nullptr, -1));
  // Valid topics run from 0 to kHelpTopicCount - 1, so the count itself is the first one refused.
  // A refused topic must not reach the help system at all.
  EXPECT_FALSE(Lib().ShowHelp(nullptr, kHelpTopicCount));
  EXPECT_TRUE(help.Calls().empty());
  // A help file that cannot be shown reports the failure.
  help.FailFile(report);
  EXPECT_FALSE(Lib().ShowHelp(nullptr, 60));
}

TEST_F(ZeltoLibMessages, QuitClosesBothHelpFilesAndSucceedsWhenEitherWasOpen) {
  const std::string dir = global_->GetProgramDirectory();
  ScopedHelpRecorder help;
  EXPECT_FALSE(Lib().ShowHelp(nullptr, 1));  // nothing open
  ASSERT_TRUE(Lib().ShowHelp(nullptr, 55));  // only the report help file
  // This drops the record of the calls so far, so that only the two Quit calls below are counted.
  // What the library knows about open files stays, or the next quit would fail.
  help.Clear();
  EXPECT_TRUE(Lib().ShowHelp(nullptr, 1));
  // Quit goes to both files, the program's first, although only the report's was open. One success
  // is enough for a true result.
  ASSERT_EQ(help.Calls().size(), 2u);
  EXPECT_EQ(help.Calls()[0].kind, HelpCall::Quit);
  EXPECT_EQ(help.Calls()[0].file, dir + "/KX6604B.HLP");
  EXPECT_EQ(help.Calls()[1].kind, HelpCall::Quit);
  EXPECT_EQ(help.Calls()[1].file, dir + "/REPORT.HLP");
  EXPECT_FALSE(Lib().ShowHelp(nullptr, 1));  // both closed now
}

TEST_F(ZeltoLibMessages, VersionsAndApplicationName) {
  const char* version = Lib().GetVersionText();
  EXPECT_STREQ(version, "2.55");
  // Comparing two const char pointers with EXPECT_EQ compares addresses, so this checks that
  // repeated calls return the same storage, not just equal text.
  EXPECT_EQ(Lib().GetVersionText(), version);
  EXPECT_STREQ(Lib().GetFullVersionText(), "2.55.01");
  struct Case { int32_t applicationType; const char* name; };
  const Case kCases[] = {{0, "KX6604B"}, {1, "KX6604"}, {2, ""}, {-1, ""}};
  for (const auto& c : kCases) {
    Settings().ApplicationType = c.applicationType;
    EXPECT_STREQ(Lib().GetApplicationName(), c.name) << c.applicationType;
  }
}

TEST_F(ZeltoLibMessages, IniPathIsFixedByTheFirstCall) {
  const std::string expected = std::string(global_->GetProgramDirectory()) + "/KX6604B.INI";
  EXPECT_EQ(Lib().GetIniFilePath(), expected);
  // Type 1 has another application name, so a path built anew would change here. The path made by
  // the first call has to stay.
  Settings().ApplicationType = 1;
  EXPECT_EQ(Lib().GetIniFilePath(), expected);
}

TEST_F(ZeltoLibMessages, HelpFilePathsAreBuiltInTheScratchBuffer) {
  const std::string dir = global_->GetProgramDirectory();
  Settings().ApplicationType = 1;
  const char* path = Lib().GetHelpFilePath(0);
  EXPECT_EQ(path, global_->GetScratchBuffer());
  EXPECT_EQ(std::string(path), dir + "/KX6604.HLP");
  // This call writes over the same buffer, so the pointer taken above no longer shows the first
  // path. Callers who need a path for longer must copy it, as the std::string does here.
  EXPECT_EQ(std::string(Lib().GetHelpFilePath(1)), dir + "/REPORT.HLP");
  std::snprintf(global_->GetScratchBuffer(), GlobalObject::kScratchBufferSize, "kept");
  // Only 0 and 1 name a help file. Any other index writes nothing, and the caller gets whatever
  // the buffer held before.
  EXPECT_STREQ(Lib().GetHelpFilePath(2), "kept");
  EXPECT_STREQ(Lib().GetHelpFilePath(-1), "kept");
}

TEST_F(ZeltoLibMessages, MakePathJoinsDirectoryNameAndExtension) {
  struct Case { const char* dir; const char* name; int32_t type; const char* path; };
  // A slash is added only when the directory is not empty and does not already end in one, so
  // "/data" and "/data/" both give a single slash and "" gives none. Type 4 is a case of its own:
  // it adds the dot with nothing after it.
  const Case kCases[] = {
      {"/data", "A", 10, "/data/A.VTD"}, {"/data/", "A", -1, "/data/A"}, {"", "A", 12, "A.SOR"},
      {"/", "A", 0, "/A.TRA"},           {"d", "A", 14, "d/A.BMP"},     {"d", "A", 4, "d/A."},
      {"d", "A", 13, "d/A"},             {"d", "A", 99, "d/A"},  // types without an extension add none
      {"C:", "A", 10, "C:/A.VTD"},  // a colon is an ordinary character here
  };
  for (const auto& c : kCases) {
    const char* out = Lib().MakePath(c.dir, c.name, c.type);
    EXPECT_EQ(out, global_->GetScratchBuffer());
    EXPECT_STREQ(out, c.path) << c.dir << " " << c.name << " " << c.type;
  }
  // A path longer than the buffer becomes "" rather than a cut name of another file.
  const std::string longDir(GlobalObject::kScratchBufferSize - 4, 'd');
  // The directory takes size - 4 bytes and "/NAME.VTD" another 9, which makes size + 5 and cannot
  // fit.
  EXPECT_STREQ(Lib().MakePath(longDir.c_str(), "NAME", 10), "");
  // This is the longest path that fits: size - 7 bytes plus the 6 of "/A.VTD" make size - 1, which
  // leaves exactly one byte for the terminating zero.
  const std::string fits(GlobalObject::kScratchBufferSize - 7, 'd');
  EXPECT_EQ(std::string(Lib().MakePath(fits.c_str(), "A", 10)), fits + "/A.VTD");
}

}  // namespace
