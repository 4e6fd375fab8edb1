// Hand-made traces with round numbers for the drawing tests, and the settings the display
// objects read. A trace of n samples at `spacing` position units with level offset 0, so a
// sample's level is its raw value (0.001 dB) and heights come out in whole pixels.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/GlobalObject.h"
#include "core/ZeltoAppData.h"
#include "platform/gdi/RecordingDc.h"
#include "trace/ZeltoOtdrData.h"

namespace drawtest {

struct TraceShape {
  int32_t Samples = 1000;
  int32_t Spacing = 1000;        // position units per sample
  int32_t Range = 1000000;       // distance range
  int32_t StartOffset = 0;
  double DbRange = 10.0;
  std::function<int32_t(int32_t)> Level = [](int32_t) { return 1000; };
};

inline void BuildTrace(ZeltoOtdrData& t, const TraceShape& shape) {
  t.Header->DistanceRange = shape.Range;
  t.Header->Resolution = shape.Spacing * 10;
  t.Sampling->Resolution = shape.Spacing * 10;
  t.Sampling->StartOffset = shape.StartOffset;
  t.Sampling->SampleCount = static_cast<uint16_t>(shape.Samples);
  t.Header->NumberOfData = static_cast<uint16_t>(shape.Samples);
  t.DbRange = shape.DbRange;
  t.LevelOffset = 0;
  for (int32_t i = 0; i < shape.Samples; ++i) t.Samples[i] = static_cast<uint16_t>(shape.Level(i));
}

// Sets the global settings record for the life of the object.
class ScopedSettings {
 public:
  ScopedSettings() : previous_(gAppData) { gAppData = &settings_; }
  ~ScopedSettings() { gAppData = previous_; }
  ZeltoAppData& operator*() { return settings_; }
  ZeltoAppData* operator->() { return &settings_; }

 private:
  ZeltoAppData settings_;
  ZeltoAppData* previous_;
};

// Every line as (from, to), in call order.
struct Segment {
  platform::Point a, b;
  friend bool operator==(const Segment& l, const Segment& r) {
    return l.a.x == r.a.x && l.a.y == r.a.y && l.b.x == r.b.x && l.b.y == r.b.y;
  }
};
inline std::vector<Segment> Lines(const platform::RecordingDc& dc) {
  std::vector<Segment> out;
  for (const auto& r : dc.RecordsOf(platform::DcOp::LineTo)) out.push_back({r.points[0], r.points[1]});
  return out;
}

inline std::string Show(const std::vector<Segment>& v) {
  std::string s;
  for (const auto& g : v)
    s += "(" + std::to_string(g.a.x) + "," + std::to_string(g.a.y) + ")-(" + std::to_string(g.b.x) + "," +
         std::to_string(g.b.y) + ") ";
  return s;
}

inline std::vector<std::string> Texts(const platform::RecordingDc& dc) {
  std::vector<std::string> out;
  for (const auto& r : dc.RecordsOf(platform::DcOp::TextOut)) out.push_back(r.text);
  return out;
}

}  // namespace drawtest
