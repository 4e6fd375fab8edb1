// The exact outputs of both search methods on a set of traces: the event tables and the final
// contents of the work arrays (the prepared samples, the difference signals). Any change to a
// kernel that alters a single value shows here; a change that is meant to alter results must
// update these figures knowingly.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "analysis/AnalysisParams.h"
#include "analysis/EventSearch.h"
#include "tests/support/SyntheticTrace.h"
#include "trace/ZeltoOtdrData.h"

namespace {

// Each element goes in as two bytes, low byte first, by shifts and not from memory, so the hash
// does not depend on the host's byte order. The cast lets signed and unsigned arrays share the
// code: -2 becomes 0xFFFE and feeds 0xFE, then 0xFF. The multiplication wraps modulo 2^64 by
// design.
template <class T>
uint64_t Fnv(const std::vector<T>& v) {
  uint64_t h = 1469598103934665603ull;
  for (T x : v) {
    const auto u = static_cast<uint16_t>(x);
    h = (h ^ (u & 0xFF)) * 1099511628211ull;
    h = (h ^ (u >> 8)) * 1099511628211ull;
  }
  return h;
}

// "start end count | code m1 m2 y2 m3; ... | w1 hash w2 hash"
std::string Fingerprint(const OtdrEventTable& t, const std::vector<uint16_t>& w1, const std::vector<int16_t>& w2) {
  std::string out = std::to_string(t.StartIndex) + " " + std::to_string(t.EndIndex) + " " + std::to_string(t.Count) + " |";
  // The loop includes row Count, the terminator, so its code is pinned even when no event was
  // found; the second bound keeps a bad Count from reading past the rows.
  for (int32_t i = 0; i <= t.Count && i < kEventRowCount; ++i) {
    const OtdrEventRow& r = t.Rows[i];
    out += " " + std::to_string(r.Code) + " " + std::to_string(r.M1) + " " + std::to_string(r.M2) + " " +
           std::to_string(r.Y2) + " " + std::to_string(r.M3) + ";";
  }
  char hashes[64];
  std::snprintf(hashes, sizeof hashes, " | %016llx %016llx", static_cast<unsigned long long>(Fnv(w1)),
                static_cast<unsigned long long>(Fnv(w2)));
  return out + hashes;
}

struct PinCase {
  const char* name;
  SyntheticTraceSetup setup;
  bool rawNoise;  // the samples replaced by uniform noise
  // Only SearchEventsB receives this, so a case's method A line does not depend on it.
  int32_t approximationApplied;  // method B's flag
};

// Fields not set here keep the struct's defaults; Cases() sets the end's return loss, the masks
// and the seed afterwards where a case needs them.
SyntheticTraceSetup Setup(std::vector<SyntheticEvent> events, int32_t end, double noise, int32_t pulse = 1000,
                          int32_t resolution = 10000) {
  SyntheticTraceSetup s;
  s.Events = std::move(events);
  s.EndIndex = end;
  s.NoiseDb = noise;
  s.PulseWidth = pulse;
  s.Resolution = resolution;
  return s;
}

// The splices at 6000 and 6500 are close enough to limit each other's rows: in the first method A
// line the row at 5999 ends at 6491, the M2 of the next row.
const std::vector<SyntheticEvent> kMixed = {Connector(3000, 0.3, 45.0), Splice(6000, 0.5), Splice(6500, 0.2),
                                            GainStep(9000, 0.4), Splice(12000, 1.5)};

// A case's position is its index into both expected tables, so inserting or moving one means the
// same change in kExpectedA and kExpectedB.
std::vector<PinCase> Cases() {
  std::vector<PinCase> cases;
  {
    SyntheticTraceSetup s = Setup(kMixed, 17000, 0.02);
    s.EndReturnLossDb = 14.0;
    cases.push_back({"mixed events, reflective end", s, false, 0});
  }
  cases.push_back({"mixed events, more noise", Setup(kMixed, 17000, 0.1), false, 1});
  {
    SyntheticTraceSetup s = Setup(kMixed, 17000, 0.3);
    s.PointMasks = {3000, 9000};
    s.Seed = 5;
    cases.push_back({"heavy noise and point masks", s, false, 0});
  }
  cases.push_back({"short pulse, fine spacing",
                   Setup({Splice(4000, 0.4), Connector(8000, 0.5, 40.0), Splice(8300, 0.3)}, 15000, 0.05, 100, 2500),
                   false, 0});
  cases.push_back({"long pulse, coarse spacing", Setup({Splice(3000, 1.0), Connector(6000, 0.5, 35.0)}, 9000, 0.05, 4000, 40000),
                   false, 0});
  // The noise of 1.0 dB exceeds both splice losses, and the pinned tables of both methods hold no
  // event here, only the terminator.
  cases.push_back({"noisy tail, no end", Setup({Splice(5000, 0.2), Splice(9000, 0.15)}, -1, 1.0), false, 0});
  cases.push_back({"uniform noise", Setup({}, -1, 0.0), true, 0});
  return cases;
}

// The expected figures, one line per case and method, in the order of Cases().
const char* const kExpectedA[] = {
    "215 16997 5 | 1 999 2999 3109 5109; 5 3999 5999 6164 6491; 5 6164 6491 6656 8656; 7 7001 9001 9166 11166; 4 9996 11996 12161 14161; 11 5 16997 17158 17158; | 078db4020ca011e3 ea1d0ef42eb5ec26",
    "215 16960 5 | 1 999 2999 3109 5109; 5 3999 5999 6164 6491; 5 6164 6491 6658 8658; 7 6975 8975 9141 11141; 4 9996 11996 12161 14161; 14 9 16960 17058 17058; | 3088d24a9070b084 10b0020311c72e9f",
    "224 16982 3 | 0 998 2998 3396 5396; 0 6998 8998 9014 11014; 4 9998 11998 12165 14165; 14 3 16982 17058 17058; | e57dbe0759550b55 5a3b79f50563d064",
    "95 14979 3 | 5 1996 3996 4071 6071; 1 5999 7999 8050 8301; 5 8050 8301 8378 10378; 14 9 14979 15027 15027; | 599d085f8cf45b94 ca677b6c48b3c46c",
    "217 8928 2 | 4 997 2997 3162 5162; 1 3997 5997 6110 8110; 14 9 8928 9034 9034; | 50c6b3b3f812f577 deee646118e2faf5",
    "220 19999 0 | 10 1 19999 19999 19999; | 9abaf897c084047c cc2974dc80b9342c",
    "240 19985 1 | 1 8566 10566 10578 12578; 11 5 19985 19999 19999; | 809032565515b2c0 5432f1ad4f67d7fc",
};
// The rows chain: M1 is the previous row's Y2 (the start index in the first row) and M3 is the
// next row's M2 (the end index in the last). The w1 hash is the same on all lines, so what method
// B leaves there does not vary with these traces.
const char* const kExpectedB[] = {
    "127 16998 5 | 1 127 2998 3150 5998; 4 3150 5998 6101 6500; 5 6101 6500 6603 8998; 6 6603 8998 9103 12000; 4 9103 12000 12106 16998; 11 0 0 0 0; | 36061046e38ad683 12992917e1e86697",
    "131 16899 5 | 1 131 2998 3149 5998; 4 3149 5998 6101 6486; 5 6101 6486 6601 9002; 6 6601 9002 9103 11995; 4 9103 11995 12100 16899; 10 0 0 0 0; | 36061046e38ad683 2df8f33561fe2cc9",
    "129 16899 5 | 1 129 2998 3134 5876; 4 3134 5876 6167 6549; 5 6167 6549 6648 9007; 7 6648 9007 9107 12005; 4 9107 12005 12094 16899; 10 0 0 0 0; | 36061046e38ad683 37a92090e89446bd",
    "68 14934 3 | 5 68 3995 4042 7998; 1 4042 7998 8077 8300; 5 8077 8300 8341 14934; 10 0 0 0 0; | 36061046e38ad683 e83a616ef3ce6dbe",
    "124 8899 2 | 4 124 2997 3104 5998; 1 3104 5998 6133 8899; 10 0 0 0 0; | 36061046e38ad683 bbe4298d6f63e165",
    "380 19999 0 | 10 0 0 0 0; | 36061046e38ad683 65458496ff0be60f",
    "524 19959 0 | 11 0 0 0 0; | 36061046e38ad683 16da48ebe5a5d2ec",
};

std::vector<uint16_t> SamplesOf(const PinCase& c, ZeltoOtdrData& trace) {
  BuildSyntheticTrace(c.setup, trace);
  const int32_t n = trace.Header->NumberOfData;
  if (c.rawNoise) {
    // The C++ standard fixes this generator's sequence, and masking avoids the library's own
    // distributions, whose results may differ between implementations.
    std::mt19937 rng(c.setup.Seed);
    for (int32_t i = 0; i < n; ++i) trace.Samples[i] = static_cast<uint16_t>(rng() & 0xFFFF);
  }
  return std::vector<uint16_t>(trace.Samples, trace.Samples + n);
}

}  // namespace

TEST(SearchOutputPin, BothMethodsGiveExactlyTheRecordedOutputs) {
  const std::vector<PinCase> cases = Cases();
  // Being set is enough, whatever the value; nothing is compared in that mode.
  const bool print = std::getenv("PIN_PRINT") != nullptr;
  for (size_t k = 0; k < cases.size(); ++k) {
    const PinCase& c = cases[k];
    SCOPED_TRACE(c.name);
    ZeltoOtdrData trace;
    const std::vector<uint16_t> s = SamplesOf(c, trace);
    const int32_t n = static_cast<int32_t>(s.size());
    for (int method = 0; method < 2; ++method) {
      // Fresh, zeroed arrays for each method keep one search from affecting the next. The hashes
      // cover the 2048 extra entries too, so changing that size changes the pinned figures.
      std::vector<uint16_t> w1(static_cast<size_t>(n) + 2048);
      std::vector<int16_t> w2(static_cast<size_t>(n) + 2048);
      AnalysisParams params;
      OtdrEventTable table;
      if (method == 0)
        SearchEventsA(*trace.Header, Samples(s), w1, w2, table, params);
      else
        SearchEventsB(*trace.Header, Samples(s), w1, w2, table, c.approximationApplied, params);
      const std::string got = Fingerprint(table, w1, w2);
      // Lines come out alternately for method A and method B, so they must be sorted into the two
      // tables when pasted.
      if (print) {  // PIN_PRINT=1 prints the figures for a knowing update
        std::printf("    \"%s\",\n", got.c_str());
        continue;
      }
      const char* const* expected = method == 0 ? kExpectedA : kExpectedB;
      // The size is taken from the arrays themselves, since expected is only a pointer. A case
      // without a line then stops at the assertion below, which shows its fingerprint, instead of
      // reading past the table.
      const size_t count = (method == 0 ? sizeof kExpectedA : sizeof kExpectedB) / sizeof(const char*);
      ASSERT_LT(k, count) << got;
      EXPECT_EQ(got, expected[k]) << (method == 0 ? "method A" : "method B");
    }
  }
}
