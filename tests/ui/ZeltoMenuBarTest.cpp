// The menu bar the client builds and the command table's enablers: the bar per language, the
// greying while a report runs, the trace items, every enabler's rule, the printer readiness,
// the toggle buttons and rebuilds on update codes, the posted report step, and the whole
// program driven through its menus.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/TraceFiles.h"
#include "core/ZeltoResource.h"
#include "platform/CommandRoute.h"
#include "platform/Files.h"
#include "platform/Menu.h"
#include "platform/MessageBox.h"
#include "platform/Printer.h"
#include "platform/ToolBar.h"
#include "platform/gdi/SystemColours.h"
#include "platform/testing/MenuDriver.h"
#include "platform/testing/PrinterSeam.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/support/EditableTrace.h"
#include "tests/ui/AppStartFixture.h"
#include "trace/OtdrDataList.h"
#include "trace/OtdrEventData.h"
#include "ui/ZeltoCommands.h"
#include "ui/ZeltoTButtonGadget.h"

namespace {

using apptest::AppStart;
using platform::ButtonGadget;
using platform::Colour;
using platform::Menu;
using platform::MenuItem;
using platform::testing::MenuDriver;
using platform::testing::ScriptedMessageBoxes;
using platform::testing::WindowDriver;

// ---- The bar, item by item

struct BarRow {
  int32_t id;  // 0: a separator; kPopupItemId: a pop-up
  // Number of the text in the library's tables. The Japanese bar is checked through it, while the
  // English one is checked against the literal beside it.
  int32_t text;
  const char* english;
  // The state the item has as the bar is built, with no trace and no printer asked; an enabler may
  // change it when the pop-up opens.
  bool grey;
};
// Id 0 marks the row as a separator, and the comparison stops there without looking at text or
// greying.
constexpr BarRow Sep() { return {0, 0, nullptr, false}; }
constexpr int32_t kPopup = platform::kPopupItemId;

// One pop-up of the bar with its place, its title and its rows. Nested pop-ups have entries of
// their own, beside the kPopup row that stands for them in the parent.
struct BarPopup {
  std::vector<int32_t> path;  // positions from the bar down
  int32_t title;
  const char* english;
  std::vector<BarRow> rows;
};

// Positions count separators too. The Default pop-up is {1, 10} because View has eight commands
// and two separators before it, at positions 0 to 9. Adding a row to a menu therefore moves the
// paths of the pop-ups below it. The trace items are not listed, as they exist only with a trace
// attached.
const std::vector<BarPopup>& TheBar() {
  static const std::vector<BarPopup> bar = {
      {{0}, 357, "&File",
       {{CmFileNewId, 358, "&New\tCtrl+N", false}, {CmFileOpenId, 359, "&Open...\tCtrl+O", false},
        {CmFileCloseId, 360, "&Close...", false}, Sep(), {CmTraceInformationId, 478, "&Trace Information...", false},
        Sep(), {CmFileSaveId, 361, "&Save\tCtrl+S", true}, {CmFileSaveAsId, 362, "Save &As...", true}, Sep(),
        {CmFileConvertId, 465, "File Con&vert...", true}, Sep(), {CmFilePrintId, 363, "&Print...\tCtrl+P", true},
        {CmPrinterSetupId, 364, "P&rinter Setup...", true}, Sep(), {CmExitId, 365, "E&xit\tAlt+F4", false}}},
      {{1}, 366, "&View",
       {{CmTraceViewId, 367, "&Trace View", false}, {CmMarkerViewId, 368, "&Marker View", false},
        {CmOverviewId, 369, "&Overview", false}, {CmEventListId, 370, "&Event List", false}, Sep(),
        {CmEventListCustomizeId, 371, "Event &List Customize...", false}, {CmColorId, 372, "&Color...", false},
        {CmUnitId, 373, "&Unit...", false}, {CmViewConditionId, 374, "Co&ndition...", false}, Sep(),
        {kPopup, 375, "&Default", false}}},
      {{1, 10}, 375, "&Default",
       {{CmDefaultExecuteId, 376, "&Execute", false}, {CmDefaultMemoryId, 377, "&Memory", false}, Sep(),
        {CmDefaultInitializeId, 378, "&Initialize", false}}},
      {{2}, 379, "&Trace",
       {{CmEventEditModeId, 380, "&Event Edit Mode", false}, Sep(), {kPopup, 381, "&Auto Search", false},
        {CmTraceConditionId, 385, "&Condition...", false}, Sep(), {kPopup, 386, "&2-Waveform Analysis", false},
        {CmSectionIorId, 390, "&Setting of Section IOR...", false}}},
      {{2, 2}, 381, "&Auto Search",
       {{CmAutoSearchExecuteId, 382, "&Execute", false}, {CmThresholdsId, 383, "&Thresholds...", false},
        {CmBackScatterLevelId, 384, "&Back Scatter Level...", false}}},
      {{2, 5}, 386, "&2-Waveform Analysis",
       {{CmNormalModeId, 387, "&Normal Mode", false}, Sep(), {CmDifferentialDisplayId, 388, "&Differential Display...", false},
        {CmBothEndsId, 389, "&Both-Ends...", false}}},
      {{3}, 391, "&Report",
       {{CmTotalTableId, 392, "&Total Table...", false}, {CmWaveformPrintId, 393, "Waveform &Print...", false}, Sep(),
        {kPopup, 394, "&Setup Layout", false}}},
      {{3, 3}, 394, "&Setup Layout",
       {{CmTotalTableLayoutId, 395, "&Total Table Layout...", false}, {CmPageSetupId, 396, "Page &Setup...", false}}},
      {{4}, 401, "&Help",
       {{CmHelpContentsId, 402, "&Contents", false}, {CmHelpUsingId, 403, "&Using", false}, Sep(),
        {CmAboutId, 404, "&About...", false}}},
  };
  return bar;
}

// Goes down one level for each position. A position without a sub-menu gives null, which is passed
// on through the remaining steps, and an empty path gives the bar itself.
const Menu* PopupAt(const Menu& bar, const std::vector<int32_t>& path) {
  const Menu* m = &bar;
  for (int32_t pos : path) m = m ? m->SubMenu(pos) : nullptr;
  return m;
}

TEST_F(AppStart, TheBarHoldsEveryItemInTheTextsOfTheLanguage) {
  Start();
  for (int32_t language : {LanguageEnglish, LanguageJapanese}) {
    SCOPED_TRACE(language);
    gZeltoLib->SetLanguage(language);  // rebuilds the bar
    // Fetched again in each round, because the language change above has put a new menu in place.
    const Menu* bar = Frame().GetMenu();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->ItemCount(), 5);
    for (const BarPopup& p : TheBar()) {
      SCOPED_TRACE(p.english);
      const std::string title = language == LanguageEnglish ? p.english : gZeltoLib->GetText(LanguageJapanese, p.title);
      // The title of a pop-up belongs to its parent's item. For {1, 10} the parent is the menu at
      // {1}, and the title is read at position 10.
      const Menu* parent = PopupAt(*bar, std::vector<int32_t>(p.path.begin(), p.path.end() - 1));
      ASSERT_NE(parent, nullptr);
      EXPECT_EQ(parent->ItemText(p.path.back(), 256), title);
      if (language == LanguageJapanese) {
        // Makes sure that the text looked up is really another one; if the English text came back
        // for both languages, the comparison above would still pass.
        EXPECT_NE(title, p.english);
      }
      const Menu* menu = PopupAt(*bar, p.path);
      ASSERT_NE(menu, nullptr);
      ASSERT_EQ(menu->ItemCount(), static_cast<int32_t>(p.rows.size()));
      for (size_t i = 0; i < p.rows.size(); ++i) {
        const BarRow& r = p.rows[i];
        const MenuItem* item = menu->ItemAt(static_cast<int32_t>(i));
        ASSERT_NE(item, nullptr);
        SCOPED_TRACE(i);
        if (r.id == 0) {
          EXPECT_EQ(item->kind, MenuItem::Separator);
          // A separator has no id, text or greying worth comparing.
          continue;
        }
        EXPECT_EQ(item->kind, r.id == kPopup ? MenuItem::Popup : MenuItem::Text);
        // A pop-up row holds kPopup, which is a marker and not a command, so its id is left out of
        // the comparison.
        if (r.id != kPopup) {
          EXPECT_EQ(item->id, r.id);
        }
        EXPECT_EQ(item->text, language == LanguageEnglish ? r.english : gZeltoLib->GetText(LanguageJapanese, r.text));
        EXPECT_EQ(item->grayed, r.grey);
        EXPECT_FALSE(item->checked);
      }
    }
  }
}

TEST_F(AppStart, WhileAReportRunsTheFileCommandsAndTheReportMenusAreGreyed) {
  platform::testing::ScopedPrinterList printers({});
  Start();
  ASSERT_EQ(gOtdrDataList->Attach(apptest::MakeTrace("/t/a.VTD").release(), 0), 1);
  // An attached, modified trace would leave Save and Save As enabled, so their greying below can
  // come from the running report alone.
  gOtdrDataList->CurrentTrace->Modified = 1;
  gAppData->ReportRunning = 1;
  // The titles are greyed while the bar is being built. Setting the flag sends no update, so the
  // bar has to be built again by hand.
  Client().BuildMenuBar();

  MenuDriver menus(Frame());
  const std::vector<MenuItem> titles = menus.BarItems();
  ASSERT_EQ(titles.size(), 5u);
  // In the order of the bar: File, View, Trace, Report, Help. File stays open because Exit and
  // Printer Setup must remain within reach.
  const bool greyTitles[] = {false, true, true, true, false};
  for (size_t i = 0; i < titles.size(); ++i) EXPECT_EQ(titles[i].grayed, greyTitles[i]) << i;
  EXPECT_FALSE(menus.OpenPopup(1)) << "a grey title does not open";

  ASSERT_TRUE(menus.OpenPopup(0));
  for (const MenuItem& item : menus.Items()) {
    if (item.kind != MenuItem::Text) continue;
    // The pop-up is opened before this is read, so the greying seen here already includes what the
    // enablers say.
    const bool enabled = item.id == CmExitId || item.id == CmPrinterSetupId;
    EXPECT_EQ(item.grayed, !enabled) << item.id;
  }
  menus.Close();
  // Their enablers say so themselves, whether or not their handlers are there yet.
  for (int32_t id : {CmFileNewId, CmFileOpenId, CmFileCloseId, CmFileSaveId, CmFileSaveAsId, CmFileConvertId, CmFilePrintId}) {
    // Nothing but the flag changes between the two rounds. Trace and printer stay as they are, so
    // a command that is enabled at 0 and greyed at 1 follows the report.
    for (int32_t running : {1, 0}) {
      gAppData->ReportRunning = running;
      platform::CommandEnabler ce(id);
      ce.NoteHandler();
      platform::RouteCommandEnable(Client(), ce);
      EXPECT_EQ(ce.Enabled(), running == 0) << id << " running " << running;
    }
  }
}

// ---- Trace items

TEST(TraceMenuItems, LabelsPrefixesAndTheListEnd) {
  struct Slot {
    int32_t slot;
    int32_t kind;
  };
  // The item's id carries its slot: 10053 plus the slot. In the first case slot 3 gives 10056 and
  // the label "4", because labels count from 1.
  struct Case {
    int32_t mode;
    std::vector<Slot> slots;
    std::vector<std::pair<int32_t, std::string>> items;  // id, label
  };
  // Two ways of missing a slot are kept apart. In the first case slot 2 is empty and merely
  // skipped, so slot 3 still gets its item. In the fifth case slot 1 holds kind 3, which ends the
  // list, and the trace in slot 2 gets none. The prefixes depend on mode and slot: in mode 2 the
  // first two slots are SITE1 and SITE2, and the third shows its bare file name.
  const Case cases[] = {
      {0, {{0, 0}, {1, 0}, {3, 0}}, {{10053, "1 /t/0.VTD"}, {10054, "2 /t/1.VTD"}, {10056, "4 /t/3.VTD"}}},
      {1, {{0, 0}, {1, 0}, {2, 1}}, {{10053, "STD  /t/0.VTD"}, {10054, "COMP /t/1.VTD"}, {10055, "DIFF"}}},
      {2, {{0, 0}, {1, 0}, {2, 0}}, {{10053, "SITE1 /t/0.VTD"}, {10054, "SITE2 /t/1.VTD"}, {10055, "/t/2.VTD"}}},
      {2, {{0, 2}}, {{10053, "BOTH-ENDS"}}},
      {0, {{0, 0}, {1, 3}, {2, 0}}, {{10053, "1 /t/0.VTD"}}},  // a reversed copy ends the list
      {0, {}, {}},
  };
  // Settings and list are local objects handed to the functions, so these cases run without
  // starting the program.
  ZeltoAppData settings;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    settings.TwoTraceMode = c.mode;
    OtdrDataList list;
    for (const Slot& s : c.slots) {
      auto t = apptest::MakeTrace("/t/" + std::to_string(s.slot) + ".VTD");
      // Set before the trace goes into the list, which has it in its final state from the start.
      t->TraceKind = s.kind;
      ASSERT_EQ(list.Attach(t.release(), s.slot), 1);
    }
    Menu menu;
    TraceItemPictures pictures;
    for (auto& p : pictures) p = platform::Bitmap(3, 3);  // whatever was there goes
    EXPECT_EQ(AppendTraceMenuItems(menu, pictures, list, settings), static_cast<int32_t>(c.items.size()));
    ASSERT_EQ(menu.ItemCount(), static_cast<int32_t>(c.items.size()));
    std::vector<bool> hasItem(8, false);
    for (size_t i = 0; i < c.items.size(); ++i) {
      const MenuItem* item = menu.ItemAt(static_cast<int32_t>(i));
      ASSERT_EQ(item->kind, MenuItem::Picture);
      // Turns the id back into the slot, which is the index for the list, the colours and the
      // pictures alike.
      const int32_t slot = c.items[i].first - 10053;
      EXPECT_EQ(item->id, c.items[i].first);
      EXPECT_EQ(TraceMenuLabel(slot, *list.GetTrace(slot), c.mode), c.items[i].second);
      // The item shows the label in the slot's colour, and the client keeps that picture.
      ASSERT_TRUE(pictures[slot].IsValid());
      EXPECT_EQ(item->picture->Width(), pictures[slot].Width());
      // The picture is as wide as one made separately from the expected label, which ties the
      // drawn text to the text checked above.
      EXPECT_EQ(pictures[slot].Width(), MakeTraceItemBitmap(slot, c.items[i].second.c_str(), settings).Width());
      // Counts the pixels in the slot's colour; one is enough to show that the label was drawn
      // with it.
      int32_t inColour = 0;
      const Colour colour = ZeltoResource::GetColor(settings.WaveformColor[slot]);
      for (int32_t y = 0; y < pictures[slot].Height(); ++y)
        for (int32_t x = 0; x < pictures[slot].Width(); ++x) inColour += pictures[slot].PixelAt(x, y) == colour;
      EXPECT_GT(inColour, 0);
      // The upper right corner lies outside the letters and must match the menu's own background,
      // or the picture would stand out as a box.
      EXPECT_EQ(pictures[slot].PixelAt(pictures[slot].Width() - 1, 0), platform::MenuBackgroundColour());
      hasItem[slot] = true;
    }
    // All eight slots are looked at. The 3 by 3 pictures put in beforehand must be gone from slots
    // without an item, including those behind the end of the list.
    for (int32_t slot = 0; slot < 8; ++slot) EXPECT_EQ(pictures[slot].IsValid(), hasItem[slot]) << slot;
  }
}

TEST_F(AppStart, TheFirstTraceAddsASeparatorAndItsItemAndClosingTheLastTakesThemAway) {
  Start();
  // Asks the frame for its menu at each call, since every update of the trace list puts a new bar
  // in place and an older pointer would not show the change.
  auto viewItems = [&] { return Frame().GetMenu()->SubMenu(1)->ItemCount(); };
  EXPECT_EQ(viewItems(), 11);
  ASSERT_EQ(gOtdrDataList->Attach(apptest::MakeTrace("/t/a.VTD").release(), 0), 1);
  gZeltoLib->BroadcastUpdate(UpdTraceList);
  // The 11 fixed rows, one separator and one trace item. A second trace adds just its item, giving
  // 14, because the separator comes with the first.
  ASSERT_EQ(viewItems(), 13);
  // Belongs to the bar of this moment and is not used after the next broadcast, which replaces
  // that bar.
  const Menu& view = *Frame().GetMenu()->SubMenu(1);
  EXPECT_EQ(view.ItemAt(11)->kind, MenuItem::Separator);
  EXPECT_EQ(view.ItemAt(12)->kind, MenuItem::Picture);
  EXPECT_EQ(view.ItemAt(12)->id, CmSelectTrace0Id);
  EXPECT_TRUE(Client().TraceItemBitmaps()[0].IsValid());
  ASSERT_EQ(gOtdrDataList->Attach(apptest::MakeTrace("/t/b.VTD").release(), 1), 1);
  gZeltoLib->BroadcastUpdate(UpdTraceList);
  EXPECT_EQ(viewItems(), 14);
  gOtdrDataList->CloseAll();
  gZeltoLib->BroadcastUpdate(UpdTraceList);
  EXPECT_EQ(viewItems(), 11);
  // Taking the items away must clear the pictures the client keeps for them, too.
  for (const platform::Bitmap& b : Client().TraceItemBitmaps()) EXPECT_FALSE(b.IsValid());
}

// Starts with the user's texts of "str.txt" (read from the current directory) in force.
class UserTexts : public AppStart {
 protected:
  // The function that starts the program is no member of the fixture; friendship lets it use what
  // the fixture holds as protected.
  friend void StartWithUserTexts(UserTexts& t, const std::string& strTxt);
};

// The file has to be written, and the directory changed, before Start, because the texts are read
// then. The old directory is put back right after, so that relative paths in the rest of the
// process keep their meaning. It returns void, as the ASSERT macros demand; they leave just this
// function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
void StartWithUserTexts(UserTexts& t, const std::string& strTxt) {
  testing_support::WriteFileBytes(t.dir.File("str.txt"), strTxt);
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(t.dir.Path().c_str()), 0);
  t.Start();
  ASSERT_EQ(chdir(cwd), 0);
  // Text 1 is set in both files used here; this makes sure that the program really runs in the
  // user's language before anything else is concluded.
  ASSERT_EQ(gZeltoLib->GetLanguage(), LanguageUser);
}

TEST_F(UserTexts, ATextSetWithoutTheViewMnemonicStillGetsABarAtTheStart) {
  // The user's texts name the View menu without "&V".
  ASSERT_NO_FATAL_FAILURE(StartWithUserTexts(*this, "1 \"User\"\n366 \"Display\"\n"));
  const Menu* bar = Frame().GetMenu();
  ASSERT_NE(bar, nullptr) << "the program has a bar";
  // Position 1 is the View menu, found by its place, as its title is now a different one.
  EXPECT_EQ(bar->ItemText(1, 32), "Display");
  // A later build without a View title keeps the bar it has.
  ASSERT_EQ(gOtdrDataList->Attach(apptest::MakeTrace("/t/a.VTD").release(), 0), 1);
  gZeltoLib->BroadcastUpdate(UpdTraceList);
  // The same pointer as before: the update found no View title to work from, so no new bar was
  // set.
  EXPECT_EQ(Frame().GetMenu(), bar);
  // A rebuilt bar would count 13 with the attached trace; 11 shows that the old one was left
  // untouched.
  EXPECT_EQ(bar->SubMenu(1)->ItemCount(), 11);
}

TEST_F(UserTexts, AnOptionMenuOffersItsLanguageAndFontItemsOnlyInTheMultiLanguageMode) {
  // The user's texts turn the Report menu into an Option menu with a language and a font item.
  ASSERT_NO_FATAL_FAILURE(StartWithUserTexts(
      *this, "1 \"User\"\n366 \"&View\"\n391 \"&Option\"\n392 \"&Language\"\n393 \"&Font\"\n"));
  // Lists the ids of the menu at position 3 from top to bottom, separators as 0. Without a
  // sub-menu there the list is empty, and the comparison fails instead of the test running into a
  // null pointer.
  auto optionItems = [&] {
    std::vector<int32_t> ids;
    const Menu* option = Frame().GetMenu()->SubMenu(3);
    for (int32_t i = 0; option && i < option->ItemCount(); ++i) ids.push_back(option->ItemId(i));
    return ids;
  };
  EXPECT_EQ(Frame().GetMenu()->ItemText(3, 32), "&Option");
  // Outside the multi-language mode the first two items are left out altogether, not greyed; what
  // remains is the separator and the layout pop-up.
  EXPECT_EQ(optionItems(), (std::vector<int32_t>{0, kPopup}));
  EXPECT_FALSE(Frame().GetMenu()->ItemAt(3)->grayed);
  gAppData->MultiLanguageMode = 1;
  // The mode is a plain field that tells nobody when it changes, so the bar is rebuilt by hand to
  // pick it up.
  Client().BuildMenuBar();
  EXPECT_EQ(optionItems(), (std::vector<int32_t>{CmTotalTableId, CmWaveformPrintId, 0, kPopup}));
  // While a report runs the Option title is greyed with the others.
  gAppData->ReportRunning = 1;
  Client().BuildMenuBar();
  EXPECT_TRUE(Frame().GetMenu()->ItemAt(3)->grayed);
}

// ---- The enablers

struct Given {
  bool trace = false;  // the editable trace (start, two splices, end) in slot 0, current
  int32_t kind = TraceKindNormal;
  int32_t fileType = FileTypeVtd;
  bool modified = false;
  bool noEvents = false;
  // Cursor and M2 are given as sample indices and turned into positions by EditPos in Apply; -1 is
  // passed on as it is and means that none is set.
  int32_t cursorIndex = -1;  // sample index of the cursor, -1 none
  int32_t currentEvent = -1;
  int32_t m2Index = -1;  // sample index of M2, -1 unset
  bool ref = false;
  std::vector<int32_t> views;  // receiver kinds open
  int32_t report = 0;
  int32_t twoTrace = 0;
  int32_t eventEdit = 0;
  // Copied to the stepper's master flag and not to a trace: while a report runs, the LSA and TPA
  // rows depend on it instead of on the current trace.
  bool masterTraces = false;
  int32_t language = LanguageEnglish;
  int32_t fontFamily = 16;
};

// Puts the program into a described state with Apply and then asks single enablers with Ask,
// without opening a menu. Apply starts from nothing at each call, so rows of a table do not depend
// on the ones before them.
class CommandTable : public apptest::CommandStates {
 protected:
  void Apply(const Given& s) {
    // Views of the previous state go first, and the queue is drained so that their closing is
    // finished before the traces are taken away and new views are opened.
    for (apptest::StandInView* v : views_) v->CloseWindow();
    views_.clear();
    WindowDriver::Drain();
    gOtdrDataList->CloseAll();
    // The trace is fully prepared before Attach makes it the current one. Without this flag the
    // fields about cursor, markers and events have no effect.
    if (s.trace) {
      auto t = apptest::MakeTrace("/t/a.VTD");
      t->TraceKind = s.kind;
      t->FileType = s.fileType;
      t->Modified = s.modified;
      // Sets just the count to zero; the enablers are to go by that count.
      if (s.noEvents) t->EventCount = 0;
      t->Header->Cursor = s.cursorIndex >= 0 ? EditPos(s.cursorIndex) : -1;
      t->SetMarker(MarkerM2, s.m2Index >= 0 ? EditPos(s.m2Index) : -1);
      t->CurrentEvent = s.currentEvent;
      t->Header->FixedPoints[FixedPointRef] = s.ref ? EditPos(7000) : -1;
      ASSERT_EQ(gOtdrDataList->Attach(t.release(), 0), 1);
    }
    // Views are opened after the trace is in place, and kept so that the next Apply can close
    // them.
    for (int32_t kind : s.views) views_.push_back(apptest::OpenStandInView(Frame(), kind));
    // Written straight into the settings with no update sent. That is enough here, because an
    // enabler reads them at the moment it is asked.
    gAppData->ReportRunning = s.report;
    gAppData->TwoTraceMode = s.twoTrace;
    gAppData->EventEditMode = s.eventEdit;
    gAppData->Language = s.language;
    gAppData->PrintFontFamily = s.fontFamily;
    stepper.master = s.masterTraces;
  }
  // What the enabler of id says, as though its handler were there.
  platform::CommandEnabler Ask(int32_t id) {
    platform::CommandEnabler ce(id);
    ce.NoteHandler();
    platform::RouteCommandEnable(Client(), ce);
    return ce;
  }

  std::vector<apptest::StandInView*> views_;
};

TEST_F(CommandTable, EachEnablerEnablesGreysAndChecksByItsRule) {
  platform::testing::ScopedPrinterList printers({});  // the PDF printer only: always ready
  // Unset means that the enabler said nothing about a check mark, which is not the same as Off,
  // where it took the mark away. A toggle whose enabler is silent keeps its state.
  enum Check { Unset, Off, On };
  struct Row {
    const char* what;
    Given s;
    int32_t id;
    bool enabled;
    Check check = Unset;
  };
  // The base states build on one another: a trace, the trace with a trace view, and that with a
  // cursor at sample 3000; editing is the trace with the edit mode on.
  Given trace;
  trace.trace = true;
  // Takes the state by value and returns the changed copy, so the base states stay as they are for
  // the rows that follow.
  auto with = [](Given s, const std::function<void(Given&)>& f) {
    f(s);
    return s;
  };
  Given inView = with(trace, [](Given& s) { s.views = {ReceiverTraceView}; });
  Given cursorInView = with(inView, [](Given& s) { s.cursorIndex = 3000; });
  Given editing = with(trace, [](Given& s) { s.eventEdit = 1; });
  // Most rules come as a pair of rows differing in one condition. The editable trace has four
  // events, so currentEvent 0 is the start and 3 the last. With the cursor at 3000 and M2 at 6000,
  // Y1 is offered while Y2 and M3 are greyed. Insert is refused when the start is the edited event
  // and cursor and M2 both lie at 6000, past event 1; moving M2 to 7000 brings it back. A new
  // enabler needs rows for both of its answers.
  const Row rows[] = {
      {"new, no report", {}, CmFileNewId, true},
      {"new, report", with({}, [](Given& s) { s.report = 1; }), CmFileNewId, false},
      {"convert, report", with({}, [](Given& s) { s.report = 1; }), CmFileConvertId, false},
      {"close, no trace", {}, CmFileCloseId, false},
      {"close, trace", trace, CmFileCloseId, true},
      {"close, report", with(trace, [](Given& s) { s.report = 1; }), CmFileCloseId, false},
      {"save as, trace", trace, CmFileSaveAsId, true},
      {"information, vtd", trace, CmTraceInformationId, false},
      {"information, trb", with(trace, [](Given& s) { s.fileType = FileTypeTrb; }), CmTraceInformationId, true},
      {"information, sor", with(trace, [](Given& s) { s.fileType = FileTypeSor; }), CmTraceInformationId, true},
      {"information, sor, report", with(trace, [](Given& s) { s.fileType = FileTypeSor; s.report = 1; }), CmTraceInformationId, false},
      {"save, unmodified", trace, CmFileSaveId, false},
      {"save, modified", with(trace, [](Given& s) { s.modified = true; }), CmFileSaveId, true},
      {"save, both ends", with(trace, [](Given& s) { s.modified = true; s.kind = TraceKindBothEnds; }), CmFileSaveId, false},
      {"print, trace", trace, CmFilePrintId, true},
      {"print, no trace", {}, CmFilePrintId, false},
      {"print, report", with(trace, [](Given& s) { s.report = 1; }), CmFilePrintId, false},
      {"trace view closed", {}, CmTraceViewId, true, Off},
      {"trace view open", with({}, [](Given& s) { s.views = {ReceiverTraceView}; }), CmTraceViewId, true, On},
      {"marker view open", with({}, [](Given& s) { s.views = {ReceiverMarkerView}; }), CmMarkerViewId, true, On},
      {"marker view, both ends", with({}, [](Given& s) { s.twoTrace = 2; }), CmMarkerViewId, false, Off},
      {"overview open", with({}, [](Given& s) { s.views = {ReceiverOverview}; }), CmOverviewId, true, On},
      {"overview closed", {}, CmOverviewId, true, Off},
      {"event list open", with({}, [](Given& s) { s.views = {ReceiverEventList}; }), CmEventListId, true, On},
      {"slot 0 current", trace, CmSelectTrace0Id, true, On},
      {"slot 1 not current", trace, CmSelectTrace0Id + 1, true, Off},
      {"event edit on", with({}, [](Given& s) { s.eventEdit = 1; }), CmEventEditModeId, true, On},
      {"event edit off", {}, CmEventEditModeId, true, Off},
      {"search, trace", trace, CmAutoSearchExecuteId, true},
      {"thresholds, both ends", with(trace, [](Given& s) { s.kind = TraceKindBothEnds; }), CmThresholdsId, false},
      {"back scatter, no trace", {}, CmBackScatterLevelId, false},
      {"condition, both ends", with(trace, [](Given& s) { s.kind = TraceKindBothEnds; }), CmTraceConditionId, true},
      {"condition, no trace", {}, CmTraceConditionId, false},
      {"normal mode", {}, CmNormalModeId, true, On},
      {"normal mode, differential", with({}, [](Given& s) { s.twoTrace = 1; }), CmNormalModeId, true, Off},
      {"differential, on", with({}, [](Given& s) { s.twoTrace = 1; }), CmDifferentialDisplayId, true, On},
      {"differential, off", {}, CmDifferentialDisplayId, true, Off},
      {"section IOR, view and events", inView, CmSectionIorId, true},
      {"section IOR, no view", trace, CmSectionIorId, false},
      {"section IOR, no events", with(inView, [](Given& s) { s.noEvents = true; }), CmSectionIorId, false},
      {"M1 at the cursor", cursorInView, CmMarker1Id, true},
      {"M1, no view", with(trace, [](Given& s) { s.cursorIndex = 3000; }), CmMarker1Id, false},
      {"Y1 with M2 after the cursor", with(cursorInView, [](Given& s) { s.m2Index = 6000; }), CmMarkerY1Id, true},
      {"Y2 with M2 after the cursor", with(cursorInView, [](Given& s) { s.m2Index = 6000; }), CmMarkerY2Id, false},
      {"M3 with M2 after the cursor", with(cursorInView, [](Given& s) { s.m2Index = 6000; }), CmMarker3Id, false},
      {"clear, nothing set", inView, CmClearMarkersId, false},
      {"clear, a cursor", cursorInView, CmClearMarkersId, true},
      {"clear, a marker", with(inView, [](Given& s) { s.m2Index = 6000; }), CmClearMarkersId, true},
      {"zoom in", inView, CmZoomInId, true},
      {"zoom out, no view", trace, CmZoomOutId, false},
      {"initialize, no trace", with({}, [](Given& s) { s.views = {ReceiverTraceView}; }), CmZoomInitializeId, false},
      {"cursor link", inView, CmCursorLinkId, true},
      {"slope fit, no view", trace, CmSlopeFitId, false},
      {"reference, nothing set", inView, CmSetReferenceId, false},
      {"reference, a cursor", cursorInView, CmSetReferenceId, true},
      {"reference, REF set", with(inView, [](Given& s) { s.ref = true; }), CmSetReferenceId, true},
      {"previous, no cursor, none edited", trace, CmPreviousEventId, true},
      {"previous, no cursor, start edited", with(trace, [](Given& s) { s.currentEvent = 0; }), CmPreviousEventId, false},
      {"previous, cursor on the start", with(trace, [](Given& s) { s.cursorIndex = kEditStart; }), CmPreviousEventId, false},
      {"previous, cursor after the start", with(trace, [](Given& s) { s.cursorIndex = 3000; }), CmPreviousEventId, true},
      {"previous, no events", with(trace, [](Given& s) { s.noEvents = true; }), CmPreviousEventId, false},
      {"next, no cursor, none edited", trace, CmNextEventId, true},
      {"next, no cursor, last edited", with(trace, [](Given& s) { s.currentEvent = 3; }), CmNextEventId, false},
      {"next, cursor on the last", with(trace, [](Given& s) { s.cursorIndex = kEditEnd; }), CmNextEventId, false},
      {"next, cursor before the last", with(trace, [](Given& s) { s.cursorIndex = 3000; }), CmNextEventId, true},
      {"insert, cursor", with(editing, [](Given& s) { s.cursorIndex = 3000; }), CmInsertEventId, true},
      {"insert, no edit mode", with(trace, [](Given& s) { s.cursorIndex = 3000; }), CmInsertEventId, false},
      {"insert, no cursor", editing, CmInsertEventId, false},
      {"insert, start edited, M2 at the cursor past event 1",
       with(editing, [](Given& s) { s.currentEvent = 0; s.cursorIndex = 6000; s.m2Index = 6000; }), CmInsertEventId, false},
      {"insert, start edited, M2 elsewhere",
       with(editing, [](Given& s) { s.currentEvent = 0; s.cursorIndex = 6000; s.m2Index = 7000; }), CmInsertEventId, true},
      {"delete, inner event", with(editing, [](Given& s) { s.currentEvent = 1; s.cursorIndex = 3000; }), CmDeleteEventId, true},
      {"delete, the start", with(editing, [](Given& s) { s.currentEvent = 0; s.cursorIndex = 3000; }), CmDeleteEventId, false},
      {"delete, the last", with(editing, [](Given& s) { s.currentEvent = 3; s.cursorIndex = 3000; }), CmDeleteEventId, false},
      {"delete, cursor on the start", with(editing, [](Given& s) { s.currentEvent = 1; s.cursorIndex = kEditStart; }), CmDeleteEventId, false},
      {"delete, no edit mode", with(trace, [](Given& s) { s.currentEvent = 1; s.cursorIndex = 3000; }), CmDeleteEventId, false},
      {"comment, edited event", with(editing, [](Given& s) { s.currentEvent = 0; }), CmEventCommentId, true},
      {"comment, none edited", editing, CmEventCommentId, false},
      {"comment, no edit mode", with(trace, [](Given& s) { s.currentEvent = 0; }), CmEventCommentId, false},
      {"LSA, trace", trace, CmLsaId, true},
      {"LSA, no trace", {}, CmLsaId, false},
      {"TPA, both ends", with(trace, [](Given& s) { s.kind = TraceKindBothEnds; }), CmTpaId, false},
      {"TPA, report, master without traces", with(trace, [](Given& s) { s.report = 1; }), CmTpaId, false},
      {"LSA, report, master with traces", with({}, [](Given& s) { s.report = 1; s.masterTraces = true; }), CmLsaId, true},
      {"English", {}, CmLanguageEnglishId, true, On},
      {"Japanese, in English", {}, CmLanguageJapaneseId, true, Off},
      {"user texts", with({}, [](Given& s) { s.language = LanguageUser; }), CmLanguageUserId, true, On},
      {"font 16", {}, CmFontFamily0Id, true, On},
      {"font 80, asked 16", with({}, [](Given& s) { s.fontFamily = 80; }), CmFontFamily0Id, true, Off},
      {"font 80", with({}, [](Given& s) { s.fontFamily = 80; }), CmFontFamily0Id + 1, true, On},
      {"font 32", with({}, [](Given& s) { s.fontFamily = 32; }), CmFontFamily0Id + 5, true, On},
      {"remote, no program", {}, CmRemoteId, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // A fatal failure inside Apply leaves Apply only; the row's name in the trace above then says
    // which state could not be set up.
    Apply(r.s);
    const platform::CommandEnabler ce = Ask(r.id);
    EXPECT_EQ(ce.Enabled(), r.enabled);
    EXPECT_EQ(ce.CheckSet(), r.check != Unset);
    if (r.check != Unset) {
      // Asked just for rows that expect a mark, as its value says nothing when the enabler did not
      // set one.
      EXPECT_EQ(ce.Checked(), r.check == On);
    }
  }
  // The toggles of the tool bar are never checked by their enablers.
  Apply(cursorInView);
  // Their down state is kept by the frame from the settings. An enabler that set a check mark
  // would overwrite it at each idle run.
  for (int32_t id : {CmCursorLinkId, CmSlopeFitId, CmSetReferenceId}) EXPECT_FALSE(Ask(id).CheckSet()) << id;
  // The remote program is offered once it lies beside the program.
  testing_support::WriteFileBytes(dir.File("REMOTE.EXE"), "x");
  // Must stay behind the loop, since the row "remote, no program" needs the file to be missing.
  // The content does not matter, only that the file is there, and the answer changes without a
  // restart.
  EXPECT_TRUE(Ask(CmRemoteId).Enabled());
}

TEST_F(CommandTable, HandledCommandsAreEnabledAndTheRestGreyed) {
  Apply({});
  // Without an enabler: the handler alone decides.
  for (int32_t id : {CmExitId, CmPrinterSetupId, CmNothingId, CmHelpContentsId, CmAboutId, CmReportStepId}) {
    // NoteHandler is left out here on purpose, unlike in Ask: whether a handler exists has to come
    // out of the routing itself.
    platform::CommandEnabler ce(id);
    platform::RouteCommandEnable(Client(), ce);
    EXPECT_TRUE(ce.Enabled()) << id;
  }
  // A handler not built yet: greyed, whatever its enabler says.
  for (int32_t id : {CmTraceInformationId, CmWaveformPrintId, CmTotalTableId}) {
    platform::CommandEnabler ce(id);
    platform::RouteCommandEnable(Client(), ce);
    EXPECT_FALSE(ce.Enabled()) << id;
  }
}

TEST_F(AppStart, PrintIsOfferedWhileThePrinterIsReady) {
  using platform::PrinterEntry;
  using platform::PrinterState;
  // The three cases cover an empty printer list, a default that is idle and one in error; only the
  // last makes Print unavailable.
  struct Case {
    const char* what;
    std::vector<PrinterEntry> printers;
    bool ready;
  };
  const Case cases[] = {
      {"no CUPS printer: the PDF printer", {}, true},
      {"an idle default", {{"Laser", "drv", "usb:1", PrinterState::Idle, true}}, true},
      {"a default in error", {{"Laser", "drv", "usb:1", PrinterState::Error, true}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // In force before Start, and renewed in each round, so that the program started below sees
    // just the printers of its case.
    platform::testing::ScopedPrinterList printers(c.printers);
    Start();
    ASSERT_EQ(gOtdrDataList->Attach(apptest::MakeTrace("/t/a.VTD").release(), 0), 1);
    // Start alone must not make the printer object.
    EXPECT_EQ(app->PeekPrinter(), nullptr) << "made on first use";
    platform::CommandEnabler ce(CmFilePrintId);
    ce.NoteHandler();
    // Asking the Print enabler is the first use: it needs the printer's state, so the object
    // exists afterwards, as the check at the end of the round shows.
    platform::RouteCommandEnable(Client(), ce);
    EXPECT_EQ(ce.Enabled(), c.ready);
    EXPECT_EQ(Client().IsPrinterReady(), c.ready);
    ASSERT_NE(app->PeekPrinter(), nullptr);
    // Ends the program within the loop, so that the next case starts again without a printer
    // object.
    Stop();
  }
}

TEST_F(AppStart, PrinterSetupRunsThePrintersSetUpDialog) {
  platform::testing::ScopedPrinterList printers({{"Laser", "drv", "usb:1", platform::PrinterState::Idle, true}});
  Start();
  platform::testing::ScriptedPrinterDialogs dialogs;
  // The answer is laid down before the menu command runs, because the dialog takes it as soon as
  // it opens.
  dialogs.Expect(platform::testing::PrinterDialog::Setup, {true, "", true, 0, 0, ""});
  MenuDriver menus(Frame());
  ASSERT_TRUE(menus.OpenPopup(0));
  ASSERT_TRUE(menus.Choose(CmPrinterSetupId));
  // The chosen command may still be waiting in the queue; draining it makes sure that the dialog
  // has been and gone.
  WindowDriver::Drain();
  EXPECT_EQ(dialogs.Pending(), 0u);
  ASSERT_NE(app->PeekPrinter(), nullptr);
  // The answer must end up in the program's own printer and not in a copy that is dropped with the
  // dialog.
  EXPECT_TRUE(app->PeekPrinter()->IsLandscape());
}

// ---- Update reactions

TEST_F(AppStart, TheToggleButtonsFollowTheirSettingsAndTheBarIsRebuiltOnItsCodes) {
  Start();
  ZeltoFrame& f = Frame();
  auto down = [](ZeltoTButtonGadget* b) { return b->GetButtonState() == ButtonGadget::State::Down; };
  // No broadcast and no drain between setter and check: the setter must bring the button up to
  // date before it returns.
  gZeltoLib->SetCursorLink(1);
  EXPECT_TRUE(down(f.CursorLinkButton()));
  gZeltoLib->SetSlopeFit(1);
  EXPECT_TRUE(down(f.SlopeFitButton()));
  WindowDriver::RunIdle();  // their enablers run and leave the state alone
  EXPECT_TRUE(down(f.CursorLinkButton()));
  EXPECT_TRUE(down(f.SlopeFitButton()));
  gZeltoLib->SetCursorLink(0);
  gZeltoLib->SetSlopeFit(0);
  EXPECT_FALSE(down(f.CursorLinkButton()));
  EXPECT_FALSE(down(f.SlopeFitButton()));

  ASSERT_EQ(gOtdrDataList->Attach(apptest::MakeTrace("/t/a.VTD").release(), 0), 1);
  // The reference point belongs to the current trace, hence the Attach just before; -1 takes it
  // away again.
  gZeltoLib->SetReferencePoint(EditPos(7000));
  EXPECT_TRUE(down(f.SetReferenceButton()));
  gZeltoLib->SetReferencePoint(-1);
  EXPECT_FALSE(down(f.SetReferenceButton()));
  // A current trace whose REF is set leaves the button down after the list changed.
  gOtdrDataList->CurrentTrace->Header->FixedPoints[FixedPointRef] = EditPos(7000);
  gZeltoLib->BroadcastUpdate(UpdTraceList);
  EXPECT_TRUE(down(f.SetReferenceButton()));
  WindowDriver::RunIdle();
  EXPECT_TRUE(down(f.SetReferenceButton()));

  struct Code {
    int32_t code;
    bool rebuilds;
  };
  // The first four codes change something the bar shows: colours, file names, texts or the list of
  // traces. The other three do not, and rebuilding on them would replace the bar at each cursor
  // move.
  for (const Code c : {Code{UpdColor, true}, Code{UpdFileName, true}, Code{UpdLanguage, true}, Code{UpdTraceList, true},
                       Code{UpdCursor, false}, Code{UpdMarker, false}, Code{UpdLabel, false}}) {
    const Menu* before = f.GetMenu();
    gZeltoLib->BroadcastUpdate(c.code);
    // A rebuild is recognised by the new address. The old pointer is compared and not followed,
    // since its menu may be gone by then.
    EXPECT_EQ(f.GetMenu() != before, c.rebuilds) << c.code;
  }
}

// ---- The report step

struct Poster : platform::Window {
  // Shares the stepper's log by reference, so that the handler's line and the step's line land in
  // one list and their order can be read from it.
  explicit Poster(std::vector<std::string>& log) : log_(log) {}
  bool EvCommand(int32_t id) override {
    // Any other command is reported as not handled and writes nothing.
    if (id != 4711) return false;
    // Posts first and logs afterwards. If the step ran inside the post, "next" would come before
    // "handler returns".
    EXPECT_TRUE(gMdiClient->PostReportCommand(ZeltoMDIClient::kReportNextStep));
    log_.push_back("handler returns");
    return true;
  }
  std::vector<std::string>& log_;
};

TEST_F(CommandTable, TheReportStepRunsAfterThePostingHandlerAndNeverOnAGoneClient) {
  // No trace, no view and no report: the steps below must work without them.
  Apply({});
  // End of the report, with no report running: the controller is asked all the same.
  ASSERT_TRUE(Client().PostReportCommand(ZeltoMDIClient::kReportEnd));
  EXPECT_TRUE(stepper.log.empty()) << "posted, not sent";
  WindowDriver::Drain();
  EXPECT_EQ(stepper.log, (std::vector<std::string>{"cancel"}));

  // Posted from inside a window's handling: the step comes after that handling.
  stepper.log.clear();
  // Made after the log was cleared, so the list starts empty for this part.
  Poster poster(stepper.log);
  poster.SetStyle(platform::kWsPopup);
  ASSERT_TRUE(poster.Create());
  // Sent, not posted: the handler has finished when this returns, and the step it posted is still
  // waiting for the drain below.
  EXPECT_TRUE(platform::SendCommand(poster, 4711));
  WindowDriver::Drain();
  EXPECT_EQ(stepper.log, (std::vector<std::string>{"handler returns", "next"}));

  // Another selector does nothing.
  stepper.log.clear();
  // Posting succeeds for an unknown selector as well; it is on arrival that the selector is looked
  // at and nothing is done.
  ASSERT_TRUE(Client().PostReportCommand(7));
  WindowDriver::Drain();
  EXPECT_TRUE(stepper.log.empty());

  // A post whose client goes before it arrives is dropped.
  ASSERT_TRUE(Client().PostReportCommand(ZeltoMDIClient::kReportNextStep));
  // Destroys the whole program, the client included, while the post is still in the queue. The
  // drain after it must find no receiver rather than a pointer to freed memory; the stepper
  // belongs to the fixture, so its log can still be read.
  app.reset();
  WindowDriver::Drain();
  EXPECT_TRUE(stepper.log.empty());
  // The global pointer is cleared together with the client, so later callers can see that it is
  // gone.
  EXPECT_EQ(gMdiClient, nullptr);
}

// ---- The whole program through its menus

int32_t DarkPixels(const platform::Bitmap& b, const platform::Rect& r, int32_t fromX, int32_t toX) {
  int32_t n = 0;
  for (int32_t y = r.top; y < r.bottom; ++y)
    for (int32_t x = fromX; x < toX; ++x) {
      const Colour c = b.PixelAt(x, y);
      // Counts near-black pixels, since the edges of a drawn tick need not be pure black. Rows
      // come from the rectangle and columns from the two limits, with the upper limit left out in
      // both directions.
      if (c.r < 80 && c.g < 80 && c.b < 80) ++n;
    }
  return n;
}

// Counts exact matches, unlike DarkPixels: the trace's colour must appear unmixed.
int32_t PixelsOf(const platform::Bitmap& b, const platform::Rect& r, Colour colour) {
  int32_t n = 0;
  for (int32_t y = r.top; y < r.bottom; ++y)
    for (int32_t x = r.left; x < r.right; ++x) n += b.PixelAt(x, y) == colour;
  return n;
}

TEST(ProgramMenus, TwoTracesFromTheCommandLineThroughEveryMenuToExit) {
  testing_support::TempDir dir;
  const std::string a = apptest::WriteTraceFile(dir.File("A.VTD"));
  const std::string b = apptest::WriteTraceFile(dir.File("B.VTD"));
  // An empty list leaves the PDF printer, which is ready, so Print can be expected to be offered.
  platform::testing::ScopedPrinterList printers({});
  ScriptedMessageBoxes boxes;
  // A failing ASSERT leaves just the lambda it stands in, and steps put off with RunSoon might not
  // run at all. The flag shows afterwards that the checks of the View menu were reached.
  bool checked = false;
  auto script = [&](ZeltoApp& app) {
    ZeltoFrame& frame = *app.GetMainWindow();
    ASSERT_EQ(gOtdrDataList->GetCount(), 2);
    // Puts the menu steps off instead of running them within the script.
    platform::testing::RunSoon([&] {
      MenuDriver menus(frame);
      // File: greyed are the information of VTD traces and Save of unmodified ones; Print is
      // there for a trace on the PDF printer.
      ASSERT_TRUE(menus.OpenPopup(0));
      for (const MenuItem& item : menus.Items()) {
        if (item.kind == MenuItem::Text) {
          // Stated as an equality, so every other text item of the menu must be enabled as well,
          // for example Save As and File Convert.
          EXPECT_EQ(item.grayed, item.id == CmTraceInformationId || item.id == CmFileSaveId) << item.id;
        }
      }
      menus.Close();
      // View: the trace items in their colours, the current one checked.
      for (int32_t slot : {0, 1}) {
        // Select is called without an update, so the check mark has to come from the enablers that
        // run as the pop-up opens.
        gOtdrDataList->Select(slot);
        ASSERT_TRUE(menus.OpenPopup(1));
        const std::vector<MenuItem> items = menus.Items();
        // Eleven fixed rows, a separator and two traces; the items therefore start at index 12,
        // and slot i sits at 12 + i.
        ASSERT_EQ(items.size(), 14u);
        EXPECT_EQ(items[11].kind, MenuItem::Separator);
        for (int32_t i : {0, 1}) {
          const MenuItem& item = items[12 + i];
          EXPECT_EQ(item.kind, MenuItem::Picture);
          EXPECT_EQ(item.id, CmSelectTrace0Id + i);
          EXPECT_EQ(item.checked, i == slot) << "slot " << i;
        }
        const platform::Bitmap shown = menus.Grab();
        const platform::Rect current = menus.ItemRect(CmSelectTrace0Id + slot);
        // With two slots, 1 - slot names the other one: slot 0 looks at item 1, and slot 1 at item
        // 0.
        const platform::Rect other = menus.ItemRect(CmSelectTrace0Id + 1 - slot);
        const Colour currentColour = ZeltoResource::GetColor(gAppData->WaveformColor[slot]);
        const Colour otherColour = ZeltoResource::GetColor(gAppData->WaveformColor[1 - slot]);
        // The item is a picture, so the colour is looked for on the screen as the user would see
        // it; 20 pixels leave out stray matches.
        EXPECT_GT(PixelsOf(shown, current, currentColour), 20) << "the trace's colour shows";
        EXPECT_GT(PixelsOf(shown, other, otherColour), 20);
        // The tick beside the checked picture, none beside the other.
        EXPECT_GE(DarkPixels(shown, current, current.left + 1, current.left + 24), 10);
        EXPECT_LT(DarkPixels(shown, other, other.left + 1, other.left + 24), 3);
        checked = true;
        menus.Close();
      }
      // Choosing the first trace's item makes it current.
      ASSERT_TRUE(menus.OpenPopup(1));
      // The loop ended with slot 1 current, so the choice has to bring about a real change to slot
      // 0.
      ASSERT_TRUE(menus.Choose(CmSelectTrace0Id));
      WindowDriver::Drain();
      EXPECT_EQ(gOtdrDataList->GetCurrentSlot(), 0);
      // Trace and Report open with their enablers; Help holds its three commands.
      for (int32_t title : {2, 3, 4}) {
        ASSERT_TRUE(menus.OpenPopup(title)) << title;
        EXPECT_FALSE(menus.Items().empty());
        menus.Close();
      }
      // Trace: every command is offered for a trace with events in the trace view.
      ASSERT_TRUE(menus.OpenPopup(2));
      for (const MenuItem& item : menus.Items()) {
        if (item.kind == MenuItem::Text) {
          EXPECT_FALSE(item.grayed) << item.id;
        }
      }
      menus.Close();

      // The Japanese bar.
      gZeltoLib->SetLanguage(LanguageJapanese);
      const std::vector<MenuItem> titles = menus.BarItems();
      // The driver asks for the titles after the language change, and the number of menus must be
      // the same as in English.
      ASSERT_EQ(titles.size(), 5u);
      EXPECT_EQ(titles[0].text, gZeltoLib->GetText(LanguageJapanese, 357));
      EXPECT_EQ(titles[4].text, gZeltoLib->GetText(LanguageJapanese, 401));
      ASSERT_TRUE(menus.OpenPopup(1));
      EXPECT_EQ(menus.Items().size(), 14u) << "the trace items come back with the new bar";
      menus.Close();

      // Exit asks in the language of the day.
      boxes.Expect(gZeltoLib->GetText(LanguageJapanese, 135), platform::kMbOkCancel | platform::kMbIconQuestion,
                   platform::kIdOk);
      ASSERT_TRUE(menus.OpenPopup(0));
      ASSERT_TRUE(menus.Choose(CmExitId));
    });
  };
  // Comes back when the program has ended by its own Exit command, with 0 as its result. The two
  // files are handed over as arguments, which is where the two traces at the start come from.
  EXPECT_EQ(apptest::RunOwlMain(dir.Path(), "Menus", script, {a, b}), 0);
  EXPECT_TRUE(checked);
  // Nothing pending means that the question before leaving was really asked.
  EXPECT_EQ(boxes.Pending(), 0u);
}

}  // namespace
