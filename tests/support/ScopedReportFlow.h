// The run's report controller for code that a test (or a fuzz target) drives without the global
// object: installed as gReportFlow while the scope lives, the previous one put back after. The
// program relies on the controller being there for the whole run, as the global object makes it.
#pragma once

#include <cstdint>

#include "core/GlobalObject.h"
#include "report/ReportFlow.h"

namespace testing_support {

class ScopedReportFlow {
 public:
  // host null: the program's own, which reaches the MDI client when there is one.
  explicit ScopedReportFlow(int32_t mode = ReportModeTotalTable, ReportFlowHost* host = nullptr)
      : flow_(host), previous_(gReportFlow) {
    flow_.SetMode(mode);
    gReportFlow = &flow_;
  }
  ~ScopedReportFlow() { gReportFlow = previous_; }
  ScopedReportFlow(const ScopedReportFlow&) = delete;
  ScopedReportFlow& operator=(const ScopedReportFlow&) = delete;

  ReportFlow& Flow() { return flow_; }
  ReportFlow* operator->() { return &flow_; }

 private:
  ReportFlow flow_;
  ReportFlow* previous_;
};

}  // namespace testing_support
