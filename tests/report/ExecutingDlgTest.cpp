// The step-wise progress dialog on its real timer, and the calculating dialog driving the
// parallel calculation of a synthetic cable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/ZeltoLib.h"
#include "platform/DialogTemplate.h"
#include "platform/Window.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/WindowDriver.h"
#include "report/ExecutingDlg.h"
#include "report/ReportData.h"
#include "report/RptCalculatingDlg.h"
#include "tests/core/GlobalFixture.h"
#include "tests/report/CalculationFixture.h"
#include "tests/report/ReportFlowFakes.h"

namespace {

using namespace calc_testing;
using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;
using platform::testing::WindowDriver;

// A job of a given number of steps that counts what the dialog asked of it.
class CountingJob final : public ExecutingDlg {
 public:
  // A negative step count makes a job that does not finish by itself. A start result of 1 says
  // there are steps to run.
  CountingJob(int32_t steps, int32_t startResult = 1) : ExecutingDlg(nullptr), total(steps), startResult(startResult) {}
  int32_t Start() override {
    ++starts;
    if (onStart) onStart(*this);
    return startResult;
  }
  // The depth is raised around the hook. If a tick handled inside the hook entered Step again, it
  // would reach 2, and maxDepth keeps that after both calls have returned.
  int32_t Step() override {
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    ++steps;
    if (onStep) onStep(*this);
    --depth;
    // Returns 1 while more steps are wanted. With a total of 4, calls one to three return 1 and
    // the fourth returns 0.
    return total < 0 || steps < total ? 1 : 0;
  }
  void Abort() override { ++aborts; }

  int32_t total, startResult;
  int32_t starts = 0, steps = 0, aborts = 0, depth = 0, maxDepth = 0;
  std::function<void(CountingJob&)> onStart, onStep;
};

// The timer serves as the sign of life: the dialog stops it when it ends, so these helpers can
// poll it.
bool Running(DialogDriver& d) { return WindowDriver(d.Target()).HasTimer(kExecutingTimer); }

// Event-loop passes until the dialog has ended itself (or until the condition holds).
void PumpWhile(DialogDriver& d, const std::function<bool()>& more) {
  // The pass limit keeps a dialog that fails to end from hanging the run. The condition is read
  // before a pass and not after the last one, so a caller that needs the final state must read it
  // once more.
  for (int32_t pass = 0; pass < 1000000 && Running(d) && more(); ++pass) WindowDriver::ProcessEvents();
}
// Has the signature of a dialog script, so tests pass it to Expect directly.
void RunToItsEnd(DialogDriver& d) {
  PumpWhile(d, [] { return true; });
}

class ExecutingDlgTest : public GlobalFixture {};

TEST_F(ExecutingDlgTest, TemplateCaptionTextsAndTimer) {
  for (int32_t language : {LanguageEnglish, LanguageJapanese}) {
    // The language is set before the job is made, so the dialog takes its texts in that language.
    Lib().SetLanguage(language);
    CountingJob job(1);
    ScriptedDialogs script;
    script.Expect(kExecutingDlgTemplate, [&](DialogDriver& d) {
      EXPECT_EQ(d.Caption(), Lib().GetText(257));
      EXPECT_EQ(d.Text(kIdDlgCancel), Lib().GetText(35));
      EXPECT_EQ(d.Text(kIdExecutingText1), "");
      EXPECT_EQ(d.Text(kIdExecutingText2), "");
      // Template places are in dialog units, which depend on the dialog's font. The expected
      // pixels are therefore computed from the job's own base units.
      const platform::DialogBaseUnits& base = job.BaseUnits();
      const platform::Rect cancel = platform::DialogRectToPixels(60, 42, 51, 14, base);
      EXPECT_EQ(d.Place(kIdDlgCancel).left, cancel.left);
      EXPECT_EQ(d.Place(kIdDlgCancel).top, cancel.top);
      const platform::Rect text2 = platform::DialogRectToPixels(27, 21, 117, 18, base);
      EXPECT_EQ(d.Place(kIdExecutingText2).right - d.Place(kIdExecutingText2).left, text2.right - text2.left);
      // A period of 0 puts no wait between steps, so a job runs as fast as the message loop turns.
      EXPECT_EQ(WindowDriver(d.Target()).TimerPeriod(kExecutingTimer), 0);
      RunToItsEnd(d);
    }, 1);
    EXPECT_EQ(job.Execute(), 1);
  }
}

TEST_F(ExecutingDlgTest, StartThenStepsUntilTheJobIsDone) {
  struct Case {
    int32_t startResult, steps;
    int32_t expectedSteps;
  };
  // A job whose Start returns 0 is done without a Step.
  const Case cases[] = {{0, 5, 0}, {1, 1, 1}, {1, 4, 4}};
  for (const Case& c : cases) {
    CountingJob job(c.steps, c.startResult);
    ScriptedDialogs script;
    script.Expect(kExecutingDlgTemplate, RunToItsEnd, 1);
    EXPECT_EQ(job.Execute(), 1);
    EXPECT_EQ(job.starts, 1);
    EXPECT_EQ(job.steps, c.expectedSteps);
    // Abort belongs to Cancel. A job that finishes, even without a single step, does not get it.
    EXPECT_EQ(job.aborts, 0);
  }
}

TEST_F(ExecutingDlgTest, CancelStopsTheStepsAndAbortsOnce) {
  const std::vector<std::function<void(DialogDriver&)>> ways = {
      [](DialogDriver& d) { d.Click(kIdDlgCancel); },
      [](DialogDriver& d) { d.PressEscape(); },
      [](DialogDriver& d) { d.CloseBox(); },
  };
  for (size_t i = 0; i < ways.size(); ++i) {
    // An endless job can end through Cancel alone, so the result 2 cannot be mixed up with a
    // normal finish.
    CountingJob job(-1);
    int32_t stepsAtCancel = -1;
    ScriptedDialogs script;
    script.Expect(kExecutingDlgTemplate, [&](DialogDriver& d) {
      // Waits for three steps, so that Cancel arrives in the middle of the work and not before
      // Start.
      PumpWhile(d, [&] { return job.steps < 3; });
      stepsAtCancel = job.steps;
      ways[i](d);
      // Gives a tick that was already under way the chance to arrive. If it still caused a step,
      // the count would differ from stepsAtCancel.
      for (int32_t pass = 0; pass < 5; ++pass) WindowDriver::ProcessEvents();
    }, 2);
    EXPECT_EQ(job.Execute(), 2) << "way " << i;
    EXPECT_EQ(job.aborts, 1) << "way " << i;
    EXPECT_EQ(job.steps, stepsAtCancel) << "no step after Cancel, way " << i;
  }
}

TEST_F(ExecutingDlgTest, OnlyTheJobEndsItWithOne) {
  // Enter with no button to take it sends command 1: the job goes on.
  CountingJob job(20);
  ScriptedDialogs script;
  script.Expect(kExecutingDlgTemplate, [&](DialogDriver& d) {
    // Command 1 is the standard OK command, which a plain dialog would answer by closing. With 20
    // steps, the job still has work left after the one pass that follows.
    platform::SendCommand(d.Target(), 1);
    WindowDriver::ProcessEvents();
    EXPECT_TRUE(Running(d));
    RunToItsEnd(d);
  }, 1);
  EXPECT_EQ(job.Execute(), 1);
  EXPECT_EQ(job.steps, 20);
}

TEST_F(ExecutingDlgTest, StepThatRunsTheMessageLoopIsNotEnteredAgain) {
  // As a step that shows a message box does: the loop runs inside the step.
  CountingJob job(3);
  job.onStep = [](CountingJob&) {
    // With a zero period, twenty passes offer many ticks while the step is still running. They
    // must be ignored, not saved up: the job still makes exactly 3 steps.
    for (int32_t pass = 0; pass < 20; ++pass) WindowDriver::ProcessEvents();
  };
  ScriptedDialogs script;
  script.Expect(kExecutingDlgTemplate, RunToItsEnd, 1);
  EXPECT_EQ(job.Execute(), 1);
  EXPECT_EQ(job.steps, 3);
  EXPECT_EQ(job.maxDepth, 1);

  // A Cancel that comes while a step runs takes effect once the step has returned.
  CountingJob cancelled(-1);
  // The start value differs from every count, so a hook that was not reached cannot pass for "no
  // abort yet".
  int32_t abortsInStep = -1;
  cancelled.onStep = [&](CountingJob& j) {
    // Sends Cancel from inside the second step and reads the abort count before returning. It must
    // still be 0, since aborting here would pull the job's data away from under its own step.
    // After the return there is one abort and no third step.
    if (j.steps != 2) return;
    platform::SendCommand(j, kIdDlgCancel);
    WindowDriver::ProcessEvents();
    abortsInStep = j.aborts;
  };
  ScriptedDialogs again;
  again.Expect(kExecutingDlgTemplate, RunToItsEnd, 2);
  EXPECT_EQ(cancelled.Execute(), 2);
  EXPECT_EQ(abortsInStep, 0);
  EXPECT_EQ(cancelled.aborts, 1);
  EXPECT_EQ(cancelled.steps, 2);
}

TEST_F(ExecutingDlgTest, StatusTextsAreSetAndCleared) {
  CountingJob job(3);
  std::vector<std::string> seen;
  job.onStart = [](CountingJob& j) {
    j.SetStatusText1("first");
    j.SetStatusText2("second");
  };
  job.onStep = [&](CountingJob& j) {
    if (j.steps == 2) j.SetStatusText1(nullptr);
  };
  ScriptedDialogs script;
  script.Expect(kExecutingDlgTemplate, [&](DialogDriver& d) {
    // Start has not necessarily run when the driver gets the dialog, so the first reading waits
    // for it.
    PumpWhile(d, [&] { return job.starts == 0; });
    seen.push_back(d.Text(kIdExecutingText1) + "|" + d.Text(kIdExecutingText2));
    // The job has 3 steps, so at the second one the dialog is still open and its texts can be
    // read.
    PumpWhile(d, [&] { return job.steps < 2; });
    seen.push_back(d.Text(kIdExecutingText1) + "|" + d.Text(kIdExecutingText2));
    RunToItsEnd(d);
  }, 1);
  EXPECT_EQ(job.Execute(), 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"first|second", "|second"}));
}

class RptCalculatingDlgTest : public GlobalFixture {};

TEST_F(RptCalculatingDlgTest, RunsTheWholeCalculationAsTheSerialRunDoes) {
  CableOptions options;
  options.Cores = 5;
  Cable cable(options);
  cable.UseReferenceDistanceMethod();
  // Five cores starting at 21 must be named 21 to 25, which shows that the status text uses core
  // numbers and not indexes.
  cable.Report().SetStartCoreNo(21);
  // The serial run and each dialog run work on their own report, so a value left by one cannot
  // hide a gap in another.
  ReportData serial(&cable.Report());
  serial.CalculateAll();
  const CalcOutcome expected = OutcomeOf(serial);

  for (int32_t threads : {1, 4}) {
    ReportData report(&cable.Report());
    RptCalculatingDlg dialog(nullptr, report, threads);
    std::string text1;
    std::vector<int32_t> cores;  // as status text 2 named them
    ScriptedDialogs script;
    script.Expect(kExecutingDlgTemplate, [&](DialogDriver& d) {
      // Returns true in every case so that it can serve as the pump condition, which makes it read
      // the texts before each pass.
      const auto read = [&] {
        text1 = d.Text(kIdExecutingText1);
        const std::string t = d.Text(kIdExecutingText2);
        const std::string prefix = Lib().GetText(259) + std::string(" ");
        // Tests that the text begins with the prefix. The number after it is the core.
        if (t.rfind(prefix, 0) == 0) {
          const int32_t n = std::atoi(t.c_str() + prefix.size());
          // Notes changes only, so a core still shown on the next read is not entered twice.
          if (cores.empty() || cores.back() != n) cores.push_back(n);
        }
        return true;
      };
      PumpWhile(d, read);
      // Workers may finish every core before the second tick, which then names its core and
      // ends the dialog in the same pass.
      read();
    }, 1);
    EXPECT_EQ(dialog.Execute(), 1);
    EXPECT_EQ(text1, Lib().GetText(258));
    // Must stop the test here, because front() and back() of an empty vector are undefined.
    ASSERT_FALSE(cores.empty());
    EXPECT_EQ(cores.front(), 21) << "threads " << threads;
    // Several workers can finish more than one core between two ticks, so numbers may be skipped.
    // Order and range hold for both thread counts, while the full count is checked for one thread
    // alone.
    EXPECT_TRUE(std::is_sorted(cores.begin(), cores.end()));
    EXPECT_LE(cores.back(), 25);
    if (threads == 1) {
      EXPECT_EQ(cores.size(), 5u) << "one core a tick";
    }
    EXPECT_EQ(Difference(OutcomeOf(report), expected), "") << "threads " << threads;
    EXPECT_FALSE(dialog.Calculation().HasWorkers());
  }
}

TEST_F(RptCalculatingDlgTest, CancelJoinsTheWorkersAndKeepsWhatWasTaken) {
  CableOptions options;
  // Twelve cores leave work over when Cancel comes right after the first tick.
  options.Cores = 12;
  Cable cable(options);
  cable.UseReferenceDistanceMethod();
  ReportData serial(&cable.Report());
  serial.CalculateAll();

  {
    // Whatever threads the window system starts for a first dialog are there before counting.
    CountingJob warmUp(1);
    ScriptedDialogs script;
    script.Expect(kExecutingDlgTemplate, RunToItsEnd, 1);
    warmUp.Execute();
  }
  ReportData report(&cable.Report());
  // Counted before the dialog runs and after the warm-up, so that the difference comes from the
  // calculation's workers.
  const int32_t threadsBefore = flow_testing::ProgramThreadCount();
  int32_t threadsWhileRunning = 0;
  RptCalculatingDlg dialog(nullptr, report, 4);
  ScriptedDialogs script;
  script.Expect(kExecutingDlgTemplate, [&](DialogDriver& d) {
    PumpWhile(d, [&] { return d.Text(kIdExecutingText1).empty(); });  // the first tick started it
    threadsWhileRunning = flow_testing::ProgramThreadCount();
    d.Click(kIdDlgCancel);
  }, 2);
  EXPECT_EQ(dialog.Execute(), 2);
  // Asks for one extra thread and not four, since some workers may already have finished when the
  // count is taken.
  EXPECT_GE(threadsWhileRunning, threadsBefore + 1);
  EXPECT_FALSE(dialog.Calculation().HasWorkers());
  EXPECT_EQ(flow_testing::ProgramThreadCount(), threadsBefore) << "no worker left";

  // The cores taken before Cancel hold the serial run's values, the others none.
  ASSERT_LT(report.CalcCore, 12) << "cancelled before the end";
  for (int32_t core = 0; core < 12; ++core) {
    const int32_t* got = report.CoreValues(core);
    const int32_t* want = serial.CoreValues(core);
    for (int32_t i = 0; i < kLossValuesPerCore; ++i) {
      // Cores are taken in order, so CalcCore is the border. If it is 3, cores 0 to 2 must equal
      // the serial run and cores 3 to 11 must hold no value, with no half-filled core between
      // them.
      if (core < report.CalcCore)
        ASSERT_EQ(got[i], want[i]) << "core " << core;
      else
        ASSERT_EQ(got[i], kNoValue) << "core " << core;
    }
  }
}

}  // namespace
