#include "platform/Help.h"

#include "platform/testing/HelpRecorder.h"

namespace platform {
namespace {

HelpService& BuiltIn() {
  static testing::HelpRecorder recorder;
  return recorder;
}

HelpService* g_service = nullptr;

}  // namespace

HelpService& Help() { return g_service ? *g_service : BuiltIn(); }

HelpService* SetHelpService(HelpService* service) {
  HelpService* previous = g_service;
  g_service = service;
  return previous;
}

namespace testing {

bool HelpRecorder::Show(HelpCall::Kind kind, const char* helpFile, int32_t context) {
  std::string file = helpFile ? helpFile : "";
  bool ok = !file.empty() && failing_.count(file) == 0;
  if (ok) open_.insert(file);
  calls_.push_back({kind, file, context, ok});
  return ok;
}

bool HelpRecorder::ShowContents(const Window*, const char* helpFile) {
  return Show(HelpCall::Contents, helpFile, 0);
}

bool HelpRecorder::ShowContext(const Window*, const char* helpFile, int32_t context) {
  return Show(HelpCall::Context, helpFile, context);
}

bool HelpRecorder::ShowHelpOnHelp(const Window*, const char* helpFile) {
  return Show(HelpCall::HelpOnHelp, helpFile, 0);
}

bool HelpRecorder::Quit(const Window*, const char* helpFile) {
  std::string file = helpFile ? helpFile : "";
  bool ok = open_.erase(file) > 0;
  calls_.push_back({HelpCall::Quit, file, 0, ok});
  return ok;
}

}  // namespace testing
}  // namespace platform
