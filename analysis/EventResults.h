// Event results: from the rows of an event table (marker sample indexes) to the result table
// (position, splice loss, return loss, cumulative loss and loss per length of every event, the
// fibre-end row and the totals), with the return-loss formulas, the saturation test and the
// slope and splice measures that the searches share.
#pragma once

#include <cstdint>

#include "analysis/AnalysisKernels.h"
#include "analysis/AnalysisParams.h"
#include "trace/OtdrDataBlock.h"

// Event codes of the table rows.
enum EventCode : int32_t {
  EventCodeMask = 0,             // a point-mask range taken as an event
  EventCodeReflective = 1,
  EventCodeSmallReflective = 2,
  EventCodeSecondaryPeak = 3,    // in the tail of a reflective event: no line fits
  EventCodeLoss = 4,
  EventCodeSmallLoss = 5,
  EventCodeGain = 6,
  EventCodeSmallGain = 7,
  EventCodeEmpty = 10,           // 10 and above end the rows
  EventCodeEndReflective = 11,
  EventCodeEndSmallReflective = 12,
  EventCodeEndAtLastEvent = 13,  // the fibre end is the last event itself
};

void InitEventTable(OtdrEventTable& table, int32_t start, int32_t end, int32_t last);
// Empties the results; the cumulative-loss and loss-per-distance cells keep their values.
void InitResultTable(OtdrResultTable& table);
void ClearAnalysisTables(OtdrEventTable& events, OtdrResultTable& results);

// Computes dst and res from the rows of src. keepAll 1 keeps every row; otherwise a row whose
// splice loss and return loss are both below their thresholds is dropped. Rows with an index
// outside the samples are dropped; a header that cannot be analysed gives no events.
void CalcEventTableResults(const OtdrHeader& header, const OtdrEventTable& src, Samples samples,
                           OtdrEventTable& dst, OtdrResultTable& res, int32_t keepAll,
                           const AnalysisContext& context, AnalysisParams& params);
// Cumulative loss and loss per length of every row and of the fibre end.
void CalcCumulativeLoss(Samples samples, const OtdrEventTable& table, OtdrResultTable& res,
                        const AnalysisParams& params, const RefStartOverride& refStart);

// Integrated return loss over samples a..b (either order).
int32_t CalcTotalReturnLoss(int32_t a, int32_t b, Samples samples, const AnalysisParams& params);
// The total return loss between the header's Total RL points; 0 when either is unset or both
// lie at index 0. Sets params up from the header.
int32_t TotalReturnLossAtMarkers(const OtdrHeader& header, Samples samples, AnalysisParams& params);
int32_t EventReturnLoss(int32_t i, int32_t j, int32_t pulseWidth, int32_t backscatter, Samples samples);
// kReturnLossNone when the peak is less than 500 above the base.
int32_t ReturnLossFromPeak(int32_t base, int32_t peak, int32_t pulseWidth, int32_t backscatter);
// 1 when the highest sample of start..end reached the instrument's saturation level.
int32_t IsSaturated(int32_t start, int32_t end, Samples samples, const SaturationContext& context);

// Least-squares slope over a..b in 0.001 dB per length unit (no sign change); kReturnLossNone
// (999999) when undefined.
int32_t SlopePerLength(int32_t a, int32_t b, int32_t resolution, Samples samples);
int32_t IsSteepSlope(int32_t a, int32_t b, const AnalysisParams& params, Samples samples);
// Level difference at i2 between the line over i1..i2 and the line over i3..i4.
int32_t SpliceAtIndex(bool twoPoint, int32_t i1, int32_t i2, int32_t i3, int32_t i4, Samples samples);
