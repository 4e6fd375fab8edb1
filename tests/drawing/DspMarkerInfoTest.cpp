// Marker-information texts: where the distance and losses come from (selected event, cursor,
// markers), the split of long distances, units, measurement conditions and the marker sections.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DrawingFixture.h"
#include "drawing/DspMarkerInfo.h"
#include "trace/OtdrDataList.h"

namespace {

// Result of one getter in a form the tables can compare. Getters without an overflow buffer leave
// overflow empty, so both kinds of getter can share one set of checks.
struct Texts {
  std::string text, overflow, unit;
};

using Op = std::function<Texts(const DspMarkerInfo&)>;
// Wraps a getter that fills a text and a unit buffer, so a table row can carry it as a value. The
// local buffers start uninitialised and become strings right after the call, so the getter has to
// write a terminated string into both, even when it has nothing to show.
Op Two(void (DspMarkerInfo::*f)(char*, char*) const) {
  return [f](const DspMarkerInfo& m) {
    char t[DspMarkerInfo::kTextSize];
    char u[DspMarkerInfo::kTextSize];
    (m.*f)(t, u);
    return Texts{t, "", u};
  };
}
// The same wrapper for getters that split a long distance. The buffers go in as text, overflow,
// unit; swapping two of them would still compile, as the three have the same type.
Op Three(void (DspMarkerInfo::*f)(char*, char*, char*) const) {
  return [f](const DspMarkerInfo& m) {
    char t[DspMarkerInfo::kTextSize];
    char o[DspMarkerInfo::kTextSize];
    char u[DspMarkerInfo::kTextSize];
    (m.*f)(t, o, u);
    return Texts{t, o, u};
  };
}

const Op kDistance = Three(&DspMarkerInfo::GetDistanceText);
const Op kSplice = Two(&DspMarkerInfo::GetSpliceLossText);
const Op kReturn = Two(&DspMarkerInfo::GetReturnLossText);
const Op kWavelength = Two(&DspMarkerInfo::GetWavelengthText);
const Op kPulse = Two(&DspMarkerInfo::GetPulseWidthText);
const Op kIor = Two(&DspMarkerInfo::GetIorText);
const Op kAtten = Two(&DspMarkerInfo::GetAttenuationText);
const Op kAveraging = Two(&DspMarkerInfo::GetAveragingText);
const Op kLoss12 = Two(&DspMarkerInfo::GetLoss12Text);
const Op kSpan12 = Three(&DspMarkerInfo::GetSpan12Text);
const Op kUnitLoss12 = Two(&DspMarkerInfo::GetUnitLoss12Text);
const Op kLoss23 = Two(&DspMarkerInfo::GetLoss23Text);
const Op kSpan23 = Three(&DspMarkerInfo::GetSpan23Text);
const Op kUnitLoss23 = Two(&DspMarkerInfo::GetUnitLoss23Text);

class DspMarkerInfoTest : public DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    // Marker results as the measurement left them.
    OtdrMarkerResult& r = *trace.MarkerResult;
    // Losses are in thousandths of a dB: 350 reads 0.350.
    r.Loss12 = 350;
    // Not yet a loss per km: the getter divides it by a factor that depends on the IOR, so 200
    // reads 0.197 dB/km at an IOR of 1.48.
    r.UnitLoss12 = 200;
    r.Loss23 = 1250;
    r.UnitLoss23 = 400;
    r.SpliceLoss = 77;
    r.ReturnLoss = 38500;
    r.Saturated = 1;
    trace.MarkerResultValid = 1;
  }
  // Moves the three markers, with -1 for unset. The valid flag is raised last, so the results from
  // SetUp count whatever SetMarker does to the flag.
  void SetMarkers(int32_t m1, int32_t m2, int32_t m3) {
    trace.SetMarker(MarkerM1, m1);
    trace.SetMarker(MarkerM2, m2);
    trace.SetMarker(MarkerM3, m3);
    trace.MarkerResultValid = 1;  // the results above stand for these markers
  }
};

// A null trace falls back to the list's current one, so the dashes also depend on the list having
// none here.
TEST_F(DspMarkerInfoTest, WithoutATraceEveryTextShowsItsDashes) {
  const DspMarkerInfo info(nullptr);  // no trace open
  struct Case { const char* what; Op op; Texts want; };
  // The dashes keep the width of the numbers: " ---.---" takes eight characters, like "   1.500".
  // The distance unit is padded to four so that "km  " and "mile" cover the same width; the span
  // units are not padded.
  const Case kCases[] = {
      {"distance", kDistance, {" ---.---", "", "km  "}},
      {"splice", kSplice, {" ---.---", "", "dB"}},
      {"return", kReturn, {" ---.---", "", "dB"}},
      {"wavelength", kWavelength, {"-.--", "", "um "}},
      {"pulse", kPulse, {"---", "", "us"}},
      {"IOR", kIor, {"-.-----", "", ""}},
      {"attenuator", kAtten, {"--.--", "", "dB"}},
      {"averaging", kAveraging, {"", "", ""}},
      {"loss 12", kLoss12, {" ---.---", "", "dB"}},
      {"span 12", kSpan12, {" ---.---", "", "km"}},
      {"unit loss 12", kUnitLoss12, {" ---.---", "", "dB/km"}},
      {"loss 23", kLoss23, {" ---.---", "", "dB"}},
      {"span 23", kSpan23, {" ---.---", "", "km"}},
      {"unit loss 23", kUnitLoss23, {" ---.---", "", "dB/km"}},
  };
  for (const auto& c : kCases) {
    const Texts got = c.op(info);
    EXPECT_EQ(got.text, c.want.text) << c.what;
    EXPECT_EQ(got.overflow, c.want.overflow) << c.what;
    EXPECT_EQ(got.unit, c.want.unit) << c.what;
  }
  // The numeric getters report a missing value as NoValue, which a caller has to test for before
  // calculating with it.
  EXPECT_EQ(info.GetDistance(), NoValue);
  EXPECT_EQ(info.GetUnitLoss12(), NoValue);
}

TEST_F(DspMarkerInfoTest, TheCurrentTraceStandsInForNone) {
  // Set before the copy is made, because the list holds its own trace and the text is read from
  // that one.
  trace.Header->Cursor = Span(1.0);
  ASSERT_EQ(gOtdrDataList->Attach(new ZeltoOtdrData(trace)), 1);  // the list owns the copy
  const DspMarkerInfo info(nullptr);
  EXPECT_EQ(kDistance(info).text, "   1.000");
}

// Distance and losses fall back separately: with no event and no cursor the distance turns to
// dashes while the losses still come from the marker results. A selected event that lacks a value
// does not fall back, so the fibre end shows dashes for its return loss and not the markers'
// 38.500.
TEST_F(DspMarkerInfoTest, SelectedEventThenCursorThenMarkers) {
  struct Case {
    const char* what;
    int32_t selected;
    double cursorKm;  // negative: no cursor
    const char* distance;
    const char* splice;
    const char* returnLoss;
  };
  const Case kCases[] = {
      // the event's values even with the cursor elsewhere; its return loss is a bound
      {"event", 1, 0.25, "   1.500", "   0.123", "< 45.123"},
      {"fibre end", 2, 0.25, "   2.000", "  -0.080", " ---.---"},
      // no event: the cursor's distance and the markers' losses (saturated: a bound)
      {"cursor", -1, 0.25, "   0.250", "   0.077", "< 38.500"},
      {"nothing", -1, -1, " ---.---", "   0.077", "< 38.500"},
      // a selection left over from a longer table names no entry
      {"stale selection", 60, 0.25, "   0.250", "   0.077", "< 38.500"},
  };
  for (const auto& c : kCases) {
    trace.Header->Cursor = c.cursorKm < 0 ? -1 : Span(c.cursorKm);
    trace.SelectedEvent = c.selected;
    const DspMarkerInfo info(&trace);
    EXPECT_EQ(kDistance(info).text, c.distance) << c.what;
    EXPECT_EQ(kSplice(info).text, c.splice) << c.what;
    EXPECT_EQ(kReturn(info).text, c.returnLoss) << c.what;
  }
  // The loop leaves selection 60 behind, which names no entry, so the losses still come from the
  // marker results. Without the bound mark the number is padded with blanks to the same eight
  // characters.
  trace.MarkerResult->Saturated = 0;
  EXPECT_EQ(kReturn(DspMarkerInfo(&trace)).text, "  38.500");
  trace.MarkerResult->ReturnLoss = kMarkerResultNone;
  trace.MarkerResult->Saturated = 1;
  EXPECT_EQ(kReturn(DspMarkerInfo(&trace)).text, " ---.---");  // no value: no bound mark
}

TEST_F(DspMarkerInfoTest, DistancesByUnitResolutionAndReference) {
  struct Case {
    const char* what;
    int32_t unit;
    int32_t resolution;
    double refKm;  // negative: REF unset
    double cursorKm;  // negative: no cursor
    Texts want;
    // Counted in millionths of the unit on display: 2 km is 1.242742 miles, hence 1242742.
    int32_t number;  // GetDistance, from position 0 whatever REF
  };
  // The fine form applies below a resolution of 10000 and has five decimals. Its text is cut after
  // the eighth character, not rounded there: 3.28084 kf gives "   3.280" and "84", while the
  // coarse form rounds to 3.281.
  const Case kCases[] = {
      {"km", 0, 20000, -1, 1.5, {"   1.500", "", "km  "}, 1500000},
      {"mile", 1, 20000, -1, 2.0, {"   1.243", "", "mile"}, 1242742},
      {"kf", 2, 20000, -1, 1.0, {"   3.281", "", "kf  "}, 3280840},
      {"from REF", 0, 20000, 0.5, 1.5, {"   1.000", "", "km  "}, 1500000},
      {"before REF", 0, 20000, 0.5, 0.25, {"  -0.250", "", "km  "}, 250000},
      // a fine resolution prints ten characters: eight stay, two overflow
      {"fine", 0, 5000, -1, 1.5, {"   1.500", "00", "km  "}, 1500000},
      {"fine kf", 2, 9999, -1, 1.0, {"   3.280", "84", "kf  "}, 3280840},
      {"fine, no cursor", 0, 5000, -1, -1, {" ---.---", "--", "km  "}, NoValue},
      {"coarse, no cursor", 0, 10000, -1, -1, {" ---.---", "", "km  "}, NoValue},
  };
  for (const auto& c : kCases) {
    Settings().DistanceUnit = c.unit;
    trace.Header->Resolution = c.resolution;
    // REF is subtracted with the sign kept: a cursor at 0.25 km less a REF at 0.5 km prints
    // -0.250.
    trace.Header->FixedPoints[FixedPointRef] = c.refKm < 0 ? -1 : Span(c.refKm);
    trace.Header->Cursor = c.cursorKm < 0 ? -1 : Span(c.cursorKm);
    const DspMarkerInfo info(&trace);
    const Texts got = kDistance(info);
    EXPECT_EQ(got.text, c.want.text) << c.what;
    EXPECT_EQ(got.overflow, c.want.overflow) << c.what;
    EXPECT_EQ(got.unit, c.want.unit) << c.what;
    // A converted position can be off by a rounding step, so 2 millionths are allowed. NoValue is
    // a sentinel and not a quantity, so it has to match exactly.
    EXPECT_NEAR(info.GetDistance(), c.number, c.number == NoValue ? 0 : 2) << c.what;
  }
}

// A span is the second marker less the first, so M2 before M1 gives -1.000, yet the unit loss
// there stays 0.197 because it comes from the stored result. It turns to dashes when a marker is
// unset or the two coincide, as a section of no length has no loss per km.
TEST_F(DspMarkerInfoTest, MarkerSections) {
  struct Case {
    const char* what;
    int32_t unit;
    double m1, m2, m3;  // km; negative: unset
    Texts span12, span23;
    const char* unitLoss12;
    const char* unitLoss23;
  };
  // Unit losses: 200 (and 400) / (1.49896229 / 1.48) per km; x 1.609344 per mile.
  const Case kCases[] = {
      {"km", 0, 0.5, 1.5, 4.0, {"   1.000", "", "km"}, {"   2.500", "", "km"}, "   0.197", "   0.395"},
      {"mile", 1, 0.5, 1.5, 4.0, {"   0.621", "", "mile"}, {"   1.553", "", "mile"}, "   0.318", "   0.636"},
      {"M2 before M1", 0, 1.5, 0.5, 4.0, {"  -1.000", "", "km"}, {"   3.500", "", "km"}, "   0.197", "   0.395"},
      {"M1 on M2", 0, 1.5, 1.5, 4.0, {"   0.000", "", "km"}, {"   2.500", "", "km"}, " ---.---", "   0.395"},
      {"M3 unset", 0, 0.5, 1.5, -1, {"   1.000", "", "km"}, {" ---.---", "", "km"}, "   0.197", " ---.---"},
      {"M1 unset", 0, -1, 1.5, 4.0, {" ---.---", "", "km"}, {"   2.500", "", "km"}, " ---.---", "   0.395"},
  };
  // Turns a negative km into exactly -1, the unset position, instead of letting Span scale it.
  auto at = [](double km) { return km < 0 ? -1 : Span(km); };
  for (const auto& c : kCases) {
    Settings().DistanceUnit = c.unit;
    SetMarkers(at(c.m1), at(c.m2), at(c.m3));
    const DspMarkerInfo info(&trace);
    // These rows expect no overflow, so they need a resolution of 10000 or more from the fixture.
    for (const auto& [got, want] : {std::pair{kSpan12(info), c.span12}, std::pair{kSpan23(info), c.span23}}) {
      EXPECT_EQ(got.text, want.text) << c.what;
      EXPECT_EQ(got.overflow, want.overflow) << c.what;
      EXPECT_EQ(got.unit, want.unit) << c.what;
    }
    EXPECT_EQ(kUnitLoss12(info).text, c.unitLoss12) << c.what;
    EXPECT_EQ(kUnitLoss23(info).text, c.unitLoss23) << c.what;
    EXPECT_EQ(kUnitLoss12(info).unit, c.unit == 0 ? "dB/km" : "dB/mile") << c.what;
    // The plain losses are read from the result alone and stay the same in all rows, even where M1
    // or M3 is unset.
    EXPECT_EQ(kLoss12(info).text, "   0.350") << c.what;
    EXPECT_EQ(kLoss23(info).text, "   1.250") << c.what;
  }
  // A fine span splits like the distance.
  trace.Header->Resolution = 5000;
  // With M3 unset, the second span shows that dashes are split like digits, eight and then two.
  SetMarkers(Span(0.5), Span(1.5), -1);
  EXPECT_EQ(kSpan12(DspMarkerInfo(&trace)).text, "   1.000");
  EXPECT_EQ(kSpan12(DspMarkerInfo(&trace)).overflow, "00");
  EXPECT_EQ(kSpan23(DspMarkerInfo(&trace)).overflow, "--");
  // No result, or an IOR that gives the section no length, gives no unit loss.
  trace.Header->Resolution = 20000;
  // The coarse resolution and all three markers are back, so the missing result is the one reason
  // for NoValue below.
  SetMarkers(Span(0.5), Span(1.5), Span(4.0));
  trace.MarkerResult->UnitLoss12 = kMarkerResultNone;
  EXPECT_EQ(DspMarkerInfo(&trace).GetUnitLoss12(), NoValue);
  trace.MarkerResult->UnitLoss12 = 200;
  // Without events no section has an IOR of its own, so the trace's Ior counts. At 0 there is no
  // length to divide by, and the getter has to return NoValue instead.
  trace.EventCount = 0;
  trace.Ior = 0;
  EXPECT_EQ(DspMarkerInfo(&trace).GetUnitLoss12(), NoValue);
}

TEST_F(DspMarkerInfoTest, MeasurementConditions) {
  struct Case {
    const char* what;
    Op op;
    std::function<void(ZeltoOtdrData&)> setUp;
    const char* text;
    const char* unit;
  };
  // Wavelength is in tenths of a nm: 13100 is 1.310 um and loses its last zero, while 13000 is
  // 1.300 and keeps one. PulseWidth is in ns and shows whole us from 1000 up, the rest cut off, so
  // 2500 reads 2. The attenuator's 16 bits are read as unsigned thousandths of a dB: -25536 +
  // 65536 = 40000, or 40.00. Ior is in millionths, but SectionIors holds plain values.
  const Case kCases[] = {
      // one trailing zero goes
      {"1310 nm", kWavelength, [](ZeltoOtdrData& t) { t.Header->Wavelength = 13100; }, "1.31", "um SM"},
      {"1625 nm", kWavelength, [](ZeltoOtdrData& t) { t.Header->Wavelength = 16250; }, "1.625", "um SM"},
      {"1300 nm", kWavelength, [](ZeltoOtdrData& t) { t.Header->Wavelength = 13000; }, "1.30", "um GI"},
      {"850 nm", kWavelength, [](ZeltoOtdrData& t) { t.Header->Wavelength = 8500; }, "0.85", "um GI"},
      {"unknown wavelength", kWavelength, [](ZeltoOtdrData& t) { t.Header->Wavelength = -32768; }, "-.--", "um "},
      {"1000 ns", kPulse, [](ZeltoOtdrData& t) { t.Header->PulseWidth = 1000; }, "  1", "us"},
      {"2500 ns", kPulse, [](ZeltoOtdrData& t) { t.Header->PulseWidth = 2500; }, "  2", "us"},
      {"20 us", kPulse, [](ZeltoOtdrData& t) { t.Header->PulseWidth = 20000; }, " 20", "us"},
      {"500 ns", kPulse, [](ZeltoOtdrData& t) { t.Header->PulseWidth = 500; }, "500", "ns"},
      {"10 ns", kPulse, [](ZeltoOtdrData& t) { t.Header->PulseWidth = 10; }, " 10", "ns"},
      {"unknown pulse", kPulse, [](ZeltoOtdrData& t) { t.Header->PulseWidth = -32768; }, "---", "us"},
      {"IOR without cursor", kIor, [](ZeltoOtdrData& t) { t.Ior = 1467700; t.SectionIors[1] = 1.5; }, "1.46770", ""},
      {"IOR at the cursor", kIor, [](ZeltoOtdrData& t) { t.SectionIors[1] = 1.4675; t.Header->Cursor = Span(1.0); }, "1.46750", ""},
      {"IOR beyond the events", kIor, [](ZeltoOtdrData& t) { t.Header->Cursor = Span(3.0); }, "1.48000", ""},
      {"attenuator", kAtten, [](ZeltoOtdrData& t) { t.Header->Attenuator = 2500; }, " 2.50", "dB"},
      {"attenuator above 32.767 dB", kAtten, [](ZeltoOtdrData& t) { t.Header->Attenuator = -25536; }, "40.00", "dB"},
      // by time: h:mm:ss padded to 13 characters
      {"3725 s", kAveraging, [](ZeltoOtdrData& t) { t.AveragingMode = 1; t.AveragingTimeSet = 3725; }, "1:02:05      ", ""},
      {"done beats set", kAveraging, [](ZeltoOtdrData& t) { t.AveragingMode = 1; t.AveragingTimeSet = 59; t.AveragingTimeDone = 180; }, "0:03:00      ", ""},
      {"100 h", kAveraging, [](ZeltoOtdrData& t) { t.AveragingMode = 1; t.AveragingTimeSet = 360000; }, "100:00:00    ", ""},
      // by count
      {"count 1024", kAveraging, [](ZeltoOtdrData& t) { t.AverageDone = 1024; }, "1.02K(2^10)", ""},
      {"count 16", kAveraging, [](ZeltoOtdrData& t) { t.AverageSet = 16; t.AverageDone = 8; }, "16(2^4)", ""},
      // an IOR from a file can print long; the text stays within its buffer
      {"huge IOR", kIor, [](ZeltoOtdrData& t) { t.Ior = 2000000000; }, "2000.00000", ""},
  };
  const ZeltoOtdrData original = trace;
  for (const auto& c : kCases) {
    // Rows change different fields, so each starts from the snapshot; otherwise AveragingMode 1
    // from the time rows would carry over into the count rows. The assignment has to restore the
    // header's contents too, since many rows write there.
    trace = original;
    c.setUp(trace);
    const Texts got = c.op(DspMarkerInfo(&trace));
    EXPECT_EQ(got.text, c.text) << c.what;
    EXPECT_EQ(got.unit, c.unit) << c.what;
  }
  trace = original;
  trace.Header->Cursor = Span(1.0);
  // The cursor at 1 km picks this section's IOR. Printed in full it has 301 digits before the
  // point, so the text must be cut to leave room for the terminator, hence kTextSize - 1.
  trace.SectionIors[1] = 1e300;
  EXPECT_EQ(kIor(DspMarkerInfo(&trace)).text.size(), DspMarkerInfo::kTextSize - 1);
}

}  // namespace
