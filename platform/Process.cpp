#include "platform/Process.h"

#include <QProcess>
#include <QStringList>

#include "platform/Files.h"
#include "platform/Text.h"

namespace platform {

bool StartProgram(const char* cp932Path, const std::vector<std::string>& cp932Arguments) {
  const std::string program = NativePath(cp932Path);
  if (program.empty()) return false;
  QStringList arguments;
  for (const std::string& a : cp932Arguments) {
    std::string utf8;
    if (!Cp932ToUtf8Exact(a, utf8)) return false;
    arguments << QString::fromStdString(utf8);
  }
  return QProcess::startDetached(QString::fromStdString(program), arguments);
}

}  // namespace platform
