// Starting programs and keeping to one instance, each checked across real processes: the test
// program starts itself again to run one of the disabled child tests below.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/SingleInstance.h"
#include "platform/testing/ProgramRecorder.h"
#include "tests/support/TestFiles.h"

namespace {

const char kKeyVariable[] = "ZELTO_TEST_INSTANCE_KEY";
const char kOutVariable[] = "ZELTO_TEST_ARGUMENTS_OUT";

std::string SelfPath() { return QFileInfo("/proc/self/exe").symLinkTarget().toStdString(); }

std::string UniqueKey(const char* what) {
  return std::string("ZeltoTest") + what + std::to_string(getpid()) + "x" + std::to_string(std::rand());
}

struct ChildResult {
  bool crashed = false;
  int exitCode = -1;
  std::string output;
  bool Passed() const { return !crashed && exitCode == 0 && output.find("[  PASSED  ] 1 test") != std::string::npos; }
};

// Runs one disabled test of this program in a child process with `key` in its environment.
ChildResult RunChild(const std::string& test, const std::string& key) {
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kKeyVariable, QString::fromStdString(key));
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QString::fromStdString(SelfPath()),
              {"--gtest_also_run_disabled_tests", QString::fromStdString("--gtest_filter=" + test)});
  ChildResult r;
  if (!child.waitForFinished(60000)) {
    child.kill();
    child.waitForFinished();
    return r;
  }
  r.crashed = child.exitStatus() == QProcess::CrashExit;
  r.exitCode = child.exitCode();
  r.output = child.readAll().toStdString();
  return r;
}

bool WaitFor(const std::function<bool()>& done, int ms = 10000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    usleep(10000);
  }
  return done();
}

// ---- Child tests, run only by the tests above them.

TEST(PlatformProcessChild, DISABLED_SecondStart) {
  const char* key = std::getenv(kKeyVariable);
  ASSERT_NE(key, nullptr);
  platform::SingleInstance instance(key);
  EXPECT_FALSE(instance.Acquire());
}

TEST(PlatformProcessChild, DISABLED_StartAndCrash) {
  const char* key = std::getenv(kKeyVariable);
  ASSERT_NE(key, nullptr);
  static platform::SingleInstance* instance = new platform::SingleInstance(key);
  ASSERT_TRUE(instance->Acquire());
  std::raise(SIGKILL);  // no clean-up: the lock and the socket stay behind
}

TEST(PlatformProcessChild, DISABLED_WriteArguments) {
  const char* out = std::getenv(kOutVariable);
  ASSERT_NE(out, nullptr);
  // The file reports no size, so it is read as a stream.
  const std::string cmdline = testing_support::ReadFileBytes("/proc/self/cmdline");
  ASSERT_FALSE(cmdline.empty());
  ASSERT_TRUE(platform::WriteFileAtomic(out, cmdline.data(), cmdline.size()));
}

// ---- The tests.

TEST(PlatformSingleInstance, ASecondStartRaisesTheFirstAndEnds) {
  const std::string key = UniqueKey("Second");
  {
    platform::SingleInstance first(key.c_str());
    ASSERT_TRUE(first.Acquire());
    int raised = 0;
    first.SetRaiseHandler([&] { ++raised; });
    const ChildResult second = RunChild("PlatformProcessChild.DISABLED_SecondStart", key);
    EXPECT_TRUE(second.Passed()) << second.output;
    EXPECT_TRUE(WaitFor([&] { return raised == 1; }));
    EXPECT_EQ(raised, 1);
  }
  // Once the first is gone the next start is the instance.
  platform::SingleInstance next(key.c_str());
  EXPECT_TRUE(next.Acquire());
}

TEST(PlatformSingleInstance, ACrashedInstanceDoesNotBlockTheStart) {
  const std::string key = UniqueKey("Crash");
  const ChildResult crashed = RunChild("PlatformProcessChild.DISABLED_StartAndCrash", key);
  EXPECT_TRUE(crashed.crashed) << crashed.output;
  platform::SingleInstance probe(key.c_str());
  const QString socket = QDir::temp().filePath(QString::fromStdString(probe.ServerName()));
  ASSERT_TRUE(QFileInfo::exists(socket)) << "the crash left no socket behind";
  ASSERT_TRUE(QFileInfo::exists(socket + ".lock"));

  platform::SingleInstance instance(key.c_str());
  ASSERT_TRUE(instance.Acquire());
  int raised = 0;
  instance.SetRaiseHandler([&] { ++raised; });
  const ChildResult second = RunChild("PlatformProcessChild.DISABLED_SecondStart", key);
  EXPECT_TRUE(second.Passed()) << second.output;
  EXPECT_TRUE(WaitFor([&] { return raised == 1; }));
}

TEST(PlatformStartProgram, ArgumentsReachTheProgramUnchanged) {
  testing_support::TempDir dir;
  const std::string out = dir.File("arguments");
  setenv(kOutVariable, out.c_str(), 1);
  const std::vector<std::string> kArguments = {
      "--gtest_also_run_disabled_tests",
      "--gtest_filter=PlatformProcessChild.DISABLED_WriteArguments",
      "two words",
      "say \"hi\"",
      "a;b",
      "'single' & | > out",
      "$HOME `id` *",
      "\x93\xFA\x96\x7B",  // 日本 in CP932
      "",
  };
  ASSERT_TRUE(platform::StartProgram(SelfPath().c_str(), kArguments));
  ASSERT_TRUE(WaitFor([&] { return platform::FileExists(out.c_str()); }, 60000));
  unsetenv(kOutVariable);

  // NUL-separated: the program itself, then each argument.
  std::string cmdline = testing_support::ReadFileBytes(out);
  std::vector<std::string> seen;
  for (size_t start = 0, end; start < cmdline.size(); start = end + 1) {
    end = cmdline.find('\0', start);
    if (end == std::string::npos) end = cmdline.size();
    seen.push_back(cmdline.substr(start, end - start));
  }
  ASSERT_EQ(seen.size(), kArguments.size() + 1);
  for (size_t i = 0; i < kArguments.size(); ++i) {
    const std::string expected = i == 7 ? "\xE6\x97\xA5\xE6\x9C\xAC" : kArguments[i];  // as UTF-8
    EXPECT_EQ(seen[i + 1], expected) << i;
  }
  EXPECT_EQ(dir.EntryCount(), 1);  // no shell wrote "out"
}

TEST(PlatformStartProgram, AProgramThatCannotStartIsReported) {
  testing_support::TempDir dir;
  testing_support::WriteFileBytes(dir.File("plain.txt"), "not a program");
  EXPECT_FALSE(platform::StartProgram(dir.File("missing").c_str(), {}));
  EXPECT_FALSE(platform::StartProgram(dir.File("plain.txt").c_str(), {}));
  EXPECT_FALSE(platform::StartProgram("", {}));
  EXPECT_FALSE(platform::StartProgram(SelfPath().c_str(), {"\x82"}));  // a cut double-byte character
}

}  // namespace

namespace {

TEST(PlatformStartProgram, ExecutableFilesAndTheRecorder) {
  testing_support::TempDir dir;
  testing_support::WriteFileBytes(dir.File("run"), "#!/bin/sh\n");
  testing_support::WriteFileBytes(dir.File("plain"), "text");
  ASSERT_EQ(chmod(dir.File("run").c_str(), 0755), 0);
  ASSERT_EQ(chmod(dir.File("plain").c_str(), 0644), 0);
  struct Case { std::string path; bool executable; };
  const Case kCases[] = {{dir.File("run"), true}, {dir.File("plain"), false}, {dir.File("missing"), false},
                         {dir.Path(), false}, {"", false}};
  for (const auto& c : kCases) EXPECT_EQ(platform::IsExecutableFile(c.path.c_str()), c.executable) << c.path;

  platform::testing::ScopedProgramRecorder recorder;
  EXPECT_TRUE(platform::StartProgram(dir.File("run").c_str(), {"1", "a b"}));
  recorder.Fail();
  EXPECT_FALSE(platform::StartProgram(dir.File("run").c_str(), {}));
  ASSERT_EQ(recorder.Calls().size(), 2u);
  EXPECT_EQ(recorder.Calls()[0].path, dir.File("run"));
  EXPECT_EQ(recorder.Calls()[0].arguments, (std::vector<std::string>{"1", "a b"}));
  EXPECT_TRUE(recorder.Calls()[1].arguments.empty());
}

}  // namespace
