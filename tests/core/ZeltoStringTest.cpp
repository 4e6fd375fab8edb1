/*
 * Pins the behaviour of ZeltoString, which holds one row of numbered texts per language: English,
 * Japanese in CP932, and a user row that str.txt fills. GetText names its row outright, while
 * JoinTexts reads the row picked by SetLanguageField, so the joining test switches the language
 * between its checks. SameFormatConversions ties the rows together: the Japanese row must pass it
 * against the English one, and the loader's cases expect a user text that differs to be refused.
 * Tests that need a ZeltoString build their own, so user texts and the chosen language do not
 * carry over.
 */
#include "core/ZeltoString.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Text.h"

namespace {

// A directory of its own for each test's str.txt; removed with everything in it.
class TempDir {
 public:
  // mkdtemp overwrites the six X characters in place, so it needs the writable buffer of pattern.
  // On failure path_ stays empty, which is how a test can tell that it has no directory.
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zelto-texts-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  // An empty path_ means nothing was made, so nothing is removed. The error_code overload reports
  // a failed removal through ec instead of throwing out of the destructor.
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // Needs a non-empty path_, or the file would land in the root directory. An earlier file of the
  // same name is replaced, so one directory can serve many cases.
  std::string Write(const std::string& name, const std::string& contents) const {
    const std::string file = path_ + "/" + name;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the caller opens it. Streaming a std::string writes its full length, including a
    // NUL inside it.
    std::ofstream(file, std::ios::binary) << contents;
    return file;
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Strict CP932 walk: single bytes 0x00-0x7F and 0xA1-0xDF, or a lead byte with a trail byte.
bool IsValidCp932(const std::string& s) {
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c <= 0x7F || (c >= 0xA1 && c <= 0xDF)) continue;
    // A lead byte in the last position has no trail byte and fails here, before s[++i] could step
    // past the text.
    if (!platform::IsCp932LeadByte(c) || i + 1 >= s.size()) return false;
    // The extra increment consumes the trail byte, so the loop does not judge it as a character of
    // its own. For 82 CD 82 A2 the loop body runs twice, and CD and A2 are checked as trail bytes.
    const unsigned char t = static_cast<unsigned char>(s[++i]);
    if (!((t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC))) return false;
  }
  return true;
}

// Lets the expected texts be written as UTF-8 while the strings under test stay CP932.
std::string Utf8(const char* cp932) { return platform::Cp932ToUtf8(cp932); }

TEST(ZeltoString, BuiltInTexts) {
  ZeltoString strings;
  EXPECT_EQ(strings.GetLanguage(), LanguageEnglish);
  struct Case { int32_t row; int32_t id; const char* utf8; };
  const Case kCases[] = {
      {LanguageEnglish, 0, ""},
      {LanguageEnglish, 1, "English"},
      {LanguageEnglish, 133, "Message"},
      {LanguageEnglish, 21, ""},                    // an existing empty text
      {LanguageEnglish, 76, ""},                    // an id without a text
      {LanguageEnglish, 359, "&Open...\tCtrl+O"},
      {LanguageEnglish, 19, "  No."},
      {LanguageEnglish, 32, "  IOR"},
      {LanguageEnglish, 525, " "},
      {LanguageEnglish, 559, " (3) "},
      {LanguageEnglish, 543, "Reflect    [dB]"},
      {LanguageEnglish, 505, "Key evnets cannot play."},
      {LanguageEnglish, 510, "%s.%s is not VTD file format."},
      {LanguageEnglish, 567, "Return Loss"},
      {LanguageJapanese, 0, ""},
      {LanguageJapanese, 2, "OTDR 測定ﾃﾞｰﾀ集計ｿﾌﾄｳｪｱ"},
      {LanguageJapanese, 3, "ﾄﾚｰｽ"},
      {LanguageJapanese, 5, "ﾏｰｶ情報"},
      {LanguageJapanese, 17, "ｲﾍﾞﾝﾄ一覧"},
      {LanguageJapanese, 34, "OK"},
      {LanguageJapanese, 35, "ｷｬﾝｾﾙ"},
      {LanguageJapanese, 38, "はい"},
      {LanguageJapanese, 39, "いいえ"},
      {LanguageJapanese, 43, "KX6604 について"},
      {LanguageJapanese, 125, "ベクト電気株式会社"},
      {LanguageJapanese, 133, "ﾒｯｾｰｼﾞ"},
      {LanguageJapanese, 135, "本ｿﾌﾄｳｪｱを終了します。よろしいですか？"},
      {LanguageJapanese, 137, "ﾌｧｲﾙのﾌｫｰﾏｯﾄが異常です。"},
      {LanguageJapanese, 138, "無効なﾌｧｲﾙ名です。"},
      {LanguageJapanese, 357, "ﾌｧｲﾙ(&F)"},
      {LanguageJapanese, 359, "開く(&O)...\tCtrl+O"},
      {LanguageJapanese, 398, "言語(&L)"},
      {LanguageJapanese, 405, "ﾕｰｻﾞ言語(&U)"},
      {LanguageJapanese, 510, "%s.%sは、VTD形式ﾌｧｲﾙではありません。"},
      {LanguageUser, 1, ""},
      {3, 1, ""},                                   // rows and ids outside the tables read as empty
      {-1, 1, ""},
      {LanguageEnglish, 568, ""},
      {LanguageEnglish, -1, ""},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(Utf8(strings.GetText(c.row, c.id)), c.utf8) << c.row << " " << c.id;
  // The Japanese row is CP932 bytes, not UTF-8.
  EXPECT_STREQ(strings.GetText(LanguageJapanese, 38), "\x82\xCD\x82\xA2");
  // Half-width katakana take one byte each, so these four characters are four bytes, while the two
  // hiragana above take two bytes each.
  EXPECT_STREQ(strings.GetText(LanguageJapanese, 3), "\xC4\xDA\xB0\xBD");
}

// Pins the whole English row: any change to a text, a blank or a tab shows up here.
TEST(ZeltoString, EnglishRowDigest) {
  ZeltoString strings;
  uint64_t hash = 1469598103934665603ull;
  int32_t nonEmpty = 0;
  for (int32_t id = 0; id < TextCount; ++id) {
    const std::string text = strings.GetText(LanguageEnglish, id);
    if (!text.empty()) ++nonEmpty;
    // The added 0x01 marks where each text ends, so moving a character between neighbours changes
    // the digest: "ab", "c" and "a", "bc" would otherwise feed the same bytes. An empty text still
    // contributes its marker. The unsigned char keeps high bytes from being sign-extended into the
    // xor, and the product wraps modulo 2^64.
    for (unsigned char c : text + '\x01') hash = (hash ^ c) * 1099511628211ull;
  }
  // The count separates a lost or added text from a mere change of wording, which the digest alone
  // cannot do.
  EXPECT_EQ(nonEmpty, 550);
  EXPECT_EQ(hash, 0x5ba493419e29c14bull) << std::hex << hash;
}

TEST(ZeltoString, JapaneseRowFollowsTheEnglishRow) {
  ZeltoString strings;
  // Ids where just one of the two rows has a text. Filling or emptying a text in one row means
  // updating these lists as well.
  const std::vector<int32_t> kOnlyJapanese = {166, 186, 309, 411, 416, 418, 420};
  const std::vector<int32_t> kOnlyEnglish = {23, 25, 27, 414, 494};
  auto contains = [](const std::vector<int32_t>& v, int32_t id) {
    return std::find(v.begin(), v.end(), id) != v.end();
  };
  for (int32_t id = 0; id < TextCount; ++id) {
    const std::string en = strings.GetText(LanguageEnglish, id);
    const std::string ja = strings.GetText(LanguageJapanese, id);
    SCOPED_TRACE("id " + std::to_string(id) + " \"" + en + "\"");
    EXPECT_TRUE(IsValidCp932(ja));
    // EF BF BD is U+FFFD, the Unicode replacement character, in UTF-8.
    EXPECT_EQ(Utf8(ja.c_str()).find("\xEF\xBF\xBD"), std::string::npos);
    // The byte search cannot hit half of a character, because 0x3F lies below the trail byte
    // range. The full-width question mark is 81 48 and passes.
    EXPECT_EQ(ja.find('?'), std::string::npos);  // nothing fell back to the replacement character
    // Runs before the skip for empty texts, so a Japanese text without an English partner is
    // compared with "" and may hold no conversion.
    EXPECT_TRUE(SameFormatConversions(en, ja));

    // Id 21 is empty in English and in neither list, so it must be empty in Japanese. Id 411 is
    // empty in English but listed as Japanese, so it must have a text there.
    const bool jaEmpty = contains(kOnlyEnglish, id) || (en.empty() && !contains(kOnlyJapanese, id));
    EXPECT_EQ(ja.empty(), jaEmpty);
    if (en.empty() || ja.empty()) continue;

    EXPECT_EQ(ja.find_first_not_of(' '), en.find_first_not_of(' '));  // leading blanks kept
    // The accelerator after the tab is the same in both rows.
    const size_t enTab = en.find('\t');
    const size_t jaTab = ja.find('\t');
    EXPECT_EQ(jaTab == std::string::npos, enTab == std::string::npos);
    // A failed EXPECT does not stop the test, so both positions are checked again: substr with
    // npos would throw.
    if (enTab != std::string::npos && jaTab != std::string::npos) {
      EXPECT_EQ(ja.substr(jaTab), en.substr(enTab));
    }
    // The Japanese text carries the English access key in brackets: "&Open..." gives "(&O)", which
    // "開く(&O)..." contains. An ampersand at the very end has no letter to look for.
    const size_t amp = en.find('&');
    if (amp != std::string::npos && amp + 1 < en.size()) {
      const std::string mnemonic = std::string("(&") + static_cast<char>(std::toupper(en[amp + 1])) + ")";
      EXPECT_NE(ja.find(mnemonic), std::string::npos) << mnemonic;
    }
  }
}

TEST(ZeltoString, FormatConversions) {
  // model supplies the conversions that text must repeat in the same order and spelling; the
  // wording around them is free. Even an equal pair is refused when it uses %n.
  struct Case { const char* model; const char* text; bool same; };
  const Case kCases[] = {
      {"", "", true},
      {"Page : %d", "Seite : %d", true},
      {"%s.%s is not", "%s%s", true},
      {"", "100%%", true},                      // a literal percent
      {"%d", "%d%%", true},
      {"%d", "%s", false},                      // another kind
      {"%d", "%ld", false},
      {"%d", "%5d", false},                     // written differently
      {"%d", "", false},                        // too few
      {"%s.%s", "%s", false},
      {"", "%s", false},                        // too many
      {"", "100%", false},                      // incomplete
      {"", "50% off", false},                   // "% o" is a conversion
      {"%d", "%n", false},                      // writes memory
      {"%d", "%d%n", false},
      {"%n", "%n", false},
      {"%s", "%*s", false},                     // width from an argument
      {"%s", "%.*s", false},
      {"%s", "%1$s", false},                    // arguments by position
      {"File : %s", "\x83\x74\x83\x40\x83\x43\x83\x8B : %s", true},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(SameFormatConversions(c.model, c.text), c.same) << "\"" << c.model << "\" \"" << c.text << "\"";
}

TEST(ZeltoString, JoinTexts) {
  ZeltoString strings;
  // An id of -1 drops the part together with its line feed, so two texts are joined by a single
  // one. An empty text keeps its line feed, as text 411 shows in English below.
  EXPECT_STREQ(strings.JoinTexts(165, 426, -1), "REF is set to a distance over the end point.\nReset it.");
  EXPECT_STREQ(strings.JoinTexts(142, 423, 424),
               "WARNING\nOverwriting this file will result in the loss of the previously stored data.\n"
               "OVER WRITE THIS FILE?");
  EXPECT_STREQ(strings.JoinTexts(163, 411), "Are you sure to delete the present screen?\n");
  ASSERT_TRUE(strings.SetLanguageField(LanguageJapanese));
  EXPECT_EQ(Utf8(strings.JoinTexts(163, 411)), "現在の画面を消去します。\nよろしいですか？");
  ASSERT_TRUE(strings.SetLanguageField(LanguageUser));
  // Three empty user texts still leave the two line feeds between them.
  EXPECT_STREQ(strings.JoinTexts(1, 2, 3), "\n\n");  // no fallback to a built-in row
}

TEST(ZeltoString, LanguageAndUserTexts) {
  ZeltoString strings;
  // A refused language leaves the current one in place, here the English that a new object starts
  // with.
  EXPECT_FALSE(strings.SetLanguageField(3));
  EXPECT_FALSE(strings.SetLanguageField(-1));
  EXPECT_EQ(strings.GetLanguage(), LanguageEnglish);

  std::string source = "first";
  strings.SetUserText(7, source.c_str());
  source = "changed";
  EXPECT_STREQ(strings.GetText(LanguageUser, 7), "first");  // a copy, not the caller's buffer
  strings.SetUserText(7, "second");
  EXPECT_STREQ(strings.GetText(LanguageUser, 7), "second");
  strings.SetUserText(7, nullptr);
  EXPECT_STREQ(strings.GetText(LanguageUser, 7), "");
  // TextCount is one past the last id and -1 one before the first. Both calls must return without
  // writing anywhere.
  strings.SetUserText(TextCount, "ignored");
  strings.SetUserText(-1, "ignored");
  // Id 7 was set three times in the user row, and the English text under the same id is untouched.
  EXPECT_STREQ(strings.GetText(LanguageEnglish, 7), "Splice Loss");
}

TEST(ZeltoString, ResourceIdOf) {
  ZeltoString strings;
  struct Case { int32_t kind; int32_t id; };
  const Case kCases[] = {{0, 0},      {1, 0},      {2, 10022},  {3, 10023},  {9, 10525}, {10, 10527},
                         {13, 10526}, {14, 10530}, {23, 10539}, {24, 2000},  {25, 0},    {31, 2300},
                         {32, 2160},  {36, 2240},  {39, 2400},  {40, 0},     {-1, 0}};
  // The expected id depends on the kind alone: language and application type are varied to show
  // that they do not change it. Kinds 0, 1 and 25 give 0, just as 40 and -1 do.
  for (int32_t language : {LanguageJapanese, LanguageEnglish, LanguageUser}) {
    ASSERT_TRUE(strings.SetLanguageField(language));
    for (int32_t applicationType : {0, 1})
      for (const auto& c : kCases)
        EXPECT_EQ(strings.ResourceIdOf(c.kind, applicationType), c.id)
            << language << " " << applicationType << " " << c.kind;
  }
  // Position and kind must agree through the whole table, so a row inserted or moved without
  // renumbering fails here.
  for (int32_t kind = 0; kind < LanguageResourceKindCount; ++kind)
    EXPECT_EQ(LanguageResourceTable[kind].kind, kind);
}

// What one str.txt leaves in the user row.
struct FileCase {
  const char* name;
  // A std::string rather than a char pointer, because one case holds a NUL in the middle and
  // passes its length of 17 bytes.
  std::string contents;
  // 0 as soon as one line is refused, although the accepted lines around it are still stored.
  // Escapes are expanded when the whole file is accepted; after a refusal they stay as typed.
  int32_t result;
  // An empty string here asserts that a refused line stored nothing, not even a shortened text.
  std::vector<std::pair<int32_t, std::string>> texts;  // id -> stored bytes
};

TEST(ZeltoString, LoadTextOverrides) {
  const std::string kLong255(255, 'x');
  const std::string kLong256(256, 'x');
  // The longest line that is accepted, counted without its line feed. One byte more is refused
  // even for a comment, yet the line after it is still read.
  const std::string kLine4095 = "#" + std::string(4094, 'c');
  const std::string kLine4096 = "#" + std::string(4095, 'c');
  const std::vector<FileCase> kCases = {
      {"only text 1", "1 \"User\"\n", 1, {{1, "User"}, {2, ""}, {567, ""}}},
      {"escapes expanded", "5 \"a\\nb\\tc\\x\"\n", 1, {{5, "a\nb\tc\\x"}}},
      {"escapes kept after a refused line", "5 \"a\\nb\"\nwords\n6 \"later\"\n", 0, {{5, "a\\nb"}, {6, "later"}}},
      {"escaped quote", "7 \"say \\\"hi\\\" now\" tail\n", 1, {{7, "say \\\"hi\\\" now"}}},
      {"even backslashes end the text", "8 \"a\\\\\" \"b\"\n", 1, {{8, "a\\\\"}}},
      {"id 568", "568 \"x\"\n", 0, {}},
      {"id -1", "-1 \"x\"\n", 0, {}},
      {"huge id", "99999999999999999999 \"x\"\n", 0, {}},
      {"signs", "+3 \"p\"\n-0 \"z\"\n", 1, {{3, "p"}, {0, "z"}}},
      {"letters", "abc \"x\"\n", 0, {}},
      {"comments and empty lines", "# c\n\n \t \n  # indented\n3 \"x\"\n", 1, {{3, "x"}}},
      {"last line without line feed", "1 \"a\"\n2 \"b\"", 1, {{1, "a"}, {2, "b"}}},
      {"carriage returns", "1 \"a\"\r\n2\t\"b\"\r\n", 1, {{1, "a"}, {2, "b"}}},
      {"later line wins", "4 \"a\"\n4 \"b\"\n", 1, {{4, "b"}}},
      {"no blank before the quote", "5\"a\"\n", 1, {{5, "a"}}},
      {"number without a quote", "5 hello\n", 0, {{5, ""}}},
      {"number alone", "5\n", 0, {}},
      {"no closing quote", "5 \"abc\n", 0, {{5, ""}}},
      {"255-byte text", "9 \"" + kLong255 + "\"\n", 1, {{9, kLong255}}},
      {"256-byte text", "9 \"" + kLong256 + "\"\n", 0, {{9, ""}}},
      {"4095-byte line", kLine4095 + "\n1 \"a\"\n", 1, {{1, "a"}}},
      {"4096-byte line", kLine4096 + "\n1 \"a\"\n", 0, {{1, "a"}}},
      // Double-byte characters whose second byte is a backslash (0x5C): ソ 83 5C, 表 95 5C.
      {"second byte before the quote", "9 \"\x83\x5C\"\n", 1, {{9, "\x83\x5C"}}},
      {"second byte before n", "9 \"\x95\x5Cn\"\n", 1, {{9, "\x95\x5Cn"}}},
      {"second byte then escape", "9 \"\x95\x5C\\n\"\n", 1, {{9, "\x95\x5C\n"}}},
      // A half-width katakana byte is a character of its own, so the backslash after it escapes.
      {"katakana before escaped quote", "9 \"\xB1\\\"\xB2\"\n", 1, {{9, "\xB1\\\"\xB2"}}},
      // User texts printed as formats must keep the English text's conversions.
      {"same conversion", "126 \"Seite : %d\"\n", 1, {{126, "Seite : %d"}}},
      {"other conversion", "126 \"Page : %s\"\n", 0, {{126, ""}}},
      {"fewer conversions", "510 \"%s\"\n", 0, {{510, ""}}},
      {"conversion where none is", "34 \"O%nK\"\n", 0, {{34, ""}}},
      {"conversion behind a NUL", std::string("126 \"Seite :\0%d\"\n", 17), 0, {{126, ""}}},
      {"literal percent", "34 \"100%%\"\n", 1, {{34, "100%%"}}},
  };
  TempDir dir;
  // Has to stop the test here, since Write would otherwise build its path from an empty directory.
  ASSERT_FALSE(dir.Path().empty());
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new object per case, so texts from the previous str.txt cannot satisfy this one.
    ZeltoString strings;
    EXPECT_EQ(strings.LoadTextOverrides(dir.Write("str.txt", c.contents).c_str()), c.result);
    for (const auto& [id, text] : c.texts) EXPECT_EQ(strings.GetText(LanguageUser, id), text) << id;
    EXPECT_STREQ(strings.GetText(LanguageEnglish, 1), "English");  // built-in rows never change
  }
}

TEST(ZeltoString, LoadTextOverridesWithoutAFile) {
  TempDir dir;
  ZeltoString strings;
  EXPECT_EQ(strings.LoadTextOverrides((dir.Path() + "/str.txt").c_str()), 0);
  for (int32_t id = 0; id < TextCount; ++id) EXPECT_STREQ(strings.GetText(LanguageUser, id), "") << id;

  // A file too large to be a text file is not read at all.
  std::string big = "1 \"a\"\n";
  // The first line is valid and the padding is empty lines, which the loader accepts, so the size
  // is the one reason left for a result of 0.
  big.resize(MaxUserTextFileSize + 1, '\n');
  EXPECT_EQ(strings.LoadTextOverrides(dir.Write("str.txt", big).c_str()), 0);
  EXPECT_STREQ(strings.GetText(LanguageUser, 1), "");
}

}  // namespace
