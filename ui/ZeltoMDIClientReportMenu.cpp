// ZeltoMDIClient: the Report menu and the remote-control command. The menu starts the report
// workflow; while a report runs its title is greyed, so the handlers need no enablers.
#include <cstdio>
#include <string>
#include <vector>

#include "core/GlobalObject.h"
#include "core/ZeltoAppData.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "report/ReportFlow.h"
#include "ui/ZeltoMDIClient.h"

namespace {

constexpr char kRemoteProgram[] = "REMOTE.EXE";
// The name the program has where it was built for Linux.
constexpr char kRemoteProgramLinux[] = "remote";

}  // namespace

std::string RemoteProgramPath(const char* programDirectory) {
  if (!programDirectory || !*programDirectory) return "";
  // File names on Linux keep their case: the Windows name is matched as its system would.
  std::vector<std::string> names;
  if (platform::ListDirectory(programDirectory, kRemoteProgram, platform::ListKind::Files, names))
    for (const std::string& name : names) {
      const std::string path = platform::JoinPath(programDirectory, name);
      if (platform::IsExecutableFile(path.c_str())) return path;
    }
  const std::string path = platform::JoinPath(programDirectory, kRemoteProgramLinux);
  return platform::IsExecutableFile(path.c_str()) ? path : "";
}

void ZeltoMDIClient::CmTotalTable() { gReportFlow->StartTotalTable(); }

void ZeltoMDIClient::CmWaveformPrint() { gReportFlow->StartWaveformReport(); }

void ZeltoMDIClient::CmTotalTableLayout() { gReportFlow->StartTableLayout(); }

void ZeltoMDIClient::CmPageSetup() { gReportFlow->StartWaveLayout(); }

void ZeltoMDIClient::CmRemote() {
  const std::string path = RemoteProgramPath(gGlobalObject ? gGlobalObject->GetProgramDirectory() : "");
  if (path.empty()) return;
  char language[16];
  std::snprintf(language, sizeof language, "%d", gAppData ? gAppData->Language : 0);
  // The path and the language go as two arguments: no shell reads them.
  platform::StartProgram(path.c_str(), {language});
}

void ZeltoMDIClient::CeRemote(platform::CommandEnabler& ce) {
  ce.Enable(!RemoteProgramPath(gGlobalObject ? gGlobalObject->GetProgramDirectory() : "").empty());
}
