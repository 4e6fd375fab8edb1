// Event search method A: fibre end and analysis start, reflections as raised runs above fitted
// lines, large and small steps in the gaps between them, merged into one ordered list of event
// rows, with the fibre end refined at the end.
//
// Every window of the search reads through Samples / SignedSamples, so a look-ahead past the
// last sample or a look-behind before sample 0 reads "no signal" (0) instead of memory that is
// not the trace's; every list holds at most 100 entries and a terminator.
#pragma once

#include <cstdint>

#include "analysis/AnalysisKernels.h"
#include "analysis/AnalysisParams.h"

struct OtdrEventTable;

inline constexpr int32_t kMaxSearchEntries = 100;
inline constexpr int32_t kSignalLevel = 10000;  // raw level below which a sample is no signal

// Kinds of the candidate lists; the same numbers become event codes.
enum CandidateKind : int32_t {
  CandMask = 0,
  CandReflection = 1,
  CandSmallReflection = 2,
  CandSecondaryPeak = 3,
  CandLossStep = 4,
  CandSmallLossStep = 5,
  CandGainStep = 6,
  CandSmallGainStep = 7,
  CandEnd = 10
};

struct EventCandidate {
  int32_t kind = CandEnd;
  int32_t first = 0;
  int32_t last = 0;
};

// Up to 100 entries; entries[count] is the terminator.
struct CandidateList {
  EventCandidate entries[kMaxSearchEntries + 2];
  int32_t count = 0;

  bool Full() const { return count >= kMaxSearchEntries; }
  // Appends an entry; false (and nothing added) when the list is full.
  bool Add(int32_t kind, int32_t first, int32_t last);
  void Terminate(int32_t kind, int32_t first, int32_t last);
  const EventCandidate& operator[](int32_t i) const { return entries[i]; }
};

// Window kinds: 0 a whole gap, 1 the first piece of a split gap, 2 a middle piece, 3 the last.
struct CandidateWindow {
  int32_t kind = CandEnd;
  int32_t from = 0;
  int32_t to = 0;
  int32_t noise = 0;       // noise swing of the window difference
  int32_t noiseA = 0;      // median window of the noise class
  int32_t noiseB = 0;      // extension and window length of the noise class
  int16_t thresholdC = 0;  // step threshold of the noise class
  int32_t noiseClass = 0;
};

struct WindowList {
  CandidateWindow windows[kMaxSearchEntries + 2];
  int32_t count = 0;
};

struct SearchEventRow {
  int32_t code = CandEnd;
  int32_t m1 = 0;
  int32_t m2 = 0;
  int32_t y2 = 0;
  int32_t m3 = 0;
};

// Up to 100 rows; rows[count] is the terminator (code 10 or more).
struct EventRowList {
  SearchEventRow rows[kMaxSearchEntries + 2];
  int32_t count = 0;
};

// What one search works with: the samples, the work arrays and the windows of the set-up.
// Made by From; params is never null.
struct SearchAContext {
  Samples s;                 // raw samples, count = the trace's sample count
  uint16_t* w1 = nullptr;    // smoothed, later prepared samples
  int16_t* w2 = nullptr;     // window-difference signal
  int32_t workSize = 0;      // entries of each work array
  int32_t last = 0;          // last sample index
  int32_t shortWindow = 10;
  int32_t mediumWindow = 20;
  int32_t longWindow = 50;
  int32_t steadyWindow = 2;
  int32_t fiberEndThreshold = 3000;

  Samples W1() const { return Samples(w1, workSize); }
  SignedSamples W2() const { return SignedSamples(w2, workSize); }
  int32_t DoubleShortWindow() const { return 2 * shortWindow; }
  // 1 when the least-squares slope over a..b is outside the range class's limits.
  int32_t SteepSlope(int32_t a, int32_t b) const;
  // Least-squares splice at i2 between the lines over i1..i2 and i3..i4.
  int32_t Splice(int32_t i1, int32_t i2, int32_t i3, int32_t i4) const;
  void Progress(int32_t stage) const {
    if (progress) progress(stage);
  }

  AnalysisParams* params = nullptr;  // the set-up: slope limits, point masks; gets the mask ranges
  void (*progress)(int32_t stage) = nullptr;

  // Windows and thresholds from the set-up.
  static SearchAContext From(AnalysisParams& params, Samples samples, uint16_t* w1, int16_t* w2,
                             int32_t workSize);
};

// Shared with method B.
int32_t FirstMaxIndex(int32_t a, int32_t b, Samples x);
int32_t CheckSmallPeak(int32_t g, int32_t h, int32_t l, Samples s);
int32_t CheckLossStep(int32_t g, int32_t l, int32_t t, Samples s);
int32_t CheckGainStep(int32_t g, int32_t l, int32_t t, Samples s);
int32_t CheckSmallLoss(int32_t g, int32_t l, int32_t t, Samples s);

// The stages, in the order the search runs them.
void DetectEventCandidates(const SearchAContext& ctx, int32_t a, int32_t b, CandidateList& out);
int32_t FindRaisedRuns(int32_t from, int32_t to, int32_t c, int32_t t, Samples w1, CandidateList& runs);
int32_t FindRiseStart(int32_t prev, int32_t e, int32_t f, Samples w1, Samples s);
int32_t FindFallEnd(int32_t i, int32_t end, Samples w1);
int32_t CheckPeak(int32_t r, int32_t f, int32_t g, int32_t t, Samples x);
// Valley indexes between the sub-peaks of r..g (at most 10); returns their number.
int32_t FindSubPeaks(int32_t r, int32_t g, int32_t c, Samples w1, int32_t valleys[10]);
int32_t ValleyIndex(int32_t v, Samples s);
// A valley between two peaks of one raised run is low (the second peak is a secondary peak in
// the first one's tail) when the smoothed level at the valley is at most 1000 above the
// smoothed level at the rise start; above that a new reflection begins at the valley.
bool IsLowValley(int32_t valleyLevel, int32_t riseStartLevel);

void CollectCandidateWindows(int32_t a, int32_t b, int32_t medium, int32_t piece, const CandidateList& L,
                             WindowList& out);
int32_t PrepareDifference(const SearchAContext& ctx, int32_t kind, int32_t from, int32_t to, int32_t x,
                          int32_t m);
void DetectLargeEvents(const SearchAContext& ctx, const WindowList& windows, CandidateList& out);
void DetectSmallEvents(const SearchAContext& ctx, WindowList& windows, CandidateList& out);
void FindSteps(int32_t flag, int32_t d, int32_t from, int32_t to, int32_t c, SignedSamples w2,
               CandidateList& steps);
int32_t FindSmallSteps(int32_t flag, int32_t d, int32_t from, int32_t to, int32_t c, SignedSamples w2,
                       CandidateList& steps);
// Sets the window's noise class and its A, B, C.
void NoiseClass(int32_t from, int32_t to, Samples s, CandidateWindow& window);

int32_t RiseFoot(int32_t a, int32_t h, Samples s);
int32_t FallEnd(int32_t a, int32_t end, Samples s);
int32_t LossStart(int32_t lo, int32_t hi, Samples s);
int32_t LossEnd(int32_t a, int32_t end, Samples s);
int32_t GainStart(int32_t a, int32_t end, Samples s);
int32_t GainEnd(int32_t a, int32_t end, Samples s);

void MergeCandidates(CandidateList& L, const CandidateList& N);
void BuildEventRows(int32_t a, int32_t b, const CandidateList& L, EventRowList& rows);
int32_t RefineFiberEnd(const SearchAContext& ctx, int32_t a, int32_t e, EventRowList& rows);
int32_t FindEndEdge(int32_t start, int32_t end, int32_t w, int32_t F, Samples s);
void FillEventTable(const SearchAContext& ctx, int32_t a, int32_t e, int32_t last, const EventRowList& rows,
                    OtdrEventTable& table);

// The search after the set-up, on a context made From the set-up: smoothing, masks, fibre end,
// analysis start and the stages. Returns 0 with the table filled and params' search start and
// fibre end replaced by the analysis start and the refined fibre end, or -1 when the trace has
// nothing to analyse (the table is then left to the caller).
int32_t RunSearchA(SearchAContext& ctx, OtdrEventTable& table);
