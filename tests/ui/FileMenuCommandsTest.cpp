// The File menu's commands and the difference display on the started program: each command
// runs its real dialog under the dialog script and is judged by the files it leaves (bytes),
// the trace list, the broadcasts and the messages the user sees.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/ZeltoCloseDlg.h"
#include "dialogs/ZeltoConvertFileDlg.h"
#include "dialogs/ZeltoFAppointDlg.h"
#include "dialogs/ZeltoLabelOpenDlg.h"
#include "dialogs/ZeltoOpenDlg.h"
#include "dialogs/ZeltoSaveDlg.h"
#include "formats/DataFileRW.h"
#include "platform/CommandRoute.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/ui/AppStartFixture.h"
#include "tests/ui/FileMenuTestSupport.h"
#include "trace/OtdrDataList.h"
#include "ui/ZeltoCommands.h"
#include "ui/ZeltoMDIChildBothEnds.h"

namespace {

using filemenu::FileMenu;
using filemenu::Snapshot;
using filemenu::Writes;
constexpr Writes kNormal = Writes::Normal;
constexpr Writes kFull = Writes::FullDisk;
constexpr Writes kReadOnly = Writes::ReadOnly;
using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;
using platform::testing::ScriptedMessageBoxes;
using platform::kIdCancel;
using platform::kIdOk;

// Button and icon flags handed to Expect along with the text. A question offers OK and Cancel, an
// error or a warning OK alone.
constexpr uint32_t kQuestion = platform::kMbOkCancel | platform::kMbIconQuestion;
constexpr uint32_t kError = platform::kMbOk | platform::kMbIconError;
constexpr uint32_t kWarning = platform::kMbOk | platform::kMbIconWarning;

// ---- Save As

TEST(SaveAsTypes, EachTraceIsOfferedItsOwnTypeOnceAndTheCsvOnlyWithEvents) {
  struct Case {
    const char* what;
    int32_t fileType;
    int32_t kind;
    bool events;
    std::vector<int32_t> types;
  };
  // A list ends with -1. The trace's own type comes first and is left out of the usual run of 10,
  // 12, 14, so a SOR trace gets 12, 10, 14. The CSV type 9 is added at the end when there are
  // events. A both-ends trace is offered neither a trace file nor a bitmap, which leaves an empty
  // list when it has no events.
  const Case cases[] = {
      {"VTD with events", FileTypeVtd, TraceKindNormal, true, {10, 12, 14, 9, -1}},
      {"SOR without events", FileTypeSor, TraceKindNormal, false, {12, 10, 14, -1}},
      {"TRA with events", FileTypeTra, TraceKindNormal, true, {0, 10, 12, 14, 9, -1}},
      {"a difference trace of TRB", FileTypeTrb, TraceKindDifference, false, {1, 10, 12, 14, -1}},
      {"both ends with events", FileTypeVtd, TraceKindBothEnds, true, {9, -1}},
      {"both ends without events", FileTypeVtd, TraceKindBothEnds, false, {-1}},
  };
  for (const Case& c : cases) {
    ZeltoOtdrData t;
    t.FileType = c.fileType;
    t.TraceKind = c.kind;
    t.EventCount = c.events ? 3 : 0;
    EXPECT_EQ(SaveAsFileTypes(t), c.types) << c.what;
  }
}

// Each case saves the same open trace through the real dialog, then compares the target, the other
// files in the folder, the trace record and the broadcasts with the table. A save that is
// cancelled or fails must leave all of them as they were.
TEST_F(FileMenu, SaveAsWritesWhatWasChosenAndNeverLosesAFile) {
  // The reply to the overwrite question. NotAsked means that the question must not come, because
  // the target is new.
  enum Answer { NotAsked, Ok, Cancel };
  // What the target holds afterwards: newly written content of one of three kinds, its old bytes,
  // or no file at all.
  enum Outcome { Trace, Csv, Bitmap, Untouched, None };
  struct Case {
    const char* what;
    int32_t entry;  // of the combo, for a VTD trace with events: VTD, SOR, BMP, CSV
    const char* name;
    bool exists;
    Answer answer;
    Writes writes;
    const char* label;  // typed into the label edit; null leaves it
    Outcome file;
    // True when the open trace becomes the saved file: it takes the path and any typed label, and
    // its Modified flag is cleared. An export or a bitmap is a copy and leaves the trace as it
    // was, even when a new label was typed.
    bool takesPathAndLabel;
    // The broadcasts in their order. A code is sent for what really changed, so saving under the
    // same name and label sends none.
    std::vector<int32_t> codes;
    // A trace that fails on a full disk reports text 140, an export or a bitmap text 556. A
    // read-only folder gives 140 for all three.
    int32_t message;  // -1 none
  };
  const Case cases[] = {
      {"a new SOR with a new label", 1, "copy.sor", false, NotAsked, kNormal, "new label", Trace, true, {UpdFileName, UpdLabel}, -1},
      {"a new VTD, the label kept", 0, "copy.vtd", false, NotAsked, kNormal, nullptr, Trace, true, {UpdFileName}, -1},
      {"its own name and label", 0, "own.vtd", true, Ok, kNormal, nullptr, Trace, true, {}, -1},
      {"its own name, a new label", 0, "own.vtd", true, Ok, kNormal, "relabelled", Trace, true, {UpdLabel}, -1},
      {"over another file, Cancel", 1, "other.sor", true, Cancel, kNormal, "new label", Untouched, false, {}, -1},
      {"over another file, OK", 1, "other.sor", true, Ok, kNormal, nullptr, Trace, true, {UpdFileName}, -1},
      {"a full disk keeps the old file", 1, "other.sor", true, Ok, kFull, "new label", Untouched, false, {}, 140},
      {"a full disk leaves no new file", 0, "copy.vtd", false, NotAsked, kFull, nullptr, None, false, {}, 140},
      {"the event list is exported", 3, "list.csv", false, NotAsked, kNormal, "new label", Csv, false, {}, -1},
      {"an export on a full disk", 3, "list.csv", false, NotAsked, kFull, nullptr, None, false, {}, 556},
      {"a bitmap", 2, "page.bmp", false, NotAsked, kNormal, nullptr, Bitmap, false, {}, -1},
      {"a bitmap on a full disk", 2, "page.bmp", true, Ok, kFull, nullptr, Untouched, false, {}, 556},
      {"a bitmap into a read-only folder", 2, "page.bmp", true, Ok, kReadOnly, nullptr, Untouched, false, {}, 140},
      {"an export into a read-only folder", 3, "list.csv", false, NotAsked, kReadOnly, nullptr, None, false, {}, 140},
      {"a trace into a read-only folder", 1, "other.sor", true, Ok, kReadOnly, nullptr, Untouched, false, {}, 140},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetData();
    const std::string own = WriteTrace("own.vtd", "own label");
    // Present in every case, so a save to another name also has a bystander that must keep its
    // bytes.
    testing_support::WriteFileBytes(Data("other.sor"), "other bytes");
    // Files already made above keep their content: own.vtd has to stay the real trace that is
    // opened next. Of the names in the table, this creates page.bmp.
    if (c.exists && !platform::FileExists(Data(c.name).c_str())) testing_support::WriteFileBytes(Data(c.name), "old bytes");
    ASSERT_EQ(gOtdrDataList->Open(own.c_str()), 1);
    ZeltoOtdrData& trace = *gOtdrDataList->CurrentTrace;
    // Lets the end of the case tell a save, which clears the flag, from a cancelled or failed one,
    // which must keep it.
    trace.Modified = 1;
    // Taken once the folder is complete and before the command runs, so any difference later is
    // the command's doing.
    const auto before = Snapshot(DataDir());
    // Drops the broadcasts that opening the trace caused.
    recorder.codes.clear();

    ScriptedDialogs script;
    script.Expect(kSaveDlgTemplateId, [&](DialogDriver& d) {
      EXPECT_EQ(d.Items(kSaveDlgTypes),
                (std::vector<std::string>{"VTD (*.VTD)", "SOR (*.SOR)", "BITMAP (*.BMP)", "CSV (*.CSV)"}));
      EXPECT_EQ(d.Selection(kSaveDlgTypes), std::vector<int32_t>{0});
      // Entry 0, the trace's own type, is already selected when the dialog opens.
      if (c.entry != 0) d.ChooseFromList(kSaveDlgTypes, c.entry);
      d.Paste(kSaveDlgName, c.name);
      if (c.label) d.Paste(kSaveDlgLabel, c.label);
      d.Click(kIdDlgOk);
    }, 1);
    ScriptedMessageBoxes boxes;
    // A case can have both boxes: a full disk over other.sor first asks whether to overwrite and
    // then reports the failure.
    if (c.answer != NotAsked) boxes.Expect(Text(455), kQuestion, c.answer == Ok ? kIdOk : kIdCancel);
    if (c.message >= 0) boxes.Expect(Text(c.message), kError, kIdOk);
    CommandWith(CmFileSaveAsId, c.writes, DataDir());
    // An expected box that never appeared would still be pending here, so a missing question or
    // error fails the case too.
    EXPECT_EQ(boxes.Pending(), 0u);
    EXPECT_EQ(script.Pending(), 0u);

    const std::string target = Data(c.name);
    auto after = Snapshot(DataDir());
    switch (c.file) {
      case Trace: {
        ZeltoOtdrData back;
        ASSERT_EQ(DataFileRW().Load(target.c_str(), back), 1);
        // The chosen type decides the format, and it has to agree with the file's extension:
        // copy.sor must load as SOR, not as the VTD it came from.
        EXPECT_EQ(back.FileType, FileTypeOfPath(target.c_str()));
        EXPECT_EQ(std::string(back.Label), c.label ? c.label : "own label");
        break;
      }
      // The index operator adds an empty entry for a missing file, so a target that was not
      // written fails the comparison. The opening quote of the first field is enough to recognise
      // the CSV.
      case Csv: EXPECT_EQ(after[c.name].substr(0, 1), "\""); break;
      // A bitmap file starts with the letters BM.
      case Bitmap: EXPECT_EQ(after[c.name].substr(0, 2), "BM"); break;
      // Looking up the old bytes needs the target to have been there before, so a case with this
      // outcome must set exists.
      case Untouched: EXPECT_EQ(after[c.name], before.at(c.name)); break;
      case None: EXPECT_EQ(after.count(c.name), 0u); break;
    }
    // Apart from the target, every file is as it was, and no temporary file is left.
    after.erase(c.name);
    auto rest = before;
    rest.erase(c.name);
    EXPECT_EQ(after, rest);

    EXPECT_EQ(std::string(trace.Path), c.takesPathAndLabel ? target : own);
    EXPECT_EQ(std::string(trace.Label), c.takesPathAndLabel && c.label ? c.label : "own label");
    // After an export, a bitmap, a Cancel or a failure the trace still has unsaved changes and
    // must go on saying so.
    EXPECT_EQ(trace.Modified, c.takesPathAndLabel ? 0 : 1);
    EXPECT_EQ(recorder.codes, c.codes);
    // Saving a trace makes its folder the data directory. For the other outcomes the setting is
    // left unchecked.
    if (c.file == Trace) {
      EXPECT_EQ(std::string(gAppData->DataDirectory), DataDir());
    }
  }
}

// ---- Convert

struct Source {
  const char* name;
  bool broken;
};

// One run of the Convert dialog: the files there before, what is typed and chosen, the boxes that
// come up with their answers, and the complete content of the folders afterwards.
struct ConvertCase {
  const char* what;
  std::vector<Source> sources;
  std::vector<const char*> existing;  // targets there before
  const char* names;                  // typed into the name edit
  int32_t targetEntry;                // VTD, SOR, BMP
  bool deleteSource;
  // A box can name the file it is about: "to/x.SOR\n217" is a path on the first line and text 217
  // on the second.
  std::vector<std::pair<std::string, int32_t>> boxes;  // the text (or a text id as its line) and the answer
  Writes writes = Writes::Normal;
  // What each file holds afterwards: "same" (its old bytes), "sor:<label>", "bmp"; a file not
  // named is not there.
  std::map<std::string, std::string> result;
};

// Sources are handled one after another, and deletion belongs to each single file, not to the run.
// A run that stops half way therefore leaves finished targets without their sources and the
// remaining sources in place.
TEST_F(FileMenu, ConvertAsksOnceBeforeWritingAndDeletesOnlyWhatWasConverted) {
  // With the broken source, A is already converted and deleted when B fails, and C is never
  // reached. x.vtd and x.VTD both lead to x.SOR: the second would overwrite what the first just
  // wrote, and since the first source is deleted by then its data would be lost, so the second is
  // reported and kept. A source turned into a bitmap stays even with deletion on, because a
  // picture cannot stand in for the trace data.
  const ConvertCase cases[] = {
      {"all targets exist: asked once",
       {{"A.VTD", false}, {"B.VTD", false}, {"C.VTD", false}}, {"A.SOR", "B.SOR", "C.SOR"}, "A.VTD;B.VTD;C.VTD", 1,
       false, {{"455", kIdOk}}, kNormal,
       {{"from/A.VTD", "same"}, {"from/B.VTD", "same"}, {"from/C.VTD", "same"},
        {"to/A.SOR", "sor:A.VTD"}, {"to/B.SOR", "sor:B.VTD"}, {"to/C.SOR", "sor:C.VTD"}}},
      {"the question's Cancel writes nothing",
       {{"A.VTD", false}, {"B.VTD", false}}, {"B.SOR"}, "A.VTD;B.VTD", 1, true, {{"455", kIdCancel}}, kNormal,
       {{"from/A.VTD", "same"}, {"from/B.VTD", "same"}, {"to/B.SOR", "same"}}},
      {"a broken source in the middle ends the run",
       {{"A.VTD", false}, {"B.VTD", true}, {"C.VTD", false}}, {}, "A.VTD;B.VTD;C.VTD", 1, true,
       {{"137", kIdOk}}, kNormal,
       {{"to/A.SOR", "sor:A.VTD"}, {"from/B.VTD", "same"}, {"from/C.VTD", "same"}}},
      {"delete on, none there",
       {{"A.VTD", false}, {"B.VTD", false}}, {}, "A.VTD;B.VTD", 1, true, {}, kNormal,
       {{"to/A.SOR", "sor:A.VTD"}, {"to/B.SOR", "sor:B.VTD"}}},
      {"two sources of one target: the second is reported and kept",
       {{"x.vtd", false}, {"x.VTD", false}}, {}, "x.vtd;x.VTD", 1, true, {{"to/x.SOR\n217", kIdOk}}, kNormal,
       {{"to/x.SOR", "sor:x.vtd"}, {"from/x.VTD", "same"}}},
      {"a bitmap; its source stays",
       {{"A.VTD", false}}, {}, "A.VTD", 2, true, {}, kNormal, {{"from/A.VTD", "same"}, {"to/A.BMP", "bmp"}}},
      {"a bitmap on a full disk ends the run",
       {{"A.VTD", false}, {"B.VTD", false}}, {"A.BMP"}, "A.VTD;B.VTD", 2, true, {{"455", kIdOk}, {"556", kIdOk}},
       kFull, {{"from/A.VTD", "same"}, {"from/B.VTD", "same"}, {"to/A.BMP", "same"}}},
      {"a read-only target folder changes nothing",
       {{"A.VTD", false}, {"B.VTD", false}}, {}, "A.VTD;B.VTD", 1, true, {{"140", kIdOk}}, kReadOnly,
       {{"from/A.VTD", "same"}, {"from/B.VTD", "same"}}},
      {"a broken source of a bitmap is named",
       {{"A.VTD", true}, {"B.VTD", false}}, {}, "A.VTD;B.VTD", 2, false, {{"from/A.VTD\n137", kIdOk}}, kNormal,
       {{"from/A.VTD", "same"}, {"from/B.VTD", "same"}}},
  };
  for (const ConvertCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The folders must be new for each case, or targets left by the case before would bring up the
    // overwrite question.
    ResetData();
    ASSERT_EQ(mkdir(Data("from").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(Data("to").c_str(), 0700), 0);
    for (const Source& s : c.sources) {
      // Not a readable trace in any format, yet the "same" check can still compare its bytes.
      if (s.broken) testing_support::WriteFileBytes(Data("from/") + s.name, "not a trace");
      else WriteTrace(std::string("from/") + s.name, s.name);
    }
    // Plain text again, so a target that was really converted cannot be mistaken for the old one.
    for (const char* name : c.existing) testing_support::WriteFileBytes(Data("to/") + name, "old target");
    RunConvert(c.names, c.targetEntry, c.deleteSource, c.boxes, c.writes);
    // Files missing from the table must be missing on disk, which is how a deleted source or a
    // leftover file is noticed.
    CheckFolder(c.result);
    // The dialog's choices are stored however the run ends: the case cancelled at the question
    // expects both folders, the type and the delete setting as well.
    EXPECT_EQ(std::string(gAppData->FromDataDirectory), Data("from"));
    EXPECT_EQ(std::string(gAppData->ToDataDirectory), Data("to"));
    // Entry 1 is SOR, entry 2 is the bitmap and entry 0 VTD.
    EXPECT_EQ(gAppData->ToFileFilter, c.targetEntry == 1 ? FileTypeSor : c.targetEntry == 2 ? FileTypeBmp : FileTypeVtd);
    EXPECT_EQ(gAppData->ConvCheckStat, c.deleteSource ? 1 : 0);
  }
}

// Source and target are one file under two paths. Comparing the path texts would take them for
// different files, and deleting the source after the conversion would then remove the only copy.
TEST_F(FileMenu, ConvertingAFileOntoItselfThroughAnotherNameKeepsIt) {
  ASSERT_EQ(mkdir(Data("from").c_str(), 0700), 0);
  // The to folder is a link to the from folder, so to/A.VTD and from/A.VTD name the same file.
  ASSERT_EQ(symlink(Data("from").c_str(), Data("to").c_str()), 0);
  WriteTrace("from/A.VTD", "A.VTD");
  gAppData->Approximation = 1;  // of the current trace; the converted one is LSA
  // Deletion is switched on, which is what puts the file at risk. The overwrite question comes
  // because the target already exists, being the source itself.
  RunConvert("A.VTD", 0, true, {{"455", kIdOk}}, kNormal, FileTypeTra);
  EXPECT_EQ(gAppData->Approximation, 1);
  ZeltoOtdrData back;
  EXPECT_EQ(DataFileRW().Load(Data("from/A.VTD").c_str(), back), 1) << "the source is its own target";
  EXPECT_EQ(std::string(back.Label), "A.VTD");
}

// ---- Open, close, new, save

TEST_F(FileMenu, OpenTakesTheFirstTenNamesAndMakesAnOpenFileCurrent) {
  const std::string a = WriteTrace("A.VTD", "a");
  const std::string b = WriteTrace("B.VTD", "b");
  WriteTrace("C.VTD", "c");
  gAppData->FileType = FileTypeVtd;
  // Starts at 0 so that the box checked in the dialog shows up as a change to 1.
  gAppData->LoadZoomMode = 0;
  std::string names;
  // Nine times A and then B fill the ten places, so C must be left out.
  for (int i = 0; i < 9; ++i) names += "A.VTD;";
  names += "B.VTD;C.VTD";  // the tenth and the eleventh
  {
    ScriptedDialogs script;
    script.Expect(kOpenDlgTemplateId, [&](DialogDriver& d) {
      EXPECT_EQ(d.Selection(kOpenDlgTypes), std::vector<int32_t>{6}) << "the stored type";
      d.Paste(kOpenDlgName, names);
      d.Check(kOpenDlgSavedState, true);
      d.Click(kIdDlgOk);
    }, 1);
    Command(CmFileOpenId);
  }
  // A and B. A third trace would mean that the eleventh name was read, more than three that A was
  // opened again.
  ASSERT_EQ(gOtdrDataList->GetCount(), 2);
  EXPECT_EQ(std::string(gOtdrDataList->GetTrace(0)->Path), a);
  EXPECT_EQ(std::string(gOtdrDataList->GetTrace(1)->Path), b);
  // The last name taken, B, becomes current.
  EXPECT_EQ(gOtdrDataList->GetCurrentSlot(), 1);
  EXPECT_EQ(std::string(gAppData->DataDirectory), DataDir());
  EXPECT_EQ(gAppData->LoadZoomMode, 1);
  // One broadcast for the whole set, not one for each file.
  EXPECT_EQ(recorder.codes, std::vector<int32_t>{UpdTraceList});

  // A again: made current, not read again; through the label list first.
  ZeltoOtdrData* first = gOtdrDataList->GetTrace(0);
  // Reading A from disk again would bring in a record without this mark, so the flag and the
  // pointer together show that the open record was kept.
  first->Modified = 1;
  ScriptedDialogs script;
  // The label list button ends the Open dialog, and the choice is then made in a second dialog.
  script.Expect(kOpenDlgTemplateId, [&](DialogDriver& d) { d.Click(kOpenDlgLabelList); }, 4);
  script.Expect(kLabelOpenDlgTemplateId, [&](DialogDriver& d) {
    d.Paste(kLabelOpenDlgName, "A.VTD");
    d.Click(kIdDlgOk);
  }, 1);
  Command(CmFileOpenId);
  EXPECT_EQ(gOtdrDataList->GetCount(), 2);
  EXPECT_EQ(gOtdrDataList->GetCurrentSlot(), 0);
  EXPECT_EQ(gOtdrDataList->GetTrace(0), first);
  EXPECT_EQ(first->Modified, 1);
  EXPECT_EQ(gAppData->LabelOpenNormalDlg, 1);
}

TEST_F(FileMenu, CloseClosesTheChosenSlotEvenWhenADifferenceSharesItsPath) {
  const std::string a = WriteTrace("A.VTD", "a");
  ASSERT_EQ(gOtdrDataList->Open(a.c_str(), 0), 1);
  // Copying the trace copies its path as well, so slots 0 and 2 hold different traces with the
  // same file name.
  auto difference = std::make_unique<ZeltoOtdrData>(*gOtdrDataList->GetTrace(0));
  difference->TraceKind = TraceKindDifference;
  // Kept for the check at the end, since the smart pointer is empty after release.
  ZeltoOtdrData* diff = difference.get();
  ASSERT_EQ(gOtdrDataList->Attach(difference.release(), 2), 1);
  recorder.codes.clear();
  ScriptedDialogs script;
  script.Expect(kCloseDlgTemplateId, [&](DialogDriver& d) {
    ASSERT_EQ(d.Items(kCloseDlgList).size(), 2u);
    // Entry 0 is the trace in slot 0, entry 1 the difference in slot 2. Closing by path could hit
    // either of them, or both.
    d.Select(kCloseDlgList, 0);
    d.Click(kIdDlgOk);
  }, 1);
  Command(CmFileCloseId);
  EXPECT_EQ(gOtdrDataList->GetTrace(0), nullptr);
  EXPECT_EQ(gOtdrDataList->GetTrace(2), diff);
  EXPECT_EQ(recorder.codes, std::vector<int32_t>{UpdTraceList});
}

TEST_F(FileMenu, NewAndSaveAskFirstAndSaveWritesTheTracesOwnPath) {
  // Capitals, a space and a lower-case extension: Save has to use the name exactly as it is.
  const std::string path = WriteTrace("Mixed Case.vtd", "before");
  ASSERT_EQ(gOtdrDataList->Open(path.c_str()), 1);
  ZeltoOtdrData& trace = *gOtdrDataList->CurrentTrace;
  trace.SetLabel("after");
  // Must survive the declined Save and be cleared by the confirmed one.
  trace.Modified = 1;
  const std::string question = gZeltoLib->JoinTexts(142, 423, 424);
  {
    ScriptedMessageBoxes boxes;
    // The same question twice: the first Save is declined, the second confirmed.
    boxes.Expect(question, kQuestion, kIdCancel).Expect(question, kQuestion, kIdOk);
    Command(CmFileSaveId);
    EXPECT_EQ(trace.Modified, 1) << "Cancel";
    Command(CmFileSaveId);
    EXPECT_EQ(boxes.Pending(), 0u);
  }
  EXPECT_EQ(trace.Modified, 0);
  ZeltoOtdrData back;
  ASSERT_EQ(DataFileRW().Load(path.c_str(), back), 1);
  EXPECT_EQ(std::string(back.Label), "after");
  // A name written with other capitals would stand beside the first as a second file.
  EXPECT_EQ(Snapshot(DataDir()).size(), 1u) << "no other name was written";

  recorder.codes.clear();
  ScriptedMessageBoxes boxes;
  // The declined New comes first, so the trace is still there for the confirmed one.
  boxes.Expect(Text(134), kQuestion, kIdCancel).Expect(Text(134), kQuestion, kIdOk);
  Command(CmFileNewId);
  EXPECT_EQ(gOtdrDataList->GetCount(), 1);
  Command(CmFileNewId);
  EXPECT_EQ(gOtdrDataList->GetCount(), 0);
  // One code for two commands: the declined New sends nothing.
  EXPECT_EQ(recorder.codes, std::vector<int32_t>{UpdTraceList});
}

TEST_F(FileMenu, WhileAReportRunsTheFileCommandsDoNothing) {
  const std::string path = WriteTrace("A.VTD", "a");
  ASSERT_EQ(gOtdrDataList->Open(path.c_str()), 1);
  // Gives Save something to write, so that its silence is due to the running report.
  gOtdrDataList->CurrentTrace->Modified = 1;
  gAppData->ReportRunning = 1;
  ScriptedDialogs script;  // no dialog expected
  // No box is expected either: the commands are dropped without telling the user.
  ScriptedMessageBoxes boxes;
  for (int32_t id : {CmFileNewId, CmFileOpenId, CmFileCloseId, CmFileSaveId, CmFileSaveAsId, CmFileConvertId})
    Command(id);
  EXPECT_EQ(gOtdrDataList->GetCount(), 1);
  gAppData->ReportRunning = 0;
}

// ---- The difference display

TEST_F(FileMenu, TheDifferenceDisplayNamesItsTraceInTheDataDirectoryOrBesideTheStandard) {
  ASSERT_EQ(mkdir(Data("site").c_str(), 0700), 0);
  const std::string a = WriteTrace("site/A.VTD", "a");
  const std::string b = WriteTrace("site/B.VTD", "b");
  struct Case {
    const char* what;
    std::string dataDirectory;
    std::string diff;
  };
  // The traces lie in the site folder, apart from the data directory, so the two possible places
  // give different paths. A directory that is set but does not exist counts as none.
  const Case cases[] = {
      {"the data directory", DataDir(), Data("DIFF.VTD")},
      {"none set", "", Data("site/DIFF.VTD")},
      {"one that is gone", Data("gone"), Data("site/DIFF.VTD")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::snprintf(gAppData->DataDirectory, sizeof gAppData->DataDirectory, "%s", c.dataDirectory.c_str());
    ASSERT_EQ(gOtdrDataList->Open(a.c_str()), 1);  // asked to close it first
    recorder.codes.clear();
    ScriptedMessageBoxes boxes;
    // With a trace already open, the command asks before it closes it and goes on to the pair
    // dialog.
    boxes.Expect(gZeltoLib->JoinTexts(163, 411), kQuestion, kIdOk);
    ScriptedDialogs script;
    ExpectPair(script, a, b);
    Command(CmDifferentialDisplayId);
    EXPECT_EQ(gAppData->TwoTraceMode, 1);
    // The standard trace goes to slot 0, the compared one to slot 1 and their difference to slot
    // 2.
    ASSERT_EQ(gOtdrDataList->GetCount(), 3);
    EXPECT_EQ(gOtdrDataList->GetTrace(0)->PairRole, PairRoleStd);
    EXPECT_EQ(gOtdrDataList->GetTrace(1)->PairRole, PairRoleComp);
    const ZeltoOtdrData& diff = *gOtdrDataList->GetTrace(2);
    EXPECT_EQ(diff.TraceKind, TraceKindDifference);
    EXPECT_EQ(std::string(diff.Path), c.diff);
    // The trace was computed and not read from a file, so it starts out as unsaved.
    EXPECT_EQ(diff.Modified, 1);
    EXPECT_EQ(gOtdrDataList->GetCurrentSlot(), 0);
    EXPECT_EQ(recorder.codes, (std::vector<int32_t>{UpdTraceList, UpdTraceList}));
    // The path rule called directly must agree with what the command stored in the trace.
    EXPECT_EQ(DifferenceTracePath(c.dataDirectory.c_str(), *gOtdrDataList->GetTrace(0)), c.diff);
    gOtdrDataList->CloseAll();
    // The mode is global and would carry over into the next case, which is meant to start from the
    // normal mode.
    gAppData->TwoTraceMode = 0;
  }
}

// The blocks build on each other: the first leaves an empty list in mode 0, the second leaves mode
// 1, and the third relies on that mode. Their order matters.
TEST_F(FileMenu, ThePairModesCancelToNormalAndAFailedFirstFileKeepsTheMode) {
  const std::string a = WriteTrace("A.VTD", "a");
  WriteTrace("B.VTD", "b");
  ASSERT_EQ(gOtdrDataList->Open(a.c_str()), 1);
  {
    // File > Open in the difference mode goes to the pair's dialog.
    gAppData->TwoTraceMode = 1;
    ScriptedMessageBoxes boxes;
    boxes.Expect(gZeltoLib->JoinTexts(163, 411), kQuestion, kIdOk);
    ScriptedDialogs script;
    script.Expect(kFAppointDlgTemplateId, [](DialogDriver& d) { d.Click(kIdDlgCancel); }, 2);
    Command(CmFileOpenId);
    EXPECT_EQ(gAppData->TwoTraceMode, 0);
    // The question's OK had already closed A before the pair dialog came up, so cancelling that
    // dialog does not bring it back.
    EXPECT_EQ(gOtdrDataList->GetCount(), 0);
  }
  {
    // The first file is gone by the time it is opened: the list says so, the mode stays.
    ScriptedMessageBoxes boxes;
    // No question comes first this time, because the list is empty.
    boxes.Expect(Text(139), kWarning, kIdOk);
    ScriptedDialogs script;
    // The callback deletes A while the dialog is being answered, after the file could still be
    // chosen there.
    ExpectPair(script, a, Data("B.VTD"), [&] { std::remove(a.c_str()); });
    Command(CmDifferentialDisplayId);
    EXPECT_EQ(boxes.Pending(), 0u);
    // The command switched from mode 0 to 1 before it opened the files, and a failed file does not
    // switch back. A cancelled dialog does.
    EXPECT_EQ(gAppData->TwoTraceMode, 1);
    EXPECT_EQ(gOtdrDataList->GetCount(), 0);
  }
  {
    // Declining the question changes nothing.
    WriteTrace("A.VTD", "a");
    // A was deleted by the callback in the block before and had to be written again.
    ASSERT_EQ(gOtdrDataList->Open(a.c_str()), 1);
    ScriptedMessageBoxes boxes;
    boxes.Expect(gZeltoLib->JoinTexts(163, 411), kQuestion, kIdCancel);
    Command(CmDifferentialDisplayId);
    EXPECT_EQ(gOtdrDataList->GetCount(), 1);
    // Still the mode left by the previous block; declining neither sets nor clears it.
    EXPECT_EQ(gAppData->TwoTraceMode, 1);
  }
}

// ---- Both ends

TEST_F(FileMenu, BothEndsOpensTheSitesIntoTheViewAndANewPairGoesToTheOpenView) {
  const std::string a = WriteTrace("A.VTD", "a");
  const std::string b = WriteTrace("B.VTD", "b");
  const std::string c = WriteTrace("C.VTD", "c");
  {
    ScriptedDialogs script;
    // The first path becomes site 1 and the view's trace A, the second site 2 and trace B.
    ExpectPair(script, a, b);
    Command(CmBothEndsId);
  }
  EXPECT_EQ(gAppData->TwoTraceMode, 2);
  ZeltoMDIChildBothEnds* view = ZeltoMDIChildBothEnds::Open();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->TraceA(), nullptr);
  ASSERT_NE(view->TraceB(), nullptr);
  EXPECT_EQ(std::string(view->TraceA()->Path), a);
  EXPECT_EQ(view->TraceA()->PairRole, PairRoleSite1);
  EXPECT_EQ(std::string(view->TraceB()->Path), b);
  EXPECT_EQ(view->TraceB()->PairRole, PairRoleSite2);
  EXPECT_GE(std::count(recorder.codes.begin(), recorder.codes.end(), UpdTraceList), 1);

  // File > Open in this mode chooses a new pair, which the open view takes.
  {
    ScriptedMessageBoxes boxes;
    boxes.Expect(gZeltoLib->JoinTexts(163, 411), kQuestion, kIdOk);
    ScriptedDialogs script;
    // The old A comes back on the other side, so the checks notice if just one of the two traces
    // is replaced.
    ExpectPair(script, c, a);
    Command(CmFileOpenId);
    EXPECT_EQ(boxes.Pending(), 0u);
  }
  // The same window as before, not a second one.
  EXPECT_EQ(ZeltoMDIChildBothEnds::Open(), view);
  EXPECT_EQ(std::string(view->TraceA()->Path), c);
  EXPECT_EQ(std::string(view->TraceB()->Path), a);

  // A first file gone by the time it is opened: the mode stays, the view keeps its pair and
  // the list holds nothing that nobody owns.
  {
    ScriptedMessageBoxes boxes;
    boxes.Expect(gZeltoLib->JoinTexts(163, 411), kQuestion, kIdOk).Expect(Text(139), kWarning, kIdOk);
    ScriptedDialogs script;
    // Written first and removed by the callback, so the file can still be chosen in the dialog but
    // no longer opened.
    const std::string gone = WriteTrace("D.VTD", "d");
    ExpectPair(script, b, gone, [&] { std::remove(gone.c_str()); });
    Command(CmBothEndsId);
    EXPECT_EQ(boxes.Pending(), 0u);
  }
  EXPECT_EQ(gAppData->TwoTraceMode, 2);
  // Emptying the list does not destroy the view's pair, as the path read from trace A on the next
  // line shows.
  EXPECT_EQ(gOtdrDataList->GetCount(), 0);
  EXPECT_EQ(std::string(view->TraceA()->Path), c);
}

TEST_F(FileMenu, BothEndsCancelledReturnsToTheNormalModeWithoutAView) {
  ScriptedDialogs script;
  // The list is empty, so the pair dialog comes without a question before it.
  script.Expect(kFAppointDlgTemplateId, [](DialogDriver& d) { d.Click(kIdDlgCancel); }, 2);
  Command(CmBothEndsId);
  EXPECT_EQ(gAppData->TwoTraceMode, 0);
  // The view is opened for a chosen pair, so a cancelled choice must not leave an empty window.
  EXPECT_EQ(ZeltoMDIChildBothEnds::Open(), nullptr);
  // The update is sent even though the list held nothing before and holds nothing now.
  EXPECT_EQ(recorder.codes, std::vector<int32_t>{UpdTraceList});
}

}  // namespace
