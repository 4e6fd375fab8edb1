// The progress dialog of the automatic calculation: it starts the calculation of a report and
// takes what the workers finished into the report on each tick, showing the core it works on.
// Cancel stops and joins the workers; the cores taken so far keep their values.
#pragma once

#include <cstdint>

#include "report/ExecutingDlg.h"
#include "report/ReportCalculation.h"

class ReportData;

class RptCalculatingDlg : public ExecutingDlg {
 public:
  // threads as ReportCalculation::Start takes them (0: the hardware's count).
  RptCalculatingDlg(platform::Window* parent, ReportData& report, int32_t threads = 0);
  ~RptCalculatingDlg() override;

  // Status text 1 is text 258 and the calculation starts.
  int32_t Start() override;
  // Status text 2 names the core ("Core No. 3"), then the finished steps go into the report.
  int32_t Step() override;
  void Abort() override;

  const ReportCalculation& Calculation() const { return calculation_; }

 private:
  ReportData& report_;
  ReportCalculation calculation_;
  int32_t threads_;
};
