// The close dialog: one entry per filled slot in slot order, "Diff" for a difference trace,
// the chosen entries returned by slot, and rows painted from their selection state.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/ZeltoResource.h"
#include "dialogs/ZeltoCloseDlg.h"
#include "formats/DataFileRW.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/ImageDc.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedDialogs.h"
#include "tests/core/GlobalFixture.h"
#include "tests/support/TestFiles.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"

namespace {

using platform::Colour;
using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;

// Fills a trace list slot by slot, runs the close dialog on it and passes the chosen slots to
// CloseChosenTraces. The dialog only reports the choice; the traces leave the list in that
// separate call. The painting tests draw rows into a bitmap or grab the window and count pixels of
// an exact colour, which avoids comparing whole images.
const Colour kWhite{255, 255, 255};
const Colour kBlack{0, 0, 0};

class CloseDlg : public GlobalFixture {
 protected:
  // Attaches a trace that has just a path and a kind; no file needs to exist. The assertion
  // returns from this helper alone, so a failed attach is reported but the calling test goes on.
  void Put(int32_t slot, const char* path, int32_t kind = TraceKindNormal) {
    auto* trace = new ZeltoOtdrData();
    // The size bound cuts a long path to fit the array and keeps it terminated.
    std::snprintf(trace->Path, sizeof trace->Path, "%s", path);
    trace->TraceKind = kind;
    ASSERT_EQ(traces_.Attach(trace, slot), 1);
  }
  // Runs the dialog, picking the rows (none: OK untouched); the chosen slots.
  std::vector<ZeltoCloseDlg::Choice> Run(const std::vector<int32_t>& rows, std::vector<std::string>* items = nullptr) {
    ScriptedDialogs script;
    script.Expect(kCloseDlgTemplateId, [&](DialogDriver& d) {
      EXPECT_EQ(d.Caption(), "Close");
      if (items) *items = d.Items(kCloseDlgList);
      // An empty list of rows means the control is not touched at all, so the test sees the
      // dialog's initial selection.
      if (!rows.empty()) d.MultiSelect(kCloseDlgList, rows);
      d.Click(kIdDlgOk);
    }, 1);
    ZeltoCloseDlg dlg(nullptr, traces_);
    EXPECT_EQ(dlg.Execute(), 1);
    return dlg.Chosen();
  }
  // GoogleTest builds a new fixture object for each test, so every test starts with an empty list.
  OtdrDataList traces_;
};

TEST_F(CloseDlg, ListsFilledSlotsAndReturnsTheChosenSlots) {
  Put(0, "/t/a.SOR");
  Put(2, "/t/b.SOR");
  Put(5, "/t/DIFF.SOR", TraceKindDifference);
  std::vector<std::string> items;
  // Rows 0 and 2 skip the middle entry, so a mix-up of rows and slots would show: the answer has
  // to be slots 0 and 5.
  const auto chosen = Run({0, 2}, &items);
  EXPECT_EQ(items, (std::vector<std::string>{"/t/a.SOR", "/t/b.SOR", "Diff"}));
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_EQ(chosen[0].slot, 0);
  EXPECT_EQ(chosen[0].path, "/t/a.SOR");
  EXPECT_EQ(chosen[1].slot, 5);
  EXPECT_EQ(chosen[1].path, "/t/DIFF.SOR") << "the full path, not the entry text";
  EXPECT_TRUE(CloseChosenTraces(traces_, chosen));
  EXPECT_EQ(traces_.GetCount(), 1);
  EXPECT_NE(traces_.GetTrace(2), nullptr) << "the trace not chosen stays";
}

// Nothing is selected when the dialog opens. CloseChosenTraces returns false for an empty choice,
// which lets a caller tell that no trace was closed.
TEST_F(CloseDlg, OkWithoutTouchingTheListClosesNothing) {
  Put(0, "/t/a.SOR");
  Put(1, "/t/b.SOR");
  const auto chosen = Run({});
  EXPECT_TRUE(chosen.empty());
  EXPECT_FALSE(CloseChosenTraces(traces_, chosen));
  EXPECT_EQ(traces_.GetCount(), 2);
}

// A difference trace may share its path with an opened file: only the chosen slot goes.
TEST_F(CloseDlg, ADiffSharingItsPathWithAnOpenedFileClosesOnlyTheChosenSlot) {
  Put(0, "/t/DIFF.SOR");
  Put(1, "/t/x.SOR");
  Put(2, "/t/DIFF.SOR", TraceKindDifference);
  const auto chosen = Run({2});
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0].slot, 2);
  // Slots 0 and 2 hold the same path. Closing by path could remove the opened file as well, so the
  // slot has to decide.
  CloseChosenTraces(traces_, chosen);
  EXPECT_NE(traces_.GetTrace(0), nullptr);
  EXPECT_EQ(traces_.GetTrace(2), nullptr);
}

// White and yellow texts get a grey outline; a selected row is its inverse, the same at every paint.
TEST_F(CloseDlg, RowsAreOutlinedWhenPaleAndInvertedWhenSelected) {
  // The list box has no parent and is not shown; its DrawItem is called directly with a row made
  // up for the test.
  TDrawableListBox list(nullptr, kCloseDlgList);
  list.AddEntry("WWWW", 15);
  list.AddEntry("WWWW", 1);
  const Colour grey = ZeltoResource::GetColor(7);
  // Paints one row on a new white image. Two calls therefore share just the state of the list box,
  // and any difference between them comes from there.
  auto draw = [&](int32_t index, bool selected) {
    platform::Bitmap image(60, 16);
    platform::ImageDc dc(image);
    dc.FillRect(platform::Rect{0, 0, 60, 16}, platform::Brush{platform::BrushStyle::Solid, kWhite});
    platform::DrawItemInfo row;
    row.index = index;
    row.rect = platform::Rect{0, 0, 60, 16};
    row.selected = selected;
    list.DrawItem(dc, row);
    return image;
  };
  auto count = [](const platform::Bitmap& image, Colour c) {
    int32_t n = 0;
    for (int32_t y = 0; y < 16; ++y)
      for (int32_t x = 0; x < 60; ++x) n += image.PixelAt(x, y) == c;
    return n;
  };
  const platform::Bitmap white = draw(0, false);
  EXPECT_GT(count(white, grey), 10) << "outline";
  EXPECT_GT(count(white, kWhite), 10);
  EXPECT_EQ(count(draw(1, false), grey), 0) << "a dark colour needs no outline";
  const platform::Bitmap selected = draw(0, true);
  // The bottom right corner lies beyond the text, so it shows the background: white turned to
  // black.
  EXPECT_EQ(selected.PixelAt(59, 15), kBlack) << "background inverted";
  // The outline is inverted along with the rest, so the colour to look for is 255 minus each part
  // of the grey.
  EXPECT_GT(count(selected, Colour{static_cast<uint8_t>(255 - grey.r), static_cast<uint8_t>(255 - grey.g),
                                   static_cast<uint8_t>(255 - grey.b)}), 10);
  // The same row is drawn selected a second time. An inversion that toggled with every paint would
  // give a different count of black pixels here.
  const platform::Bitmap again = draw(0, true);
  EXPECT_EQ(count(again, kBlack), count(selected, kBlack)) << "a repaint neither undoes nor doubles it";
}

// Three traces opened from files: the two chosen slots close, the third stays.
TEST_F(CloseDlg, ClosingTwoOfThreeOpenedTracesLeavesTheThird) {
  testing_support::TempDir dir;
  ASSERT_TRUE(dir.Ok());
  // Real files are saved and opened here, and the list puts them into slots 0, 1 and 2 in that
  // order.
  for (const char* name : {"a.VTD", "b.VTD", "c.VTD"}) {
    ZeltoOtdrData trace;
    trace.SetLabel(name);
    ASSERT_EQ(DataFileRW().Save(dir.File(name).c_str(), trace), 1);
    ASSERT_EQ(traces_.Open(dir.File(name).c_str()), 1) << name;
  }
  const auto chosen = Run({0, 2});
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_EQ(chosen[0].slot, 0);
  EXPECT_EQ(chosen[1].slot, 2);
  EXPECT_TRUE(CloseChosenTraces(traces_, chosen));
  ASSERT_EQ(traces_.GetCount(), 1);
  // The remaining trace is still in slot 1. Closing its neighbours does not move it, so slot
  // numbers stay valid during the closing.
  ASSERT_NE(traces_.GetTrace(1), nullptr);
  EXPECT_EQ(std::string(traces_.GetTrace(1)->Path), dir.File("b.VTD"));
}

// On screen: the pale entries outlined, a selected entry still inverted after a repaint.
TEST_F(CloseDlg, OnScreenASelectedEntryStaysInvertedAcrossRepaints) {
  // The entry of slot k is drawn in waveform colour k, so these two settings make the first entry
  // white and the second yellow.
  Settings().WaveformColor[0] = 15;
  Settings().WaveformColor[1] = 6;
  Put(0, "/t/a.SOR");
  Put(1, "/t/b.SOR");
  const Colour grey = ZeltoResource::GetColor(7);
  ScriptedDialogs script;
  script.Expect(kCloseDlgTemplateId, [&](DialogDriver& d) {
    const platform::Rect list = d.Place(kCloseDlgList);
    const int32_t h = static_cast<platform::ListBox*>(d.Find(kCloseDlgList))->GetItemHeight();
    // Counts the pixels of one colour in one row. The two pixels left out at the top and the sides
    // keep the edge of the list and of the row out of the count.
    auto rowInk = [&](const platform::Bitmap& shot, int32_t row, Colour c) {
      int32_t n = 0;
      for (int32_t y = list.top + 2 + row * h; y < list.top + row * h + h; ++y)
        for (int32_t x = list.left + 2; x < list.right - 2; ++x) n += shot.PixelAt(x, y) == c;
      return n;
    };
    const platform::Bitmap first = d.Grab();
    EXPECT_GT(rowInk(first, 0, grey), 10) << "white entry outlined";
    EXPECT_GT(rowInk(first, 1, grey), 10) << "yellow entry outlined";
    d.MultiSelect(kCloseDlgList, {1});
    const platform::Bitmap selected = d.Grab();
    // Asks for a repaint with the selection unchanged, so that the next picture can be compared
    // with the one before it.
    d.Target().Invalidate();
    const platform::Bitmap again = d.Grab();
    EXPECT_GT(rowInk(selected, 1, kBlack), 20) << "inverted";
    EXPECT_EQ(rowInk(again, 1, kBlack), rowInk(selected, 1, kBlack)) << "a repaint keeps it";
    // Selecting row 1 must leave row 0 alone, so its black pixels are compared with the picture
    // taken before any selection.
    EXPECT_EQ(rowInk(again, 0, kBlack), rowInk(first, 0, kBlack)) << "the other entry untouched";
    d.Click(kIdDlgCancel);
  }, 2);
  ZeltoCloseDlg dlg(nullptr, traces_);
  EXPECT_EQ(dlg.Execute(), 2);
}

}  // namespace
