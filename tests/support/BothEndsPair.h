// One fibre measured from both ends, for the both-ends tests. Site 1 (trace A) sees from its
// start at sample 100: a splice of 0.5 dB at 5000, a connector of 0.3 dB at 9000 and the fibre
// end at 15000. Site 2 (trace B) is the same fibre from the far end: its sample j is A's sample
// 15000 - j, so it shows the connector at 6000 and the splice at 10000, plus a splice of 0.4 dB
// at 3000 (A's 12000) that only B's analysis found. One sample is 1000 position units; the
// entries carry splice losses A 500 / B 460 (splice), A 300 / B 340 (connector), B 400.
#pragma once

#include <cstdint>
#include <string>

class ZeltoOtdrData;

namespace both_ends {

inline constexpr int32_t kStart = 100;
inline constexpr int32_t kSplice = 5000;
inline constexpr int32_t kConnector = 9000;
inline constexpr int32_t kEnd = 15000;
inline constexpr int32_t kSiteTwoOnly = 12000;  // as A's index
inline constexpr int32_t kSiteTwoOnlyLoss = 400;

// Fills a trace with a block (allocated when missing). False when the block cannot be made.
bool BuildSiteOne(ZeltoOtdrData& a);
bool BuildSiteTwo(ZeltoOtdrData& b);
// Appends an entry at a sample index with the role and splice loss, its markers around it and
// its section IOR the trace's own.
void AddEntry(ZeltoOtdrData& t, int32_t index, int32_t role, int32_t spliceLoss);

// The length from A's position 0 to its last entry, as the view first takes it (truncated).
int32_t FibreLength(const ZeltoOtdrData& a);
// The edit's text of a length along a.
std::string LengthTextOf(const ZeltoOtdrData* a, int32_t length);

}  // namespace both_ends
