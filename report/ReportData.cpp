/*
 * Copies, resets and tracks changes in the report model by passing each task on to its base parts,
 * and holds the pointer to the global instance. Nothing here frees an instance.
 */
#include "report/ReportData.h"

namespace {

ReportData* g_global = nullptr;

}  // namespace

ReportData::ReportData(const ReportData* source)
    : MasterFile(source ? static_cast<const MasterFile&>(*source) : MasterFile()),
      ItemFile(source ? static_cast<const ItemFile&>(*source) : ItemFile()),
      ReportLossData(source),
      RptLayoutData(source ? static_cast<const RptLayoutData&>(*source) : RptLayoutData()),
      RptDataData(source ? static_cast<const RptDataData&>(*source) : RptDataData()) {}

void ReportData::Reset() {
  // The master back to what a new report holds: default events and tolerances too.
  for (auto& ev : Event) ev.Init();
  UpDownDiff = ToleranceValue();
  M2Y2Diff = ToleranceValue();
  for (int32_t d = 0; d < 2; ++d) RefSet[d] = RefPosition[d] = 0;
  MasterFileData::Init();
  ItemFileData::Init();
  ReportLossData::Reset(0);
  RptLayoutData::Init();
  RptDataData::Init();
}

// The first three flags count only when exactly 1, while the layout's is returned as it stands.
int32_t ReportData::IsModified() const {
  if (RptDataData::Modified == 1 || MasterFileData::Modified == 1 || ItemFileData::Modified == 1) return 1;
  return RptLayoutData::Modified;
}

void ReportData::SetModified(int32_t value) {
  RptDataData::Modified = value;
  MasterFileData::Modified = value;
  ItemFileData::Modified = value;
  RptLayoutData::Modified = value;
}

ReportData* GlobalReportData() { return g_global; }

ReportData* InstallGlobalReportData(ReportData* data) {
  // Installing the instance that is already global returns that same pointer, so the caller must
  // not delete it then.
  ReportData* old = g_global;
  g_global = data;
  return old;
}
