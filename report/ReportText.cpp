#include "report/ReportText.h"

#include <cstring>

#include "platform/Text.h"

namespace {

struct EnglishText {
  int32_t id;
  const char* text;
};

// The English texts of the ids the report model reads (166 and 186, the default titles,
// are empty in English).
const EnglishText kEnglish[] = {
    {64, "End Point"},        {140, "Failed to write into the file."},
    {144, "Location"},     {145, "Cable Type"},
    {146, "Cable Length"},    {147, "Number of n-ref.event"},
    {148, "Number of ref.event"},                    {149, "Date"},
    {150, "Operator"},        {151, "Wavelength"},   {152, "Test Equipment"},
    {153, "Test Site1"},      {154, "Test Site2"},   {155, "Weather"},
    {156, "Temperature"},     {157, "(Note.1)"},     {158, "(Note.2)"},
    {159, "(Note.3)"},        {160, "(None)"},       {166, ""},
    {186, ""},                {187, "Total Loss"},   {188, "Site"},
    {189, "Core No."},        {228, "n-ref"},        {229, "ref"},        {286, "Title"},
    {462, "(Note.4)"},        {463, "(Note.5)"},     {464, "(Note.6)"},
    {521, "Event No."},       {556, "Disk is full."},
};

const char* EnglishFallback(int32_t id) {
  for (const auto& e : kEnglish)
    if (e.id == id) return e.text;
  return "";
}

ReportTextSource g_source = nullptr;

// The length of text cut to at most maxLen bytes. A text that fits is kept byte for byte;
// a cut backs off so that no double-byte character is split.
size_t CutLength(const char* text, size_t maxLen) {
  size_t full = strnlen(text, maxLen + 1);
  if (full <= maxLen) return full;
  size_t len = 0;
  while (len < maxLen) {
    size_t step = platform::IsCp932LeadByte(static_cast<unsigned char>(text[len])) ? 2 : 1;
    if (len + step > maxLen) break;
    len += step;
  }
  return len;
}

}  // namespace

const char* ReportText(int32_t textId) {
  const char* text = g_source ? g_source(textId) : EnglishFallback(textId);
  return text ? text : "";
}

void SetReportTextSource(ReportTextSource source) { g_source = source; }

void CopyReportText(char* to, size_t maxLen, const char* text) {
  if (!text) text = "";
  size_t len = CutLength(text, maxLen);
  std::memmove(to, text, len);
  to[len] = 0;
}

void CutReportText(char* text, size_t maxLen) { text[CutLength(text, maxLen)] = 0; }
