// The both-ends composition: one fibre measured from both ends, trace A from site 1 and trace B
// from site 2, made into one trace. Lengths are fibre lengths in 10^-6 km along A; the fibre
// length L is the length from A's start to the far end, where B starts (0: no length).
//
// A trace whose IOR is not positive has no distance factor: every mapping through it is the
// identity and a pair with such a trace is not composed.
#pragma once

#include <cstddef>
#include <cstdint>

class ZeltoOtdrData;
struct OtdrEventData;

// The most events the composite keeps.
inline constexpr int32_t kMaxComposedEvents = 102;

// The edit's text of L: "" for 0, else "%.3lf" km counted from A's reference point when it is
// set. a may be null (no reference).
void LengthText(const ZeltoOtdrData* a, int32_t length, char* out, size_t size);
// The text back as L: 0 for an empty text; the reference point's length is added when set.
// A text that is no finite number, or one beyond the 32-bit range, gives the clamp bound it
// lies beyond (not a number: the lower one).
int32_t ParseLength(const ZeltoOtdrData* a, const char* text);
// L held within [length to A's first sample, length to the end of A's data]; 0 without A.
int32_t ClampLengthLow(const ZeltoOtdrData* a);
int32_t ClampLengthHigh(const ZeltoOtdrData* a);
int32_t ClampLength(const ZeltoOtdrData* a, int32_t length);

// B's position shift that draws it reversed against A with the far end at L.
int32_t Site2Shift(const ZeltoOtdrData& b, int32_t length);
// A position of w, the reversed copy of B, as a position of A, and back.
int32_t ToSite1(const ZeltoOtdrData& w, int32_t length, int32_t position);
int32_t ToSite2(const ZeltoOtdrData& w, int32_t length, int32_t position);

// B's copy turned end for end: samples, event positions and markers, reference point and start.
void ReverseTrace(ZeltoOtdrData& w);
// Levels turned upside down, so that a loss seen from the far end reads as one seen from A.
void MirrorLevels(ZeltoOtdrData& w);
// The composite's samples between A's first and last event: the mean of A and w, w shifted to
// meet A at A's first event. Other samples keep A's levels.
void AverageLevels(const ZeltoOtdrData& a, ZeltoOtdrData& w, int32_t length, ZeltoOtdrData& composite);
// The composite's event entries: A's, w's inside A's fibre, in order; events seen from both
// ends within 6 % of the distance to the previous one become one with the mean splice loss.
void MergeEvents(const ZeltoOtdrData& a, const ZeltoOtdrData& w, int32_t length, ZeltoOtdrData& composite);
// Inserts after any entry of the same position; -1 (nothing inserted) when the trace holds
// kMaxComposedEvents entries. Returns the index.
int32_t InsertEventSorted(ZeltoOtdrData& trace, const OtdrEventData& entry);

// Whether a and b can be composed: compatible traces, both with events and a positive IOR.
bool CanCompose(const ZeltoOtdrData& a, const ZeltoOtdrData& b);
// composite, a copy of a, becomes the both-ends trace of a and b at length L. Without
// CanCompose it stays a copy of a labelled as a both-ends trace.
void Compose(const ZeltoOtdrData& a, const ZeltoOtdrData& b, int32_t length, ZeltoOtdrData& composite);
