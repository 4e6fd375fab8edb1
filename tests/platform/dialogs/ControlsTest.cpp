// The controls' own rules: byte limits in CP932, the sorted order, radio groups, colours asked
// of the parent, list rows and owner drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Static.h"
#include "platform/gdi/Dc.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/WindowDriver.h"

namespace {

using platform::ControlKind;
using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;

// --- Typing in Japanese against a byte limit

const platform::ControlTemplate kTwoEdits[] = {
    {201, ControlKind::Edit, platform::kNoText, "", 5, 5, 90, 12, 0},
    {202, ControlKind::Edit, platform::kNoText, "", 5, 20, 90, 12, 0},
    {1, ControlKind::Button, platform::kNoText, "OK", 100, 5, 40, 14, platform::kBsDefault},
};
const platform::DialogTemplate kTwoEditsDialog{9102, platform::kNoText, "Edits", platform::kDsCaption, 0, 0, 150, 40,
                                               kTwoEdits, std::size(kTwoEdits)};
const platform::DialogTemplateRegistration kTwoEditsRegistration(kTwoEditsDialog);

class LimitedEdits : public platform::Dialog {
 public:
  LimitedEdits() : Dialog(nullptr, 9102) {
    // Bound by id in the constructor, as a dialog's code does; the template places them.
    wide_ = new platform::Edit(this, 201, 7);  // 6 bytes
    narrow_ = new platform::Edit(this, 202, 6);  // 5 bytes
  }
  platform::Edit* wide_;
  platform::Edit* narrow_;
};

std::string Cp932(const char* utf8) { return platform::Utf8ToCp932(utf8); }

TEST(Controls, TheTextLimitCountsCp932BytesAndRefusesWholeCharacters) {
  LimitedEdits dialog;
  ScriptedDialogs script;
  script.Expect(9102, [&](DialogDriver& d) {
    EXPECT_EQ(dialog.wide_->TextLimit(), 7);
    d.Type(201, "日本語");  // 3 double-byte characters: 6 bytes fit
    EXPECT_EQ(d.Text(201), Cp932("日本語"));
    d.Type(201, "a");
    EXPECT_EQ(d.Text(201), Cp932("日本語"));
    d.Type(202, "日本語");  // the third one would need bytes 5 and 6 of 5
    EXPECT_EQ(d.Text(202), Cp932("日本"));
    d.Type(202, "a");  // one byte is left
    EXPECT_EQ(d.Text(202), Cp932("日本a"));
    d.Paste(202, "xy");  // over the whole text
    EXPECT_EQ(d.Text(202), "xy");
    d.Paste(202, "ab日本");  // 6 bytes: refused whole, not cut to "ab日"
    EXPECT_EQ(d.Text(202), "xy");
    d.Paste(202, "ｱｲｳｴｵ");  // half-width katakana: one byte each
    EXPECT_EQ(d.Text(202), Cp932("ｱｲｳｴｵ"));
    // Code sets what it likes; the limit is the user's.
    d.SetText(202, Cp932("日本語テキスト"));
    EXPECT_EQ(d.Text(202), Cp932("日本語テキスト"));
    d.PressEnter();
  }, 1);
  EXPECT_EQ(dialog.Execute(), 1);
}

// --- The sorted order

TEST(Controls, SortedListsFoldAsciiCaseAndKeepDoubleByteCharactersWhole) {
  // Filled in this order; where each lands follows CompareNoCase, equal items keep their order.
  const std::vector<std::string> input = {
      "beta", "Alpha", "ALPHA", "alpha", "_x", "10.TRA", "2.TRA",
      Cp932("ア"),  // 0x83 0x41: its trail byte is 'A', which must not fold with "a"
      Cp932("ャ"),  // 0x83 0x61: trail byte 'a'
      Cp932("日本"), Cp932("ｱ"), "Zeta",
  };
  const std::vector<std::string> expected = {
      "10.TRA", "2.TRA", "Alpha", "ALPHA", "alpha", "beta", "Zeta", "_x",
      Cp932("ア"), Cp932("ャ"), Cp932("日本"), Cp932("ｱ"),
  };
  std::vector<std::string> sorted;
  for (const std::string& s : input) sorted.insert(sorted.begin() + platform::SortedInsertIndex(sorted, s), s);
  EXPECT_EQ(sorted, expected);

  // A hidden list box sorts the same (the way a folder's names are put in order), also before it
  // has ever been shown.
  platform::Window owner;
  platform::ListBox sorter(&owner, 300, 0, 0, 10, 10, platform::kLbsSort | platform::kCsHidden);
  for (const std::string& s : input) sorter.AddString(s.c_str());
  std::vector<std::string> listed;
  for (int32_t i = 0; i < sorter.GetCount(); ++i) listed.push_back(sorter.GetString(i));
  EXPECT_EQ(listed, expected);
  ASSERT_TRUE(owner.Create());
  EXPECT_FALSE(sorter.IsWindowVisible());
  EXPECT_EQ(sorter.AddString("b"), 5);  // after "alpha", before "beta"
}

// --- Radio groups, disabling, colours

enum : int32_t { kGroup1 = 401, kRadio11, kRadio12, kGroup2, kRadio21, kRadio22, kLabel = 410, kText = 411, kPlainList = 412,
       kHidden = 413 };

const platform::ControlTemplate kGroups[] = {
    {kGroup1, ControlKind::GroupBox, platform::kNoText, "One", 5, 5, 60, 34, 0},
    {kRadio11, ControlKind::RadioButton, platform::kNoText, "1a", 10, 14, 50, 10, 0},
    {kRadio12, ControlKind::RadioButton, platform::kNoText, "1b", 10, 26, 50, 10, 0},
    {kGroup2, ControlKind::GroupBox, platform::kNoText, "Two", 70, 5, 60, 34, 0},
    {kRadio21, ControlKind::RadioButton, platform::kNoText, "2a", 75, 14, 50, 10, 0},
    {kRadio22, ControlKind::RadioButton, platform::kNoText, "2b", 75, 26, 50, 10, 0},
    {kLabel, ControlKind::Static, platform::kNoText, "", 5, 45, 40, 10, 0},
    {kText, ControlKind::Edit, platform::kNoText, "", 50, 45, 40, 12, 0},
    {kPlainList, ControlKind::ListBox, platform::kNoText, nullptr, 95, 45, 40, 30, 0},
    {kHidden, ControlKind::Static, platform::kNoText, "Hidden", 5, 80, 60, 10, platform::kCsHidden},
    {1, ControlKind::Button, platform::kNoText, "OK", 5, 62, 40, 14, platform::kBsDefault},
};
const platform::DialogTemplate kGroupsDialog{9103, platform::kNoText, "Groups", platform::kDsCaption, 0, 0, 140, 95,
                                             kGroups, std::size(kGroups)};
const platform::DialogTemplateRegistration kGroupsRegistration(kGroupsDialog);

constexpr platform::Colour kGrey{192, 192, 192};

// Grey for the dialog and its statics and buttons, the system's colours for edits and lists.
class GreyDialog : public platform::Dialog {
 public:
  GreyDialog() : Dialog(nullptr, 9103) {}
  void EvCtlColor(platform::Window&, int32_t kind, platform::Colour&, platform::Colour& back) override {
    asked.push_back(kind);
    if (kind != platform::kCtlColorEdit && kind != platform::kCtlColorListBox && kind != platform::kCtlColorScrollBar)
      back = kGrey;
  }
  std::vector<int32_t> asked;
};

template <class T>
T& ControlOf(platform::Window& dialog, int32_t id) {
  return *dynamic_cast<T*>(dialog.ChildWithId(id));
}

TEST(Controls, RadioGroupsAreTheirTemplateRunsAndKeepTheirChecksWhenDisabled) {
  GreyDialog dialog;
  ScriptedDialogs script;
  script.Expect(9103, [&](DialogDriver& d) {
    d.Click(kRadio12);
    d.Click(kRadio21);
    EXPECT_TRUE(d.IsChecked(kRadio12));
    EXPECT_TRUE(d.IsChecked(kRadio21));
    d.Click(kRadio12);  // clicking the checked one keeps it checked
    EXPECT_TRUE(d.IsChecked(kRadio12));
    d.Click(kRadio11);
    EXPECT_FALSE(d.IsChecked(kRadio12));
    EXPECT_TRUE(d.IsChecked(kRadio21)) << "the other group is left alone";
    // Code may clear every radio button of a group.
    ControlOf<platform::RadioButton>(dialog, kRadio11).SetCheck(platform::kUnchecked);
    EXPECT_FALSE(d.IsChecked(kRadio11));
    EXPECT_FALSE(d.IsChecked(kRadio12));
    // A disabled group shows its checks and keeps them.
    for (int32_t id : {kGroup2, kRadio21, kRadio22}) dialog.ChildWithId(id)->EnableWindow(false);
    d.Click(kRadio22);
    EXPECT_FALSE(d.IsEnabled(kRadio22));
    EXPECT_TRUE(d.IsChecked(kRadio21));
    EXPECT_FALSE(d.IsChecked(kRadio22));
    d.PressEnter();
  }, 1);
  EXPECT_EQ(dialog.Execute(), 1);
}

platform::Colour PixelAt(const platform::Bitmap& b, int32_t x, int32_t y) { return b.PixelAt(x, y); }

TEST(Controls, EachControlAsksItsParentForItsColours) {
  GreyDialog dialog;
  ScriptedDialogs script;
  script.Expect(9103, [&](DialogDriver& d) {
    const platform::Bitmap shot = d.Grab();
    // A spot of the dialog with no control, the inside of the empty static, of the edit, of the list.
    const platform::Rect label = d.Place(kLabel);
    const platform::Rect edit = d.Place(kText);
    const platform::Rect list = d.Place(kPlainList);
    const platform::Rect ok = d.Place(1);
    EXPECT_EQ(PixelAt(shot, ok.right + 4, ok.top + 4), kGrey);
    EXPECT_EQ(PixelAt(shot, label.left + 3, label.top + 3), kGrey);
    const platform::Colour white{255, 255, 255};
    EXPECT_EQ(PixelAt(shot, edit.left + 4, (edit.top + edit.bottom) / 2), white);
    EXPECT_EQ(PixelAt(shot, (list.left + list.right) / 2, (list.top + list.bottom) / 2), white);
    // A control the template hides stays hidden when the dialog shows.
    EXPECT_FALSE(d.IsVisible(kHidden));
    const platform::Rect hidden = d.Place(kHidden);
    for (int32_t x = hidden.left; x < hidden.right; ++x)
      ASSERT_EQ(PixelAt(shot, x, (hidden.top + hidden.bottom) / 2), kGrey) << x;
    d.PressEnter();
  }, 1);
  EXPECT_EQ(dialog.Execute(), 1);
  // The dialog itself first, then each control in template order, by its kind.
  const std::vector<int32_t> expected = {
      platform::kCtlColorDialog, platform::kCtlColorButton, platform::kCtlColorButton, platform::kCtlColorButton,
      platform::kCtlColorButton, platform::kCtlColorButton, platform::kCtlColorButton, platform::kCtlColorStatic,
      platform::kCtlColorEdit,   platform::kCtlColorListBox, platform::kCtlColorStatic, platform::kCtlColorButton};
  EXPECT_EQ(dialog.asked, expected);
}

// --- Rows of lists, owner drawing, run-time captions

// Paints each row as a bar of its own colour and records what it was asked.
class BarList : public platform::ListBox {
 public:
  using ListBox::ListBox;
  void DrawItem(platform::Dc& dc, const platform::DrawItemInfo& item) override {
    asked.push_back(item);
    const platform::Colour c = item.index == 0 ? platform::Colour(255, 0, 0) : platform::Colour(0, 0, 255);
    dc.FillRect(platform::Rect{item.rect.left + 2, item.rect.top + 1, item.rect.right - 2, item.rect.bottom - 1},
                platform::Brush{platform::BrushStyle::Solid, c});
  }
  std::vector<platform::DrawItemInfo> asked;
};

class Swatches : public platform::ComboBox {
 public:
  using ComboBox::ComboBox;
  void DrawItem(platform::Dc& dc, const platform::DrawItemInfo& item) override {
    if (item.comboFace) faces.push_back(item.index);
    const platform::Colour c = item.index == 1 ? platform::Colour(0, 160, 0) : platform::Colour(200, 200, 0);
    dc.FillRect(platform::Rect{item.rect.left + 3, item.rect.top + 3, item.rect.right - 3, item.rect.bottom - 3},
                platform::Brush{platform::BrushStyle::Solid, c});
  }
  std::vector<int32_t> faces;
};

// A window made in code that runs modally: lists and a combo box placed in pixels.
class RowsWindow : public platform::Window {
 public:
  RowsWindow() {
    SetStyle(platform::kWsPopup | platform::kWsCaption);
    SetPlacement(0, 0, 320, 200);
    list = new platform::ListBox(this, 501, 10, 10, 120, 90);
    bars = new BarList(this, 502, 140, 10, 100, 60, platform::kLbsOwnerDrawFixed);
    swatches = new Swatches(this, 503, 140, 80, 100, 120, platform::kCbsOwnerDrawFixed);
    button = new platform::Button(this, 504, "Edit", 250, 10, 60, 24);
  }
  void SetupWindow() override {
    Window::SetupWindow();
    for (int i = 0; i < 30; ++i) list->AddString(("row " + std::to_string(i)).c_str());
    bars->AddString("");
    bars->AddString("");
    for (int i = 0; i < 3; ++i) swatches->AddString("");
    swatches->SetSelIndex(1);
  }
  bool EvCommand(int32_t id) override {
    if (id == 504) {
      button->SetText("Exit");  // a caption changed while the window runs
      return true;
    }
    return false;
  }
  platform::ListBox* list;
  BarList* bars;
  Swatches* swatches;
  platform::Button* button;
};

TEST(Controls, ListRowsScrollAndOwnerDrawnRowsDrawThemselves) {
  RowsWindow window;
  ScriptedDialogs script;
  script.ExpectWindow("RowsWindow", [&](DialogDriver& d) {
    platform::ListBox& list = *window.list;
    const int32_t h = list.GetItemHeight();
    EXPECT_GT(h, 10);
    EXPECT_EQ(list.GetItemRect(1).top - list.GetItemRect(0).top, h);
    EXPECT_EQ(list.GetTopIndex(), 0);
    list.MakeVisible(20);
    const int32_t top = list.GetTopIndex();
    EXPECT_GT(top, 0);
    const platform::Rect row20 = list.GetItemRect(20);
    EXPECT_LE(row20.bottom, list.GetClientRect().bottom) << "row 20 is shown whole";
    EXPECT_EQ(row20.top - list.GetItemRect(top).top, (20 - top) * h);
    EXPECT_EQ(list.SetTopIndex(5), 5);
    EXPECT_EQ(list.GetTopIndex(), 5);
    EXPECT_EQ(list.GetHorizontalExtent(), 0);
    const platform::Rect row5 = list.GetItemRect(5);
    EXPECT_GE(row5.right - row5.left, list.GetClientRect().right * 3 / 4) << "a row spans the list beside its bar";
    list.SetHorizontalExtent(500);
    EXPECT_EQ(list.GetItemRect(5).right - list.GetItemRect(5).left, 500);

    // Owner-drawn rows and the owner-drawn face of the closed combo box.
    const platform::Bitmap shot = d.Grab();
    const platform::Rect bars = d.Place(502);
    const platform::Rect bar0 = window.bars->GetItemRect(0);
    const platform::Rect bar1 = window.bars->GetItemRect(1);
    EXPECT_EQ(PixelAt(shot, bars.left + (bar0.left + bar0.right) / 2, bars.top + (bar0.top + bar0.bottom) / 2),
              platform::Colour(255, 0, 0));
    EXPECT_EQ(PixelAt(shot, bars.left + (bar1.left + bar1.right) / 2, bars.top + (bar1.top + bar1.bottom) / 2),
              platform::Colour(0, 0, 255));
    ASSERT_FALSE(window.bars->asked.empty());
    EXPECT_EQ(window.bars->asked.back().rect.bottom - window.bars->asked.back().rect.top,
              window.bars->GetItemHeight());
    const platform::Rect combo = d.Place(503);
    EXPECT_LT(combo.bottom - combo.top, 60) << "closed, the box is as high as its font needs";
    EXPECT_EQ(PixelAt(shot, (combo.left + combo.right) / 2 - 10, (combo.top + combo.bottom) / 2),
              platform::Colour(0, 160, 0));
    ASSERT_FALSE(window.swatches->faces.empty());
    EXPECT_EQ(window.swatches->faces.back(), 1);

    d.Click(504);
    EXPECT_EQ(d.Text(504), "Exit");
    window.EndModal(3);
  }, 3);
  EXPECT_EQ(window.Execute(), 3);
}

// --- Controls made in code on a window that is not a dialog

class RightClickList : public platform::ListBox {
 public:
  using ListBox::ListBox;
  void EvRButtonDown(uint32_t, const platform::Point& p) override { rightAt.push_back(p); }
  std::vector<platform::Point> rightAt;
};

class Pane : public platform::Window {
 public:
  Pane() {
    SetStyle(platform::kWsPopup | platform::kWsCaption);
    SetPlacement(0, 0, 360, 220);
    auto* orderBox = new platform::GroupBox(this, 800, "Order", 10, 10, 150, 70);
    auto* sortBox = new platform::GroupBox(this, 803, "Sort", 10, 90, 150, 70);
    new platform::RadioButton(this, 801, "Auto", 20, 30, 120, 20, orderBox);
    new platform::RadioButton(this, 804, "Ascending", 20, 110, 120, 20, sortBox);
    new platform::RadioButton(this, 802, "Manual", 20, 52, 120, 20, orderBox);
    new platform::RadioButton(this, 805, "Descending", 20, 132, 120, 20, sortBox);
    list = new RightClickList(this, 200, 180, 10, 160, 150);
    editor = new platform::Edit(this, 401, "", 0, 0, 10, 10, 5, platform::kCsHidden | platform::kEsCentre);
    editor->SetFilter("0-9");
  }
  void SetupWindow() override {
    Window::SetupWindow();
    for (const char* s : {"1", "2", "3", "4"}) list->AddString(s);
    list->SetSelIndex(1);
  }
  RightClickList* list;
  platform::Edit* editor;
};

// A control destroyed and made again has a new widget; the old one goes later, with the event
// loop. Neither the old widget's going nor the control's own going may reach the other.
TEST(Controls, AControlMadeAgainOutlivesItsOldWidgetAndGoesBeforeIt) {
  struct Case {
    const char* what;
    std::function<platform::Control*(platform::Window*)> make;
  };
  const Case kCases[] = {
      {"edit", [](platform::Window* p) { return new platform::Edit(p, 301, "first", 5, 5, 100, 20, 0); }},
      {"list box", [](platform::Window* p) { return new platform::ListBox(p, 302, 5, 5, 100, 60); }},
      {"combo box", [](platform::Window* p) { return new platform::ComboBox(p, 303, 5, 5, 100, 60); }},
  };
  platform::Window top(nullptr);
  top.SetStyle(platform::kWsPopup | platform::kWsVisible);
  top.SetPlacement(0, 0, 200, 100);
  ASSERT_TRUE(top.Create());
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Made again while the old widget still waits for the loop, and the old widget goes first.
    platform::Control* kept = c.make(&top);
    ASSERT_TRUE(kept->Create());
    kept->Destroy();
    ASSERT_TRUE(kept->Create());
    platform::testing::WindowDriver::Drain();
    kept->SetText("second");
    if (auto* edit = dynamic_cast<platform::Edit*>(kept)) EXPECT_EQ(edit->GetText(), "second");
    delete kept;
    // Made again, then the control goes before its old widget does.
    platform::Control* gone = c.make(&top);
    ASSERT_TRUE(gone->Create());
    gone->Destroy();
    ASSERT_TRUE(gone->Create());
    delete gone;
    platform::testing::WindowDriver::Drain();
  }
  top.Destroy();
}

TEST(Controls, ControlsMadeInCodeGroupByTheirGroupBoxAndAnEditorOpensOverARow) {
  Pane pane;
  ScriptedDialogs script;
  script.ExpectWindow("Pane", [&](DialogDriver& d) {
    d.Click(801);
    d.Click(804);
    d.Click(802);
    EXPECT_FALSE(d.IsChecked(801));
    EXPECT_TRUE(d.IsChecked(802));
    EXPECT_TRUE(d.IsChecked(804)) << "its own group box holds the other group";
    d.Click(805);
    EXPECT_FALSE(d.IsChecked(804));
    EXPECT_TRUE(d.IsChecked(802));

    // A right click reaches the list's handler and leaves the selection.
    const platform::Rect row3 = pane.list->GetItemRect(3);
    platform::testing::WindowDriver(*pane.list).RightClick(platform::Point{row3.left + 5, row3.top + 2});
    EXPECT_EQ(d.Selection(200), std::vector<int32_t>{1});
    ASSERT_EQ(pane.list->rightAt.size(), 1u);
    EXPECT_EQ(pane.list->rightAt[0].y, row3.top + 2);

    // The hidden editor over row 2, one pixel taller, its text all selected.
    EXPECT_FALSE(d.IsVisible(401));
    const platform::Rect list = d.Place(200);
    const platform::Rect row2 = pane.list->GetItemRect(2);
    pane.editor->MoveWindow(list.left + row2.left, list.top + row2.top, row2.right - row2.left,
                            row2.bottom - row2.top + 1);
    pane.editor->ShowWindow(platform::kSwShow);
    pane.editor->SetText("3");
    pane.editor->SetFocus();
    pane.editor->SetSelection(0, -1);
    int32_t from = -1, to = -1;
    pane.editor->GetSelection(from, to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 1);
    EXPECT_TRUE(d.IsVisible(401));
    EXPECT_EQ(d.Place(401).top, list.top + row2.top);
    EXPECT_EQ(d.FocusId(), 401);
    d.Type(401, "4x9");  // over the selection; the letter is refused
    EXPECT_EQ(d.Text(401), "49");
    // Centred: as much room left of the digits as right of them.
    const platform::Bitmap shot = d.Grab();
    const platform::Rect place = d.Place(401);
    int32_t first = -1, last = -1;
    for (int32_t x = place.left + 3; x < place.right - 3; ++x)
      for (int32_t y = place.top + 2; y < place.bottom - 2; ++y) {
        const platform::Colour c = shot.PixelAt(x, y);
        if (c.r + c.g + c.b < 200) {
          if (first < 0) first = x;
          last = x;
        }
      }
    ASSERT_GE(first, 0);
    EXPECT_NEAR(first - place.left, place.right - 1 - last, 4);
    pane.EndModal(1);
  }, 1);
  EXPECT_EQ(pane.Execute(), 1);
}

}  // namespace

namespace {

const platform::ControlTemplate kGreyedRows[] = {
    {701, ControlKind::Static, platform::kNoText, "MMMMMM", 5, 5, 60, 10, platform::kCsDisabled | platform::kSsNoWrap},
    {702, ControlKind::Static, platform::kNoText, "MMMMMM", 5, 20, 60, 10, platform::kSsNoWrap},
    {1, ControlKind::Button, platform::kNoText, "OK", 5, 35, 40, 14, platform::kBsDefault},
};
const platform::DialogTemplate kGreyedDialog{9177, platform::kNoText, "Greyed", platform::kDsCaption, 0, 0, 80, 55,
                                             kGreyedRows, std::size(kGreyedRows)};
const platform::DialogTemplateRegistration kGreyedRegistration(kGreyedDialog);

class GreyedDialog : public platform::Dialog {
 public:
  GreyedDialog() : Dialog(nullptr, 9177) {}
  void EvCtlColor(platform::Window&, int32_t, platform::Colour& text, platform::Colour& back) override {
    text = platform::Colour{0, 0, 0};
    back = kGrey;
  }
};

// The darkest grey level of the text inside a control's rectangle.
int DarkestIn(const platform::Bitmap& shot, const platform::Rect& r) {
  int darkest = 255;
  for (int32_t y = r.top; y < r.bottom; ++y)
    for (int32_t x = r.left; x < r.right; ++x) {
      const platform::Colour c = shot.PixelAt(x, y);
      darkest = std::min(darkest, (c.r + c.g + c.b) / 3);
    }
  return darkest;
}

}  // namespace

TEST(Controls, AColouredControlShowsGreyTextOnlyWhileDisabled) {
  GreyedDialog dialog;
  ScriptedDialogs script;
  script.Expect(9177, [&](DialogDriver& d) {
    const platform::Rect made = d.Place(701), other = d.Place(702);
    const int disabled = DarkestIn(d.Grab(), made);
    EXPECT_LT(DarkestIn(d.Grab(), other), 60) << "enabled text in the colour asked for";
    EXPECT_GT(disabled, 100) << "a control made disabled shows greyed text";
    dialog.ChildWithId(701)->EnableWindow(true);
    dialog.ChildWithId(702)->EnableWindow(false);
    EXPECT_LT(DarkestIn(d.Grab(), made), 60) << "enabled later, it takes the colour asked for";
    EXPECT_GT(DarkestIn(d.Grab(), other), 100) << "disabled later, it greys";
    d.PressEnter();
  }, 1);
  EXPECT_EQ(dialog.Execute(), 1);
}
