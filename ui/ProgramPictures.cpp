/*
 * Draws the button faces and window icons pixel by pixel into bitmaps and hands them to the
 * platform as resources. A Sketch holds one bitmap with its drawing context; ButtonFace and
 * IconFace start it in the face colour, add shapes according to the id and return the bitmap.
 * Later shapes paint over earlier ones, so the order of the calls within a case is part of the
 * picture. RegisterProgramPictures runs once over the button list and the icon id range, while the
 * two Draw functions give single pictures.
 */
#include "ui/ProgramPictures.h"

#include <cstdlib>
#include <cstring>

#include "platform/Resources.h"
#include "platform/gdi/ImageDc.h"
#include "ui/ZeltoCommands.h"

namespace {

using platform::Colour;

constexpr Colour kFace(192, 192, 192);
constexpr Colour kBlack(0, 0, 0);
constexpr Colour kWhite(255, 255, 255);
constexpr Colour kDarkGrey(128, 128, 128);
constexpr Colour kRed(200, 0, 0);
constexpr Colour kGreen(0, 150, 0);
constexpr Colour kBlue(0, 0, 190);
constexpr Colour kYellow(250, 220, 60);
constexpr Colour kTraceYellow(255, 255, 0);
constexpr Colour kCyan(0, 200, 200);

// A 5-row pixel font for the few letters the faces carry.
struct Glyph {
  // Each row string has one character per pixel column, and '#' is a set pixel. The width is read
  // from row 0 alone, so the five rows of a glyph need the same length; M is five columns wide,
  // the others three.
  char ch;
  const char* rows[5];
};
constexpr Glyph kGlyphs[] = {
    {'1', {".#.", "##.", ".#.", ".#.", "###"}}, {'2', {"##.", "..#", ".#.", "#..", "###"}},
    {'3', {"##.", "..#", ".#.", "..#", "##."}}, {'A', {".#.", "#.#", "###", "#.#", "#.#"}},
    {'C', {".##", "#..", "#..", "#..", ".##"}}, {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {'E', {"###", "#..", "##.", "#..", "###"}},
    {'F', {"###", "#..", "##.", "#..", "#.."}}, {'L', {"#..", "#..", "#..", "#..", "###"}},
    {'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#"}}, {'P', {"##.", "#.#", "##.", "#..", "#.."}},
    {'R', {"##.", "#.#", "##.", "#.#", "#.#"}}, {'S', {".##", "#..", ".#.", "..#", "##."}},
    {'T', {"###", ".#.", ".#.", ".#.", ".#."}}, {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}},
};

const Glyph* FindGlyph(char ch) {
  for (const Glyph& g : kGlyphs)
    if (g.ch == ch) return &g;
  // Letters without a glyph give null; TextWidth and Text both leave them out, so measured and
  // drawn width agree.
  return nullptr;
}

// Pixel-exact drawing on a bitmap: every shape sets exactly the pixels named.
class Sketch {
 public:
  // bitmap_ is declared before dc_, so it is already built when the context is made from it.
  Sketch(int32_t w, int32_t h, Colour background) : bitmap_(w, h), dc_(bitmap_) {
    Fill(0, 0, w - 1, h - 1, background);
  }
  platform::Bitmap Take() { return bitmap_; }

  void Px(int32_t x, int32_t y, Colour c) { dc_.SetPixel({x, y}, c); }
  // Inclusive corners.
  void Fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Colour c) {
    // The platform rectangle leaves out its right and bottom edges, so one is added to each:
    // Fill(2, 5, 15, 14) sets 14 by 10 pixels.
    dc_.FillRect(platform::Rect{x0, y0, x1 + 1, y1 + 1}, platform::Brush{platform::BrushStyle::Solid, c});
  }
  void Frame(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Colour c) {
    Line(x0, y0, x1, y0, c);
    Line(x0, y1, x1, y1, c);
    Line(x0, y0, x0, y1, c);
    Line(x1, y0, x1, y1, c);
  }
  // Both end points included.
  void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Colour c) {
    // Integer error stepping: dy is kept at zero or below, and both tests use the same e2, so one
    // pass may step in x, in y or in both. Line(0, 0, 3, 1) starts with err 2 and sets (0,0),
    // (1,0), (2,1) and (3,1). Equal end points set one pixel.
    const int32_t dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int32_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int32_t err = dx + dy;
    for (;;) {
      Px(x0, y0, c);
      if (x0 == x1 && y0 == y1) break;
      const int32_t e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x0 += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y0 += sy;
      }
    }
  }
  void DottedVLine(int32_t x, int32_t y0, int32_t y1, Colour c) {
    // Every second row from y0 is set, so y1 itself is drawn only when its distance from y0 is
    // even: 1 to 16 ends at row 15.
    for (int32_t y = y0; y <= y1; y += 2) Px(x, y, c);
  }
  int32_t TextWidth(const char* text) const {
    int32_t w = 0;
    for (const char* p = text; *p; ++p)
      if (const Glyph* g = FindGlyph(*p)) w += static_cast<int32_t>(std::strlen(g->rows[0])) + 1;
    // Each glyph counts one blank column after it, and the last is taken off again: CLR measures 3
    // * 4 - 1 = 11.
    return w > 0 ? w - 1 : 0;
  }
  void Text(int32_t x, int32_t y, const char* text, Colour c) {
    for (const char* p = text; *p; ++p) {
      const Glyph* g = FindGlyph(*p);
      if (!g) continue;
      const int32_t w = static_cast<int32_t>(std::strlen(g->rows[0]));
      for (int32_t row = 0; row < 5; ++row)
        for (int32_t col = 0; col < w; ++col)
          if (g->rows[row][col] == '#') Px(x + col, y + row, c);
      x += w + 1;
    }
  }
  void CentredText(int32_t y, const char* text, Colour c) {
    // On a face 20 pixels wide, CLR starts at column (20 - 11) / 2 = 4 and ends at column 14.
    Text((bitmap_.Width() - TextWidth(text)) / 2, y, text, c);
  }

 private:
  platform::Bitmap bitmap_;
  platform::ImageDc dc_;
};

// The trace shape the pictures share: a level falling to the right with a reflection.
void TraceShape(Sketch& s, int32_t x0, int32_t y0, int32_t x1, int32_t y1, Colour c) {
  const int32_t w = x1 - x0, h = y1 - y0;
  // The divisions drop their remainders. For the box (1, 9) to (18, 16), w is 17 and h is 7: the
  // line falls from (1, 10) to (11, 13), jumps to (12, 9), drops to (13, 14) and runs out at (18,
  // 16).
  const int32_t spike = x0 + w * 5 / 8;
  s.Line(x0, y0 + h / 5, spike, y0 + h * 3 / 5, c);
  s.Line(spike, y0 + h * 3 / 5, spike + 1, y0, c);
  s.Line(spike + 1, y0, spike + 2, y0 + h * 3 / 4, c);
  s.Line(spike + 2, y0 + h * 3 / 4, x1, y1, c);
}

void Magnifier(Sketch& s) {
  s.Frame(3, 2, 11, 10, kBlack);
  s.Fill(4, 3, 10, 9, kWhite);
  // The four corners go back to the face colour after the frame is drawn, which rounds the lens.
  s.Px(3, 2, kFace);
  s.Px(11, 2, kFace);
  s.Px(3, 10, kFace);
  s.Px(11, 10, kFace);
  for (int32_t i = 0; i < 5; ++i) {
    s.Px(11 + i, 11 + i, kBlack);
    s.Px(12 + i, 11 + i, kBlack);
  }
}

void MarkerFace(Sketch& s, const char* label, bool horizontal) {
  if (horizontal) {
    for (int32_t x = 1; x <= 18; x += 2) s.Px(x, 13, kBlue);
  } else {
    s.DottedVLine(15, 1, 16, kBlue);
  }
  s.Text(2, 3, label, kBlack);
  // The trace comes last so that it stays unbroken where it crosses the dotted marker line.
  TraceShape(s, 1, 9, 18, 16, kGreen);
}

void EventArrow(Sketch& s, bool next) {
  s.Line(10, 2, 10, 15, kRed);
  for (int32_t i = 0; i < 6; ++i) {
    // Six columns whose height shrinks from 11 pixels to 1 form the triangle. The next arrow fills
    // columns 4 to 9, the previous one 16 down to 11, so neither covers the bar at column 10.
    const int32_t x = next ? 4 + i : 16 - i;
    s.Line(x, 8 - (5 - i), x, 8 + (5 - i), kBlack);
  }
}

platform::Bitmap ButtonFace(int32_t id) {
  Sketch s(kButtonPictureWidth, kButtonPictureHeight, kFace);
  switch (id) {
    case CmFileOpenId:  // an open folder
      // The fill comes before the frame, since both use the same corners and the outline would
      // otherwise be covered.
      s.Fill(2, 5, 15, 14, kYellow);
      s.Frame(2, 5, 15, 14, kBlack);
      s.Line(2, 5, 4, 3, kBlack);
      s.Line(4, 3, 8, 3, kBlack);
      s.Line(8, 3, 9, 5, kBlack);
      s.Line(5, 8, 18, 8, kBlack);
      s.Line(5, 8, 2, 14, kBlack);
      s.Line(18, 8, 15, 14, kBlack);
      break;
    case CmFileCloseId:  // a page and a cross
      s.Fill(3, 2, 12, 15, kWhite);
      s.Frame(3, 2, 12, 15, kBlack);
      for (int32_t y = 5; y <= 12; y += 2) s.Line(5, y, 10, y, kDarkGrey);
      s.Line(11, 9, 17, 15, kRed);
      s.Line(12, 9, 18, 15, kRed);
      s.Line(17, 9, 11, 15, kRed);
      s.Line(18, 9, 12, 15, kRed);
      break;
    case CmMarker1Id: MarkerFace(s, "M1", false); break;
    case CmMarker2Id: MarkerFace(s, "M2", false); break;
    case CmMarker3Id: MarkerFace(s, "M3", false); break;
    case CmMarkerY1Id: MarkerFace(s, "Y1", true); break;
    case CmMarkerY2Id: MarkerFace(s, "Y2", true); break;
    case CmMarkerY3Id: MarkerFace(s, "Y3", true); break;
    case CmClearMarkersId:
      s.CentredText(2, "CLR", kBlack);
      s.DottedVLine(6, 9, 16, kBlue);
      s.DottedVLine(13, 9, 16, kBlue);
      s.Line(3, 9, 16, 16, kRed);
      s.Line(16, 9, 3, 16, kRed);
      break;
    case CmZoomInId:
      Magnifier(s);
      s.Line(5, 6, 9, 6, kBlack);
      s.Line(7, 4, 7, 8, kBlack);
      break;
    case CmZoomOutId:
      Magnifier(s);
      s.Line(5, 6, 9, 6, kBlack);
      break;
    case CmZoomInitializeId:  // the whole trace in a frame
      s.Frame(1, 1, 18, 16, kBlack);
      s.Fill(2, 2, 17, 15, kBlack);
      TraceShape(s, 3, 4, 16, 14, kTraceYellow);
      break;
    case CmCursorLinkId:  // two cursors joined
      s.Line(5, 1, 5, 16, kRed);
      s.Line(14, 1, 14, 16, kBlue);
      s.Frame(6, 7, 9, 10, kBlack);
      s.Frame(10, 7, 13, 10, kBlack);
      break;
    case CmSlopeFitId:  // a falling trace and its fitted line
      TraceShape(s, 1, 3, 18, 15, kGreen);
      s.Line(1, 1, 18, 12, kRed);
      break;
    case CmSetReferenceId:
      s.CentredText(2, "REF", kBlack);
      s.Line(9, 9, 9, 16, kRed);
      s.Line(7, 9, 11, 9, kRed);
      break;
    case CmLsaId:
      s.CentredText(2, "LSA", kBlack);
      s.Line(2, 10, 17, 15, kRed);
      // The dots lie in turn one row below and one row above the red line, which falls about one
      // row in three columns: x = 3 gives row 11, x = 6 row 10, x = 9 row 13.
      for (int32_t x = 3; x <= 16; x += 3) s.Px(x, 10 + (x - 2) / 3 + ((x % 2) ? 1 : -1), kBlue);
      break;
    case CmTpaId:
      s.CentredText(2, "TPA", kBlack);
      s.Line(3, 10, 16, 15, kRed);
      s.Fill(2, 9, 4, 11, kBlue);
      s.Fill(15, 14, 17, 16, kBlue);
      break;
    case CmPreviousEventId: EventArrow(s, false); break;
    case CmNextEventId: EventArrow(s, true); break;
    case CmInsertEventId:
      TraceShape(s, 1, 8, 18, 16, kGreen);
      s.Line(4, 4, 10, 4, kBlack);
      s.Line(7, 1, 7, 7, kBlack);
      s.Line(13, 2, 13, 16, kRed);
      break;
    case CmDeleteEventId:
      TraceShape(s, 1, 8, 18, 16, kGreen);
      s.Line(4, 4, 10, 4, kBlack);
      s.Line(13, 2, 13, 16, kRed);
      break;
    case CmEventCommentId:  // a speech balloon
      s.Fill(2, 2, 17, 11, kWhite);
      s.Frame(2, 2, 17, 11, kBlack);
      s.Line(5, 11, 4, 15, kBlack);
      s.Line(4, 15, 9, 11, kBlack);
      s.Px(5, 11, kWhite);
      for (int32_t y = 5; y <= 8; y += 3) s.Line(5, y, 14, y, kDarkGrey);
      break;
    default:
      // The sketch is given up and an empty bitmap returned, so an id added to kButtonIds also
      // needs a case above.
      return platform::Bitmap();
  }
  return s.Take();
}

// An icon: a framed screen with what the window shows.
platform::Bitmap IconFace(int32_t id) {
  Sketch s(kIconSize, kIconSize, kFace);
  const int32_t last = kIconSize - 1;
  switch (id) {
    case IconProgram:  // the instrument: a screen with a trace and a knob
      s.Fill(0, 3, last, last - 3, kDarkGrey);
      s.Frame(0, 3, last, last - 3, kBlack);
      s.Fill(3, 6, 22, 25, kBlack);
      TraceShape(s, 4, 9, 21, 23, kTraceYellow);
      s.Fill(25, 8, 29, 12, kRed);
      s.Fill(25, 16, 29, 18, kBlack);
      s.Fill(25, 21, 29, 23, kBlack);
      break;
    case IconTraceView:
      s.Fill(1, 1, last - 1, last - 1, kBlack);
      for (int32_t x = 8; x < last; x += 8) s.DottedVLine(x, 2, last - 2, kDarkGrey);
      TraceShape(s, 2, 5, last - 2, last - 3, kTraceYellow);
      s.Line(20, 2, 20, last - 2, kWhite);
      break;
    case IconMarkerView:
      s.Fill(1, 1, last - 1, last - 1, kWhite);
      s.Frame(1, 1, last - 1, last - 1, kBlack);
      s.Text(4, 4, "M1", kBlack);
      s.Text(4, 12, "M2", kBlack);
      s.Text(4, 20, "M3", kBlack);
      // Adding 2 puts each line level with the middle row of its five-row label.
      for (int32_t y = 4; y <= 20; y += 8) s.Line(16, y + 2, 27, y + 2, kBlue);
      break;
    case IconOverview:
      s.Fill(1, 1, last - 1, last - 1, kBlack);
      TraceShape(s, 2, 5, last - 2, last - 3, kTraceYellow);
      s.Frame(8, 6, 19, 20, kCyan);
      break;
    case IconEventList:
      s.Fill(1, 1, last - 1, last - 1, kWhite);
      s.Frame(1, 1, last - 1, last - 1, kBlack);
      s.Fill(2, 2, last - 2, 6, kBlue);
      for (int32_t y = 11; y < last - 1; y += 5) s.Line(2, y, last - 2, y, kDarkGrey);
      s.Line(9, 7, 9, last - 2, kDarkGrey);
      s.Line(20, 7, 20, last - 2, kDarkGrey);
      break;
    case IconMasterSetup:  // a reference trace with the master's event distances
      s.Fill(1, 1, last - 1, last - 1, kBlack);
      TraceShape(s, 2, 5, last - 2, last - 3, kGreen);
      for (int32_t x : {7, 20, 27}) s.DottedVLine(x, 2, last - 2, kRed);
      s.Text(3, 24, "STD", kWhite);
      break;
    case IconTotalTable:
      s.Fill(1, 1, last - 1, last - 1, kWhite);
      s.Frame(1, 1, last - 1, last - 1, kBlack);
      for (int32_t y = 7; y < last - 1; y += 6) s.Line(2, y, last - 2, y, kBlack);
      for (int32_t x = 8; x < last - 1; x += 8) s.Line(x, 2, x, last - 2, kBlack);
      // Painted after the grid lines so that the heading band hides the column lines in rows 2 to
      // 6.
      s.Fill(2, 2, last - 2, 6, kYellow);
      // This block fills exactly one cell, between the column lines at 8 and 16 and the row lines
      // at 7 and 13.
      s.Fill(9, 8, 15, 12, kRed);
      break;
    default:
      return platform::Bitmap();
  }
  return s.Take();
}

constexpr int32_t kButtonIds[] = {CmFileOpenId,      CmFileCloseId,     CmMarker1Id,       CmMarker2Id,
                                  CmMarker3Id,       CmMarkerY1Id,      CmMarkerY2Id,      CmMarkerY3Id,
                                  CmClearMarkersId,  CmZoomInId,        CmZoomOutId,       CmZoomInitializeId,
                                  CmCursorLinkId,    CmSlopeFitId,      CmSetReferenceId,  CmLsaId,
                                  CmTpaId,           CmPreviousEventId, CmNextEventId,     CmInsertEventId,
                                  CmDeleteEventId,   CmEventCommentId};

}  // namespace

platform::Bitmap DrawButtonPicture(int32_t commandId) { return ButtonFace(commandId); }

platform::Bitmap DrawIcon(int32_t iconId) { return IconFace(iconId); }

void RegisterProgramPictures() {
  static bool done = false;
  if (done) return;
  done = true;
  for (int32_t id : kButtonIds) platform::RegisterBitmapResource(id, DrawButtonPicture(id));
  // The loop needs the icon ids to follow one another without a gap, as it counts from the first
  // to the last.
  for (int32_t id = IconProgram; id <= IconTotalTable; ++id) platform::RegisterIconResource(id, DrawIcon(id));
}
