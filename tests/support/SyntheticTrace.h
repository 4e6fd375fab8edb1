// Synthetic OTDR traces with known events, for the tests of the analysis engine.
//
// A trace is a fibre with an attenuation slope, events placed at sample indexes (splices and
// gain steps as level steps spread over the pulse width, reflective connectors of a target
// return loss), a fibre end that drops into the noise floor and deterministic noise. Levels are
// built in dB and written as raw samples of an ordinary trace: raw = level - 12.041 dB in
// 0.001 dB units, 0 .. 65535.
//
//   SyntheticTraceSetup setup;               // 20000 samples at 1 m, 1000 ns pulse, 1310 nm
//   setup.Events = {Splice(5000, 0.5), Connector(9000, 0.3, 45.0)};
//   setup.EndIndex = 15000;
//   ZeltoOtdrData trace;
//   BuildSyntheticTrace(setup, trace);       // header, sampling and samples filled in
#pragma once

#include <cstdint>
#include <vector>

class ZeltoOtdrData;

struct SyntheticEvent {
  int32_t Index = 0;          // first sample of the step, or of the reflection
  double LossDb = 0;          // level step across the event; negative for a gain
  double ReturnLossDb = 0;    // 0: not reflective; else the return loss of its reflection
};

inline SyntheticEvent Splice(int32_t index, double lossDb) { return {index, lossDb, 0}; }
inline SyntheticEvent GainStep(int32_t index, double gainDb) { return {index, -gainDb, 0}; }
inline SyntheticEvent Connector(int32_t index, double lossDb, double returnLossDb) {
  return {index, lossDb, returnLossDb};
}

struct SyntheticTraceSetup {
  int32_t SampleCount = 20000;
  int32_t Resolution = 10000;   // sample spacing x 10 in position units (10 ps)
  int32_t PulseWidth = 1000;    // ns
  int32_t Wavelength = 13100;   // 0.1 nm
  int32_t StartOffset = 0;      // position of sample 0
  double Ior = 1.48;
  int32_t FileType = 0;         // the trace record's file type (1 *.TRB, 10 *.VTD)
  double StartLevelDb = 40.0;   // back-scatter level at sample 0, level offset included
  double AttenuationDbPerKm = 0.35;
  std::vector<SyntheticEvent> Events;  // in order of index
  int32_t EndIndex = -1;        // first sample of the fall into the noise; -1: no end
  double EndReturnLossDb = 0;   // 0: a non-reflective end
  double NoiseFloorDb = 15.0;   // level of the noise after the end
  double NoiseDb = 0.0;         // amplitude of the back-scatter noise
  double FloorNoiseDb = 1.0;    // amplitude of the noise after the end
  uint32_t Seed = 1;
  // A launch reflection: the first LaunchSamples samples at LaunchLevelDb (0: none).
  int32_t LaunchSamples = 0;
  double LaunchLevelDb = 60.0;
  // Point masks (up to 20) and the front mask by sample index, written into the header's
  // fixed points by BuildSyntheticTrace; -1 leaves the front mask unset.
  std::vector<int32_t> PointMasks;
  int32_t FrontMaskIndex = -1;
};

// Samples of the trace (SampleCount values).
std::vector<uint16_t> MakeSyntheticSamples(const SyntheticTraceSetup& setup);
// Fills trace's header (defaults plus the setup's conditions and masks), sampling and samples,
// empties its event tables and sets its file type and IOR.
void BuildSyntheticTrace(const SyntheticTraceSetup& setup, ZeltoOtdrData& trace);
// A 20000-sample *.TRB-style trace in raw counts, 1 m per sample and a 100-sample pulse, as a
// running mean over the pulse of an ideal one: a launch ramp, a 500 step at 4000, reflections
// with a 300 loss at 7000 and 12000, a 1000 step at 10000, the fibre end at 15000 and a noisy
// floor behind it.
std::vector<uint16_t> MakePulseAveragedSamples();
// Those samples as a *.TRB record (default header, file type 1).
void BuildPulseAveragedTrace(ZeltoOtdrData& trace);

// The pulse width in samples (what the engine calls A).
int32_t PulseSamples(const SyntheticTraceSetup& setup);
// Fibre length of one sample in km.
double KmPerSample(const SyntheticTraceSetup& setup);
int32_t PositionOfIndex(const SyntheticTraceSetup& setup, int32_t index);
// The sample index at a fibre length from sample 0 (rounded).
int32_t IndexOfKm(const SyntheticTraceSetup& setup, double km);
// Attenuation in 0.001 dB per sample.
double SlopePerSample(const SyntheticTraceSetup& setup);
// Height in 0.001 dB of a reflection above the back-scatter that gives the return loss, by the
// usual relation RL = bsc - 10 log10(pulse / 1 us) - 10 log10(10^(H / 5 dB) - 1).
double PeakHeightForReturnLoss(double returnLossDb, int32_t pulseWidth, int32_t backscatter);
// The header's back-scatter coefficient of the setup's wavelength (what the event results use).
int32_t SyntheticBackscatter(const SyntheticTraceSetup& setup);
// Level in 0.001 dB (offset included) the trace was built with at an index, before noise.
double SyntheticLevel(const SyntheticTraceSetup& setup, double index);
