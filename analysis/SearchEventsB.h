// Event search on difference-of-window-difference signals: the search of *.TRB traces and of
// text traces without masks. Levels are raw sample units (0.001 dB), lengths are samples.
#pragma once

#include <cstdint>

// The engine's work arrays hold the largest trace plus a margin of 2048 entries.
inline constexpr int32_t kMethodBMaxSamples = 20000;
inline constexpr int32_t kMethodBWorkEntries = kMethodBMaxSamples + 2048;
// Long pulses at fine resolutions would ask for windows far beyond the samples (a 20 us pulse at
// 0.1 m spacing is 20000 samples); the window is bounded so that the multiples the filters and the
// running minimum use (2W, 4W, 6W) stay inside the work arrays.
inline constexpr int32_t kMethodBMaxWindow = 2048;
inline constexpr int32_t kMethodBMaxPatterns = 99;
inline constexpr int32_t kMethodBMaxRows = 100;

// Filter window W in samples by pulse width (ns) and resolution; between 8 and kMethodBMaxWindow.
int32_t MethodBWindow(int32_t pulseWidth, int32_t resolution);
// Samples hidden behind the launch pulse; never negative.
int32_t DeadZoneLength(int32_t pulseWidth, int32_t resolution);
// Samples before a noise candidate that must all be below the strong-signal level.
int32_t NoiseLookback(int32_t resolution);

// What the search reads of a trace: the header's measurement conditions and its samples.
struct MethodBTrace {
  const uint16_t* samples = nullptr;
  int32_t count = 0;  // valid samples, at most kMethodBMaxSamples
  int32_t wavelength = 0;
  int32_t pulseWidth = 0;
  int32_t attenuator = 0;
  int32_t resolution = 0;
  int32_t fiberEndThreshold = 0;
  int32_t approximationApplied = 0;
};

// One event row as the search builds it; written to the trace's event table at the end.
struct MethodBRow {
  int32_t code = 10;
  int32_t m1 = 0, m2 = 0, y2 = 0, m3 = 0;
};

// The search's outcome: rows [0, count) and the terminator row at [count].
struct MethodBResult {
  int32_t count = 0;
  int32_t startIndex = 0;
  int32_t endIndex = 0;
  int32_t lastIndex = 0;
  MethodBRow rows[kMethodBMaxRows + 1];
};

struct MethodBPattern {
  int32_t kind = 10;  // 1 reflection, 4 loss step, 6 gain step, 10 end of the list
  int32_t first = 0;
  int32_t last = 0;
};

struct MethodBTurningPoint {
  uint8_t kind;  // 50 maximum, 60 minimum
  int32_t index;
};

// The work storage of one search (about 0.4 MB). An engine keeps one and reuses it, so that
// searches in different engines never share storage; its contents between searches mean
// nothing.
struct MethodBWork {
  int16_t b1[kMethodBWorkEntries];      // first differences
  int16_t b2[kMethodBWorkEntries];      // noise threshold curve
  uint8_t codes[kMethodBWorkEntries];   // slope classes
  uint16_t runMin[kMethodBWorkEntries]; // running minimum
  int16_t smooth[kMethodBWorkEntries];
  uint16_t sortBuffer[kMethodBWorkEntries];  // also the block minima of the running minimum
  MethodBTurningPoint turning[kMethodBWorkEntries - 1];
  MethodBPattern patterns[kMethodBMaxPatterns + 1];
};

// The whole search on one trace; w2 receives the filter signals and must hold trace.count
// entries. Fills result; an unusable trace gives no rows, start 0 and end = last index.
// Without a work storage the search makes its own for the call.
void RunSearchB(const MethodBTrace& trace, int16_t* w2, MethodBResult& result, MethodBWork& work);
void RunSearchB(const MethodBTrace& trace, int16_t* w2, MethodBResult& result);

// Stages exposed for tests.

// Start of the analysable back-scatter after the dead zone.
int32_t FindStartB(int32_t pulseWidth, int32_t resolution, int32_t window, const uint16_t* s,
                   int32_t n);
// Fibre end searched from start; reflectiveEnd is set to 1 for an end with a reflection.
int32_t FindFiberEndB(int32_t start, int32_t resolution, int32_t pulseWidth, int32_t wavelength,
                      int32_t attenuator, int32_t window, const uint16_t* s, int32_t n,
                      int32_t& reflectiveEnd, MethodBWork& work);
int32_t FindFiberEndB(int32_t start, int32_t resolution, int32_t pulseWidth, int32_t wavelength,
                      int32_t attenuator, int32_t window, const uint16_t* s, int32_t n,
                      int32_t& reflectiveEnd);
// Noise threshold curve b2 (n entries) from the narrow filter's signal x.
void BuildNoiseThreshold(int32_t n, int32_t window, int32_t approximationApplied,
                         const int16_t* x, int16_t* b2, MethodBWork& work);
void BuildNoiseThreshold(int32_t n, int32_t window, int32_t approximationApplied,
                         const int16_t* x, int16_t* b2);

// Turning-point patterns of the wide filter's signal x over [0, limit); returns their count
// (at most kMethodBMaxPatterns); a terminator of kind 10 follows them.
int32_t DetectPatternsB(const int16_t* x, int32_t limit, int32_t pulseWidth, int32_t window,
                        const int16_t* b2, MethodBPattern* patterns, MethodBWork& work);
int32_t DetectPatternsB(const int16_t* x, int32_t limit, int32_t pulseWidth, int32_t window,
                        const int16_t* b2, MethodBPattern* patterns);
// Removes the duplicates of one event among the patterns; returns the new count.
int32_t CleanPatternList(MethodBPattern* patterns, int32_t count, const int16_t* x, int32_t n);
