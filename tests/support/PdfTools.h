// Reading printed PDF files back with poppler-utils (pdftotext, pdftoppm, pdfinfo), so that
// printing is checked on what it wrote.
#pragma once

#include <string>

namespace testing_support {

bool HaveTool(const char* tool);
bool HavePdfTools();

// The text of the whole document, pages split by '\f', runs of blanks taken as one (the
// reader guesses blanks from glyph positions).
std::string PdfText(const std::string& pdf);
// The same without any blank, for texts whose blanks the reader may guess otherwise.
std::string PdfTextWithoutBlanks(const std::string& pdf);
// The number of pages; -1 when the file cannot be read.
int PdfPageCount(const std::string& pdf);

// One page as a grey image.
struct GreyImage {
  int w = 0, h = 0;
  std::string data;
  int offset = 0;
  bool Ok() const { return w > 0 && h > 0; }
  int At(int x, int y) const { return static_cast<unsigned char>(data[offset + y * w + x]); }
};
// Page `page` (1-based) at `resolution` pixels per inch; empty when it cannot be rendered.
GreyImage RenderPdfPage(const std::string& pdf, int page, int resolution);
// The same page scaled to exactly w x h pixels.
GreyImage RenderPdfPageSized(const std::string& pdf, int page, int w, int h);

}  // namespace testing_support
