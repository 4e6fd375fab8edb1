// The remote-control command: which file in the program directory counts as the program, and
// what the client starts — a path and one argument, never a command line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/CommandEnabler.h"
#include "platform/testing/ProgramRecorder.h"
#include "tests/core/GlobalFixture.h"
#include "tests/support/TestFiles.h"
#include "ui/ZeltoCommands.h"
#include "ui/ZeltoMDIClient.h"

namespace {

// Checks how the remote-control program is found and how it is started. WriteProgram creates small
// scripts with chosen permissions, RemoteProgramPath must pick the right one, and the client's
// command must then start it with the language as the only argument. A ScopedProgramRecorder notes
// the path and arguments of each start.
void WriteProgram(const std::string& path, mode_t mode) {
  testing_support::WriteFileBytes(path, "#!/bin/sh\n");
  ASSERT_EQ(chmod(path.c_str(), mode), 0);
}

TEST(RemoteProgramPath, TheWindowsNameInAnyCaseOrTheLinuxName) {
  struct Case {
    std::vector<std::string> executables, others;
    const char* found;  // "" none
  };
  const Case kCases[] = {
      {{}, {}, ""},
      {{"REMOTE.EXE"}, {}, "REMOTE.EXE"},
      {{"remote.exe"}, {}, "remote.exe"},
      {{"remote"}, {}, "remote"},
      {{}, {"REMOTE.EXE"}, ""},  // there but not executable
      {{}, {"remote"}, ""},
      {{"remote"}, {"REMOTE.EXE"}, "remote"},
      {{"REMOTE"}, {}, ""},  // the Linux name keeps its case
      {{"REMOTE.EXE.bak", "xREMOTE.EXE"}, {}, ""},
  };
  for (const Case& c : kCases) {
    // A new directory for each case, so no file from an earlier case can be found.
    testing_support::TempDir dir;
    for (const std::string& name : c.executables) WriteProgram(dir.File(name), 0755);
    // Mode 0644 has no execute bit, so these must be passed over: beside such a REMOTE.EXE, an
    // executable remote is still found.
    for (const std::string& name : c.others) WriteProgram(dir.File(name), 0644);
    const std::string expected = *c.found ? dir.File(c.found) : "";
    EXPECT_EQ(RemoteProgramPath(dir.Path().c_str()), expected) << c.found;
  }
  testing_support::TempDir dir;
  // The directory has its execute bits set, so a test of the permissions alone would accept it.
  ASSERT_EQ(mkdir(dir.File("REMOTE.EXE").c_str(), 0755), 0);
  EXPECT_EQ(RemoteProgramPath(dir.Path().c_str()), "") << "a directory is no program";
  EXPECT_EQ(RemoteProgramPath(""), "");
}

class RemoteCommand : public GlobalFixture {
 protected:
  bool Offered() {
    // A new enabler for each question, so the answer comes from the files as they are now.
    platform::CommandEnabler ce(CmRemoteId);
    client_.EvCommandEnable(ce);
    return ce.Enabled();
  }
  ZeltoMDIClient client_;
};

TEST_F(RemoteCommand, StartsTheProgramWithTheLanguageAsItsOneArgument) {
  platform::testing::ScopedProgramRecorder recorder;
  EXPECT_FALSE(Offered()) << "no program beside ours";
  // Sent although it is not offered: the command itself must also do nothing without a program.
  client_.EvCommand(CmRemoteId);
  EXPECT_TRUE(recorder.Calls().empty());

  const std::string program = programDir_.File("REMOTE.EXE");
  WriteProgram(program, 0755);
  ASSERT_TRUE(Offered());
  for (int32_t language : {0, 2}) {
    Settings().Language = language;
    client_.EvCommand(CmRemoteId);
  }
  ASSERT_EQ(recorder.Calls().size(), 2u);
  EXPECT_EQ(recorder.Calls()[0].path, program);
  EXPECT_EQ(recorder.Calls()[0].arguments, std::vector<std::string>{"0"});
  EXPECT_EQ(recorder.Calls()[1].arguments, std::vector<std::string>{"2"});

  // The file stays but may no longer run, so the client must look again rather than remember the
  // earlier answer.
  ASSERT_EQ(chmod(program.c_str(), 0644), 0);
  EXPECT_FALSE(Offered()) << "a file that may not run";
}

}  // namespace
