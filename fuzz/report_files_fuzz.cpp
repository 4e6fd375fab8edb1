// The master file (*.STD) and item file (*.ITM) readers over arbitrary bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Files.h"
#include "report/ReportData.h"

namespace {

std::string& InputPath() {
  static std::string path = [] {
    char tmpl[] = "/tmp/zelto_report_fuzz_XXXXXX";
    int fd = mkstemp(tmpl);
    if (fd >= 0) close(fd);
    return std::string(tmpl);
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ReportData* global = [] {
    auto* r = new ReportData();
    InstallGlobalReportData(r);
    return r;
  }();
  const std::string& path = InputPath();
  if (!platform::WriteFileAtomic(path.c_str(), data, size)) return 0;

  auto master = std::make_unique<MasterFile>();
  // The first byte picks the master the file must match, so that taking a file is reached too.
  if (size > 0) {
    master->SetMeasMode(data[0] & 1);
    master->SetEventNum((data[0] >> 1) & 7);
  }
  master->Read(path.c_str());
  MasterFile::ReadLabel(path.c_str());
  global->ReadItemFile(path.c_str());
  ItemFile::ReadLabel(path.c_str());
  return 0;
}
