// The "Core No. Entry" window of the waveform preview: the texts of the core-number field's
// parts that take typed text (core number, test site, event number, notes), one row per part
// of the layout's one or two compositions. A pop-up placed on a character grid in code, with
// its own Tab ring; every change goes into the caller's block as it is typed, and the caller
// stores the block only when the window returns 1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Window.h"
#include "report/RptLayoutData.h"

class ZeltoTButton;
class ZeltoTEdit;

// Texts 0..9 by core-number item kind, then the site-1 and site-2 texts of the test site.
inline constexpr int32_t kCoreNoSite1Text = kCoreNoItemKinds;
inline constexpr int32_t kCoreNoSite2Text = kCoreNoItemKinds + 1;
using CoreNoTextBlock = char[kCoreNoItemKinds + 2][kCoreNoTextLength + 1];

enum NoInputControlId : int32_t {
  kNoInputOk = 101,
  kNoInputCancel = 102,
  kNoInputHelp = 103,
  kNoInputFirstEdit = 250,   // + part
  kNoInputFirstSite2 = 260,  // + part, the site-2 edit of a two-way test site
};
inline constexpr int32_t kNoInputParts = 6;

class ZeltoNoInputDlg : public platform::Window {
 public:
  // The parts and their kinds are those of the global report's layout.
  ZeltoNoInputDlg(platform::Window* parent, CoreNoTextBlock* block);
  ~ZeltoNoInputDlg() override;

  // Runs modally: 1 OK, 2 Cancel.
  int32_t Execute();

  // The parts shown, in order (0..2 the first set, 3..5 the second).
  const std::vector<int32_t>& ShownParts() const { return shown_; }
  int32_t PartCount() const { return static_cast<int32_t>(shown_.size()); }
  // The edit of a part (site 1, or 2 for the second edit of a two-way test site); null when
  // none was made.
  ZeltoTEdit* PartEdit(int32_t part, int32_t site) const;

  void SetupWindow() override;
  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;
  bool EvCommand(int32_t id) override;
  void EvChildNotify(int32_t childId, int32_t code) override;
  void EvCtlColor(platform::Window& control, int32_t kind, platform::Colour& text, platform::Colour& back) override;

 private:
  // Whether both sets are shown (a heading row between them).
  bool BothSets() const { return shown_.size() == kNoInputParts; }
  // The text of the part's edit went into the block.
  void Typed(int32_t part);
  void Fill();
  // The made edits that can take the focus, then the three buttons.
  std::vector<platform::Window*> FocusRing() const;
  void MoveFocus(platform::Window* from, bool back);

  CoreNoTextBlock* block_;
  std::vector<int32_t> shown_;
  int32_t kinds_[kNoInputParts] = {};
  std::string names_[kNoInputParts];  // of each part's kind
  bool twoWay_ = false;
  ZeltoTEdit* edits_[kNoInputParts][2] = {};
  ZeltoTButton* buttons_[3] = {};
  int32_t w_;
  int32_t h_;
  // Up until the edits show the block: their changes are not the user's yet.
  int32_t filling_ = 1;
};
