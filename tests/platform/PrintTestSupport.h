// What the printing tests share: stand-in CUPS printers, dialog answers, a printout in the
// manner of the program's page windows, and where its marks land on a page image.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/Printer.h"
#include "platform/Printout.h"
#include "platform/gdi/Dc.h"
#include "platform/testing/PrinterSeam.h"

namespace printtest {

using platform::Printer;
using platform::PrinterEntry;
using platform::PrinterState;
using platform::testing::PrinterDialog;
using platform::testing::PrinterDialogAnswer;
using platform::testing::ScopedPrinterList;
using platform::testing::ScriptedPrinterDialogs;

inline PrinterEntry Cups(const char* name, PrinterState state, bool isDefault) {
  return PrinterEntry{name, "Zelto Laser 9", "Room 2", state, isDefault};
}

inline PrinterDialogAnswer FileAnswer(const std::string& path) {
  PrinterDialogAnswer a;
  a.file = path;
  return a;
}

inline PrinterDialogAnswer Cancelled() {
  PrinterDialogAnswer a;
  a.ok = false;
  return a;
}

// A page window's printout in small: the page range lives in the printer's data, which the
// printout sets in BeginPrinting and may change on any page; each page maps 800 x 1131
// logical units onto the band and draws "Page n", a block and a line at y = 100 + 10 n.
class PagePrintout : public platform::Printout {
 public:
  struct Seen {
    int32_t page, from, to;
    platform::Rect band;
  };

  PagePrintout(Printer& printer, int32_t maxPage) : Printout("pages"), printer_(printer), maxPage_(maxPage) {}

  std::function<void(int32_t page, platform::PrintData& data)> onPage;
  int32_t dialogFrom = 0, dialogTo = 0;
  std::vector<Seen> seen;

  void GetDialogInfo(int32_t& minPage, int32_t& maxPage, int32_t& fromPage, int32_t& toPage) override {
    minPage = dialogFrom ? 1 : 0;
    maxPage = dialogFrom ? 5 : 0;
    fromPage = dialogFrom;
    toPage = dialogTo;
  }
  void BeginPrinting() override {
    printer_.Data().MinPage = 1;
    printer_.Data().MaxPage = maxPage_;
  }
  bool HasPage(int32_t page) override {
    return printer_.Data().MinPage <= page && page <= printer_.Data().MaxPage;
  }
  void PrintPage(int32_t page, platform::Rect& band, uint32_t) override {
    platform::PrintData& data = printer_.Data();
    const int32_t from = data.FromPage, to = data.ToPage;
    data.FromPage = data.ToPage = page;
    seen.push_back({page, data.FromPage, data.ToPage, band});
    if (onPage) onPage(page, data);
    if (seen.size() <= 4) {  // a long run only counts its pages
      platform::Dc& dc = *GetDc();
      dc.SetMapMode(platform::MapMode::Anisotropic);
      dc.SetWindowExt({800, 1131});
      dc.SetViewportExt({band.right - band.left, band.bottom - band.top});
      Draw(dc, page);
    }
    data.FromPage = from;
    data.ToPage = to;
  }

  // Draws the page in the context's mapping, which takes 800 x 1131 units to the page.
  static void Draw(platform::Dc& dc, int32_t page) {
    dc.SetBackMode(platform::BackMode::Transparent);
    platform::FontSpec font;
    font.height = 40;
    font.width = 20;
    font.charset = platform::kShiftJisCharset;
    font.pitchAndFamily = platform::kFixedPitch | platform::kFamilyModern;
    dc.SelectFont(font);
    const std::string text = "Page " + std::to_string(page);
    dc.TextOut({90, 20}, text.c_str(), -1);
    dc.FillRect({400, 600, 600, 800}, platform::Brush{platform::BrushStyle::Solid, platform::Colour(0, 0, 0)});
    dc.SelectPen(platform::Pen{platform::PenStyle::Solid, 1, platform::Colour(0, 0, 0)});
    dc.MoveTo({90, 100 + 10 * page});
    dc.LineTo({790, 100 + 10 * page});
  }

  std::vector<int32_t> Pages() const {
    std::vector<int32_t> out;
    for (const Seen& s : seen) out.push_back(s.page);
    return out;
  }

 private:
  Printer& printer_;
  int32_t maxPage_;
};

// Prints to the PDF printer, answering its question for the file name with `path`.
inline bool PrintToFile(Printer& printer, platform::Printout& printout, const std::string& path) {
  ScriptedPrinterDialogs dialogs;
  dialogs.Expect(PrinterDialog::FileName, FileAnswer(path));
  const bool ok = printer.Print(nullptr, printout, false);
  EXPECT_EQ(dialogs.Pending(), 0u);
  EXPECT_EQ(dialogs.Shown().size(), 1u);
  return ok;
}

// The box of the dark pixels of a grey image inside [x0, x1) x [y0, y1); all -1 when none.
struct Box {
  int left = -1, top = -1, right = -1, bottom = -1;
};
inline Box DarkBox(int x0, int y0, int x1, int y1, const std::function<int(int, int)>& grey) {
  Box b;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      if (grey(x, y) >= 128) continue;
      if (b.left < 0 || x < b.left) b.left = x;
      if (b.top < 0) b.top = y;
      b.right = std::max(b.right, x);
      b.bottom = std::max(b.bottom, y);
    }
  return b;
}

// Where the marks of PagePrintout::Draw lie on a w x h image of a page: the text near the top
// left, the block in the lower half, the row of the line below the text.
struct PageMarks {
  Box text, block;
  int lineRow = -1;
};
inline PageMarks MarksOf(int w, int h, const std::function<int(int, int)>& grey) {
  PageMarks m;
  m.text = DarkBox(0, 0, w / 2, h / 16, grey);
  m.block = DarkBox(0, h / 2, w, h, grey);
  for (int y = h / 20; y < h / 5 && m.lineRow < 0; ++y)
    if (grey(w / 2, y) < 128) m.lineRow = y;
  return m;
}

// Shapes land on the same pixel (one off for rounding); glyphs may differ by a few.
inline void ExpectSameMarks(const PageMarks& shown, const PageMarks& printed) {
  ASSERT_GE(printed.lineRow, 0);
  ASSERT_GE(printed.text.left, 0);
  EXPECT_NEAR(shown.lineRow, printed.lineRow, 1);
  EXPECT_NEAR(shown.block.left, printed.block.left, 1);
  EXPECT_NEAR(shown.block.top, printed.block.top, 1);
  EXPECT_NEAR(shown.block.right, printed.block.right, 1);
  EXPECT_NEAR(shown.block.bottom, printed.block.bottom, 1);
  EXPECT_NEAR(shown.text.left, printed.text.left, 2);
  EXPECT_NEAR(shown.text.right, printed.text.right, 3);
  EXPECT_NEAR(shown.text.top, printed.text.top, 2);
  EXPECT_NEAR(shown.text.bottom, printed.text.bottom, 2);
}

}  // namespace printtest
