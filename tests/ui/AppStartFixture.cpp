#include "tests/ui/AppStartFixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "formats/DataFileRW.h"
#include "tests/support/EditableTrace.h"

namespace apptest {

using platform::testing::WindowDriver;

StandInView* OpenStandInView(ZeltoFrame& frame, int32_t kind) {
  auto* view = new StandInView(frame.GetClient(), kind);
  EXPECT_TRUE(view->Create());
  view->ShowWindow(platform::kSwShow);
  WindowDriver::Drain();
  return view;
}

std::unique_ptr<ZeltoOtdrData> MakeTrace(const std::string& path, bool tpa) {
  auto t = std::make_unique<ZeltoOtdrData>();
  EXPECT_TRUE(BuildEditableTrace(*t));
  t->FileType = 10;
  if (tpa) t->SetApproximationMethod(1);
  t->Modified = 0;
  std::snprintf(t->Path, sizeof t->Path, "%s", path.c_str());
  return t;
}

std::string WriteTraceFile(const std::string& path, bool tpa) {
  auto t = MakeTrace(path, tpa);
  DataFileRW io;
  EXPECT_EQ(io.Save(path.c_str(), *t), 1) << path;
  return path;
}

std::string UniqueInstanceKey(const char* tag) {
  return std::string("ZeltoUiTest") + tag + std::to_string(getpid()) + "x" + std::to_string(std::rand());
}

int RunOwlMain(const std::string& programDir, const char* keyTag, std::function<void(ZeltoApp&)> started,
               const std::vector<std::string>& args) {
  StartOptions options;
  options.programDirectory = programDir.c_str();
  const std::string key = UniqueInstanceKey(keyTag);
  options.instanceKey = key.c_str();
  options.started = std::move(started);
  std::vector<std::string> text = {"zelto"};
  text.insert(text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& t : text) argv.push_back(t.data());
  argv.push_back(nullptr);
  return OwlMain(static_cast<int>(text.size()), argv.data(), options);
}

void AppStart::WriteIni(const std::string& text) { testing_support::WriteFileBytes(IniPath(), text); }

void AppStart::Start(std::vector<std::string> args) {
  global = std::make_unique<GlobalObject>();
  gGlobalObject = global.get();
  global->UseProgramDirectory(dir.Path().c_str());
  global->CreateAll();
  app = std::make_unique<ZeltoApp>(std::move(args));
  app->InitMainWindow();
  app->InitInstance();
  WindowDriver::Drain();
}

void AppStart::CloseViews() {
  for (int32_t kind = ViewTraceView; kind <= ViewEventList; ++kind)
    if (Client().GetView(kind)) Client().ToggleView(kind);
  WindowDriver::Drain();
}

void CommandStates::SetUp() {
  Start();
  CloseViews();
  previous_ = SetReportStepper(&stepper);
}

void CommandStates::TearDown() {
  SetReportStepper(previous_);
  AppStart::TearDown();
}

void AppStart::Stop() {
  app.reset();
  WindowDriver::Drain();
  global.reset();
  gGlobalObject = nullptr;
}

}  // namespace apptest
