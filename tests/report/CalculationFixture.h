// A cable for the tests of the automatic calculation: cores whose traces are synthetic fibres
// with known events, written as *.VTD files into two site folders of a temporary directory, and
// a report that points at them with analysis settings that fit the traces.
//
// Site 1 sees a connector at sample 3000, splices at 6000 and 9500 and the reflective fibre end
// at 14000 (one sample is 1000 position units); site 2 sees the same fibre from its far end.
// Core c adds 0.02 dB per core to every loss, so cores can be told apart.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "tests/support/SyntheticTrace.h"
#include "tests/support/TestFiles.h"

namespace calc_testing {

inline constexpr int32_t kConnectorAt = 3000;
inline constexpr int32_t kSplice1At = 6000;
inline constexpr int32_t kSplice2At = 9500;
inline constexpr int32_t kEndAt = 14000;
inline constexpr double kConnectorLoss = 0.3, kSplice1Loss = 0.5, kSplice2Loss = 0.2, kConnectorRl = 45.0;
inline constexpr double kPerCore = 0.02;

struct CableOptions {
  int32_t Cores = 4;
  int32_t TwoWay = 1;
  bool MethodA = false;    // files with a point mask take search method A, else method B
  int32_t Resolution = 10000;
  std::vector<int32_t> Broken;  // cores whose site-1 file is not a trace file
  std::vector<int32_t> OtherResolution;  // cores whose traces have half the resolution
  bool NumberedFiles = false;  // files 001, 002, ... that the data-file definition lists, not F001, ...
};

// The synthetic fibre of a core as a site sees it.
SyntheticTraceSetup FibreOf(int32_t core, int32_t site, const CableOptions& options);

class Cable {
 public:
  explicit Cable(const CableOptions& options);

  // A report of the cable (owned here) with its files, settings and, for Marker Editing, the
  // reference traces of both sites loaded and searched; the master method of mode 0 is set.
  ReportData& Report() { return *report_; }
  void UseMarkerMethod();
  void UseReferenceDistanceMethod();
  // The position of a sample index of a site's traces.
  int32_t PositionOf(int32_t index) const { return index * options_.Resolution / 10; }
  const CableOptions& Options() const { return options_; }
  std::string FilePath(int32_t site, int32_t core) const;

 private:
  CableOptions options_;
  testing_support::TempDir dir_;
  std::unique_ptr<ReportData> report_;
};

// Everything the calculation leaves in a report, for exact comparisons.
struct CalcOutcome {
  std::vector<int32_t> Values;
  std::vector<int32_t> Usable;
  std::vector<uint8_t> Master;  // the master's events, counts and names, field by field
  int32_t Status = 0, Core = 0, Direction = 0, CurrentDirection = 0;
  CalcLoadFailure Failure;

  bool operator==(const CalcOutcome& o) const;
};
CalcOutcome OutcomeOf(const ReportData& report);
// What differs between two outcomes, for a failure message ("" when nothing does).
std::string Difference(const CalcOutcome& a, const CalcOutcome& b);

}  // namespace calc_testing
