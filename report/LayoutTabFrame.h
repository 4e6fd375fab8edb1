// The tabbed frame both report layout editors run in: a modal popup on font 1's cell grid
// whose pages each cover it whole and draw the tab strip at their top. The editors differ
// only in the tab count, the texts, the help topics and whether OK marks the total table as
// changed. Every page writes into the report copy at once; OK keeps the copy, Cancel drops it
// (the caller decides).
#pragma once

#include <cstdint>
#include <string>

#include "platform/Geometry.h"
#include "platform/Window.h"
#include "platform/gdi/DrawTypes.h"

class ReportData;
struct RptLayoutData;
class LayoutTabFrame;

// Ids every page shares.
enum LayoutPageButtonId : int32_t {
  kLayoutOk = 101,
  kLayoutCancel = 102,
  kLayoutHelp = 103,
};

inline constexpr int32_t kLayoutMaxTabs = 3;
inline constexpr int32_t kLayoutTabCells = 11;  // a tab's width in character cells

// What the two editors' frames differ in.
struct LayoutTabs {
  int32_t count = 2;  // 2 or 3
  int32_t captionText = 0;
  int32_t tabTexts[kLayoutMaxTabs] = {};
  int32_t helpTopics[kLayoutMaxTabs] = {};
  // OK tells the report controller that the total table's labels must be built again.
  bool okChangesTable = false;
};

// The tab under a point of a page (1..tabs), 0 on a divider, the strip's edges or below it.
int32_t LayoutTabAt(const platform::Point& p, int32_t tabs, int32_t cw, int32_t ch);
// The tab strip with tab `selected` open: its texts, the dividers and the light line under the
// tabs that are not selected, up to x = right.
void DrawLayoutTabs(platform::Dc& dc, const LayoutTabs& tabs, int32_t selected, int32_t cw, int32_t ch,
                    int32_t right);

// Font 1, which the pages' lists show their items in.
void UseLayoutFont(platform::Window& control);

// The example pictures the layout pages choose a format by.
// The picture strictly inside whose border p lies, or -1.
int32_t LayoutPictureAt(const platform::Rect* pictures, int32_t count, const platform::Point& p);
// Pen, brush and text colours of a picture; the chosen one is drawn inverted.
struct LayoutPictureInk {
  platform::Pen pen;
  platform::Brush brush;
  platform::Colour text;
  platform::Colour back;
  static LayoutPictureInk Of(bool inverted);
  void Select(platform::Dc& dc) const;
};

// A page of the frame: a child covering it with the OK, Cancel and Help buttons, font 1 and
// background colour 7. A click on the page closes the open lists and, unless the page used it,
// may switch the tab.
class LayoutPage : public platform::Window {
 public:
  LayoutPage(LayoutTabFrame& frame, ReportData* report, int32_t tab);

  void SetupWindow() override;
  bool EvCommand(int32_t id) override;
  void EvLButtonDown(uint32_t modKeys, const platform::Point& p) override;
  void EvCtlColor(platform::Window& control, int32_t kind, platform::Colour& text, platform::Colour& back) override;

  int32_t Tab() const { return tab_; }

 protected:
  // Font 1, text colour 0 on colour 7, the tab strip of this page.
  void BeginPaint(platform::Dc& dc);
  // A click on the page itself: true when it chose something there.
  virtual bool ClickPage(const platform::Point&) { return false; }
  // After every click on the page, whatever it hit.
  virtual void AfterClick() {}
  // Buttons, group boxes, radio buttons and check boxes on colour 7.
  void SetGreyButtons(bool on) { greyButtons_ = on; }
  // The picture under p, chosen: the old and the new one are painted again. -1 for none.
  int32_t ChoosePicture(const platform::Rect* pictures, int32_t count, int32_t current, const platform::Point& p);
  // Check boxes and radio buttons of the page by id.
  void SetCheck(int32_t id, bool on);
  bool IsChecked(int32_t id) const;
  void EnableControl(int32_t id, bool on);

  LayoutTabFrame& frame_;
  ReportData* data_;
  int32_t cw_;
  int32_t ch_;

 private:
  int32_t tab_;
  bool greyButtons_ = false;
};

// The Header page of either editor: the title and the twelve header slots.
struct LayoutHeaderFields {
  const char* (RptLayoutData::*title)() const;
  void (RptLayoutData::*setTitle)(const char*);
  int32_t (RptLayoutData::*item)(int32_t) const;
  void (RptLayoutData::*setItem)(int32_t, int32_t);
  int32_t titleText;
  int32_t idText;
};

enum LayoutHeaderControlId : int32_t {
  kLayoutTitle = 250,
  kLayoutFirstSlot = 200,  // 200..211
};

class LayoutHeaderPage : public LayoutPage {
 public:
  LayoutHeaderPage(LayoutTabFrame& frame, ReportData* report, const LayoutHeaderFields& fields);

  void SetupWindow() override;
  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;
  void EvChildNotify(int32_t childId, int32_t code) override;

 private:
  LayoutHeaderFields fields_;
};

class LayoutTabFrame : public platform::Window {
 public:
  LayoutTabFrame(platform::Window* parent, ReportData* report, const LayoutTabs& tabs);
  ~LayoutTabFrame() override;

  // Runs modally: 1 OK, 2 Cancel (the close box too).
  int32_t Execute();
  void SetupWindow() override;

  // Shows page n (1..tabs) and hides the others.
  void SelectTab(int32_t n);
  // Selects the tab under a point of a page; the tab hit, 0 for none.
  int32_t HitTab(const platform::Point& p);
  void PaintTabs(platform::Dc& dc, int32_t n);
  // 0 OK, 1 Cancel, 2 the help of the open tab.
  void EndEdit(int32_t k);

  LayoutPage* Page(int32_t n) const;
  ReportData* Data() const { return data_; }
  const LayoutTabs& Tabs() const { return tabs_; }

  int32_t CurrentTab = 1;

 protected:
  // Pages in tab order; they are children and go with the frame.
  void AddPage(LayoutPage* page);

 private:
  ReportData* data_;
  LayoutTabs tabs_;
  LayoutPage* pages_[kLayoutMaxTabs] = {};
};

// The open layout editor, null when none is open.
extern LayoutTabFrame* gLayoutTabFrame;
