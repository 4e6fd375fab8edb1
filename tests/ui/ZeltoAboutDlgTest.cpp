// The About box: the texts it takes from the version data (or keeps without it), the logo, and
// the click sequence that opens the credits box.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/ZeltoLib.h"
#include "platform/DialogTemplate.h"
#include "platform/MessageBox.h"
#include "platform/VersionInfo.h"
#include "platform/gdi/Bitmap.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/WindowDriver.h"
#include "tests/core/GlobalFixture.h"
#include "ui/ZeltoAboutDlg.h"

namespace {

using platform::testing::DialogDriver;
using platform::testing::ScopedVersionData;
using platform::testing::ScriptedDialogs;
using platform::testing::ScriptedMessageBoxes;
using platform::testing::WindowDriver;

using Values = std::vector<std::pair<std::string, std::string>>;
constexpr uint32_t kTranslation = 0x041103A4;

// Holds a value for each of the seven queries; tests that need a gap take a key out with Without.
const Values kFullData = {
    {"ProductName", "KX6604B"},         {"ProductVersion", "9.99"},
    {"LegalCopyright", "Copyright (C) Zelto"}, {"SpecialBuild", "Trial build"},
    {"FileDescription", "OTDR Viewer for Windows"}, {"FileVersion", "9.99.01"},
    {"InternalName", "KX6604B"},
};

// The defaulted comparison checks all four texts at once, so one expectation covers a case and its
// message prints the texts found.
struct Statics {
  std::string version, copyright, special, description;
  friend bool operator==(const Statics&, const Statics&) = default;
};

Statics StaticsOf(DialogDriver& d) {
  return Statics{d.Text(kAboutVersionId), d.Text(kAboutCopyrightId), d.Text(kAboutSpecialBuildId),
                 d.Text(kAboutDescriptionId)};
}

// The texts of the template itself.
Statics TemplateStatics() {
  // Reads the template's own rows rather than a running dialog, so the expected fallback texts do
  // not depend on the code under test. If the template is not found the strings stay empty, which
  // the first assertion of the statics test catches.
  Statics s;
  const platform::DialogTemplate* t = platform::FindDialogTemplate(kAboutDlgTemplateId);
  for (size_t i = 0; t && i < t->controlCount; ++i) {
    const platform::ControlTemplate& row = t->controls[i];
    // A row may have no text, and building a std::string from a null pointer is undefined, so null
    // becomes an empty string.
    const std::string text = row.text ? row.text : "";
    if (row.id == kAboutVersionId) s.version = text;
    if (row.id == kAboutCopyrightId) s.copyright = text;
    if (row.id == kAboutSpecialBuildId) s.special = text;
    if (row.id == kAboutDescriptionId) s.description = text;
  }
  return s;
}

// Returns a copy and leaves the argument as it was, so calls can be nested to drop several keys; a
// key that is not there changes nothing.
Values Without(const Values& values, const std::string& key) {
  Values out;
  for (const auto& v : values)
    if (v.first != key) out.push_back(v);
  return out;
}

class ZeltoAboutDlgTest : public GlobalFixture {};

TEST_F(ZeltoAboutDlgTest, TheStaticsShowTheVersionDataOrKeepTheTemplatesTexts) {
  const Statics fromTemplate = TemplateStatics();
  ASSERT_FALSE(fromTemplate.version.empty());
  struct Case {
    const char* what;
    bool hasData;
    Values values;
    Statics want;
  };
  // Each static falls back by itself: a missing key brings back the template's text for that
  // static only, while the others still show the data.
  const Case kCases[] = {
      {"all of it", true, kFullData,
       {"Version 2.55", "Copyright (C) Zelto", "Trial build", "OTDR Viewer\nfor Windows"}},
      {"no product version: no version line", true, Without(kFullData, "ProductVersion"),
       {fromTemplate.version, "Copyright (C) Zelto", "Trial build", "OTDR Viewer\nfor Windows"}},
      {"no product name either", true, Without(Without(kFullData, "ProductVersion"), "ProductName"),
       {fromTemplate.version, "Copyright (C) Zelto", "Trial build", "OTDR Viewer\nfor Windows"}},
      {"no notice, build or description", true, {{"ProductName", "KX6604B"}, {"ProductVersion", "1.0"}},
       {"Version 2.55", fromTemplate.copyright, fromTemplate.special, fromTemplate.description}},
      {"no version data at all", false, {}, fromTemplate},
  };
  for (const Case& c : kCases) {
    // The data object is made before the dialog and outlives it, so it is in force for the whole
    // of Execute. The one built without arguments stands for a program with no version data, which
    // differs from data that lacks some keys.
    std::unique_ptr<ScopedVersionData> data =
        c.hasData ? std::make_unique<ScopedVersionData>(c.values, kTranslation) : std::make_unique<ScopedVersionData>();
    ZeltoAboutDlg about(nullptr);
    ScriptedDialogs script;
    script.Expect(kAboutDlgTemplateId, [&](DialogDriver& d) {
      EXPECT_EQ(d.Caption(), "About") << c.what;
      EXPECT_TRUE(StaticsOf(d) == c.want) << c.what << ": " << StaticsOf(d).version << " | " << StaticsOf(d).copyright
                                          << " | " << StaticsOf(d).special << " | " << StaticsOf(d).description;
      // Execute is modal, so the script has to close the box itself; Enter ends it with the result
      // 1 checked below.
      d.PressEnter();
    }, 1);
    EXPECT_EQ(about.Execute(), 1) << c.what;
  }
}

TEST_F(ZeltoAboutDlgTest, WithoutVersionDataEveryQueryFails) {
  ScopedVersionData none;
  ProjectRCVersion version;
  // Starting from a recognisable text rather than null shows that a failed query leaves the
  // caller's pointer alone, and the one check at the end covers all seven calls.
  const char* value = "untouched";
  EXPECT_FALSE(version.QueryProductName(&value));
  EXPECT_FALSE(version.QueryProductVersion(&value));
  EXPECT_FALSE(version.QueryLegalCopyright(&value));
  EXPECT_FALSE(version.QuerySpecialBuild(&value));
  EXPECT_FALSE(version.QueryFileDescription(&value));
  EXPECT_FALSE(version.QueryFileVersion(&value));
  EXPECT_FALSE(version.QueryInternalName(&value));
  EXPECT_STREQ(value, "untouched");
}

TEST_F(ZeltoAboutDlgTest, QueriesFindTheirKeysUnderTheDatasTranslation) {
  // This translation differs from the one the other tests use, so a lookup tied to a single fixed
  // value would fail here.
  ScopedVersionData data(kFullData, 0x04090000);
  ProjectRCVersion version;
  EXPECT_EQ(version.Translation(), 0x04090000u);
  const char* value = nullptr;
  ASSERT_TRUE(version.QueryFileVersion(&value));
  EXPECT_STREQ(value, "9.99.01");
  const char* name = nullptr;
  ASSERT_TRUE(version.QueryInternalName(&name));
  // The first pointer is read again after the second query, which rules out one shared buffer
  // being overwritten.
  EXPECT_STREQ(value, "9.99.01") << "a later query keeps the earlier text";
  EXPECT_STREQ(name, "KX6604B");
}

// The space before "for Windows" is replaced by the line break, not kept beside it, so the 13
// characters of "X for Windows" stay 13. The match respects case and counts only at the end, with
// at least one character in front of the space.
TEST(AboutDescription, ForWindowsGoesOnItsOwnLineOnlyAfterSomeText) {
  const std::pair<const char*, const char*> kCases[] = {
      {"OTDR Viewer for Windows", "OTDR Viewer\nfor Windows"},
      {"X for Windows", "X\nfor Windows"},       // 13 characters
      {" for Windows", " for Windows"},          // exactly the 12
      {"for Windows", "for Windows"},
      {"Viewer for windows", "Viewer for windows"},
      {"for Windows Viewer", "for Windows Viewer"},
      {"", ""},
  };
  for (const auto& [in, out] : kCases) EXPECT_EQ(AboutDescriptionText(in), out) << in;
}

// Rows of the shot inside r that hold a dark pixel.
int32_t InkRows(const platform::Bitmap& shot, const platform::Rect& r) {
  int32_t rows = 0;
  for (int32_t y = r.top; y < r.bottom; ++y)
    for (int32_t x = r.left; x < r.right; ++x) {
      const platform::Colour c = shot.PixelAt(x, y);
      // Black sums to 0 and white to 765. The logo's blue, 0 + 64 + 128 = 192, would also count as
      // dark, so r must keep clear of the logo.
      if (c.r + c.g + c.b < 200) {
        ++rows;
        // One dark pixel settles the row, so leaving the column loop keeps a row from being
        // counted twice.
        break;
      }
    }
  return rows;
}

TEST_F(ZeltoAboutDlgTest, TheBoxShowsTheLogoAndTheDescriptionOnTwoLines) {
  ScopedVersionData data(kFullData, kTranslation);
  ZeltoAboutDlg about(nullptr);
  ASSERT_TRUE(about.Logo().HasLogo());
  ScriptedDialogs script;
  script.Expect(kAboutDlgTemplateId, [&](DialogDriver& d) {
    const platform::Bitmap shot = d.Grab();
    const platform::Rect logo = about.Logo().GetWindowRect();
    // GetWindowRect answers in screen coordinates, while the shot and the expected cell offsets
    // are measured from the dialog's client corner.
    const platform::Point at = about.ScreenToClient(platform::Point{logo.left, logo.top});
    EXPECT_EQ(at.x, 2 * gZeltoResource->GetCellWidth(0));
    EXPECT_EQ(at.y, gZeltoResource->GetCellHeight(0));
    EXPECT_TRUE(shot.PixelAt(at.x + 1, at.y + 1) == platform::Colour(0, 64, 128)) << "the logo's blue";
    const platform::Rect description = d.Place(kAboutDescriptionId);
    // One line of text cannot ink more rows than a character is high, so a larger count proves a
    // second line. With a height of 16, a single line gives at most 16 rows.
    EXPECT_GT(InkRows(shot, description), platform::CurrentDialogBaseUnits().y) << "one line only";
    d.PressEnter();
  }, 1);
  EXPECT_EQ(about.Execute(), 1);
}

const char kCredits[] =
    "KX6604B Version 2.55.01\n\n2026-12-31\n\n"
    "Trace formats and analysis: the trace team\n"
    "Views, dialogs and printing: the viewer team\n"
    "Cable reports: the report team";

// Left clicks are 0 and right clicks are 1. ClickPosition tells how many clicks of the sequence
// have matched so far, and goes back to 0 once the sequence is complete and the credits have been
// shown.
TEST_F(ZeltoAboutDlgTest, TheClickSequenceRestartsOnAWrongClickAndOpensTheCreditsOnce) {
  const std::vector<int32_t> right(ZeltoAboutDlg::kClickSequence,
                                   ZeltoAboutDlg::kClickSequence + ZeltoAboutDlg::kClickSequenceLength);
  // The cases below rely on a sequence that begins with a left click. The two searches start at
  // index 1 and have no bound, so the sequence must also hold a 1 and another 0 after its first
  // place.
  ASSERT_EQ(right.front(), 0);
  // Where a wrong click can come: a place whose value is 1 (the wrong 0 is a new first click)
  // and one whose value is 0 (the wrong 1 starts nothing).
  size_t oneAt = 1, zeroAt = 1;
  while (right[oneAt] != 1) ++oneAt;
  while (right[zeroAt] != 0) ++zeroAt;
  struct Case {
    const char* what;
    std::vector<int32_t> clicks;
    int32_t position;
    int32_t creditBoxes;
  };
  // Takes the clicks before the first 1, then a wrong 0. If a sequence began 0, 0, 1, the clicks
  // would be 0, 0, 0 and the position 1, not 2: the wrong click starts over and counts only as a
  // new first click.
  std::vector<int32_t> wrongZero(right.begin(), right.begin() + static_cast<std::ptrdiff_t>(oneAt));
  wrongZero.push_back(0);
  std::vector<int32_t> wrongOne(right.begin(), right.begin() + static_cast<std::ptrdiff_t>(zeroAt));
  wrongOne.push_back(1);
  std::vector<int32_t> afterWrong = wrongZero;  // then the rest of a whole sequence
  // The wrong 0 at the end of wrongZero already serves as the first click, so the rest is added
  // from the second one on.
  afterWrong.insert(afterWrong.end(), right.begin() + 1, right.end());
  std::vector<int32_t> twice = right;
  // Leaving out the last click shows that progress starts afresh after the credits: the second
  // round stops at 8 of 9 and opens no second box.
  twice.insert(twice.end(), right.begin(), right.end() - 1);
  const Case kCases[] = {
      {"the first three", {right.begin(), right.begin() + 3}, 3, 0},
      {"a right click to begin with", {1}, 0, 0},
      {"a wrong left click counts as the first", wrongZero, 1, 0},
      {"a wrong right click starts nothing", wrongOne, 0, 0},
      {"the sequence after a wrong left click", afterWrong, 0, 1},
      {"all nine", right, 0, 1},
      {"all nine, then all but the last", twice, ZeltoAboutDlg::kClickSequenceLength - 1, 1},
  };
  for (const Case& c : kCases) {
    ScopedVersionData data(kFullData, kTranslation);
    // A new dialog for each case starts with no clicks matched, so the cases do not affect each
    // other.
    ZeltoAboutDlg about(nullptr);
    ScriptedMessageBoxes boxes;
    for (int32_t i = 0; i < c.creditBoxes; ++i) boxes.Expect(kCredits, platform::kMbOk, platform::kIdOk);
    ScriptedDialogs script;
    script.Expect(kAboutDlgTemplateId, [&](DialogDriver& d) {
      const platform::Rect client = about.GetClientRect();
      // A point 3 pixels in from the bottom right corner is used as empty ground, so the clicks go
      // to the dialog itself and not to a control.
      const platform::Point empty{client.right - 3, client.bottom - 3};
      WindowDriver drive(about);
      for (int32_t click : c.clicks) {
        if (click == 0) drive.Click(empty);
        else drive.RightClick(empty);
      }
      EXPECT_EQ(about.ClickPosition(), c.position) << c.what;
      d.PressEnter();
    }, 1);
    EXPECT_EQ(about.Execute(), 1) << c.what;
    EXPECT_EQ(boxes.Pending(), 0u) << c.what;
    // Pending catches a credits box that never came, and the number shown catches one too many.
    ASSERT_EQ(boxes.Shown().size(), static_cast<size_t>(c.creditBoxes)) << c.what;
    for (const auto& shown : boxes.Shown()) EXPECT_EQ(shown.caption, "Programing Staff");
  }
}

TEST_F(ZeltoAboutDlgTest, TheCreditsNameAnEmptyProgramWithoutAnInternalName) {
  ScopedVersionData data(Without(kFullData, "InternalName"), kTranslation);
  ZeltoAboutDlg about(nullptr);
  ScriptedMessageBoxes boxes;
  // Cutting off the 7 characters of the name leaves a text that begins with the space before
  // "Version", which is what an empty name produces.
  boxes.Expect(std::string(kCredits).substr(std::string("KX6604B").size()), platform::kMbOk, platform::kIdOk);
  ScriptedDialogs script;
  script.Expect(kAboutDlgTemplateId, [&](DialogDriver& d) {
    const platform::Rect client = about.GetClientRect();
    WindowDriver drive(about);
    for (int32_t click : ZeltoAboutDlg::kClickSequence) {
      if (click == 0) drive.Click({client.right - 3, client.bottom - 3});
      else drive.RightClick({client.right - 3, client.bottom - 3});
    }
    d.PressEnter();
  }, 1);
  EXPECT_EQ(about.Execute(), 1);
  EXPECT_EQ(boxes.Pending(), 0u);
}

}  // namespace
