// The limits of the total table: the names of the ten standard values with their splice-loss
// and reflect or return-loss limits in the limit set of the table format, and the summary mode
// (how the limits summary is calculated and whether the limits are printed). Both write into
// the report they were given only on OK.
#pragma once

#include <cstdint>
#include <string>

#include "ui/ZeltoDialog.h"

class ReportData;

inline constexpr int32_t kRptRequireDlgTemplateId = 2620;
inline constexpr int32_t kRptRequireCalcModeDlgTemplateId = 2660;

// The controls of one row of the limits dialog.
struct RptRequireRowIds {
  int32_t Label, Name, Splice, SpliceSpin, SpliceUnit, Return, ReturnSpin, ReturnUnit;
};
inline constexpr int32_t kRptRequireRows = 10;
extern const RptRequireRowIds kRptRequireRowIds[kRptRequireRows];
inline constexpr int32_t kRptRequireSummary = 2633;
inline constexpr int32_t kRptRequireReturnHeading = 2701;

enum RptCalcModeControlId : int32_t {
  kRptCalcModeGroup = 2661,
  kRptCalcModeStandard = 2662,
  kRptCalcModeAbsolute = 2663,
  kRptCalcModePrintout = 2664,
};

class RptRequireDlg : public ZeltoDialog {
 public:
  enum LimitKind : int32_t { Splice = 0, Return = 1 };

  RptRequireDlg(platform::Window* parent, ReportData* report);

  void SetupWindow() override;
  bool Find(int32_t id) override;
  void EvChildNotify(int32_t childId, int32_t code) override;

  // A pending spin step applied, the value held in its range and kept for CurrentRow.
  int32_t ClampLimit(int32_t kind, int32_t value);

  int32_t SpliceValue[kRptRequireRows] = {};
  int32_t ReturnValue[kRptRequireRows] = {};
  int32_t StepPending = 0;
  int32_t StepDown = 0;
  int32_t CurrentRow = 0;

 protected:
  // The checks of the names, then everything written back.
  void CmOk() override;

 private:
  // What leaving a limit edit does: its text read, clamped, kept and shown again.
  void TakeLimit(int32_t row, int32_t kind);
  // The row and kind of a limit edit or spin; false for any other control.
  static bool LimitOfControl(int32_t id, int32_t& row, int32_t& kind, bool& spin);
  void ShowLimit(int32_t row, int32_t kind);
  // The text of the name edit of row i, at most ten bytes.
  std::string NameText(int32_t row) const;
  // 0 when the names pass; else the text id of the refusal.
  int32_t CheckNames() const;

  ReportData* report_;
  int32_t set_ = 0;
};

class RptRequireCalcModeDlg : public ZeltoDialog {
 public:
  RptRequireCalcModeDlg(platform::Window* parent, ReportData* report);

  void SetupWindow() override;

 protected:
  void CmOk() override;

 private:
  ReportData* report_;
};
