/*
 * Starts programs through a replaceable function pointer, and checks whether a file can be run.
 * StartProgram uses g_starter when it is set, else StartDetached. A ScopedProgramRecorder installs
 * Record there while it lives.
 */
#include "platform/Process.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QStringList>

#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/testing/ProgramRecorder.h"

namespace platform {

namespace {

ProgramStarter g_starter = nullptr;

bool StartDetached(const std::string& cp932Path, const std::vector<std::string>& cp932Arguments) {
  const std::string program = NativePath(cp932Path.c_str());
  if (program.empty()) return false;
  QStringList arguments;
  for (const std::string& a : cp932Arguments) {
    std::string utf8;
    // One argument that does not convert exactly cancels the start, so no program runs with
    // altered text.
    if (!Cp932ToUtf8Exact(a, utf8)) return false;
    arguments << QString::fromStdString(utf8);
  }
  return QProcess::startDetached(QString::fromStdString(program), arguments);
}

}  // namespace

bool StartProgram(const char* cp932Path, const std::vector<std::string>& cp932Arguments) {
  if (!cp932Path) return false;
  return (g_starter ? g_starter : &StartDetached)(cp932Path, cp932Arguments);
}

bool IsExecutableFile(const char* cp932Path) {
  if (!cp932Path) return false;
  const std::string native = NativePath(cp932Path);
  struct stat st {};
  // stat follows symbolic links, so a link to a regular file passes. Directories must be refused
  // here, since X_OK on them means search permission.
  if (native.empty() || ::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return ::access(native.c_str(), X_OK) == 0;
}

ProgramStarter SetProgramStarter(ProgramStarter starter) {
  ProgramStarter old = g_starter;
  g_starter = starter;
  return old;
}

namespace testing {

ScopedProgramRecorder* ScopedProgramRecorder::current_ = nullptr;

// Saving both the starter and the outer recorder lets recorders nest, provided they are destroyed
// in reverse order.
ScopedProgramRecorder::ScopedProgramRecorder() : previous_(SetProgramStarter(&Record)), outer_(current_) {
  current_ = this;
}

ScopedProgramRecorder::~ScopedProgramRecorder() {
  current_ = outer_;
  SetProgramStarter(previous_);
}

bool ScopedProgramRecorder::Record(const std::string& cp932Path, const std::vector<std::string>& cp932Arguments) {
  if (!current_) return false;
  current_->calls_.push_back({cp932Path, cp932Arguments});
  // A call is recorded even when failing_ makes it report failure.
  return !current_->failing_;
}

}  // namespace testing

}  // namespace platform
