// The table of measured values of a report: per core, direction and master event five
// 32-bit values, plus one reference entry per core and direction.
#pragma once

#include <cstdint>
#include <memory>

inline constexpr int32_t kNoValue = INT32_MIN;          // 0x80000000: no value, shown as dashes
inline constexpr int32_t kLossEventsPerDirection = 205;  // the reference entry and events 0..203
inline constexpr int32_t kLossKinds = 5;
inline constexpr int32_t kLossValuesPerCore = 2 * kLossEventsPerDirection * kLossKinds;  // 2050
inline constexpr int32_t kMaxReportCores = 1000;

class ReportLossData {
 public:
  // With a source: a table of the source's size holding a copy of its values; without: empty.
  explicit ReportLossData(const ReportLossData* source = nullptr);
  ReportLossData(const ReportLossData& other) : ReportLossData(&other) {}
  ReportLossData& operator=(const ReportLossData& other);

  // A table for cores cores (values undefined). 0 when there is nothing to allocate, the
  // number is outside 1..kMaxReportCores or the allocation fails: the table is then empty
  // while the requested number of cores is kept.
  int32_t Resize(int32_t cores);
  // Resize, and every value 0 when that succeeded.
  int32_t Reset(int32_t cores);

  // The index of a value: core 0-based, direction 0 or 1, event -1 (the REF1/REF2 entry)
  // or 0..203, kind 0..4.
  static int32_t IndexOf(int32_t direction, int32_t core, int32_t event, int32_t kind);
  // 0 when no table is allocated or the index falls outside it.
  int32_t GetValue(int32_t direction, int32_t core, int32_t event, int32_t kind) const;
  // Stores the value when the index falls inside an allocated table; returns the index.
  int32_t SetValue(int32_t direction, int32_t core, int32_t event, int32_t kind, int32_t value);

  int32_t GetRefLoss(int32_t direction, int32_t core) const { return GetValue(direction, core, -1, 0); }
  int32_t SetRefLoss(int32_t direction, int32_t core, int32_t v) { return SetValue(direction, core, -1, 0, v); }
  int32_t GetRefReflect(int32_t direction, int32_t core) const { return GetValue(direction, core, -1, 1); }
  int32_t SetRefReflect(int32_t direction, int32_t core, int32_t v) { return SetValue(direction, core, -1, 1, v); }
  int32_t GetLoss(int32_t direction, int32_t core, int32_t event) const { return GetValue(direction, core, event, 0); }
  int32_t SetLoss(int32_t direction, int32_t core, int32_t event, int32_t v) {
    return SetValue(direction, core, event, 0, v);
  }
  int32_t GetReflect(int32_t direction, int32_t core, int32_t event) const {
    return GetValue(direction, core, event, 1);
  }
  int32_t SetReflect(int32_t direction, int32_t core, int32_t event, int32_t v) {
    return SetValue(direction, core, event, 1, v);
  }
  int32_t GetReflectMeasured(int32_t direction, int32_t core, int32_t event) const {
    return GetValue(direction, core, event, 2);
  }
  int32_t SetReflectMeasured(int32_t direction, int32_t core, int32_t event, int32_t v) {
    return SetValue(direction, core, event, 2, v);
  }
  int32_t GetValue3(int32_t direction, int32_t core, int32_t event) const {
    return GetValue(direction, core, event, 3);
  }
  int32_t SetValue3(int32_t direction, int32_t core, int32_t event, int32_t v) {
    return SetValue(direction, core, event, 3, v);
  }
  int32_t GetValue4(int32_t direction, int32_t core, int32_t event) const {
    return GetValue(direction, core, event, 4);
  }
  int32_t SetValue4(int32_t direction, int32_t core, int32_t event, int32_t v) {
    return SetValue(direction, core, event, 4, v);
  }

  // The kLossValuesPerCore values of one core, in IndexOf order with core 0; null when the
  // table does not hold the core.
  int32_t* CoreValues(int32_t core);
  const int32_t* CoreValues(int32_t core) const;

  int32_t GetCount() const { return count_; }
  int32_t GetCores() const { return cores_; }
  bool HasTable() const { return values_ != nullptr; }

 private:
  std::unique_ptr<int32_t[]> values_;
  int32_t count_ = 0;
  int32_t cores_ = 0;
};
