/*
 * Builds one row per shown part of the core-number field and copies every typed change straight
 * into the caller's text block. The constructor reads the layout once and fixes kinds, names, rows
 * and edits; SetupWindow fills the edits, and Paint later draws the names beside them. Typing
 * comes in through EvChildNotify and Typed, while buttons and the Tab ring are served by
 * EvCommand. The constructor and Paint count rows separately by the same rule, so a change to one
 * must be made in the other or names and edits drift apart.
 */
#include "report/ZeltoNoInputDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/GlobalObject.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "dialogs/FileDialogRequest.h"
#include "platform/gdi/Dc.h"
#include "report/ReportData.h"
#include "ui/ZeltoControls.h"

namespace {

constexpr int32_t kGridFont = 1;
constexpr int32_t kBackground = 7;
constexpr int32_t kTextColour = 0;
constexpr int32_t kHelpTopic = 72;
enum : int32_t { kCaptionText = 271, kSite1Text = 274, kSite2Text = 275, kSecondSetText = 526 };
enum : int32_t { kCoreNumberKind = 0, kTestSiteKind = 1, kTotalLossKind = 2, kNoneKind = 9 };

const char* Text(int32_t id) { return gZeltoLib ? gZeltoLib->GetText(id) : ""; }

int32_t NameLength(const RptLayoutData& layout, int32_t kind) {
  return static_cast<int32_t>(std::strlen(layout.GetCoreNoItemName(kind, 0)));
}

// The bytes with the terminator an edit takes for that many characters; none when the name
// beside it leaves no room.
int32_t EditLimit(int32_t chars) { return chars > 0 ? chars + 1 : 0; }

}  // namespace

ZeltoNoInputDlg::ZeltoNoInputDlg(platform::Window* parent, CoreNoTextBlock* block)
    : platform::Window(parent), block_(block) {
  // The cell size is held at 1 or more, so no position or width computed from it collapses to
  // zero.
  w_ = gZeltoResource ? std::max(1, gZeltoResource->GetCellWidth(kGridFont)) : 8;
  h_ = gZeltoResource ? std::max(1, gZeltoResource->GetCellHeight(kGridFont)) : 16;
  const int32_t w = w_, h = h_, rowH = h + h / 2;
  SetStyle(platform::kWsPopup | platform::kWsVisible | platform::kWsCaption);
  SetBkgndColour(ZeltoResource::GetColor(kBackground));

  const ReportData* global = GlobalReportData();
  // Stands in when there is no global report, so the reads below need no null test.
  const RptLayoutData fallback;
  const RptLayoutData& r = global ? *global : fallback;
  for (int32_t i = 0; i < kNoInputParts; ++i) {
    // Parts 3..5 are items 0..2 of the second composition: part 4 reads its item 1.
    kinds_[i] = i < 3 ? r.GetCoreNoItem(i) : r.GetCoreNoItem2(i - 3);
    names_[i] = r.GetCoreNoItemName(kinds_[i], 0);
  }
  twoWay_ = global && global->GetMeasMode() == 1;
  // Event print 1 with wave order 1 shows parts 3..5, event print 1 with another order shows 0..5,
  // and without event print only 0..2 appear.
  const int32_t first = r.GetEventPrint() == 1 && r.GetWaveOrder() == 1 ? 3 : 0;
  const int32_t last = r.GetEventPrint() == 1 ? kNoInputParts : 3;
  for (int32_t i = first; i < last; ++i) shown_.push_back(i);

  const int32_t ids[3] = {kNoInputOk, kNoInputCancel, kNoInputHelp};
  for (int32_t b = 0; b < 3; ++b) buttons_[b] = new ZeltoTButton(this, ids[b], "", 40 * w, (1 + 2 * b) * h, 9 * w, rowH);

  // A row is two cell heights: row 0 starts at h, row 1 at 3 * h.
  int32_t row = 0;
  for (int32_t i : shown_) {
    if (i == 3 && BothSets()) row += 2;  // an empty row and the heading of the second set
    const int32_t k = kinds_[i];
    int32_t chars = 0;
    switch (k) {
      case kTotalLossKind:
      // The continue goes on with the next part: the row is used up, but edits_ stays null here,
      // which Fill, Typed and FocusRing test for.
      case kNoneKind: ++row; continue;
      // Name and typed text share 19 characters, or 15 for the core number. A 7-character name
      // leaves a test site 12, which EditLimit turns into 13 with the terminator.
      case kTestSiteKind: chars = 19 - NameLength(r, k); break;
      case kCoreNumberKind: chars = 15 - NameLength(r, k); break;
      default: chars = RptLayoutData::GetCoreNoItemClass(k) == 1 ? kCoreNoTextLength : 19 - NameLength(r, k); break;
    }
    edits_[i][0] = new ZeltoTEdit(this, kNoInputFirstEdit + i, "", 16 * w, (2 * row + 1) * h, 21 * w, rowH,
                                  EditLimit(chars));
    // The site-2 edit takes the next row. Its id is offset by the same part number, so a change in
    // either edit leads back to this part.
    if (k == kTestSiteKind && twoWay_) {
      ++row;
      edits_[i][1] = new ZeltoTEdit(this, kNoInputFirstSite2 + i, "", 16 * w, (2 * row + 1) * h, 21 * w, rowH,
                                    EditLimit(chars));
    }
    ++row;
  }
  // At least three parts are shown, so the height is 9 * h or more and reaches past the help
  // button, which starts at 5 * h.
  SetPlacement(0, 0, 51 * w, (2 * row + 3) * h);
}

ZeltoNoInputDlg::~ZeltoNoInputDlg() = default;

int32_t ZeltoNoInputDlg::Execute() { return platform::Window::Execute(); }

// Any site other than 2 means the first edit.
ZeltoTEdit* ZeltoNoInputDlg::PartEdit(int32_t part, int32_t site) const {
  if (part < 0 || part >= kNoInputParts) return nullptr;
  return edits_[part][site == 2 ? 1 : 0];
}

void ZeltoNoInputDlg::SetupWindow() {
  platform::Window::SetupWindow();
  SetCaption(Text(kCaptionText));
  const int32_t captions[3] = {34, 35, 36};
  for (int32_t b = 0; b < 3; ++b) buttons_[b]->SetText(Text(captions[b]));
  Fill();
  // OK has the focus at the start, so pressing Enter at once accepts the texts as they are.
  buttons_[0]->SetFocus();
  CenterWindowOnScreen(*this);
  const platform::Rect outer = GetWindowRect();
  // If centring put the top edge above the screen, the window moves down to 0 with its left edge
  // and size unchanged, which keeps the caption in reach.
  if (outer.top < 0)
    SetWindowPos(platform::ZOrder::Top, outer.left, 0, 0, 0,
                 platform::kSwpNoSize | platform::kSwpNoZOrder | platform::kSwpNoActivate);
  if (gZeltoResource)
    for (auto& pair : edits_)
      for (ZeltoTEdit* e : pair)
        if (e) e->SetWindowFont(gZeltoResource->GetFont(kGridFont));
}

void ZeltoNoInputDlg::Fill() {
  // While this is 1, Typed returns at once, so a change notice raised by SetText is not written
  // back into the block.
  filling_ = 1;
  std::vector<int32_t> seen;
  for (int32_t i : shown_) {
    const int32_t k = kinds_[i];
    // Tested before the kind joins the list, so the first edit of a kind stays enabled. With kinds
    // 0, 3, 0 the third edit is disabled.
    const bool repeated = std::find(seen.begin(), seen.end(), k) != seen.end();
    seen.push_back(k);
    if (k == kTotalLossKind || k == kNoneKind || !edits_[i][0] || !block_) continue;
    // A kind shown twice is typed where it shows first; the later edit only shows the text.
    if (k == kTestSiteKind) {
      edits_[i][0]->SetText((*block_)[kCoreNoSite1Text]);
      edits_[i][0]->EnableWindow(!repeated);
      if (edits_[i][1]) {
        edits_[i][1]->SetText((*block_)[kCoreNoSite2Text]);
        edits_[i][1]->EnableWindow(!repeated);
      }
    } else if (k >= 0 && k < kCoreNoItemKinds) {
      // For these kinds the kind itself is the index of the text in the block.
      edits_[i][0]->SetText((*block_)[k]);
      edits_[i][0]->EnableWindow(!repeated);
    }
  }
  filling_ = 0;
}

// Stores the whole current text of the part, not the single change. For a test site both site
// texts are written, whichever of the two edits was typed in.
void ZeltoNoInputDlg::Typed(int32_t part) {
  if (filling_ == 1 || !block_ || part < 0 || part >= kNoInputParts || !edits_[part][0]) return;
  const int32_t k = kinds_[part];
  auto store = [&](int32_t slot, const ZeltoTEdit& edit) {
    const std::string text = CutToCharacters(edit.GetText(), kCoreNoTextLength);
    // The copy is bounded by the slot's size and is terminated even when the text fills it.
    std::snprintf((*block_)[slot], sizeof (*block_)[slot], "%s", text.c_str());
  };
  if (k == kTestSiteKind) {
    store(kCoreNoSite1Text, *edits_[part][0]);
    if (edits_[part][1]) store(kCoreNoSite2Text, *edits_[part][1]);
  } else if (k >= 0 && k < kCoreNoItemKinds && k != kTotalLossKind && k != kNoneKind) {
    store(k, *edits_[part][0]);
  }
}

void ZeltoNoInputDlg::EvChildNotify(int32_t childId, int32_t code) {
  if (code != platform::kEnChange) return platform::Window::EvChildNotify(childId, code);
  // Both id ranges lead to the same part numbers: 254 and 264 are both part 4.
  if (childId >= kNoInputFirstEdit && childId < kNoInputFirstEdit + kNoInputParts)
    Typed(childId - kNoInputFirstEdit);
  else if (childId >= kNoInputFirstSite2 && childId < kNoInputFirstSite2 + kNoInputParts)
    Typed(childId - kNoInputFirstSite2);
}

// The buttons are added whatever the edits are, so the ring is never empty.
std::vector<platform::Window*> ZeltoNoInputDlg::FocusRing() const {
  std::vector<platform::Window*> ring;
  for (int32_t i = 0; i < kNoInputParts; ++i)
    for (ZeltoTEdit* e : edits_[i])
      // A disabled edit cannot take the focus; the ring passes it by.
      if (e && e->IsWindowEnabled()) ring.push_back(e);
  for (ZeltoTButton* b : buttons_) ring.push_back(b);
  return ring;
}

void ZeltoNoInputDlg::MoveFocus(platform::Window* from, bool back) {
  const std::vector<platform::Window*> ring = FocusRing();
  const auto at = std::find(ring.begin(), ring.end(), from);
  if (at == ring.end()) return;
  const size_t n = ring.size();
  const size_t i = static_cast<size_t>(at - ring.begin());
  // The indices are unsigned, so n is added before 1 is taken away: with five entries, going back
  // from 0 gives (0 + 5 - 1) % 5 = 4.
  ring[back ? (i + n - 1) % n : (i + 1) % n]->SetFocus();
}

bool ZeltoNoInputDlg::EvCommand(int32_t id) {
  auto* reporting = dynamic_cast<ZeltoControlEventType*>(ChildWithId(id));
  if (!reporting) return false;
  const int32_t kind = reporting->GetEventType();
  if (kind == CeTab || kind == CeShiftTab) {
    MoveFocus(ChildWithId(id), kind == CeShiftTab);
    return true;
  }
  // A button acts on CeNone and CeEnter; the other kinds that get here are answered as handled
  // without any effect.
  if (kind != CeNone && kind != CeEnter) return true;  // Esc does nothing
  switch (id) {
    case kNoInputOk: EndModal(1); break;
    case kNoInputCancel: EndModal(2); break;
    case kNoInputHelp:
      if (gZeltoLib) gZeltoLib->ShowHelp(this, kHelpTopic);
      break;
    default: break;  // Enter in an edit does nothing
  }
  return true;
}

void ZeltoNoInputDlg::Paint(platform::Dc& dc, bool, const platform::Rect&) {
  if (gZeltoResource) dc.SelectFont(gZeltoResource->GetFont(kGridFont));
  dc.SetTextColour(ZeltoResource::GetColor(kTextColour));
  dc.SetBackColour(ZeltoResource::GetColor(kBackground));
  dc.SetBackMode(platform::BackMode::Opaque);
  dc.SetTextAlign(platform::kAlignLeft | platform::kAlignTop);
  const int32_t x = 2 * w_, h = h_;
  int32_t row = 0;
  // Walks the rows as the constructor did. With three rows above it, the second set's heading lies
  // at 9 * h and its first name at 11 * h, level with the first edit.
  for (int32_t i : shown_) {
    if (i == 3 && BothSets()) {
      dc.TextOut({x, (2 * row + 3) * h}, Text(kSecondSetText), -1);
      row += 2;
    }
    const int32_t k = kinds_[i];
    if (k == kTestSiteKind) {
      const std::string site1 = names_[i] + Text(kSite1Text);
      dc.TextOut({x, (2 * row + 1) * h}, site1.c_str(), -1);
      if (twoWay_) {
        const std::string site2 = names_[i] + Text(kSite2Text);
        dc.TextOut({x, (2 * row + 3) * h}, site2.c_str(), -1);
        ++row;
      }
    } else if (k != kNoneKind) {
      dc.TextOut({x, (2 * row + 1) * h}, names_[i].c_str(), -1);
    }
    ++row;
  }
}

void ZeltoNoInputDlg::EvCtlColor(platform::Window& control, int32_t kind, platform::Colour& text,
                                 platform::Colour& back) {
  platform::Window::EvCtlColor(control, kind, text, back);
  // Set after the base call so that it wins for buttons and statics; the text colour and the other
  // control kinds keep what the base chose.
  if (kind == platform::kCtlColorButton || kind == platform::kCtlColorStatic) back = ZeltoResource::GetColor(kBackground);
}
