#include "core/ZeltoString.h"

#include <vector>

#include "platform/Files.h"
#include "platform/Text.h"

// Both columns are equal in this program; kind 25 names no resource.
const LanguageResourceEntry LanguageResourceTable[LanguageResourceKindCount] = {
    {0, 0, 0},          {1, 0, 0},          {2, 10022, 10022},  {3, 10023, 10023},  {4, 10520, 10520},
    {5, 10521, 10521},  {6, 10522, 10522},  {7, 10523, 10523},  {8, 10524, 10524},  {9, 10525, 10525},
    {10, 10527, 10527}, {11, 10528, 10528}, {12, 10529, 10529}, {13, 10526, 10526}, {14, 10530, 10530},
    {15, 10531, 10531}, {16, 10532, 10532}, {17, 10533, 10533}, {18, 10534, 10534}, {19, 10535, 10535},
    {20, 10536, 10536}, {21, 10537, 10537}, {22, 10538, 10538}, {23, 10539, 10539}, {24, 2000, 2000},
    {25, 0, 0},         {26, 2040, 2040},   {27, 2060, 2060},   {28, 2080, 2080},   {29, 2100, 2100},
    {30, 2120, 2120},   {31, 2300, 2300},   {32, 2160, 2160},   {33, 2180, 2180},   {34, 2200, 2200},
    {35, 2220, 2220},   {36, 2240, 2240},   {37, 2260, 2260},   {38, 2280, 2280},   {39, 2400, 2400},
};

namespace {

bool IsCp932TrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

// A lead byte counts only when a valid trail byte follows it; otherwise the byte stands alone,
// so a stray lead byte can never swallow the closing quote of a text.
bool IsCp932LeadByteAt(std::string_view text, size_t i) {
  return i + 1 < text.size() && platform::IsCp932LeadByte(static_cast<unsigned char>(text[i])) &&
         IsCp932TrailByte(static_cast<unsigned char>(text[i + 1]));
}

// Length in bytes of the character at text[i].
size_t CharLength(std::string_view text, size_t i) { return IsCp932LeadByteAt(text, i) ? 2 : 1; }

// Appends each conversion of text ("%" up to its conversion letter) to out, one per entry.
// False when a conversion is unsafe or incomplete.
bool ListConversions(std::string_view text, std::vector<std::string_view>& out) {
  const std::string_view kFlags = "-+ #0";
  const std::string_view kConversions = "diouxXeEfFgGaAcsp";
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '%') {
      i += CharLength(text, i);
      continue;
    }
    const size_t start = i++;
    if (i < text.size() && text[i] == '%') {
      ++i;
      continue;
    }
    while (i < text.size() && kFlags.find(text[i]) != std::string_view::npos) ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i < text.size() && text[i] == '.') {
      ++i;
      while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    }
    if (i < text.size() && (text[i] == 'h' || text[i] == 'l')) {
      const char c = text[i++];
      if (i < text.size() && text[i] == c) ++i;
    } else if (i < text.size() && std::string_view("Ljzt").find(text[i]) != std::string_view::npos) {
      ++i;
    }
    if (i >= text.size() || kConversions.find(text[i]) == std::string_view::npos) return false;
    ++i;
    out.push_back(text.substr(start, i - start));
  }
  return true;
}

void SkipBlanks(std::string_view line, size_t& i) {
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
}

enum class LineKind { Comment, Text, Refused };

// One line of the user text file, its line end already taken off.
LineKind ParseLine(std::string_view line, int32_t& id, std::string_view& text) {
  if (line.size() > MaxUserTextLineLength) return LineKind::Refused;
  size_t i = 0;
  SkipBlanks(line, i);
  if (i == line.size() || line[i] == '#') return LineKind::Comment;

  bool negative = false;
  if (line[i] == '+' || line[i] == '-') negative = line[i++] == '-';
  const size_t digits = i;
  int32_t value = 0;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
    if (value <= TextCount) value = value * 10 + (line[i] - '0');  // stops growing once out of range
    ++i;
  }
  if (i == digits) return LineKind::Refused;
  if (negative && value != 0) return LineKind::Refused;
  if (value >= TextCount) return LineKind::Refused;

  SkipBlanks(line, i);
  if (i == line.size() || line[i] != '"') return LineKind::Refused;  // a number needs its text
  const size_t start = ++i;
  // The text ends at the first quote after an even run of backslashes. The walk goes by
  // characters, so the second byte of a double-byte character is never taken for a backslash.
  size_t backslashes = 0;
  while (i < line.size()) {
    if (IsCp932LeadByteAt(line, i)) {
      i += 2;
      backslashes = 0;
      continue;
    }
    const char c = line[i];
    if (c == '"' && backslashes % 2 == 0) {
      id = value;
      text = line.substr(start, i - start);
      return LineKind::Text;
    }
    backslashes = c == '\\' ? backslashes + 1 : 0;
    ++i;
  }
  return LineKind::Refused;  // no closing quote
}

}  // namespace

bool SameFormatConversions(std::string_view model, std::string_view text) {
  std::vector<std::string_view> expected;
  std::vector<std::string_view> actual;
  return ListConversions(model, expected) && ListConversions(text, actual) && expected == actual;
}

ZeltoString::ZeltoString() {
  FillJapaneseTexts();
  FillEnglishTexts();
}

bool ZeltoString::SetLanguageField(int32_t language) {
  if (language < 0 || language >= LanguageCount) return false;
  language_ = language;
  return true;
}

const char* ZeltoString::GetText(int32_t row, int32_t textId) const {
  if (textId < 0 || textId >= TextCount) return "";
  if (row == LanguageJapanese || row == LanguageEnglish) {
    const char* text = builtIn_[row][textId];
    return text ? text : "";
  }
  if (row == LanguageUser && user_[textId]) return user_[textId]->c_str();
  return "";
}

const char* ZeltoString::JoinTexts(int32_t first, int32_t second, int32_t third) {
  joined_ = GetText(language_, first);
  joined_ += '\n';
  joined_ += GetText(language_, second);
  if (third != -1) {
    joined_ += '\n';
    joined_ += GetText(language_, third);
  }
  return joined_.c_str();
}

void ZeltoString::SetUserText(int32_t textId, const char* text) {
  if (textId < 0 || textId >= TextCount) return;
  if (text)
    user_[textId] = std::string(text);
  else
    user_[textId].reset();
}

void ZeltoString::StoreBuiltInTexts(int32_t row, const BuiltInText* texts, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (texts[i].id >= 0 && texts[i].id < TextCount) builtIn_[row][texts[i].id] = texts[i].text;
}

int32_t ZeltoString::LoadTextOverrides() { return LoadTextOverrides("str.txt"); }

int32_t ZeltoString::LoadTextOverrides(const char* path) {
  std::vector<uint8_t> bytes;
  if (platform::ReadWholeFile(path, bytes, MaxUserTextFileSize) != platform::ReadResult::Ok) return 0;
  return ApplyTextOverrides(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

int32_t ZeltoString::ApplyTextOverrides(std::string_view contents) {
  bool allAccepted = true;
  std::string line;
  size_t pos = 0;
  while (pos < contents.size()) {
    size_t end = contents.find('\n', pos);
    if (end == std::string_view::npos) end = contents.size();  // a last line without its line feed
    line.clear();
    for (size_t i = pos; i < end; ++i)
      if (contents[i] != '\r') line += contents[i];
    pos = end + 1;

    int32_t id = 0;
    std::string_view text;
    switch (ParseLine(line, id, text)) {
      case LineKind::Comment:
        break;
      case LineKind::Text:
        text = text.substr(0, text.find('\0'));  // what every caller sees of it
        // A text printed with the English text's arguments must carry exactly its conversions.
        if (text.size() > MaxUserTextLength || !SameFormatConversions(GetText(LanguageEnglish, id), text)) {
          allAccepted = false;
          break;
        }
        user_[id] = std::string(text);
        break;
      case LineKind::Refused:
        allAccepted = false;
        break;
    }
  }
  if (!allAccepted) return 0;
  ExpandUserEscapes();
  return 1;
}

void ZeltoString::ExpandUserEscapes() {
  for (auto& slot : user_) {
    if (!slot) {
      slot.emplace();
      continue;
    }
    const std::string& in = *slot;
    std::string out;
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
      if (IsCp932LeadByteAt(in, i)) {
        out.append(in, i, 2);
        i += 2;
      } else if (in[i] == '\\' && i + 1 < in.size() && (in[i + 1] == 'n' || in[i + 1] == 't')) {
        out += in[i + 1] == 'n' ? '\n' : '\t';
        i += 2;
      } else {
        out += in[i++];
      }
    }
    *slot = std::move(out);
  }
}

int32_t ZeltoString::ResourceIdOf(int32_t kind, int32_t applicationType) const {
  if (kind < 0 || kind >= LanguageResourceKindCount) return 0;
  int32_t language = language_;
  if (language == LanguageUser) language = applicationType == 1 ? LanguageJapanese : LanguageEnglish;
  const LanguageResourceEntry& entry = LanguageResourceTable[kind];
  return language == LanguageJapanese ? entry.japaneseId : entry.englishId;
}
