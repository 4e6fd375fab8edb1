// Block trace files (TRA, TRB) built field by field for tests: the bodies of each block at
// their explicit offsets and three canonical files, version 1 TRA, version 2 TRA and TRB.
// Every field the writer refreshes already holds what an unedited record writes back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/BlockFileBuilder.h"

namespace testing_support {

using Bytes = std::vector<uint8_t>;

// The ids of the summary blocks by layout version.
inline const std::vector<int32_t> kSummaryV1 = {10};
inline const std::vector<int32_t> kSummaryV2 = {7, 10};

Bytes TextBody(const std::string& text);
// Comment texts, each with its NUL, padded with empty texts up to count.
Bytes CommentsBody(const std::vector<std::string>& texts, size_t count);
Bytes SamplesBody(int count, int first);

// ---- version 0/1 ----
Bytes DisplayBody(size_t length);
// The conditions: the header layout with a 16-bit return-loss threshold; REF at 5000.
Bytes ConditionsBody(uint16_t numberOfData = 100, int16_t wavelength = 13100);
Bytes SamplingBody();
// One event and the fibre end; the tables of both versions.
Bytes EventTableBody(uint16_t count = 1);
// Results of that event and the end, with the totals 950, 30000 and 220 and the end at the last sample.
Bytes ResultTableBody(int16_t count = 1);
Bytes IorBody(uint16_t approximation = 0);
BlockFileBuilder TraV1(size_t displayLength = 40);

// ---- version 2 ----
// The header; REF at 3000.
Bytes HeaderBody(int16_t wavelength, uint16_t numberOfData, const char* mode3 = "AUT");
BodyBuilder InstrumentBody(int16_t mainframe, int16_t unit);
Bytes StateBody(size_t length, uint16_t approximation, int16_t flagAt380, int16_t flagAt382,
                const std::string& op = "");
Bytes SectionIorBody();
BlockFileBuilder TraV2();
Bytes TrbTextBody(const char* revision = "1.02");
BodyBuilder TrbInstrumentBody(int16_t unitType, int32_t levelOffset);
BlockFileBuilder TrbV2(int32_t levelOffset = 11000, bool samplesFirst = false, const char* revision = "1.02");

}  // namespace testing_support
