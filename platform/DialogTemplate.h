// Dialog templates: each dialog's layout is a table of our own (one per template id, and so one
// per language where the layouts differ), written in dialog units of the dialog font: an x unit
// is a quarter of its average character width, a y unit an eighth of its character height.
// Texts are CP932.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Geometry.h"
#include "platform/gdi/DrawTypes.h"

namespace platform {

enum class ControlKind : uint8_t {
  Button,       // push button; kBsDefault makes it the default one
  Edit,
  ListBox,
  ComboBox,     // drop-down list
  CheckBox,     // ticks itself when clicked
  RadioButton,  // checks itself and clears the others of its group when clicked
  GroupBox,
  Static,
  ScrollBar,    // vertical unless kSbsHorizontal
};

// Flags of every control.
inline constexpr uint32_t kCsHidden = 0x00000001;
inline constexpr uint32_t kCsDisabled = 0x00000002;
// Starts a new group of radio buttons (a radio button after any other control does as well).
inline constexpr uint32_t kCsGroup = 0x00000004;
inline constexpr uint32_t kCsNoTabStop = 0x00000008;
// Button.
inline constexpr uint32_t kBsDefault = 0x00000100;
// Edit.
inline constexpr uint32_t kEsCentre = 0x00000100;
inline constexpr uint32_t kEsRight = 0x00000200;
inline constexpr uint32_t kEsReadOnly = 0x00000400;
// List box.
inline constexpr uint32_t kLbsSort = 0x00000100;
inline constexpr uint32_t kLbsExtendedSel = 0x00000200;
inline constexpr uint32_t kLbsOwnerDrawFixed = 0x00000400;
inline constexpr uint32_t kLbsHScroll = 0x00000800;
// Combo box.
inline constexpr uint32_t kCbsOwnerDrawFixed = 0x00000100;
// Static text (left-aligned unless told; the text wraps at word breaks unless kSsNoWrap).
inline constexpr uint32_t kSsCentre = 0x00000100;
inline constexpr uint32_t kSsRight = 0x00000200;
inline constexpr uint32_t kSsNoWrap = 0x00000400;
// Scroll bar.
inline constexpr uint32_t kSbsHorizontal = 0x00000100;

// Dialog styles.
inline constexpr uint32_t kDsCaption = 0x0001;
inline constexpr uint32_t kDsSysMenu = 0x0002;  // close box on the caption
inline constexpr uint32_t kDsModalFrame = 0x0004;

inline constexpr int32_t kNoText = -1;

struct ControlTemplate {
  int32_t id = -1;  // -1: a control the code never reaches (a label, a frame)
  ControlKind kind = ControlKind::Static;
  // The text from the text tables (kNoText: none), else `text` as written.
  int32_t textId = kNoText;
  const char* text = nullptr;
  int32_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  uint32_t flags = 0;
};

struct DialogTemplate {
  int32_t id = 0;
  int32_t captionTextId = kNoText;
  const char* caption = nullptr;
  uint32_t style = kDsCaption | kDsSysMenu | kDsModalFrame;
  int32_t x = 0, y = 0, cx = 0, cy = 0;  // the client area, in dialog units, from the owner's client origin
  const ControlTemplate* controls = nullptr;
  size_t controlCount = 0;
};

// The table with that id, or null.
const DialogTemplate* FindDialogTemplate(int32_t id);
// Makes the table findable by its id. A second table for an id that is taken is refused (false)
// and the first stays; the same table again is fine.
bool RegisterDialogTemplate(const DialogTemplate& table);
// For a dialog's source file: registers its table when the program starts.
struct DialogTemplateRegistration {
  explicit DialogTemplateRegistration(const DialogTemplate& table) { RegisterDialogTemplate(table); }
};

// Where template texts given by id come from (the program's text tables in the current
// language). Without a source, a text id gives the template's own text.
using DialogTextSource = const char* (*)(int32_t textId);
void SetDialogTextSource(DialogTextSource source);
// The text a template shows for that id and literal text.
const char* DialogText(int32_t textId, const char* text);

// Dialog base units: the dialog font's average character width and character height, pixels.
struct DialogBaseUnits {
  int32_t x = 8;
  int32_t y = 16;
};

// The font of every dialog made from a template: the system font.
FontSpec DialogFont();
DialogBaseUnits DialogBaseUnitsOf(const TextMetrics& font);
// The base units of the dialog font as realised on this screen.
DialogBaseUnits CurrentDialogBaseUnits();

// Dialog units to pixels, each value on its own and rounded to the nearest pixel (halves away
// from zero), as the original dialog manager did.
int32_t DialogXToPixels(int32_t x, const DialogBaseUnits& base);
int32_t DialogYToPixels(int32_t y, const DialogBaseUnits& base);
// A template rectangle (x, y, cx, cy) to pixels: left, top and the mapped width and height.
Rect DialogRectToPixels(int32_t x, int32_t y, int32_t cx, int32_t cy, const DialogBaseUnits& base);

}  // namespace platform
