// The both-ends composition on one fibre seen from both ends: the length texts and bounds, the
// far-end mappings, and the composite's samples and events.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/support/BothEndsPair.h"
#include "tests/support/SyntheticTrace.h"
#include "trace/BothEndsCompose.h"
#include "trace/ZeltoOtdrData.h"

namespace {

using namespace both_ends;

constexpr int32_t kSamplePositions = 1000;

std::string Text(const ZeltoOtdrData* a, int32_t length) { return LengthTextOf(a, length); }

class BothEndsCompose : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(BuildSiteOne(a_));
    ASSERT_TRUE(BuildSiteTwo(b_));
    length_ = FibreLength(a_);
  }
  // The composite as the window makes it: a copy of A, composed.
  ZeltoOtdrData Composed(int32_t length) {
    ZeltoOtdrData c(a_);
    Compose(a_, b_, length, c);
    return c;
  }
  // B's level at A's sample index i, mirrored, as the composition lines it up with A.
  int32_t MirroredB(int32_t indexOfW) const {
    return 82042 - b_.GetLevel(b_.GetSampleCount() - 1 - indexOfW);
  }

  ZeltoOtdrData a_;
  ZeltoOtdrData b_;
  int32_t length_ = 0;
};

TEST_F(BothEndsCompose, EventsOfBothEndsMergeAndTheFarEndOnlyEventAppearsAtItsPlace) {
  const ZeltoOtdrData c = Composed(length_);
  EXPECT_EQ(c.TraceKind, TraceKindBothEnds);
  ASSERT_EQ(c.UsedEventCount(), 5);
  struct Row { int32_t index, role, splice; };
  const Row rows[] = {
      {kStart, EventRoleStart, NoValue},
      {kSplice, EventRoleEvent, 480},      // mean of 500 and 460
      {kConnector, EventRoleEvent, 320},   // mean of 300 and 340
      {kSiteTwoOnly, EventRoleEvent, kSiteTwoOnlyLoss},
      {kEnd, EventRoleEnd, NoValue},
  };
  for (int32_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const OtdrEventData& e = c.Events[i];
    EXPECT_NEAR(e.Position, rows[i].index * kSamplePositions, kSamplePositions);
    EXPECT_EQ(e.Role, rows[i].role);
    EXPECT_EQ(e.SpliceLoss, rows[i].splice);
    // Markers of an event from B came across as A's sample indexes.
    EXPECT_NEAR(e.Markers[MarkerM2], rows[i].index, 1);
  }
  // The first and the last entry are A's own.
  EXPECT_EQ(c.Events[0].Position, a_.Events[0].Position);
  EXPECT_EQ(c.Events[4].Position, a_.Events[3].Position);
}

TEST_F(BothEndsCompose, SamplesInsideTheFibreAreTheMeanOfAAndTheMirroredShiftedB) {
  const ZeltoOtdrData c = Composed(length_);
  // W, B reversed, has A's sample i at its own sample i + 5000 (the far end at A's 15000).
  const int32_t shift = a_.GetLevel(kStart) - MirroredB(kStart + 5000);
  for (int32_t i : {kStart, 200, 4000, 7000, 12500, 14990}) {
    SCOPED_TRACE(i);
    const double mean = (a_.GetLevel(i) + MirroredB(i + 5000) + shift) * 0.5;
    EXPECT_EQ(c.GetLevel(i), static_cast<int32_t>(std::lround(mean)));
  }
  for (int32_t i : {0, kStart - 1, kEnd + 1, 19999}) EXPECT_EQ(c.GetLevel(i), a_.GetLevel(i)) << i;

  // What the user sees: the fibre's slope stays, and the splice only B shows is half as deep.
  const double slope = SlopePerSample(SyntheticTraceSetup{});
  const int32_t aDrop = a_.GetLevel(11000) - a_.GetLevel(13000);
  const int32_t cDrop = c.GetLevel(11000) - c.GetLevel(13000);
  EXPECT_NEAR(aDrop, slope * 2000, 5);
  EXPECT_NEAR(cDrop, slope * 2000 + kSiteTwoOnlyLoss / 2, 10);
  EXPECT_NEAR(c.GetLevel(4000) - c.GetLevel(6000), slope * 2000 + 500, 10);
}

TEST_F(BothEndsCompose, CumulativeLossesComeFromTheAveragedSamples) {
  const ZeltoOtdrData c = Composed(length_);
  EXPECT_EQ(c.Events[0].CumulativeLoss, NoValue);
  const int32_t start = c.GetLevel(c.DistanceToIndex(c.Events[0].Position));
  for (int32_t i = 1; i < c.UsedEventCount(); ++i)
    EXPECT_EQ(c.Events[i].CumulativeLoss, start - c.GetLevel(c.DistanceToIndex(c.Events[i].Position))) << i;
  // Past the splice and the connector, before B's own splice: slope plus 0.5 and 0.3 dB.
  const double slope = SlopePerSample(SyntheticTraceSetup{});
  EXPECT_NEAR(c.Events[3].CumulativeLoss, slope * (kSiteTwoOnly - kStart) + 800, kSiteTwoOnlyLoss / 2 + 10);
}

TEST_F(BothEndsCompose, MappingsAndLengthTexts) {
  // Without a length every mapping is the identity and B is not shifted.
  for (int32_t p : {0, 123456, 20000000}) {
    EXPECT_EQ(ToSite1(b_, 0, p), p);
    EXPECT_EQ(ToSite2(b_, 0, p), p);
  }
  EXPECT_EQ(Site2Shift(b_, 0), 0);
  // B's far end (A's start) lands at A's position 0: range - 15000 samples.
  EXPECT_NEAR(Site2Shift(b_, length_), 5000 * kSamplePositions, 1);

  ZeltoOtdrData w(b_);
  ReverseTrace(w);
  for (int32_t p : {0, 1, 99999, 5000000, 14999999}) {
    EXPECT_NEAR(ToSite2(w, length_, ToSite1(w, length_, p)), p, 1) << p;
    EXPECT_NEAR(ToSite1(w, length_, ToSite2(w, length_, p)), p, 1) << p;
  }

  // Text and back, with the reference point unset and set (the text counts from REF).
  struct Case { int32_t ref; int32_t length; const char* text; };
  const Case cases[] = {
      {-1, 0, ""}, {-1, 1234000, "1.234"}, {-1, length_, "15.192"},
      {2000000, 2025624, "0.000"}, {2000000, length_, "13.167"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    a_.Header->FixedPoints[FixedPointRef] = c.ref;
    EXPECT_EQ(Text(&a_, c.length), c.text);
    EXPECT_NEAR(ParseLength(&a_, c.text), c.length, 500);
  }
  EXPECT_EQ(Text(nullptr, 1234567), "1.235");
}

TEST_F(BothEndsCompose, TypedLengthsAreHeldWithinTheData) {
  // A starting 50 samples in: the lower bound is the length to its first sample.
  SyntheticTraceSetup s;
  s.StartOffset = 50 * kSamplePositions;
  BuildSyntheticTrace(s, a_);
  const double f = ZeltoOtdrData::GetDistanceFactor(1.48);
  const int32_t lo = static_cast<int32_t>(f * 50000);
  const int32_t hi = static_cast<int32_t>(f * 20050000);
  EXPECT_EQ(ClampLengthLow(&a_), lo);
  EXPECT_EQ(ClampLengthHigh(&a_), hi);
  struct Case { int32_t in, out; };
  for (const Case& c : {Case{-1, lo}, Case{0, lo}, Case{lo, lo}, Case{lo + 1, lo + 1}, Case{hi, hi}, Case{hi + 1, hi},
                        Case{INT32_MAX, hi}})
    EXPECT_EQ(ClampLength(&a_, c.in), c.out) << c.in;
  EXPECT_EQ(ClampLength(nullptr, 5), 0);

  // Texts the filter lets through, and ones it does not, all end inside the bounds.
  struct Typed { const char* text; int32_t parsed, clamped; };
  const Typed typed[] = {
      {"", 0, lo}, {"1e400", INT32_MAX, hi}, {"nan", lo, lo}, {"-5", -5000000, lo},
      {"inf", INT32_MAX, hi}, {"-inf", INT32_MIN, lo}, {".", 0, lo}, {"2.5", 2500000, 2500000},
  };
  for (const Typed& t : typed) {
    SCOPED_TRACE(t.text);
    EXPECT_EQ(ParseLength(&a_, t.text), t.parsed);
    EXPECT_EQ(ClampLength(&a_, ParseLength(&a_, t.text)), t.clamped);
  }
  // A reference far out: the sum is taken in 64 bits and saturates.
  a_.Header->FixedPoints[FixedPointRef] = 2000000000;
  EXPECT_EQ(ParseLength(&a_, "1e400"), INT32_MAX);
}

TEST_F(BothEndsCompose, ReverseTurnsSamplesEventsMarkersAndReferenceEndForEnd) {
  b_.Header->FixedPoints[FixedPointRef] = 3000000;
  b_.Events[1].Markers[MarkerY1] = -1;
  b_.Events[1].Markers[MarkerY3] = kUnsetMarkerIndex;
  b_.Modified = 0;
  ZeltoOtdrData w(b_);
  ReverseTrace(w);
  const int32_t n = b_.GetSampleCount();
  for (int32_t i : {0, 1, 777, n - 1}) EXPECT_EQ(w.Samples[i], b_.Samples[n - 1 - i]) << i;
  const int32_t r = b_.Header->DistanceRange;
  for (int32_t i = 0; i < b_.UsedEventCount(); ++i) {
    EXPECT_EQ(w.Events[i].Position, r - b_.Events[i].Position);
    EXPECT_EQ(w.Events[i].Markers[MarkerM2], n - 1 - b_.Events[i].Markers[MarkerM2]);
  }
  EXPECT_EQ(w.Events[1].Markers[MarkerY1], -1);
  EXPECT_EQ(w.Events[1].Markers[MarkerY3], kUnsetMarkerIndex);
  EXPECT_EQ(w.Header->FixedPoints[FixedPointRef], r - 3000000);
  EXPECT_EQ(w.Modified, 1);
  EXPECT_EQ(w.Sampling->StartOffset, 0);  // B's data fill its range
  EXPECT_EQ(w.Header->StartPoint, 0);
}

TEST_F(BothEndsCompose, PairsThatCannotBeComposedGiveARelabelledCopyOfA) {
  struct Case {
    const char* what;
    void (*spoil)(ZeltoOtdrData& a, ZeltoOtdrData& b);
  };
  const Case cases[] = {
      {"pulse width", [](ZeltoOtdrData&, ZeltoOtdrData& b) { b.Header->PulseWidth = 500; }},
      {"sample count", [](ZeltoOtdrData&, ZeltoOtdrData& b) { b.Sampling->SampleCount = 10000; }},
      {"no events on B", [](ZeltoOtdrData&, ZeltoOtdrData& b) { b.EventCount = 0; }},
      {"no events on A", [](ZeltoOtdrData& a, ZeltoOtdrData&) { a.EventCount = 0; }},
      {"zero IOR on B", [](ZeltoOtdrData&, ZeltoOtdrData& b) { b.Ior = 0; }},
      {"negative IOR on A", [](ZeltoOtdrData& a, ZeltoOtdrData&) { a.Ior = -1480000; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ZeltoOtdrData a(a_), b(b_);
    k.spoil(a, b);
    a.SavedSamples.assign(20000, 7);
    a.ApproximationApplied = 1;
    ZeltoOtdrData c(a);
    Compose(a, b, length_, c);
    EXPECT_EQ(c.TraceKind, TraceKindBothEnds);
    EXPECT_TRUE(c.SavedSamples.empty());
    ASSERT_EQ(c.UsedEventCount(), a.UsedEventCount());
    for (int32_t i = 0; i < c.UsedEventCount(); ++i) EXPECT_EQ(c.Events[i].Position, a.Events[i].Position);
    for (int32_t i = 0; i < 20000; i += 997) EXPECT_EQ(c.Samples[i], a.Samples[i]) << i;
  }
  // Without a distance factor a trace maps every position to itself.
  b_.Ior = 0;
  EXPECT_EQ(ToSite1(b_, length_, 4242), 4242);
  EXPECT_EQ(Site2Shift(b_, length_), 0);
}

TEST_F(BothEndsCompose, WithoutALengthBIsAveragedPositionForPosition) {
  const ZeltoOtdrData c = Composed(0);
  // W's sample i (B's 19999 - i, mirrored) meets A's sample i. Beyond B's fibre end the
  // mirrored noise lies above the highest level the encoding holds, so it is taken from W.
  ZeltoOtdrData w(b_);
  ReverseTrace(w);
  MirrorLevels(w);
  const int32_t shift = a_.GetLevel(kStart) - w.GetLevel(kStart);
  for (int32_t i : {kStart, 3000, 14000}) {
    w.SetLevel(i, w.GetLevel(i) + shift);
    EXPECT_EQ(c.GetLevel(i), static_cast<int32_t>(std::lround((a_.GetLevel(i) + w.GetLevel(i)) * 0.5))) << i;
  }
  EXPECT_EQ(c.GetLevel(kStart), a_.GetLevel(kStart));  // the two meet at A's start event
}

TEST_F(BothEndsCompose, EachEntryOfAComesOnceWhateverItsRole) {
  // First and last entries that carry the event role, as some files leave them.
  a_.Events[0].Role = EventRoleEvent;
  a_.Events[3].Role = EventRoleEvent;
  ZeltoOtdrData c = Composed(length_);
  ASSERT_EQ(c.UsedEventCount(), 5);
  EXPECT_EQ(c.Events[0].Position, a_.Events[0].Position);
  EXPECT_NE(c.Events[1].Position, c.Events[0].Position);
  EXPECT_NE(c.Events[3].Position, c.Events[4].Position);
  // An A of one entry: nothing lies between its first and last, and the entry is there once.
  a_.EventCount = 1;
  c = Composed(length_);
  ASSERT_EQ(c.UsedEventCount(), 1);
  EXPECT_EQ(c.Events[0].Position, a_.Events[0].Position);
}

TEST_F(BothEndsCompose, ManyEventsFromBothEndsStopAtTheTableSize) {
  // 60 entries each, B's events half-way between A's, so none merge.
  a_.EventCount = 0;
  b_.EventCount = 0;
  AddEntry(a_, kStart, EventRoleStart, NoValue);
  AddEntry(b_, 0, EventRoleStart, NoValue);
  for (int32_t k = 1; k <= 58; ++k) {
    AddEntry(a_, kStart + k * 240, EventRoleEvent, 100);
    AddEntry(b_, kEnd - (kStart + k * 240 + 120), EventRoleEvent, 100);
  }
  AddEntry(a_, kEnd, EventRoleEnd, NoValue);
  AddEntry(b_, kEnd, EventRoleEnd, NoValue);
  ASSERT_EQ(a_.UsedEventCount(), 60);
  ASSERT_EQ(b_.UsedEventCount(), 60);
  const ZeltoOtdrData c = Composed(length_);
  EXPECT_EQ(c.UsedEventCount(), kMaxComposedEvents);
  for (int32_t i = 1; i < c.UsedEventCount(); ++i) EXPECT_LE(c.Events[i - 1].Position, c.Events[i].Position) << i;
  EXPECT_EQ(c.Events[c.UsedEventCount() - 1].Role, EventRoleEnd);

  // A full table takes no more; an equal position goes after the ones already there.
  ZeltoOtdrData full(c);
  EXPECT_EQ(InsertEventSorted(full, c.Events[5]), -1);
  ZeltoOtdrData t(a_);
  t.EventCount = 3;
  OtdrEventData e = t.Events[1];
  e.SpliceLoss = 999;
  EXPECT_EQ(InsertEventSorted(t, e), 2);
  EXPECT_EQ(t.Events[2].SpliceLoss, 999);
  EXPECT_EQ(t.UsedEventCount(), 4);
}

}  // namespace
