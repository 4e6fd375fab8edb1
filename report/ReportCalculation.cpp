/*
 * Hands numbered jobs to worker threads through one atomic counter and merges their results on the
 * thread that calls Step. A worker puts its finished job into the slot of its index, and Step
 * empties the slots from the lowest index up, so a slow job holds back the later ones. mutex_
 * guards the slots and masterReady_. With one thread there are no workers or slots, and Step calls
 * the report's own step methods.
 */
#include "report/ReportCalculation.h"

#include <algorithm>
#include <chrono>

#include "report/ReportData.h"
#include "trace/ZeltoOtdrData.h"

namespace {

// How long one Step waits for the next result before it hands control back.
constexpr std::chrono::milliseconds kStepWait{20};

}  // namespace

ReportCalculation::ReportCalculation(ReportData& report) : report_(report) {}

ReportCalculation::~ReportCalculation() { Cancel(); }

int32_t ReportCalculation::Start(int32_t threads) {
  Cancel();
  report_.StartCalculation();
  masterReady_ = false;
  method_ = report_.GetCalcMethod();
  directions_ = report_.GetDirectionCount();
  const int32_t cores = report_.GetCalcCoreCount();
  // Reference Distance counts a job per core and direction: 12 cores two way make 24 jobs, and
  // MakeJob turns index 5 back into core 2, direction 1.
  jobCount_ = method_ == CalcMethodReferenceDistance ? cores * directions_ : cores;
  merged_ = 0;
  finished_ = false;
  cancel_ = false;
  next_ = 0;
  if (threads <= 0) threads = static_cast<int32_t>(std::max(std::thread::hardware_concurrency(), 1u));
  // No more threads than jobs: 8 threads for 3 jobs become 3. Without jobs the count is still 1,
  // which selects the serial path.
  threads_ = std::max(1, std::min(threads, jobCount_));
  serial_ = threads_ <= 1;
  if (serial_) return 1;

  settings_ = std::make_unique<ZeltoAppData>(GetTraceServices().Settings());
  waitForFirst_ = method_ == CalcMethodMarkers && directions_ == 2;
  masterReady_ = !waitForFirst_;
  if (method_ != CalcMethodReferenceDistance) {
    master_ = std::make_unique<MasterFileData>(static_cast<const MasterFileData&>(report_));
    // Every step gives the reference traces the master's REF points; they are given here
    // once, so that no worker writes the shared records.
    for (int32_t d = 0; d < 2; ++d) {
      ZeltoOtdrData* ref = report_.GetRefTrace(d);
      if (!ref || !ref->Header) continue;
      const int32_t position = master_->RefSet[d] == 1 ? master_->RefPosition[d] : -1;
      if (ref->Header->FixedPoints[FixedPointRef] != position) {
        ref->Header->FixedPoints[FixedPointRef] = position;
        ref->Modified = 1;
      }
    }
  }
  results_.clear();
  // All slots exist before the first worker starts, so the vector doesn't reallocate while threads
  // write to it; a null slot means that its job has no result waiting.
  results_.resize(static_cast<size_t>(jobCount_));
  workers_.reserve(static_cast<size_t>(threads_));
  for (int32_t i = 0; i < threads_; ++i) workers_.emplace_back([this] { Work(); });
  return 1;
}

std::unique_ptr<CalcJob> ReportCalculation::MakeJob(int32_t index) const {
  const int32_t core = method_ == CalcMethodReferenceDistance ? index / directions_ : index;
  const int32_t direction = method_ == CalcMethodReferenceDistance ? index % directions_ : -1;
  return report_.NewCalcJob(method_, core, direction, master_.get());
}

void ReportCalculation::Work() {
  CalculationServices services(*settings_, nullptr);
  for (;;) {
    const int32_t index = next_.fetch_add(1);
    if (index >= jobCount_ || cancel_) return;
    if (index > 0 && waitForFirst_) {
      std::unique_lock<std::mutex> lock(mutex_);
      ready_.wait(lock, [this] { return masterReady_ || cancel_.load(); });
      if (cancel_) return;
    }
    // MakeJob reads master_ without the lock, which relies on the order: Step rewrites master_
    // only after job 0 is in its slot and before masterReady_ lets the other jobs through.
    std::unique_ptr<CalcJob> job = MakeJob(index);
    report_.RunCalcJob(*job, services);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      results_[static_cast<size_t>(index)] = std::move(job);
    }
    ready_.notify_all();
  }
}

int32_t ReportCalculation::Step() {
  if (finished_) return 0;
  if (!serial_ && merged_ >= jobCount_) {
    finished_ = true;
    return 0;
  }
  if (serial_) {
    int32_t more = 0;
    switch (method_) {
      case CalcMethodReferenceDistance: more = report_.CalculateStep(); break;
      case CalcMethodMarkers: more = report_.CalculateStepByMarkers(); break;
      default: more = report_.CalculateStepOwnEvents(); break;
    }
    if (!more) finished_ = true;
    return more;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  ready_.wait_for(lock, kStepWait, [this] { return merged_ >= jobCount_ || results_[static_cast<size_t>(merged_)]; });
  while (merged_ < jobCount_ && results_[static_cast<size_t>(merged_)]) {
    std::unique_ptr<CalcJob> job = std::move(results_[static_cast<size_t>(merged_)]);
    lock.unlock();
    const int32_t more = report_.MergeCalcJob(*job);
    lock.lock();
    ++merged_;
    if (!more || merged_ >= jobCount_) {
      // Cancel locks mutex_ itself and joins workers that may need it, so holding the lock here
      // would deadlock.
      lock.unlock();
      Cancel();  // later results are not the report's
      return 0;
    }
    if (waitForFirst_ && merged_ == 1) {
      // The rest start from the master as core 0 left it.
      *master_ = static_cast<const MasterFileData&>(report_);
      masterReady_ = true;
      ready_.notify_all();
    }
  }
  // Also reached when the wait times out with nothing merged, so 1 doesn't mean progress.
  return 1;
}

void ReportCalculation::Cancel() {
  cancel_ = true;
  ready_.notify_all();
  // The join comes before the slots are cleared because a worker finishing its job still writes to
  // its slot. A running job isn't interrupted: cancel_ is looked at only between jobs.
  JoinWorkers();
  std::lock_guard<std::mutex> lock(mutex_);
  results_.clear();
  finished_ = true;
}

void ReportCalculation::JoinWorkers() {
  for (std::thread& t : workers_)
    if (t.joinable()) t.join();
  workers_.clear();
}
