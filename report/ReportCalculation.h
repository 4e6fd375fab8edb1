// The automatic calculation of a report run on all cores: each step (one core, or one core and
// direction) is a job that a worker thread computes on trace records of its own into a result
// of its own; the user-interface thread takes the finished results into the report strictly in
// the order of the steps, so that the report ends exactly as a step-by-step run leaves it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "core/ZeltoAppData.h"
#include "report/MasterFile.h"
#include "report/ReportLossData.h"
#include "trace/TraceServices.h"

class ReportData;

// One step of the calculation and what it found: the core's part of the value table as the
// step leaves it, the master it rebuilt (Marker Editing methods), the core's usable flag and
// the outcome. A step writes nothing else.
struct CalcJob {
  int32_t Method = 0;     // CalcMethodKind
  int32_t Mode = 0;       // the report mode the step runs for
  int32_t Core = 0;
  int32_t Direction = -1;  // Reference Distance: the direction of the step; -1 both
  int32_t Values[kLossValuesPerCore] = {};
  std::unique_ptr<MasterFileData> Master;
  // What of Master the step wrote: the events below Events[d] for direction d, core 0's
  // connector and used flags of direction 0 below Flags, the event count and the start name
  // of direction d when Count[d] and StartName[d] are set.
  int32_t Events[2] = {0, 0};
  int32_t Flags = 0;
  int32_t Count[2] = {0, 0};
  int32_t StartName[2] = {0, 0};
  int32_t Usable = -1;         // the core's usable flag afterwards; -1 unchanged
  int32_t UnusableFrom = -1;   // a load failure: this core and every later one not usable
  int32_t Status = -1;         // CalcStatus afterwards; -1 unchanged
  int32_t LoadDirection = -1;  // the direction whose trace did not load, with its result
  int32_t LoadResult = 0;
  int32_t CurrentDirection = -1;
  int32_t Stop = 0;            // the calculation ends with this step
  std::vector<std::pair<int32_t, int32_t>> Warnings;  // reader notices, shown when merged
};

// The trace services of a calculation: a settings record of its own (the program's as it was
// when the calculation began, with the report running), its own engine, the saturation trace
// that the step names, and no windows. A reader's notice goes to the services it was made
// from when given (a step on their thread), else into the job, to be shown when it is merged.
class CalculationServices final : public TraceServices {
 public:
  CalculationServices(const ZeltoAppData& settings, TraceServices* forward);

  ZeltoAppData& Settings() override { return settings_; }
  const ZeltoOtdrData* CurrentTrace() override { return nullptr; }
  const ZeltoOtdrData* ReportTrace() override { return saturation_; }
  void PlaceLossMarkers(ZeltoOtdrData&) override {}
  void ShowError(int32_t) override {}
  void ShowWarning(int32_t first, int32_t second) override;
  void BroadcastUpdate(int32_t) override {}

  void SetSaturationTrace(const ZeltoOtdrData* trace) { saturation_ = trace; }
  void SetJob(CalcJob* job) { job_ = job; }

 private:
  ZeltoAppData settings_;
  TraceServices* forward_;
  const ZeltoOtdrData* saturation_ = nullptr;
  CalcJob* job_ = nullptr;
};

class ReportCalculation {
 public:
  explicit ReportCalculation(ReportData& report);
  // Cancels a calculation that still runs.
  ~ReportCalculation();
  ReportCalculation(const ReportCalculation&) = delete;
  ReportCalculation& operator=(const ReportCalculation&) = delete;

  // StartCalculation on the report and, with more than one thread, the workers: threads 0 the
  // hardware's count, 1 every step on the calling thread inside Step. Returns 1.
  int32_t Start(int32_t threads = 0);
  // Takes the finished steps into the report in their order, waiting a little for the next
  // one; non-zero while steps remain, 0 when the calculation is over or stopped.
  int32_t Step();
  // Stops and joins the workers; what was taken stays in the report.
  void Cancel();

  int32_t GetThreadCount() const { return threads_; }
  // Steps taken into the report so far (parallel runs).
  int32_t GetMergedSteps() const { return merged_; }
  // Workers still running.
  bool HasWorkers() const { return !workers_.empty(); }

 private:
  void Work();
  std::unique_ptr<CalcJob> MakeJob(int32_t index) const;
  void JoinWorkers();

  ReportData& report_;
  int32_t method_ = 0;
  int32_t directions_ = 1;
  int32_t jobCount_ = 0;
  int32_t threads_ = 1;
  int32_t merged_ = 0;
  bool serial_ = true;
  bool finished_ = false;
  // Two-way Marker Editing: the steps after core 0 read the flags core 0 writes, so they wait
  // for core 0 and start from the master as it left it.
  bool waitForFirst_ = false;
  std::unique_ptr<ZeltoAppData> settings_;
  std::unique_ptr<MasterFileData> master_;

  std::mutex mutex_;
  std::condition_variable ready_;
  std::vector<std::unique_ptr<CalcJob>> results_;
  bool masterReady_ = false;
  std::atomic<int32_t> next_{0};
  std::atomic<bool> cancel_{false};
  std::vector<std::thread> workers_;
};
