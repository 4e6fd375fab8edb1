/*
 * Builds the About box from a template registered during static initialisation, whose texts serve
 * until the version data replaces them. SetupWindow reads that data through a ProjectRCVersion of
 * its own and overwrites just the statics whose key is found. The logo is drawn in code at first
 * need and copied into a child window. Button releases run through Click, which keeps a position
 * in a fixed sequence and, once the sequence is complete, opens the credits box with a second
 * reading of the version data.
 */
#include "ui/ZeltoAboutDlg.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/GlobalObject.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "platform/DialogTemplate.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "platform/VersionInfo.h"
#include "platform/controls/Static.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/ImageDc.h"

namespace {

using platform::ControlKind;

// The texts stay when the program has no version data.
const platform::ControlTemplate kAboutControls[] = {
    {kAboutDescriptionId, ControlKind::Static, platform::kNoText, "OTDR Emulation Software", 45, 6, 132, 18,
     platform::kSsCentre},
    {kAboutVersionId, ControlKind::Static, platform::kNoText, "Version", 3, 29, 216, 9, platform::kSsCentre},
    {kAboutCopyrightId, ControlKind::Static, platform::kNoText, "Copyright", 3, 51, 216, 21, platform::kSsCentre},
    {kAboutSpecialBuildId, ControlKind::Static, platform::kNoText, "Release", 129, 81, 90, 12, platform::kSsRight},
    {kIdDlgOk, ControlKind::Button, 34, "OK", 91, 81, 40, 14, platform::kBsDefault},
};

const platform::DialogTemplate kAboutTemplate{
    kAboutDlgTemplateId, 43, "About", platform::kDsCaption | platform::kDsSysMenu | platform::kDsModalFrame,
    10, 23, 222, 104, kAboutControls, std::size(kAboutControls)};
const platform::DialogTemplateRegistration kAboutRegistration(kAboutTemplate);

constexpr int32_t kAboutCaptionText = 43;
constexpr char kCreditsCaption[] = "Programing Staff";
constexpr char kCreditsDate[] = "2026-12-31";
constexpr char kCreditsList[] =
    "Trace formats and analysis: the trace team\n"
    "Views, dialogs and printing: the viewer team\n"
    "Cable reports: the report team";

// Query uses one index for both platform::kVersionKeys and values_, so the two must have the same
// length. The order of KeyIndex is not checked here and has to follow that table by hand.
static_assert(std::size(platform::kVersionKeys) == ProjectRCVersion::kKeyCount);
// Indexes into the keys of the version data.
enum KeyIndex : size_t { kProductName, kProductVersion, kLegalCopyright, kSpecialBuild, kFileDescription,
                         kFileVersion, kInternalName };

// The logo: a trace falling away from a reflection, over the program's blue, with the fibre's end.
platform::Bitmap DrawLogo() {
  constexpr int32_t kWidth = 48;
  constexpr int32_t kHeight = 32;
  platform::Bitmap logo(kWidth, kHeight);
  platform::ImageDc dc(logo);
  const platform::Colour blue(0, 64, 128);
  const platform::Colour white(255, 255, 255);
  const platform::Colour amber(255, 192, 0);
  dc.FillRect(platform::Rect{0, 0, kWidth, kHeight}, platform::Brush{platform::BrushStyle::Solid, blue});
  dc.SelectPen(platform::Pen{platform::PenStyle::Solid, 1, white});
  const platform::Point trace[] = {{3, 10}, {10, 13}, {11, 3}, {13, 15}, {24, 19}, {25, 17}, {26, 21},
                                   {36, 25}, {37, 12}, {39, 28}, {45, 28}};
  dc.Polyline(trace, std::size(trace));
  dc.SelectPen(platform::Pen{platform::PenStyle::Solid, 1, amber});
  dc.MoveTo(platform::Point{37, 2});
  dc.LineTo(platform::Point{37, 31});
  return logo;
}

// A bitmap already registered under the id is used as it is; otherwise the drawn one is
// registered. The second lookup hands out the registered bitmap, not the temporary, and the caller
// checks it for null.
const platform::Bitmap* LogoBitmap() {
  if (!platform::FindBitmapResource(kAboutLogoBitmapId)) platform::RegisterBitmapResource(kAboutLogoBitmapId, DrawLogo());
  return platform::FindBitmapResource(kAboutLogoBitmapId);
}

}  // namespace

// --- ProjectRCVersion

ProjectRCVersion::ProjectRCVersion() {
  // Only a reader that has data is kept, so a null data_ is the one sign Query needs.
  auto data = std::make_unique<platform::VersionInfo>();
  if (!data->HasData()) return;
  translation_ = data->Translation();
  data_ = std::move(data);
}

// Defined here because the header only forward-declares VersionInfo, and unique_ptr needs the full
// type to delete it.
ProjectRCVersion::~ProjectRCVersion() = default;

bool ProjectRCVersion::Query(size_t key, const char** value) {
  if (!data_ || key >= kKeyCount) return false;
  char path[96];
  std::snprintf(path, sizeof path, "\\StringFileInfo\\%08x\\%s", static_cast<unsigned>(translation_),
                platform::kVersionKeys[key]);
  if (!data_->QueryValue(path, values_[key])) return false;
  if (value) *value = values_[key].c_str();
  return true;
}

bool ProjectRCVersion::QueryProductName(const char** value) { return Query(kProductName, value); }
bool ProjectRCVersion::QueryProductVersion(const char** value) { return Query(kProductVersion, value); }
bool ProjectRCVersion::QueryLegalCopyright(const char** value) { return Query(kLegalCopyright, value); }
bool ProjectRCVersion::QuerySpecialBuild(const char** value) { return Query(kSpecialBuild, value); }
bool ProjectRCVersion::QueryFileDescription(const char** value) { return Query(kFileDescription, value); }
bool ProjectRCVersion::QueryFileVersion(const char** value) { return Query(kFileVersion, value); }
bool ProjectRCVersion::QueryInternalName(const char** value) { return Query(kInternalName, value); }

std::string AboutDescriptionText(const char* description) {
  std::string text = description ? description : "";
  static constexpr char kTail[] = " for Windows";
  const size_t tail = std::strlen(kTail);
  // "OTDR Emulation Software for Windows" has 35 characters and the tail 12, so the blank at index
  // 23 becomes the line break.
  if (text.size() > tail && text.compare(text.size() - tail, tail, kTail) == 0) text[text.size() - tail] = '\n';
  return text;
}

// --- VektMarkWin

VektMarkWin::VektMarkWin(platform::Window* parent, int32_t x, int32_t y) : Window(parent) {
  // Without a valid bitmap source_ stays empty, and the window gets width and height 0 and paints
  // nothing.
  if (const platform::Bitmap* bitmap = LogoBitmap(); bitmap && bitmap->IsValid()) {
    logo_ = *bitmap;
    hasLogo_ = true;
    source_ = platform::Rect{0, 0, logo_.Width(), logo_.Height()};
  }
  SetStyle(platform::kWsChild | platform::kWsVisible);
  SetPlacement(x, y, source_.right, source_.bottom);
}

void VektMarkWin::Paint(platform::Dc& dc, bool, const platform::Rect&) {
  if (hasLogo_) dc.DrawBitmap(platform::Point{0, 0}, logo_);
}

// --- ZeltoAboutDlg

const int32_t ZeltoAboutDlg::kClickSequence[kClickSequenceLength] = {0, 1, 1, 0, 0, 1, 0, 1, 1};

ZeltoAboutDlg::ZeltoAboutDlg(platform::Window* parent, int32_t templateId) : ZeltoDialog(parent, templateId) {
  CreateOkButton();
  if (gZeltoLib) SetCaption(gZeltoLib->GetText(kAboutCaptionText));
  version_ = new platform::Static(this, kAboutVersionId);
  copyright_ = new platform::Static(this, kAboutCopyrightId);
  specialBuild_ = new platform::Static(this, kAboutSpecialBuildId);
  description_ = new platform::Static(this, kAboutDescriptionId);
  const int32_t cw = gZeltoResource ? gZeltoResource->GetCellWidth(0) : BaseUnits().x;
  const int32_t ch = gZeltoResource ? gZeltoResource->GetCellHeight(0) : BaseUnits().y;
  logo_ = new VektMarkWin(this, 2 * cw, ch);
}

void ZeltoAboutDlg::SetupWindow() {
  ZeltoDialog::SetupWindow();
  ProjectRCVersion version;
  const char* name = nullptr;
  const char* productVersion = nullptr;
  const char* text = nullptr;
  // Product name and product version only decide whether the line is set; neither text is shown.
  if (version.QueryProductName(&name) && version.QueryProductVersion(&productVersion) && gZeltoLib) {
    // The program's own short version, not the data's.
    char line[ZeltoLib::kVersionTextSize + 16];
    std::snprintf(line, sizeof line, "Version %s", gZeltoLib->GetVersionText());
    version_->SetText(line);
  }
  if (version.QueryLegalCopyright(&text)) copyright_->SetText(text);
  if (version.QuerySpecialBuild(&text)) specialBuild_->SetText(text);
  if (version.QueryFileDescription(&text)) description_->SetText(AboutDescriptionText(text).c_str());
}

void ZeltoAboutDlg::EvLButtonUp(uint32_t modKeys, const platform::Point& p) {
  // Counted before the base class sees the event, so the click that completes the sequence shows
  // the credits box first.
  Click(0);
  ZeltoDialog::EvLButtonUp(modKeys, p);
}

void ZeltoAboutDlg::EvRButtonUp(uint32_t modKeys, const platform::Point& p) {
  Click(1);
  ZeltoDialog::EvRButtonUp(modKeys, p);
}

// With 0, 1 taken the position is 2 and a 1 is due: a 0 instead sets it to 1, while a wrong 1 at
// any position sets it to 0.
void ZeltoAboutDlg::Click(int32_t value) {
  if (value != kClickSequence[clickPosition_]) {
    // A wrong click may itself begin a new attempt.
    clickPosition_ = value == kClickSequence[0] ? 1 : 0;
    return;
  }
  if (++clickPosition_ < kClickSequenceLength) return;
  // The ninth match raises the position to 9, past the end of the array, so it is reset before the
  // box opens.
  clickPosition_ = 0;
  ShowCredits();
}

void ZeltoAboutDlg::ShowCredits() {
  ProjectRCVersion version;
  // Stays empty when the key is missing, since a failed query leaves the pointer alone. Otherwise
  // it points into version, which has to live until the text is copied.
  const char* internalName = "";
  version.QueryInternalName(&internalName);
  const char* fullVersion = gZeltoLib ? gZeltoLib->GetFullVersionText() : "";
  std::string text(internalName);
  text += " Version ";
  text += fullVersion;
  text += "\n\n";
  text += kCreditsDate;
  text += "\n\n";
  text += kCreditsList;
  platform::ShowMessageBox(this, text.c_str(), kCreditsCaption, platform::kMbOk);
}
