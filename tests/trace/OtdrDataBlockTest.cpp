/*
 * Checks the byte layout of the trace's data block, its default content, and how it behaves on
 * short input, odd counts and clearing. The layout tests serialise a part into a byte vector and
 * read fields back at literal offsets, so a mistake shared by Parse and Serialise cannot hide. The
 * parts are packed in a fixed order without padding, and moving or resizing one shifts the offsets
 * after it. Round trips with random bytes then cover the fields that have no offset check of their
 * own. The last tests work on the tables in memory, where row counts are capped and clearing
 * spares some loss fields.
 */
#include "trace/OtdrDataBlock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/Bytes.h"
#include "trace/ZeltoOtdrData.h"

namespace {

// Works for the whole block and for each part, since they share the Serialise signature. The
// writer appends to the vector, so the size of the result is the number of bytes written.
template <typename T>
std::vector<uint8_t> Bytes(const T& part) {
  std::vector<uint8_t> v;
  platform::ByteWriter w(v);
  EXPECT_TRUE(part.Serialise(w));
  return v;
}

// Puts the low byte first by hand, so the check does not depend on the byte order of the machine.
uint16_t U16At(const std::vector<uint8_t>& v, size_t off) { return static_cast<uint16_t>(v[off] | (v[off + 1] << 8)); }
int32_t I32At(const std::vector<uint8_t>& v, size_t off) {
  // The top byte is widened to unsigned before the shift, because a value of 0x80 or more moved up
  // 24 bits does not fit a signed int. The final cast brings negative values back, such as
  // 0xFFFFFFF9 as -7.
  return static_cast<int32_t>(v[off] | (v[off + 1] << 8) | (v[off + 2] << 16) | (static_cast<uint32_t>(v[off + 3]) << 24));
}

// A given seed yields the same bytes on each run, so a failing case can be repeated.
std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(n);
  for (auto& b : v) b = static_cast<uint8_t>(rng());
  return v;
}

// The record's default block, as bytes.
std::vector<uint8_t> DefaultBlockBytes() {
  ZeltoOtdrData t;
  return Bytes(*t.Block);
}

TEST(OtdrDataBlock, PartSizesAndPlacement) {
  OtdrDataBlock block{};
  EXPECT_EQ(Bytes(block.Header).size(), 200u);
  EXPECT_EQ(Bytes(block.Sampling).size(), 70u);
  EXPECT_EQ(Bytes(block.MarkerResult).size(), 32u);
  EXPECT_EQ(Bytes(block.EventTable).size(), 1018u);
  EXPECT_EQ(Bytes(block.ResultTable).size(), 2256u);
  // The five parts take 200 + 70 + 32 + 1018 + 2256 = 3576 bytes, the 20000 samples another 40000
  // and the spare areas the last 464.
  EXPECT_EQ(Bytes(block).size(), 44040u);

  // Each part lands at its offset: mark one field of each and look for it there.
  block.Sampling.DistanceRange = 0x11223344;
  block.MarkerResult.Loss12 = 0x01020304;
  block.EventTable.Count = 0xBEEF;
  block.ResultTable.Count = 0x7ACE;
  block.Samples[0] = 0xA55A;
  block.Samples[kMaxSamples - 1] = 0x5AA5;
  block.Spare1[0] = 0xE1;
  block.Spare2[0] = 0xE2;
  block.Spare3[OtdrDataBlock::kSpare3Size - 1] = 0xE3;
  const auto v = Bytes(block);
  EXPECT_EQ(I32At(v, 200), 0x11223344);
  EXPECT_EQ(I32At(v, 270), 0x01020304);
  EXPECT_EQ(U16At(v, 302), 0xBEEF);
  EXPECT_EQ(U16At(v, 1320), 0x7ACE);
  EXPECT_EQ(U16At(v, 3576), 0xA55A);
  // The last sample starts at 3576 + 2 * 19999 = 43574, directly before the first spare area.
  EXPECT_EQ(U16At(v, 43574), 0x5AA5);
  EXPECT_EQ(v[43576], 0xE1);
  EXPECT_EQ(v[43588], 0xE2);
  EXPECT_EQ(v[44039], 0xE3);
}

TEST(OtdrDataBlock, UnalignedFieldOffsets) {
  OtdrHeader h{};
  h.NumberOfData = 0x1234;
  h.Resolution = -7;
  h.AverageSetLog2 = 0x4455;
  h.InstrumentWords[2] = 0x6677;
  // The last element of an array is marked so that both its start and its length are checked: the
  // markers begin at 56, and 56 + 5 * 4 = 76.
  h.Markers[5] = 0x0A0B0C0D;
  h.FixedPoints[23] = -2;
  h.InstrumentWord180 = 0x8899;
  h.ReturnLossThreshold = 0x10203040;
  h.BackscatterLevels[3] = 0xCAFE;
  h.TotalRlCoefficient = -3;
  auto v = Bytes(h);
  EXPECT_EQ(U16At(v, 18), 0x1234);
  EXPECT_EQ(I32At(v, 36), -7);
  EXPECT_EQ(U16At(v, 44), 0x4455);
  EXPECT_EQ(U16At(v, 50), 0x6677);
  EXPECT_EQ(I32At(v, 76), 0x0A0B0C0D);
  EXPECT_EQ(I32At(v, 172), -2);
  EXPECT_EQ(U16At(v, 180), 0x8899);
  EXPECT_EQ(I32At(v, 184), 0x10203040);
  EXPECT_EQ(U16At(v, 194), 0xCAFE);
  EXPECT_EQ(static_cast<int16_t>(U16At(v, 198)), -3);

  OtdrSampling s{};
  s.SampleCount = 0x2222;
  s.Reserved28[4] = 0x33445566;
  s.Reserved48[10] = 0x7788;
  v = Bytes(s);
  EXPECT_EQ(U16At(v, 20), 0x2222);
  EXPECT_EQ(I32At(v, 44), 0x33445566);
  EXPECT_EQ(U16At(v, 68), 0x7788);

  OtdrEventTable e{};
  e.Rows[100] = {1, 2, 3, 4, 5};
  v = Bytes(e);
  // Eight bytes precede the rows and each row takes ten, so row 100 starts at 1008 and its M3 at
  // 1016 ends the table's 1018 bytes.
  const size_t row100 = 8 + 10 * 100;
  EXPECT_EQ(U16At(v, row100 + 0), 1);  // code
  EXPECT_EQ(U16At(v, row100 + 2), 2);  // M1
  EXPECT_EQ(U16At(v, row100 + 4), 3);  // M2
  EXPECT_EQ(U16At(v, row100 + 6), 4);  // Y2
  EXPECT_EQ(U16At(v, row100 + 8), 5);  // M3

  OtdrResultTable r{};
  r.Rows[1] = {11, 12, 13, 14, 15, 16};
  r.EndAtLastSample = 1;
  r.EndPosition = 0x0BADF00D;
  r.EndReturnLossBound = 7;
  r.TotalUnitLoss = -9;
  v = Bytes(r);
  // A result row takes 22 bytes because its 16-bit bound is followed directly by the next 32-bit
  // field. Copying a naturally aligned struct would pad it to 24 and shift the rows after it. The
  // 101 rows end at 2 + 101 * 22 = 2224, where the end fields start.
  const size_t row1 = 2 + 22;
  EXPECT_EQ(I32At(v, row1 + 0), 11);
  EXPECT_EQ(I32At(v, row1 + 4), 12);
  EXPECT_EQ(U16At(v, row1 + 8), 13);
  EXPECT_EQ(I32At(v, row1 + 10), 14);
  EXPECT_EQ(I32At(v, row1 + 14), 15);
  EXPECT_EQ(I32At(v, row1 + 18), 16);
  EXPECT_EQ(U16At(v, 2224), 1);
  EXPECT_EQ(I32At(v, 2226), 0x0BADF00D);
  EXPECT_EQ(U16At(v, 2230), 7);
  EXPECT_EQ(I32At(v, 2252), -9);
}

TEST(OtdrDataBlock, DefaultBytes) {
  const auto v = DefaultBlockBytes();
  ASSERT_EQ(v.size(), 44040u);
  EXPECT_EQ(std::memcmp(&v[0], "OFF\0OFF\0OFF\0", 12), 0);
  EXPECT_EQ(U16At(v, 12), 13100);
  EXPECT_EQ(U16At(v, 14), 1000);
  EXPECT_EQ(U16At(v, 18), 0);         // NumberOfData
  EXPECT_EQ(I32At(v, 20), 5000000);   // DistanceRange
  EXPECT_EQ(I32At(v, 24), 48160);
  EXPECT_EQ(I32At(v, 28), 5000000);   // DisplayRange
  EXPECT_EQ(I32At(v, 36), 10000);     // Resolution
  EXPECT_EQ(std::memcmp(&v[40], "5k \0", 4), 0);
  for (size_t off : {44, 46, 48, 50}) EXPECT_EQ(U16At(v, off), 10) << off;
  // These are 31 values of four bytes: one cursor, six markers and 24 fixed points.
  for (size_t off = 52; off < 176; off += 4) EXPECT_EQ(I32At(v, off), -1) << off;  // cursor, markers, fixed points
  EXPECT_EQ(std::memcmp(&v[176], "LSA\0", 4), 0);
  EXPECT_EQ(U16At(v, 182), 100);
  EXPECT_EQ(I32At(v, 184), 50000);
  EXPECT_EQ(U16At(v, 188), 50000);
  EXPECT_EQ(U16At(v, 190), 52000);
  EXPECT_EQ(U16At(v, 192), 53000);
  EXPECT_EQ(U16At(v, 194), 51000);
  EXPECT_EQ(U16At(v, 196), 3000);
  // Sampling: the header's copies, no samples, averaging reached = set.
  EXPECT_EQ(I32At(v, 200), 5000000);
  EXPECT_EQ(U16At(v, 204), 1000);
  EXPECT_EQ(I32At(v, 208), 48160);
  EXPECT_EQ(I32At(v, 216), 10000);
  EXPECT_EQ(U16At(v, 220), 0);
  EXPECT_EQ(U16At(v, 222), 10);
  // Marker results: no value everywhere but Saturated.
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(I32At(v, 270 + 4 * i), i == 6 ? 0 : 999999999) << i;
  // Empty event table: every row code 10, nothing else.
  for (size_t row = 0; row < 101; ++row) EXPECT_EQ(U16At(v, 302 + 8 + 10 * row), 10) << row;
  EXPECT_EQ(U16At(v, 302), 0);
  EXPECT_EQ(U16At(v, 1320), 0);
  // Spare area 1: only the word at byte 10.
  EXPECT_EQ(U16At(v, 43576 + 10), 34200);
  for (size_t off = 43576; off < 43586; ++off) EXPECT_EQ(v[off], 0) << off;
}

TEST(OtdrDataBlock, RandomBytesSurviveParseAndSerialise) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    // Random input also fills reserved and spare bytes, so Parse must neither reject nor tidy up
    // values it has no use for, or saving a file would change it.
    const auto in = RandomBytes(OtdrDataBlock::kSize, seed);
    auto block = std::make_unique<OtdrDataBlock>();
    platform::ByteReader r(in);
    ASSERT_TRUE(block->Parse(r));
    EXPECT_EQ(r.Remaining(), 0u);
    // The four-byte texts read as texts even when a file fills them.
    EXPECT_EQ(block->Header.RangeText[kShortTextSize], 0);
    EXPECT_EQ(Bytes(*block), in) << seed;
  }
}

TEST(OtdrDataBlock, ShortInputFailsAndLeavesThePartAlone) {
  ZeltoOtdrData t;
  const auto before = Bytes(*t.Block);
  // The junk differs from the defaults, so a Parse that stored fields before noticing the missing
  // byte would show in the comparison below.
  const auto junk = RandomBytes(OtdrDataBlock::kSize - 1, 9);
  platform::ByteReader r(junk);
  EXPECT_FALSE(t.Block->Parse(r));
  platform::ByteReader rh(junk.data(), OtdrHeader::kSize - 1);
  EXPECT_FALSE(t.Header->Parse(rh));
  platform::ByteReader rt(junk.data(), OtdrResultTable::kSize - 1);
  EXPECT_FALSE(t.ResultTable->Parse(rt));
  EXPECT_EQ(Bytes(*t.Block), before);
  // A fixed buffer one byte short refuses the write.
  std::vector<uint8_t> small(OtdrDataBlock::kSize - 1);
  // This writer has a fixed end, unlike the growing vector used by Bytes, so running out of room
  // has to be reported.
  platform::ByteWriter w(small.data(), small.size());
  EXPECT_FALSE(t.Block->Serialise(w));
}

TEST(OtdrDataBlock, TableCountsAreCappedToTheRows) {
  struct Case { uint16_t eventCount; int16_t resultCount; int32_t eventRows; int32_t resultRows; };
  // The cap is 100 although the tables have 101 rows, as the last row is kept for the fibre end.
  // An event count of 65535 means no rows, while 65534 is capped like other large counts. Negative
  // result counts give 0.
  const Case kCases[] = {{0, 0, 0, 0}, {100, 100, 100, 100}, {101, 101, 100, 100},
                         {65534, 32767, 100, 100}, {65535, -1, 0, 0}, {5, -1, 5, 0}, {3, -32768, 3, 0}};
  for (const auto& c : kCases) {
    OtdrEventTable e{};
    OtdrResultTable r{};
    e.Count = c.eventCount;
    r.Count = c.resultCount;
    EXPECT_EQ(e.UsedRows(), c.eventRows) << c.eventCount;
    EXPECT_EQ(r.UsedRows(), c.resultRows) << c.resultCount;
  }
}

TEST(OtdrDataBlock, EmptyingTablesKeepsLossSums) {
  ZeltoOtdrData t;
  auto& et = *t.EventTable;
  auto& rt = *t.ResultTable;
  et.Count = 3;
  et.StartIndex = 4;
  et.EndIndex = 5;
  et.LastIndex = 6;
  for (auto& row : et.Rows) row = {1, 2, 3, 4, 5};
  // The values 55 and 66 land in CumulativeLoss and LossPerDistance, the two row fields that
  // clearing leaves as they were.
  for (auto& row : rt.Rows) row = {1, 2, 3, 4, 55, 66};
  rt.Count = 3;
  rt.EndAtLastSample = 1;
  rt.EndPosition = rt.EndReturnLoss = rt.TotalLoss = rt.TotalReturnLoss = rt.TotalUnitLoss = 9;
  rt.EndReturnLossBound = 1;
  rt.EndLossPerDistance = 77;
  rt.EndCumulativeLoss = 88;

  // Old loss sums stay behind in the rows and the end fields, so a non-zero sum does not mean that
  // a row is in use. The counts and the row codes tell that.
  t.ClearEventTables();
  EXPECT_EQ(et.Count + et.StartIndex + et.EndIndex + et.LastIndex, 0);
  EXPECT_EQ(rt.Count, 0);
  EXPECT_EQ(rt.EndAtLastSample + rt.EndPosition + rt.EndReturnLossBound + rt.EndReturnLoss, 0);
  EXPECT_EQ(rt.TotalLoss + rt.TotalReturnLoss + rt.TotalUnitLoss, 0);
  EXPECT_EQ(rt.EndLossPerDistance, 77);
  EXPECT_EQ(rt.EndCumulativeLoss, 88);
  for (int i = 0; i < kEventRowCount; ++i) {
    const auto& e = et.Rows[i];
    const auto& r = rt.Rows[i];
    EXPECT_EQ(e.Code, 10);
    // The fields are unsigned, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(e.M1 + e.M2 + e.Y2 + e.M3, 0);
    EXPECT_EQ(r.Position + r.SpliceLoss + r.ReturnLossBound + r.ReturnLoss, 0);
    EXPECT_EQ(r.CumulativeLoss, 55);
    EXPECT_EQ(r.LossPerDistance, 66);
  }
  // Rows outside the table are ignored.
  t.ClearEventRow(-1);
  t.ClearEventRow(kEventRowCount);
}

}  // namespace
