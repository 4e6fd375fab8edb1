// The list of open traces: filling and closing slots, the current slot, opening and saving
// through the file dispatcher with their messages, and the zoom carried between traces.
#include "trace/OtdrDataList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formats/DataFileRW.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/core/GlobalFixture.h"
#include "tests/support/EditableTrace.h"
#include "tests/support/TestFiles.h"
#include "trace/ZeltoOtdrData.h"

namespace {

using platform::testing::ScriptedMessageBoxes;

// The three box styles in use: a warning for a failed open, an error for a failed write, and a
// yes/no question before marker information is lost.
constexpr uint32_t kWarning = platform::kMbOk | platform::kMbIconWarning;
constexpr uint32_t kError = platform::kMbOk | platform::kMbIconError;
constexpr uint32_t kQuestion = platform::kMbYesNo | platform::kMbIconQuestion;

// Builds a record in memory without touching the disk. A distanceRange of 0 keeps the range that
// the builder set.
std::unique_ptr<ZeltoOtdrData> NewTrace(const std::string& path, int32_t distanceRange = 0) {
  auto t = std::make_unique<ZeltoOtdrData>();
  EXPECT_TRUE(BuildEditableTrace(*t));
  t->FileType = 10;
  if (distanceRange > 0) t->Header->DistanceRange = distanceRange;
  // snprintf cuts a path that is too long for the record's buffer and still terminates it.
  std::snprintf(t->Path, sizeof t->Path, "%s", path.c_str());
  return t;
}

// Slots are visited from low to high, so the result is sorted whatever order they were filled in.
std::vector<int32_t> OccupiedSlots(const OtdrDataList& list) {
  std::vector<int32_t> slots;
  for (int32_t i = 0; i < OtdrDataList::kSlotCount; ++i)
    if (list.GetTrace(i)) slots.push_back(i);
  return slots;
}

class TraceList : public GlobalFixture {
 protected:
  void SetUp() override {
    GlobalFixture::SetUp();
    // The tests work on the program's global list and do not own it. The base SetUp has to run
    // first so that the pointer is there to copy.
    list = gOtdrDataList;
    ASSERT_NE(list, nullptr);
  }
  // A VTD file of an editable trace; the range sets its distance range when given.
  std::string WriteTrace(const std::string& name, int32_t distanceRange = 0) {
    const std::string path = dir.File(name);
    auto t = NewTrace(path, distanceRange);
    // The file is written directly through DataFileRW, so the list knows nothing of it yet. The
    // record is freed on return, and a later Open has to read the file.
    DataFileRW io;
    EXPECT_EQ(io.Save(path.c_str(), *t), 1) << path;
    return path;
  }
  // Attaches records into the given slots (the last one ends up current).
  void Fill(const std::vector<int32_t>& slots) {
    // release() hands the record over to the list, which frees it on closing as long as Owns is
    // set. Each Attach also makes its slot current, so the order of the slots matters to the
    // tests.
    for (int32_t s : slots) ASSERT_EQ(list->Attach(NewTrace("/t/" + std::to_string(s) + ".VTD").release(), s), 1);
  }

  testing_support::TempDir dir;
  OtdrDataList* list = nullptr;
};

TEST_F(TraceList, EmptyListAndSlotsOutsideTheRangeHaveNoTrace) {
  // -1 stands for the current slot, of which there is none yet. 8 is the first index past the last
  // slot.
  for (int32_t slot : {-1, -2, 0, 7, 8}) EXPECT_EQ(list->GetTrace(slot), nullptr) << slot;
  EXPECT_EQ(list->GetCount(), 0);
  EXPECT_EQ(list->GetCurrentSlot(), -1);
}

TEST_F(TraceList, OpenFillsFreeSlotsInOrderAndMakesEachCurrent) {
  ScriptedMessageBoxes none;  // no message on any of these
  const std::string a = WriteTrace("A.VTD"), b = WriteTrace("B.VTD"), c = WriteTrace("C.VTD");
  EXPECT_EQ(list->Open(a.c_str()), 1);
  // The explicit slot 5 leaves a gap. The next Open without a slot fills the lowest free one, 1,
  // and does not go on to 6.
  EXPECT_EQ(list->Open(b.c_str(), 5), 1);
  EXPECT_EQ(list->Open(c.c_str()), 1);
  EXPECT_EQ(OccupiedSlots(*list), (std::vector<int32_t>{0, 1, 5}));
  EXPECT_EQ(list->GetCurrentSlot(), 1);
  EXPECT_STREQ(list->GetTrace(-1)->Path, c.c_str());
  EXPECT_EQ(list->GetTrace(-1), list->CurrentTrace);
  EXPECT_EQ(list->GetTrace(-1)->Modified, 0);

  // A path already open is only made current: no file is read (it is gone from the disk).
  ASSERT_TRUE(platform::DeleteFile(b.c_str()));
  EXPECT_EQ(list->Open(b.c_str()), 1);
  EXPECT_EQ(list->GetCurrentSlot(), 5);
  EXPECT_EQ(list->GetCount(), 3);

  // An occupied slot given explicitly takes nothing, and nothing else changes.
  const std::string d = WriteTrace("D.VTD");
  EXPECT_EQ(list->Open(d.c_str(), 0), 0);
  EXPECT_EQ(list->GetCount(), 3);
  EXPECT_EQ(list->GetCurrentSlot(), 5);
  // The refused file must leave no record behind under its path.
  EXPECT_EQ(list->FindByPath(d.c_str()), -1);
}

TEST_F(TraceList, PathsAreComparedByExactBytes) {
  Fill({0, 1});
  // The paths are changed on records already in the list, so FindByPath has to look at the
  // record's current Path. The two names differ in case alone and must count as two files.
  std::snprintf(list->GetTrace(0)->Path, kTracePathLength, "/d/trace.VTD");
  std::snprintf(list->GetTrace(1)->Path, kTracePathLength, "/d/TRACE.VTD");
  EXPECT_EQ(list->FindByPath("/d/trace.VTD"), 0);
  EXPECT_EQ(list->FindByPath("/d/TRACE.VTD"), 1);
  EXPECT_EQ(list->FindByPath("/d/Trace.vtd"), -1);
  EXPECT_EQ(list->FindByPath(nullptr), -1);
  list->CloseByPath("/d/TRACE.VTD");
  EXPECT_EQ(OccupiedSlots(*list), (std::vector<int32_t>{0}));
  list->CloseByPath("/d/none.VTD");
  EXPECT_EQ(list->GetCount(), 1);
}

TEST_F(TraceList, ClosingTheCurrentSlotMovesUpFirstThenToTheLowest) {
  Fill({1, 6, 3});  // 3 is current
  // The pointers are kept to check that CurrentTrace moves together with the slot number.
  ZeltoOtdrData* one = list->GetTrace(1);
  ZeltoOtdrData* six = list->GetTrace(6);
  // With slots 1, 3 and 6 filled and 3 current, closing goes up to 6. From 6 there is nothing
  // higher, so the next close falls back to 1, and the one after that leaves no current slot.
  list->Close(-1);
  EXPECT_EQ(list->GetCurrentSlot(), 6);
  EXPECT_EQ(list->CurrentTrace, six);
  list->Close(-1);
  EXPECT_EQ(list->GetCurrentSlot(), 1) << "the lowest below, not the nearest";
  EXPECT_EQ(list->CurrentTrace, one);
  list->Close(-1);
  EXPECT_EQ(list->GetCurrentSlot(), -1);
  EXPECT_EQ(list->CurrentTrace, nullptr);
  EXPECT_EQ(list->GetCount(), 0);
  list->Close(-1);  // nothing left: nothing happens
  list->Close(9);
}

TEST_F(TraceList, ClosingAnotherSlotKeepsTheCurrentOne) {
  Fill({0, 2, 4});
  list->Close(2);
  EXPECT_EQ(OccupiedSlots(*list), (std::vector<int32_t>{0, 4}));
  EXPECT_EQ(list->GetCurrentSlot(), 4);
}

TEST_F(TraceList, WithoutOwnershipClosedRecordsStayAlive) {
  // These pointers stay the owners of the records while the list merely refers to them.
  std::vector<std::unique_ptr<ZeltoOtdrData>> kept;
  for (int32_t s : {0, 1, 2}) {
    kept.push_back(NewTrace("/k/" + std::to_string(s)));
    ASSERT_EQ(list->Attach(kept.back().get(), s), 1);
  }
  // Owns must be cleared before the first Close, otherwise the list would free records that kept
  // frees again at the end of the test.
  list->Owns = 0;
  list->Close(1);
  list->CloseAll();
  // Ownership is switched back on once the list is empty, so none of the kept records can be freed
  // by it.
  list->Owns = 1;
  EXPECT_EQ(list->GetCount(), 0);
  EXPECT_EQ(list->GetTrace(-1), nullptr);
  for (const auto& t : kept) EXPECT_TRUE(t->HasBlock()) << "still a whole record";  // ASan checks the rest

  // A closed record can be attached again, here the first one in slot 3 and the second in slot 5.
  // Owns is set this time, so it is DetachAll itself that has to empty the slots without freeing
  // anything.
  for (int32_t s : {3, 5}) ASSERT_EQ(list->Attach(kept[s == 3 ? 0 : 1].get(), s), 1);
  list->DetachAll();
  EXPECT_EQ(list->GetCount(), 0);
  EXPECT_EQ(list->GetCurrentSlot(), -1);
}

TEST_F(TraceList, AttachRefusesTakenSlotsARecordTwiceAndAFullList) {
  Fill({2});
  ZeltoOtdrData* inList = list->GetTrace(2);
  auto other = NewTrace("/x/other");
  // The raw pointer is passed without giving up ownership, because a refused Attach must not take
  // the record over.
  EXPECT_EQ(list->Attach(other.get(), 2), 0);
  EXPECT_EQ(list->Attach(inList, 4), 0) << "a record lies in at most one slot";
  EXPECT_EQ(list->Attach(nullptr), 0);
  EXPECT_EQ(list->Attach(other.get(), 8), 0);
  EXPECT_EQ(list->GetCount(), 1);

  Fill({0, 1, 3, 4, 5, 6, 7});
  ASSERT_EQ(list->GetCount(), 8);
  // Without a slot argument Attach looks for a free one, and with all eight taken it finds none.
  EXPECT_EQ(list->Attach(other.get()), 0);
  ScriptedMessageBoxes none;  // a full list refuses silently
  const std::string a = WriteTrace("A.VTD");
  EXPECT_EQ(list->Open(a.c_str()), 0);
  EXPECT_EQ(list->GetCount(), 8);
  EXPECT_EQ(list->GetCurrentSlot(), 7);
}

TEST_F(TraceList, AFailedOpenShowsItsOneWarningAndChangesNothing) {
  const std::string open = WriteTrace("OPEN.VTD");
  // One trace is opened first, so that an unchanged list (one record, slot 0 current) can be told
  // from one that was emptied by the failure.
  ASSERT_EQ(list->Open(open.c_str()), 1);
  const std::string garbage = dir.File("BAD.VTD");
  testing_support::WriteFileBytes(garbage, "no keys of the format in here\r\n");
  const std::string master = dir.File("M.STD");
  // This file does exist, so the message about its name cannot come from a missing file.
  testing_support::WriteFileBytes(master, "x");
  struct Case {
    std::string path;
    const char* text;
  };
  // The name is judged before the disk is touched: the overlong path was not written either, yet
  // it is reported as an invalid name and not as a failed read. A valid name then fails on reading
  // when the file is missing, or on its format when the content is wrong.
  const Case cases[] = {
      {master, "This is an invalid file name."},
      {dir.File("NOEXT.XYZ"), "This is an invalid file name."},
      {garbage, "The format of the file is out of order."},
      {dir.File("MISSING.VTD"), "Failed to readout the file."},
      // Longer than a record keeps: it could never be found or saved under its own name.
      {dir.File(std::string(kTracePathLength, 'L') + ".VTD"), "This is an invalid file name."},
  };
  for (const Case& c : cases) {
    // A new script for each case ties the count of one box to this Open alone.
    ScriptedMessageBoxes boxes;
    boxes.Expect(c.text, kWarning, platform::kIdOk);
    EXPECT_EQ(list->Open(c.path.c_str()), 0) << c.path;
    EXPECT_EQ(boxes.Shown().size(), 1u) << c.path;
    EXPECT_EQ(list->GetCount(), 1) << c.path;
    EXPECT_EQ(list->GetCurrentSlot(), 0) << c.path;
  }
}

TEST_F(TraceList, SelectCarriesTheZoomOnlyBetweenTracesOfTheSameRange) {
  Fill({0, 1});
  auto* a = list->GetTrace(0);
  auto* b = list->GetTrace(1);
  // Half the range of the first trace makes this the one whose zoom must not mix with the others.
  auto* c = NewTrace("/c", a->Header->DistanceRange / 2).release();
  ASSERT_EQ(list->Attach(c, 2), 1);
  // Selecting can itself copy a zoom, so the current slot is settled before the three view states
  // are given their known values.
  list->Select(0);
  a->ViewState = {4.0, 2.0, 12345, 678};
  b->ViewState = {1.0, 1.0, 0, 0};
  c->ViewState = {1.5, 1.5, 10, 20};

  list->Select(2);  // another range keeps its own zoom
  EXPECT_EQ(c->ViewState.XZoom, 1.5);
  EXPECT_EQ(c->ViewState.XOffset, 10);
  // The zoom comes from the trace that was current just before, so the test goes back to slot 0
  // first. The step from slot 2 to 0 crosses ranges and leaves a's own 4.0 in place for b to take.
  list->Select(0);
  list->Select(1);  // same range: takes the zoom and offsets of the trace that was current
  EXPECT_EQ(b->ViewState.XZoom, 4.0);
  EXPECT_EQ(b->ViewState.YZoom, 2.0);
  EXPECT_EQ(b->ViewState.XOffset, 12345);
  EXPECT_EQ(b->ViewState.YOffset, 678);

  Settings().LoadZoomMode = 1;  // each trace keeps its zoom
  b->ViewState = {1.0, 1.0, 0, 0};
  list->Select(0);
  list->Select(1);
  EXPECT_EQ(b->ViewState.XZoom, 1.0);
  EXPECT_EQ(b->ViewState.XOffset, 0);
}

TEST_F(TraceList, SelectMirrorsTheTracesApproximationIntoTheSettings) {
  Fill({0, 1});
  // The method is changed while slot 1 is current, and the setting is checked after slot 0 is
  // selected. Selecting slot 1 again must bring the setting back to that trace's own 0.
  list->GetTrace(0)->SetApproximationMethod(1);
  list->Select(0);
  EXPECT_EQ(Settings().Approximation, 1);
  list->Select(1);
  EXPECT_EQ(Settings().Approximation, 0);
  list->Select(4);  // empty: nothing changes
  list->Select(-1);
  EXPECT_EQ(list->GetCurrentSlot(), 1);
}

// Adds a trace whose Y1 and Y3 markers would be lost in other formats, and the text of the
// question asked before that happens.
class TraceListSave : public TraceList {
 protected:
  // A trace in slot 0 whose entries carry Y1 or Y3 indexes.
  ZeltoOtdrData& TraceWithYMarkers() {
    Fill({0});
    ZeltoOtdrData& t = *list->GetTrace(0);
    // The two markers lie in different entries and are of different kinds, yet a save should ask
    // one question for both.
    t.Events[1].SetMarker(MarkerY1, 4000);
    t.Events[2].SetMarker(MarkerY3, 8500);
    // Set so that a test can tell a completed save, which clears the flag, from one that was
    // refused or failed.
    t.Modified = 1;
    return t;
  }
  // The question names the file with its extension but without its directory.
  static std::string Question(const char* nameAndExt) {
    return std::string(nameAndExt) +
           " is not VTD file format.\nIf saved as it is, the information on Marker Y1/Y3 will be lost.\n"
           "When you save the information on Marker Y1/Y3, please change into VTD file format.\n\n"
           "Does it save as it is?";
  }
};

TEST_F(TraceListSave, YMarkersIntoAnotherFormatAskOnceAndNoWritesNothing) {
  TraceWithYMarkers();
  // The name has two dots, and the question must still show it in full as out.v2.SOR.
  const std::string target = dir.File("out.v2.SOR");
  ScriptedMessageBoxes boxes;
  boxes.Expect(Question("out.v2.SOR"), kQuestion, platform::kIdNo);
  EXPECT_EQ(list->Save(target.c_str(), 0), 0);
  EXPECT_EQ(boxes.Shown().size(), 1u);
  EXPECT_FALSE(platform::FileExists(target.c_str()));
  // After a No the edits are still unsaved, so the flag has to stay.
  EXPECT_EQ(list->GetTrace(0)->Modified, 1);
}

TEST_F(TraceListSave, YesGoesOnToTheWriterWhoseFailureIsReported) {
  TraceWithYMarkers();
  const std::string target = dir.File("x.TRB");  // a *.VTD record is never written as *.TRB
  ScriptedMessageBoxes boxes;
  boxes.Expect(Question("x.TRB"), kQuestion, platform::kIdYes).Expect("Failed to write into the file.", kError, platform::kIdOk);
  EXPECT_EQ(list->Save(target.c_str(), -1), 0);
  // Nothing pending means that both boxes came up: the question first, then the error from the
  // writer after the Yes. The failed write must leave neither a file nor a cleared flag.
  EXPECT_EQ(boxes.Pending(), 0u);
  EXPECT_FALSE(platform::FileExists(target.c_str()));
  EXPECT_EQ(list->GetTrace(0)->Modified, 1);
}

TEST_F(TraceListSave, IntoVtdNeverAsksAndASavedTraceIsUnmodified) {
  ZeltoOtdrData& t = TraceWithYMarkers();
  ScriptedMessageBoxes none;
  // The extension is in lower case, so it must be recognised as VTD without regard to case.
  // Otherwise the Y markers would bring up the question.
  const std::string target = dir.File("keep.vtd");
  EXPECT_EQ(list->Save(target.c_str()), 1);
  // Saving under a new name moves the record to that path, which the save without a path below
  // relies on.
  EXPECT_STREQ(t.Path, target.c_str());
  EXPECT_EQ(t.Modified, 0);

  // No path: the record's own path, which the save itself rewrites.
  testing_support::WriteFileBytes(target, "old");
  t.Modified = 1;
  EXPECT_EQ(list->Save(nullptr), 1);
  EXPECT_STREQ(t.Path, target.c_str());
  // The file was overwritten with other content beforehand, so a save that reported success
  // without writing would be caught here.
  EXPECT_NE(testing_support::ReadFileBytes(target), "old");
  EXPECT_EQ(t.Modified, 0);

  ScriptedMessageBoxes boxes;
  boxes.Expect("Failed to write into the file.", kError, platform::kIdOk);
  EXPECT_EQ(list->Save(dir.File(std::string(kTracePathLength, 'L') + ".VTD").c_str()), 0);
  // A path too long for the record fails with the write error, and the record keeps the last name
  // it was really saved under.
  EXPECT_STREQ(t.Path, target.c_str());

  // An empty slot and a slot outside the range are refused with 0. The script has just the one box
  // above, so neither may bring up another.
  EXPECT_EQ(list->Save(target.c_str(), 3), 0) << "empty slot";
  EXPECT_EQ(list->Save(target.c_str(), 8), 0);
}

TEST_F(TraceListSave, WithoutYMarkersNoQuestionIsAsked) {
  Fill({0});
  ScriptedMessageBoxes boxes;
  // The write to this format fails as it does for a trace with Y markers, but the error is the
  // first box to appear because there is nothing to ask about.
  boxes.Expect("Failed to write into the file.", kError, platform::kIdOk);
  EXPECT_EQ(list->Save(dir.File("a.TRB").c_str()), 0);
  EXPECT_EQ(boxes.Pending(), 0u);
}

}  // namespace
