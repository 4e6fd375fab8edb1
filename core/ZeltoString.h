// The program's texts: every text the user sees is named by a text id and looked up when it is
// shown, so the interface can switch language at run time. Three rows: the built-in Japanese and
// English texts, and the user's own texts read from "str.txt". All texts are CP932 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum LanguageRow : int32_t {
  LanguageJapanese = 0,
  LanguageEnglish = 1,
  LanguageUser = 2,
  LanguageCount = 3
};

// Text ids run from 0 to TextCount - 1; id 0 is empty in both built-in rows.
inline constexpr int32_t TextCount = 568;

// A user text longer than this is refused: every built-in text is shorter, and callers format
// texts into buffers sized for them.
inline constexpr size_t MaxUserTextLength = 255;
// A line of "str.txt" longer than this (without its line end) is refused as a whole.
inline constexpr size_t MaxUserTextLineLength = 4095;
// "str.txt" larger than this is not read at all.
inline constexpr size_t MaxUserTextFileSize = 4 * 1024 * 1024;

// One row of the built-in text tables.
struct BuiltInText {
  int16_t id;
  const char* text;
};

// Resource ids of dialog templates and tool-bar commands by kind, one row per kind.
struct LanguageResourceEntry {
  int32_t kind;
  int32_t englishId;
  int32_t japaneseId;
};
inline constexpr int32_t LanguageResourceKindCount = 40;
extern const LanguageResourceEntry LanguageResourceTable[LanguageResourceKindCount];

// True when text holds exactly the printf conversions of model, in the same order and written
// the same way ("%%" is a literal and may appear anywhere). A text holding a conversion that
// writes memory ("%n"), takes a width or precision from an argument ("*"), picks arguments by
// position ("$") or is incomplete matches no model.
bool SameFormatConversions(std::string_view model, std::string_view text);

class ZeltoString {
 public:
  ZeltoString();
  ~ZeltoString() = default;
  ZeltoString(const ZeltoString&) = delete;
  ZeltoString& operator=(const ZeltoString&) = delete;

  int32_t GetLanguage() const { return language_; }
  // Sets the current row; any value but 0, 1 or 2 is refused (false) and leaves it unchanged.
  bool SetLanguageField(int32_t language);

  // The text of that row and id; "" for an empty slot or a row or id outside the tables.
  const char* GetText(int32_t row, int32_t textId) const;
  // first, a line break, second and, unless third is -1, a line break and third, in the
  // current language. The result lives in one buffer that the next call overwrites.
  const char* JoinTexts(int32_t first, int32_t second, int32_t third = -1);

  // Replaces the user text of that id with a copy of text (null empties the slot). An id outside
  // 0 .. TextCount - 1 is ignored.
  void SetUserText(int32_t textId, const char* text);

  // Reads the user texts from "str.txt" in the current directory; 1 when the file was read with
  // every line accepted, else 0. See ApplyTextOverrides.
  int32_t LoadTextOverrides();
  // The same from the file at path (CP932).
  int32_t LoadTextOverrides(const char* path);
  // Parses the contents of a user text file and stores its accepted lines. Each line is a comment
  // (blank or starting with "#") or an id 0..567 and a text in double quotes. 1 when every line
  // was accepted; then "\n" and "\t" in every user text become a line break and a tab, and every
  // slot of the user row holds a text. 0 when a line was refused; accepted texts stay unexpanded.
  int32_t ApplyTextOverrides(std::string_view contents);

  // The resource id of kind for the current language. The user row takes the Japanese column
  // when applicationType is 1, else the English one. A kind outside the table gives 0.
  int32_t ResourceIdOf(int32_t kind, int32_t applicationType) const;

 private:
  void FillJapaneseTexts();
  void FillEnglishTexts();
  void StoreBuiltInTexts(int32_t row, const BuiltInText* texts, size_t count);
  void ExpandUserEscapes();

  int32_t language_ = LanguageEnglish;
  // Rows 0 and 1 point at constant texts (null: empty slot); row 2 owns its copies.
  std::array<std::array<const char*, TextCount>, 2> builtIn_{};
  std::array<std::optional<std::string>, TextCount> user_{};
  std::string joined_;
};
