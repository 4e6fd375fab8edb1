/*
 * Keeps the values in one flat array in which IndexOf places direction, core, event and kind, so
 * GetValue and SetValue need a single bounds check against count_. Resize does the allocating, and
 * copying and Reset build on it. Without an array count_ is 0, reads give 0 and writes are
 * dropped.
 */
#include "report/ReportLossData.h"

#include <algorithm>
#include <new>

ReportLossData::ReportLossData(const ReportLossData* source) {
  if (!source) {
    Reset(0);
    return;
  }
  if (!source->values_) {
    cores_ = source->cores_;  // an empty source gives an empty copy
    return;
  }
  if (Resize(source->cores_) && source->count_ == count_)
    std::copy(source->values_.get(), source->values_.get() + count_, values_.get());
}

ReportLossData& ReportLossData::operator=(const ReportLossData& other) {
  if (this != &other) {
    // The copy is complete before the old array is released. If its allocation fails, the target
    // ends up empty with the source's number of cores.
    ReportLossData copy(&other);
    values_ = std::move(copy.values_);
    count_ = copy.count_;
    cores_ = copy.cores_;
  }
  return *this;
}

int32_t ReportLossData::Resize(int32_t cores) {
  cores_ = cores;
  values_.reset();
  count_ = 0;
  if (cores <= 0 || cores > kMaxReportCores) return 0;
  // Cannot overflow: the limit above allows at most 1000 * 2050 = 2050000 values.
  int32_t count = cores * kLossValuesPerCore;
  values_.reset(new (std::nothrow) int32_t[count]);
  if (!values_) return 0;
  count_ = count;
  return 1;
}

int32_t ReportLossData::Reset(int32_t cores) {
  if (!Resize(cores)) return 0;
  std::fill(values_.get(), values_.get() + count_, 0);
  return 1;
}

// Direction 1, core 2, event 3, kind 1 gives ((2 * 2 + 1) * 205 + 3 + 1) * 5 + 1 = 5146. The + 1
// after event moves the reference entry, event -1, to the front of its direction.
int32_t ReportLossData::IndexOf(int32_t direction, int32_t core, int32_t event, int32_t kind) {
  // In 64 bits so that any argument gives a defined result; out-of-range results fall
  // outside every table.
  int64_t index = ((static_cast<int64_t>(core) * 2 + direction) * kLossEventsPerDirection + event + 1) * kLossKinds + kind;
  if (index < INT32_MIN || index > INT32_MAX) return -1;
  return static_cast<int32_t>(index);
}

int32_t ReportLossData::GetValue(int32_t direction, int32_t core, int32_t event, int32_t kind) const {
  int32_t index = IndexOf(direction, core, event, kind);
  if (!values_ || index < 0 || index >= count_) return 0;
  return values_[index];
}

int32_t ReportLossData::SetValue(int32_t direction, int32_t core, int32_t event, int32_t kind, int32_t value) {
  int32_t index = IndexOf(direction, core, event, kind);
  if (values_ && index >= 0 && index < count_) values_[index] = value;
  return index;
}

int32_t* ReportLossData::CoreValues(int32_t core) {
  // The limit comes from count_, not cores_, because cores_ keeps the requested number even when
  // nothing was allocated.
  if (!values_ || core < 0 || core >= count_ / kLossValuesPerCore) return nullptr;
  return values_.get() + static_cast<size_t>(core) * kLossValuesPerCore;
}

const int32_t* ReportLossData::CoreValues(int32_t core) const {
  return const_cast<ReportLossData*>(this)->CoreValues(core);
}
