#include "platform/Application.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <string>
#include <vector>

#include <QCoreApplication>

namespace {

constexpr const char* kCommaLocale = "de_DE.UTF-8";

// Runs in a fresh process started by the test below, with LC_ALL set to a locale whose decimal
// separator is a comma: Qt takes that locale when it starts, and the application must put
// numbers back to the C locale.
TEST(PlatformApplicationChild, DISABLED_NumbersStayCAfterStart) {
  ASSERT_NE(QCoreApplication::instance(), nullptr);
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  EXPECT_STRNE(std::setlocale(LC_CTYPE, nullptr), "C");  // the user's locale did apply
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", 1.25);
  EXPECT_STREQ(buf, "1.250");
  double v = 0;
  EXPECT_EQ(std::sscanf("2.5", "%lf", &v), 1);
  EXPECT_EQ(v, 2.5);
  EXPECT_EQ(std::strtod("0.125", nullptr), 0.125);
}

TEST(PlatformApplication, NumericLocaleIsCEvenUnderADecimalCommaLocale) {
  locale_t probe = newlocale(LC_ALL_MASK, kCommaLocale, nullptr);
  if (!probe) GTEST_SKIP() << kCommaLocale << " is not installed";
  freelocale(probe);
  // Everything the child needs is made before fork: between fork and exec only exec runs.
  std::vector<std::string> env = {std::string("LC_ALL=") + kCommaLocale};
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "LC_ALL=", 7) != 0) env.push_back(*e);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string arg0 = "test_platform", arg1 = "--gtest_also_run_disabled_tests",
              arg2 = "--gtest_filter=PlatformApplicationChild.*";
  char* argv[] = {arg0.data(), arg1.data(), arg2.data(), nullptr};
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    execve("/proc/self/exe", argv, envp.data());
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child test failed (its output is above)";
}

}  // namespace
