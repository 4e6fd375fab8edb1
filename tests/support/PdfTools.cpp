/*
 * Runs the poppler command-line tools through the shell and reads back the files they write next
 * to the PDF. A command that fails yields an empty string, which the callers turn into empty text,
 * a page count of -1 or an empty image. The two page renderers differ just in the size options
 * they hand to Render.
 */
#include "PdfTools.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testing_support {
namespace {

std::string RunAndRead(const std::string& cmd, const std::string& outFile) {
  if (std::system(cmd.c_str()) != 0) return std::string();
  std::ifstream in(outFile, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

GreyImage Render(const std::string& pdf, int page, const std::string& sizeOptions) {
  GreyImage g;
  const std::string base = pdf + "-page" + std::to_string(page);
  g.data = RunAndRead("pdftoppm -gray -singlefile " + sizeOptions + " -f " + std::to_string(page) + " -l " +
                          std::to_string(page) + " " + Quoted(pdf) + " " + Quoted(base),
                      base + ".pgm");
  int maxv = 0, consumed = 0;
  if (std::sscanf(g.data.c_str(), "P5 %d %d %d%n", &g.w, &g.h, &maxv, &consumed) != 3) return GreyImage{};
  // One whitespace byte parts the header from the pixels: for "P5\n100 50\n255\n" consumed is 13
  // and the pixels start at 14.
  g.offset = consumed + 1;
  // A cut-off file is refused here, so At can index any pixel inside the image.
  if (g.data.size() < static_cast<size_t>(g.offset) + static_cast<size_t>(g.w) * g.h) return GreyImage{};
  return g;
}

}  // namespace

bool HaveTool(const char* tool) {
  const std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

bool HavePdfTools() { return HaveTool("pdftotext") && HaveTool("pdftoppm") && HaveTool("pdfinfo"); }

std::string PdfText(const std::string& pdf) {
  std::string text;
  // A blank is dropped when the text already ends in one, so "a   b" becomes "a b"; line and page
  // breaks stay.
  for (char c : RunAndRead("pdftotext -layout " + Quoted(pdf) + " " + Quoted(pdf + ".txt"), pdf + ".txt"))
    if (c != ' ' || text.empty() || text.back() != ' ') text += c;
  return text;
}

std::string PdfTextWithoutBlanks(const std::string& pdf) {
  std::string compact;
  for (char c : PdfText(pdf))
    if (c != ' ') compact += c;
  return compact;
}

int PdfPageCount(const std::string& pdf) {
  const std::string info = RunAndRead("pdfinfo " + Quoted(pdf) + " > " + Quoted(pdf + ".info"), pdf + ".info");
  const size_t at = info.find("Pages:");
  if (at == std::string::npos) return -1;
  return std::atoi(info.c_str() + at + 6);
}

GreyImage RenderPdfPage(const std::string& pdf, int page, int resolution) {
  return Render(pdf, page, "-r " + std::to_string(resolution));
}

GreyImage RenderPdfPageSized(const std::string& pdf, int page, int w, int h) {
  return Render(pdf, page, "-scale-to-x " + std::to_string(w) + " -scale-to-y " + std::to_string(h));
}

}  // namespace testing_support
