// The program started in-process on the offscreen screen: the run's state made in a scratch
// program directory, then the application's main window and instance steps, as the entry
// routine runs them, but with the test in charge instead of the event loop.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GlobalObject.h"
#include "core/UpdateBroadcast.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "platform/MdiChild.h"
#include "platform/testing/WindowDriver.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestFiles.h"
#include "trace/ZeltoOtdrData.h"
#include "ui/ZeltoApp.h"
#include "ui/ZeltoFrame.h"
#include "ui/ZeltoMDIClient.h"

namespace apptest {

// A view of one of the kinds the program keeps at most one of, as the real views register.
class StandInView : public platform::MdiChild, public UpdateReceiver {
 public:
  StandInView(platform::MdiClient& client, int32_t kind) : platform::MdiChild(client, "View"), kind_(kind) {
    SetPlacement(10, 10, 200, 150);
    SetDeleteOnClose(true);
  }
  void SetupWindow() override {
    platform::MdiChild::SetupWindow();
    SetUpdateReceiver(kind_, this);
  }
  void CleanupWindow() override {
    if (GetUpdateReceiver(kind_) == this) SetUpdateReceiver(kind_, nullptr);
    platform::MdiChild::CleanupWindow();
  }
  void UpdateView(int32_t code) override { codes.push_back(code); }
  std::vector<int32_t> codes;

 private:
  int32_t kind_;
};

// Makes, shows and activates a stand-in view of that kind in the client.
StandInView* OpenStandInView(ZeltoFrame& frame, int32_t kind);

// A VTD file of a small editable trace; its approximation method is TPA when tpa is set.
std::string WriteTraceFile(const std::string& path, bool tpa = false);
// A record of that trace for Attach, named by path.
std::unique_ptr<ZeltoOtdrData> MakeTrace(const std::string& path, bool tpa = false);

class AppStart : public ::testing::Test {
 protected:
  void TearDown() override { Stop(); }

  // Writes the program INI (its whole text) into the scratch directory before Start.
  void WriteIni(const std::string& text);
  // The run's state, then the application's two start steps with these arguments.
  void Start(std::vector<std::string> args = {});
  void Stop();
  // Closes every open view (the start opens all four), for checks on the bare client.
  void CloseViews();

  ZeltoFrame& Frame() { return *app->GetMainWindow(); }
  ZeltoMDIClient& Client() { return *gMdiClient; }
  std::string IniPath() const { return dir.File("KX6604B.INI"); }

  testing_support::TempDir dir;
  std::unique_ptr<GlobalObject> global;
  std::unique_ptr<ZeltoApp> app;
};

// The report workflow as a command test needs it: a log of the steps it was asked for, and
// whether its master window holds traces.
struct StubReportStepper : ReportStepper {
  std::vector<std::string> log;
  bool master = false;
  void NextStep() override { log.push_back("next"); }
  void CancelReport() override { log.push_back("cancel"); }
  bool MasterHasTraces() const override { return master; }
};

// The program started with the trace view the start opened closed again (the tests open the
// views they want, often as stand-ins) and the stub in place of the report workflow.
class CommandStates : public AppStart {
 protected:
  void SetUp() override;
  void TearDown() override;

  StubReportStepper stepper;

 private:
  ReportStepper* previous_ = nullptr;
};

}  // namespace apptest
