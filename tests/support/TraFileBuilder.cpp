/*
 * Builds block bodies field by field and joins them under their block ids into three complete
 * files. The fixed-layout bodies start as a BodyBuilder of a given length and get their fields at
 * literal offsets, where a later write replaces an earlier one. Several bodies rely on that order:
 * a loop fills a table, then single writes set the entries that matter. TraV1, TraV2 and TrbV2
 * share the sample, event, result and comment bodies and differ in ids, headers and instrument
 * blocks.
 */
#include "tests/support/TraFileBuilder.h"

namespace testing_support {

Bytes TextBody(const std::string& text) {
  Bytes b(text.begin(), text.end());
  b.push_back(0);
  return b;
}

// Texts beyond count are dropped. With "first", "second" and a count of 100 the body is 6 + 7 + 98
// = 111 bytes.
Bytes CommentsBody(const std::vector<std::string>& texts, size_t count) {
  Bytes b;
  for (size_t i = 0; i < count; ++i) {
    if (i < texts.size()) b.insert(b.end(), texts[i].begin(), texts[i].end());
    b.push_back(0);
  }
  return b;
}

// Samples are 16-bit and rise by 3, so SamplesBody(120, 1000) takes 240 bytes and runs from 1000
// to 1357.
Bytes SamplesBody(int count, int first) {
  BodyBuilder b(static_cast<size_t>(2 * count));
  for (int i = 0; i < count; ++i) b.U16(static_cast<size_t>(2 * i), static_cast<uint16_t>(first + 3 * i));
  return b;
}

// ---- version 0/1 ----

Bytes DisplayBody(size_t length) {
  return BodyBuilder(length).I32(0, 1000000).I32(4, 1234).I32(12, 8000).F32(16, 35.0f).I16(24, 2).I32(26, 5);
}

Bytes ConditionsBody(uint16_t numberOfData, int16_t wavelength) {
  BodyBuilder b(198);
  b.Text(0, "ON").Text(4, "OFF").Text(8, "AUT");
  b.I16(12, wavelength).I16(14, 500).I16(16, 250).U16(18, numberOfData).I32(20, 2000000).I32(24, 11111);
  b.I32(28, 1500000).I32(32, -2000).I32(36, 20000).Text(40, "2k").U16(44, 8).U16(46, 1).U16(48, 2).U16(50, 3);
  b.I32(52, 12345);
  for (int i = 0; i < 6; ++i) b.I32(56 + 4 * static_cast<size_t>(i), 100 * (i + 1));
  // Entry 21 lands at 80 + 4 * 21 = 164, the same REF offset that HeaderBody sets.
  for (int i = 0; i < 24; ++i) b.I32(80 + 4 * static_cast<size_t>(i), i == 21 ? 5000 : 10 * i);
  b.Text(176, "TPA").U16(180, 7).U16(182, 150).U16(184, 45000);
  b.U16(186, 50100).U16(188, 50200).U16(190, 50300).U16(192, 50400).U16(194, 2500).I16(196, -12);
  return b;
}

Bytes SamplingBody() {
  return BodyBuilder(70).I32(0, 1).U16(20, 9999).U16(22, 9).U16(24, 1).U16(26, 77).I32(28, 88).U16(68, 99);
}

Bytes EventTableBody(uint16_t count) {
  // A head of 8 bytes and 101 rows of 10 bytes make 1018.
  BodyBuilder b(1018);
  b.U16(0, count).U16(2, 2).U16(4, 90).U16(6, 99);
  for (int r = 0; r < 101; ++r) b.U16(8 + 10 * static_cast<size_t>(r), 10);
  // Rows 0 and 1, at 8 and 18, replace the 10 that the loop put in their first field, so these
  // writes must follow it.
  b.U16(8, 4).U16(10, 10).U16(12, 20).U16(14, 25).U16(16, 30);
  b.U16(18, 11).U16(20, 80).U16(22, 90).U16(24, 95).U16(26, 99);
  return b;
}

Bytes ResultTableBody(int16_t count) {
  BodyBuilder b(2256);
  // Rows of 22 bytes start at offset 2: row 1 begins at 24, and 101 rows end at 2224, where the
  // closing fields start.
  b.I16(0, count);
  b.I32(2, 40000).I32(6, 120).I16(10, 0).I32(12, 0).I32(16, 300).I32(20, 200);  // row 0
  b.I32(24 + 4, 555);                                                          // row 1: the end's splice loss
  b.U16(2224, 1).I32(2226, 180000).I16(2230, 1).I32(2232, 14000).I32(2236, 210).I32(2240, 900);
  b.I32(2244, 950).I32(2248, 30000).I32(2252, 220);
  return b;
}

Bytes IorBody(uint16_t approximation) { return BodyBuilder(76).I32(8, 146800).U16(14, approximation).U16(20, 5); }

BlockFileBuilder TraV1(size_t displayLength) {
  BlockFileBuilder f;
  f.Add(0, TextBody("FIBRE-A 12"));
  f.Add(1, DisplayBody(displayLength));
  f.Add(2, BodyBuilder(5).Fill(0, 5, 0xAA));
  f.Add(3, ConditionsBody());
  f.Add(4, SamplingBody());
  f.Add(5, BodyBuilder(3).Fill(0, 3, 0x55));
  // The block holds 120 samples while the conditions give 100 as numberOfData, so the two counts
  // can be told apart.
  f.Add(6, SamplesBody(120, 1000));
  f.Add(7, EventTableBody());
  f.Add(8, ResultTableBody());
  f.Add(9, CommentsBody({"first", "second"}, 100));
  f.Add(11, IorBody());
  f.Add(12, BodyBuilder(2).Fill(0, 2, 0x11));
  // The summary block comes last, after the higher ids 11 and 12.
  f.Add(10, BodyBuilder(6));
  return f;
}

// ---- version 2 ----

Bytes HeaderBody(int16_t wavelength, uint16_t numberOfData, const char* mode3) {
  BodyBuilder b(200);
  b.Text(0, "ON").Text(4, "ON").Text(8, mode3);
  b.I16(12, wavelength).I16(14, 1000).I16(16, 0).U16(18, numberOfData).I32(20, 4000000).I32(24, 47000);
  b.I32(28, 4000000).I32(32, 1000).I32(36, 10000).Text(40, "4k").U16(44, 6);
  b.I32(52, 777);
  for (int i = 0; i < 6; ++i) b.I32(56 + 4 * static_cast<size_t>(i), 1000 * (i + 1));
  for (int i = 0; i < 24; ++i) b.I32(80 + 4 * static_cast<size_t>(i), -1);
  // Must follow the loop, which has just set this entry to -1.
  b.I32(164, 3000);
  // The value at 184 takes 32 bits here and 16 in ConditionsBody. The fields after it therefore
  // sit two bytes later, 188 instead of 186, and the body is 200 bytes long instead of 198.
  b.Text(176, "LSA").U16(182, 90).I32(184, 60000);
  b.U16(188, 51000).U16(190, 52000).U16(192, 53000).U16(194, 54000).U16(196, 2000).I16(198, 5);
  return b;
}

// Returns the builder and not finished bytes, so that TrbInstrumentBody can go on to overwrite and
// add fields.
BodyBuilder InstrumentBody(int16_t mainframe, int16_t unit) {
  BodyBuilder b(160);
  b.I16(0, mainframe).I16(2, unit).I32(4, 1467000).I32(8, 1468500).I32(12, 1469000).I32(16, 500);
  b.I32(56, 100).I16(60, 1).I32(70, 1000).I16(74, 7);
  // Two parallel arrays of five: the last pass puts 5000 at 92 and 500 at 104.
  for (int i = 0; i < 5; ++i) b.I32(76 + 4 * static_cast<size_t>(i), 1000 * (i + 1)).U16(96 + 2 * static_cast<size_t>(i), static_cast<uint16_t>(100 * (i + 1)));
  b.I32(120, 45500).I32(124, 1000).I16(128, 3).I16(130, 1).I16(132, 2);
  return b;
}

Bytes StateBody(size_t length, uint16_t approximation, int16_t flagAt380, int16_t flagAt382,
                const std::string& op) {
  BodyBuilder b(length);
  // Each numeric field is written when the length has room for it: 382 bytes carry the first flag
  // but not the second. The op text has no such test, so its caller must choose a length that
  // holds it. TrbV2 passes 420 for six letters, which end at 404.
  if (length >= 4) b.U16(2, approximation);
  if (length >= 32) b.I16(26, 2025).U8(28, 6).U8(29, 15).U8(30, 13).U8(31, 45);
  if (length >= 382) b.I16(380, flagAt380);
  if (length >= 384) b.I16(382, flagAt382);
  if (!op.empty()) b.Text(398, op);
  return b;
}

// The 101 values run from 1470001 to 1470101 without a repeat, so a section read from the wrong
// index shows.
Bytes SectionIorBody() {
  BodyBuilder b(404);
  for (int k = 0; k < 101; ++k) b.I32(4 * static_cast<size_t>(k), 1470001 + k);
  return b;
}

BlockFileBuilder TraV2() {
  BlockFileBuilder f;
  f.Add(0, TextBody("V2 LABEL"));
  f.Add(1, HeaderBody(15500, 50));
  f.Add(2, InstrumentBody(1, 1));
  f.Add(3, SamplesBody(60, 2000));
  f.Add(4, EventTableBody());
  f.Add(5, ResultTableBody());
  f.Add(6, CommentsBody({"c1", "c2"}, 3));
  f.Add(7, BodyBuilder(6));
  f.Add(8, StateBody(400, 0, 0, 0), 12);
  f.Add(9, SectionIorBody());
  f.Add(15, BodyBuilder(4).Fill(0, 4, 0x77));
  // A negative id, placed between blocks 15 and 10.
  f.Add(-3, BodyBuilder(2).Fill(0, 2, 0x66));
  f.Add(10, BodyBuilder(6));
  return f;
}

Bytes TrbTextBody(const char* revision) {
  BodyBuilder b(308);
  b.Text(0, "TRB LABEL").Text(66, "KX5850").Text(78, "KX5851A").Text(90, revision).I32(102, 1234).I32(106, 56789);
  b.I32(110, 0x7F7F7F7F).Text(114, "CABLE-1").Text(152, "F-07").Text(190, "TOKYO").Text(228, "OSAKA");
  b.Text(266, "CC-9").Text(304, "OT");
  return b;
}

BodyBuilder TrbInstrumentBody(int16_t unitType, int32_t levelOffset) {
  BodyBuilder b = InstrumentBody(9, unitType);
  // Offset 60 already holds the 1 from InstrumentBody; this write turns it into 0.
  b.I16(60, 0).Text(136, "EN").I32(140, 1700000000).I32(156, levelOffset);
  return b;
}

BlockFileBuilder TrbV2(int32_t levelOffset, bool samplesFirst, const char* revision) {
  BlockFileBuilder f;
  f.Add(0, TrbTextBody(revision));
  f.Add(1, HeaderBody(16250, 40));
  // The flag changes the order of blocks 2 and 3 and leaves their contents alone.
  if (samplesFirst) f.Add(3, SamplesBody(40, 3000));
  f.Add(2, TrbInstrumentBody(6, levelOffset));
  if (!samplesFirst) f.Add(3, SamplesBody(40, 3000));
  f.Add(4, EventTableBody());
  f.Add(5, ResultTableBody());
  f.Add(6, CommentsBody({"trb"}, 2));
  f.Add(8, StateBody(420, 0, 0, 0, "YAMADA"), 12);
  f.Add(10, BodyBuilder(6));
  return f;
}

}  // namespace testing_support
