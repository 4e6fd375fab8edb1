/*
 * Builds trace records and files for the UI tests and runs the program in-process. Start puts up
 * the global state and then the application on it; Stop takes them down in reverse. Any INI text
 * has to be written before Start.
 */
#include "tests/ui/AppStartFixture.h"

#include <cstdio>
#include <cstdlib>

#include "formats/DataFileRW.h"
#include "tests/support/EditableTrace.h"

namespace apptest {

using platform::testing::WindowDriver;

// The view deletes itself on close, so callers must not delete the returned pointer or use it
// afterwards.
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
  // Cleared after the build and method steps, so the record starts unmodified whatever they did to
  // the flag.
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
  // Relies on the view kinds being consecutive; kinds without a view are skipped, so the toggle
  // only closes.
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
  // Put back while the stub, a fixture member, still exists.
  SetReportStepper(previous_);
  AppStart::TearDown();
}

void AppStart::Stop() {
  // The application goes before the global state it was started on.
  app.reset();
  WindowDriver::Drain();
  global.reset();
  gGlobalObject = nullptr;
}

}  // namespace apptest
