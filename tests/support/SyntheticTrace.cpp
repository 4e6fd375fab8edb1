/*
 * Builds deterministic traces in two ways. MakeSyntheticSamples takes the noise-free level of a
 * sample from SyntheticLevel, adds noise and turns it into a raw count; BuildSyntheticTrace stores
 * these samples with matching header, sampling and mask values. The conversion helpers work from
 * the same setup, so a test can compute where an event must appear. MakePulseAveragedSamples uses
 * no setup and averages a fixed ideal trace in raw counts.
 */
#include "tests/support/SyntheticTrace.h"

#include <algorithm>
#include <cmath>

#include "analysis/AnalysisParams.h"
#include "trace/ZeltoOtdrData.h"

namespace {

// A small deterministic generator: the same setup gives the same samples everywhere.
class Noise {
 public:
  // State 0 would stay 0 under the shifts and xors below, so seed 0 is taken as 1.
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
double Backscatter(const SyntheticTraceSetup& setup, double x) {
  double level = setup.StartLevelDb * 1000.0 - SlopePerSample(setup) * x;
  double p = std::max(PulseSamples(setup), 1);
  for (const SyntheticEvent& e : setup.Events) {
    double t = std::clamp((x - e.Index) / p, 0.0, 1.0);  // a step is spread over the pulse
    level -= e.LossDb * 1000.0 * t;
  }
  return level;
}

}  // namespace

int32_t PulseSamples(const SyntheticTraceSetup& setup) {
  return setup.Resolution > 0 ? setup.PulseWidth * 1000 / setup.Resolution : 0;
}

double KmPerSample(const SyntheticTraceSetup& setup) {
  // Resolution 10000 is 1000 position units of 10 ps; with half the speed of light and IOR 1.48 a
  // sample is about 1.0128 m, or 0.0010128 km.
  return setup.Resolution * 0.1 * 1.49896229 / setup.Ior * 1e-6;
}

int32_t PositionOfIndex(const SyntheticTraceSetup& setup, int32_t index) {
  return static_cast<int32_t>(setup.StartOffset + int64_t{index} * setup.Resolution / 10);
}

int32_t IndexOfKm(const SyntheticTraceSetup& setup, double km) {
  return static_cast<int32_t>(std::lround(km / KmPerSample(setup)));
}

double SlopePerSample(const SyntheticTraceSetup& setup) { return setup.AttenuationDbPerKm * 1000.0 * KmPerSample(setup); }

double PeakHeightForReturnLoss(double returnLossDb, int32_t pulseWidth, int32_t backscatter) {
  // Solves the return loss relation for H. The pulse term is 0 at 1000 ns, so a back-scatter of
  // 50000 and 45 dB give x = 0.5 and a height of about 3097.
  double x = (backscatter - (10.0 * std::log10(double(pulseWidth)) - 30.0) * 1000.0 - returnLossDb * 1000.0) / 10000.0;
  return 5000.0 * std::log10(1.0 + std::pow(10.0, x));
}

int32_t SyntheticBackscatter(const SyntheticTraceSetup& setup) {
  OtdrHeader h;
  h.SetDefaults();
  return h.BackscatterLevels[WavelengthCoefIndex(setup.Wavelength)];
}

double SyntheticLevel(const SyntheticTraceSetup& setup, double x) {
  if (x < setup.LaunchSamples) return setup.LaunchLevelDb * 1000.0;
  const double p = std::max(PulseSamples(setup), 1);
  const int32_t bsc = SyntheticBackscatter(setup);
  double floor = setup.NoiseFloorDb * 1000.0;
  if (setup.EndIndex >= 0 && x >= setup.EndIndex) {
    double before = Backscatter(setup, setup.EndIndex);
    // A reflective end holds its peak for p samples and then falls to the floor over p more: end
    // 15000 and p 100 give a peak at 15000..15099 and the floor from 15200. Without a reflection
    // the fall starts at 15000.
    if (setup.EndReturnLossDb > 0 && x < setup.EndIndex + p)
      return before + PeakHeightForReturnLoss(setup.EndReturnLossDb, setup.PulseWidth, bsc);
    double start = setup.EndReturnLossDb > 0 ? setup.EndIndex + p : setup.EndIndex;
    double t = std::clamp((x - start) / p, 0.0, 1.0);
    return std::max(before + (floor - before) * t, floor);
  }
  double level = Backscatter(setup, x);
  for (const SyntheticEvent& e : setup.Events) {
    if (e.ReturnLossDb > 0 && x >= e.Index && x < e.Index + p) {
      // The peak stands on the level at the event's first sample, before its own loss sets in.
      // Overlapping reflections aren't added; the highest wins.
      double base = Backscatter(setup, e.Index);
      level = std::max(level, base + PeakHeightForReturnLoss(e.ReturnLossDb, setup.PulseWidth, bsc));
    }
  }
  return level;
}

std::vector<uint16_t> MakeSyntheticSamples(const SyntheticTraceSetup& setup) {
  std::vector<uint16_t> raw(static_cast<size_t>(std::max(setup.SampleCount, 0)));
  Noise noise(setup.Seed);
  for (int32_t i = 0; i < setup.SampleCount; ++i) {
    // The floor noise starts two pulses after the end, when the peak and the fall of a reflective
    // end are over.
    bool afterEnd = setup.EndIndex >= 0 && i >= setup.EndIndex + 2 * std::max(PulseSamples(setup), 1);
    double amplitude = (afterEnd ? setup.FloorNoiseDb : setup.NoiseDb) * 1000.0;
    double level = SyntheticLevel(setup, i) + amplitude * noise.Next();
    double r = std::round(level) - kStandardLevelOffset;
    raw[static_cast<size_t>(i)] = static_cast<uint16_t>(std::clamp(r, 0.0, 65535.0));
  }
  return raw;
}

void BuildSyntheticTrace(const SyntheticTraceSetup& setup, ZeltoOtdrData& trace) {
  if (!trace.HasBlock()) return;
  trace.SetDefaults();
  OtdrHeader& h = *trace.Header;
  h.Wavelength = static_cast<int16_t>(setup.Wavelength);
  h.PulseWidth = static_cast<int16_t>(setup.PulseWidth);
  int32_t count = std::clamp(setup.SampleCount, 0, kMaxSamples);
  h.NumberOfData = static_cast<uint16_t>(count);
  h.Resolution = setup.Resolution;
  h.StartPoint = setup.StartOffset;
  h.DistanceRange = static_cast<int32_t>(int64_t{count} * setup.Resolution / 10);
  h.DisplayRange = h.DistanceRange;
  // Takes the filled header as input, so it must come after the fields above and before the two
  // assignments below, which it could overwrite.
  trace.Sampling->SetDefaults(h);
  trace.Sampling->StartOffset = setup.StartOffset;
  trace.Sampling->SampleCount = static_cast<uint16_t>(count);
  std::vector<uint16_t> raw = MakeSyntheticSamples(setup);
  std::copy(raw.begin(), raw.begin() + count, trace.Samples);
  for (size_t k = 0; k < setup.PointMasks.size() && k < FixedPointMaskCount; ++k)
    h.FixedPoints[k] = PositionOfIndex(setup, setup.PointMasks[k]);
  if (setup.FrontMaskIndex >= 0) h.FixedPoints[FixedPointFrontMask] = PositionOfIndex(setup, setup.FrontMaskIndex);
  trace.ClearEventTables();
  trace.FileType = setup.FileType;
  trace.Ior = static_cast<int32_t>(std::lround(setup.Ior * 1e6));
}

std::vector<uint16_t> MakePulseAveragedSamples() {
  const int n = 20000, w = 100;
  std::vector<double> ideal(n);
  double level = 30000;
  for (int i = 0; i < n; ++i) {
    level -= 0.35;
    double v = i < 15000 ? level : 3000;
    if (i == 4000) level -= 500;
    if (i == 7000 || i == 12000) {
      level -= 300;
      // The averaging divides by w, so an impulse of 4000 x w comes out as a plateau 4000 counts
      // high and 100 samples long.
      v += 4000.0 * w;
    }
    if (i == 10000) level -= 1000;
    if (i == 15000) v += 20000.0 * w;
    ideal[i] = v;
  }
  std::vector<uint16_t> s(n);
  unsigned state = 1;
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    sum += ideal[i];
    // Keeps the sum over the last w values; during the first w samples the mean divides by the i +
    // 1 values there are.
    if (i >= w) sum -= ideal[i - w];
    state = state * 1664525u + 1013904223u;
    const double mean = sum / std::min(i + 1, w);
    const double noise = ((state >> 16) / 65536.0 - 0.5) * (mean < 10000 ? 600 : 40);
    s[i] = static_cast<uint16_t>(std::clamp(i < 150 ? 45000 - 50.0 * i : mean + noise, 0.0, 65535.0));
  }
  return s;
}

// Sets just the file type, the two counts and the samples, so the trace must already have its
// header, sampling and sample buffer.
void BuildPulseAveragedTrace(ZeltoOtdrData& trace) {
  const std::vector<uint16_t> s = MakePulseAveragedSamples();
  trace.FileType = 1;
  trace.Header->NumberOfData = static_cast<uint16_t>(s.size());
  trace.Sampling->SampleCount = static_cast<uint16_t>(s.size());
  std::copy(s.begin(), s.end(), trace.Samples);
}
