#include "tests/support/SyntheticTrace.h"

#include <algorithm>
#include <cmath>

#include "analysis/AnalysisParams.h"
#include "trace/ZeltoOtdrData.h"

namespace {

// A small deterministic generator: the same spec gives the same samples everywhere.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
  // Roughly normal in -1..1 (the mean of four uniform values, scaled).
  double Next() {
    double sum = 0;
    for (int k = 0; k < 4; ++k) sum += Uniform();
    return (sum - 2.0) / 2.0;
  }

 private:
  double Uniform() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return (state_ & 0xFFFFFF) / double(0x1000000);
  }
  uint32_t state_;
};

// The back-scatter level (0.001 dB) at index x before the end, without reflections.
double Backscatter(const SyntheticTraceSpec& spec, double x) {
  double level = spec.StartLevelDb * 1000.0 - SlopePerSample(spec) * x;
  double p = std::max(PulseSamples(spec), 1);
  for (const SyntheticEvent& e : spec.Events) {
    double t = std::clamp((x - e.Index) / p, 0.0, 1.0);  // a step is spread over the pulse
    level -= e.LossDb * 1000.0 * t;
  }
  return level;
}

}  // namespace

int32_t PulseSamples(const SyntheticTraceSpec& spec) {
  return spec.Resolution > 0 ? spec.PulseWidth * 1000 / spec.Resolution : 0;
}

double KmPerSample(const SyntheticTraceSpec& spec) {
  return spec.Resolution * 0.1 * 1.49896229 / spec.Ior * 1e-6;
}

int32_t PositionOfIndex(const SyntheticTraceSpec& spec, int32_t index) {
  return static_cast<int32_t>(spec.StartOffset + int64_t{index} * spec.Resolution / 10);
}

double SlopePerSample(const SyntheticTraceSpec& spec) { return spec.AttenuationDbPerKm * 1000.0 * KmPerSample(spec); }

double PeakHeightForReturnLoss(double returnLossDb, int32_t pulseWidth, int32_t backscatter) {
  double x = (backscatter - (10.0 * std::log10(double(pulseWidth)) - 30.0) * 1000.0 - returnLossDb * 1000.0) / 10000.0;
  return 5000.0 * std::log10(1.0 + std::pow(10.0, x));
}

int32_t SyntheticBackscatter(const SyntheticTraceSpec& spec) {
  OtdrHeader h;
  h.SetDefaults();
  return h.BackscatterLevels[WavelengthCoefIndex(spec.Wavelength)];
}

double SyntheticLevel(const SyntheticTraceSpec& spec, double x) {
  const double p = std::max(PulseSamples(spec), 1);
  const int32_t bsc = SyntheticBackscatter(spec);
  double floor = spec.NoiseFloorDb * 1000.0;
  if (spec.EndIndex >= 0 && x >= spec.EndIndex) {
    double before = Backscatter(spec, spec.EndIndex);
    if (spec.EndReturnLossDb > 0 && x < spec.EndIndex + p)
      return before + PeakHeightForReturnLoss(spec.EndReturnLossDb, spec.PulseWidth, bsc);
    double start = spec.EndReturnLossDb > 0 ? spec.EndIndex + p : spec.EndIndex;
    double t = std::clamp((x - start) / p, 0.0, 1.0);
    return std::max(before + (floor - before) * t, floor);
  }
  double level = Backscatter(spec, x);
  for (const SyntheticEvent& e : spec.Events) {
    if (e.ReturnLossDb > 0 && x >= e.Index && x < e.Index + p) {
      double base = Backscatter(spec, e.Index);
      level = std::max(level, base + PeakHeightForReturnLoss(e.ReturnLossDb, spec.PulseWidth, bsc));
    }
  }
  return level;
}

std::vector<uint16_t> MakeSyntheticSamples(const SyntheticTraceSpec& spec) {
  std::vector<uint16_t> raw(static_cast<size_t>(std::max(spec.SampleCount, 0)));
  Noise noise(spec.Seed);
  for (int32_t i = 0; i < spec.SampleCount; ++i) {
    bool afterEnd = spec.EndIndex >= 0 && i >= spec.EndIndex + 2 * std::max(PulseSamples(spec), 1);
    double amplitude = (afterEnd ? spec.FloorNoiseDb : spec.NoiseDb) * 1000.0;
    double level = SyntheticLevel(spec, i) + amplitude * noise.Next();
    double r = std::round(level) - kStandardLevelOffset;
    raw[static_cast<size_t>(i)] = static_cast<uint16_t>(std::clamp(r, 0.0, 65535.0));
  }
  return raw;
}

void BuildSyntheticTrace(const SyntheticTraceSpec& spec, ZeltoOtdrData& trace) {
  if (!trace.HasBlock()) return;
  trace.SetDefaults();
  OtdrHeader& h = *trace.Header;
  h.Wavelength = static_cast<int16_t>(spec.Wavelength);
  h.PulseWidth = static_cast<int16_t>(spec.PulseWidth);
  int32_t count = std::clamp(spec.SampleCount, 0, kMaxSamples);
  h.NumberOfData = static_cast<uint16_t>(count);
  h.Resolution = spec.Resolution;
  h.StartPoint = spec.StartOffset;
  h.DistanceRange = static_cast<int32_t>(int64_t{count} * spec.Resolution / 10);
  h.DisplayRange = h.DistanceRange;
  trace.Sampling->SetDefaults(h);
  trace.Sampling->StartOffset = spec.StartOffset;
  trace.Sampling->SampleCount = static_cast<uint16_t>(count);
  std::vector<uint16_t> raw = MakeSyntheticSamples(spec);
  std::copy(raw.begin(), raw.begin() + count, trace.Samples);
  trace.ClearEventTables();
  trace.FileType = spec.FileType;
  trace.Ior = static_cast<int32_t>(std::lround(spec.Ior * 1e6));
}
