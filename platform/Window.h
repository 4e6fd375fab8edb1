// A window of the program: the program's window classes derive from it and override the
// handlers, and the platform calls them for what happens on the screen.
//
// Rules the program relies on:
// - Painting is retained: each window keeps an image of its client area. Invalidate collects a
//   region; the next paint fills it in the background colour where an erase was asked, runs
//   Paint on a device context over the image, clipped to the region, and shows the image. A
//   ClientDc draws into the same image outside painting and what it drew reaches the screen, so
//   marks drawn and erased outside Paint stay exact.
// - A window closed or destroyed from inside one of its own handlers (or its children's) goes
//   once that handler has returned.
// - ShowWindow, SetFocus, MoveWindow and SetWindowPos asked while any window paints run after
//   the paint; Paint runs inside the program's paint scope (SetPaintScope).
// - A size asked inside EvSize runs after EvSize returns; a size that does not change sends no
//   EvSize.
// - EvShowWindow comes only for ShowWindow on that window (and creation with kWsVisible), not
//   when a parent appears.
// - Posted commands and closes go through a weak reference: one whose window is gone is dropped.
// - A destroyed window's timers never fire; ticks of a slow handler coalesce; a 0 ms timer ticks
//   once per pass of the event loop, after input and painting.
// - Tab, Shift+Tab, Enter and Esc reach the focused window first (EvKeyDown, then EvChar 9, 13,
//   27), before any focus chain or default button; a handler that does not call
//   DefaultProcessing() consumes the key.
// Texts are CP932. Coordinates are pixels: client coordinates for mouse messages and children,
// the parent's client coordinates (the screen's for a top-level window) for placement.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Input.h"
#include "platform/gdi/DrawTypes.h"
#include "platform/gdi/ImageDc.h"

namespace platform {

class CommandEnabler;
class Dc;
class Window;
namespace detail {
struct WindowImpl;
}

// Styles. A window with a parent is a child unless kWsPopup is given; a popup (or a window
// without parent) is a top-level window owned by its parent.
inline constexpr uint32_t kWsChild = 0x0001;
inline constexpr uint32_t kWsPopup = 0x0002;
inline constexpr uint32_t kWsVisible = 0x0004;
inline constexpr uint32_t kWsCaption = 0x0008;
inline constexpr uint32_t kWsBorder = 0x0010;     // thin one-pixel border, drawn by the platform
inline constexpr uint32_t kWsSysMenu = 0x0020;    // close button on the caption
inline constexpr uint32_t kWsThickFrame = 0x0040; // the user can size it
inline constexpr uint32_t kWsMinimizeBox = 0x0080;
inline constexpr uint32_t kWsMaximizeBox = 0x0100;
inline constexpr uint32_t kWsTabStop = 0x0200;    // takes the focus from Tab and clicks
inline constexpr uint32_t kWsDisabled = 0x0400;
inline constexpr uint32_t kWsMaximize = 0x0800;   // created maximised
inline constexpr uint32_t kWsMinimize = 0x1000;   // created minimised
// The style of a window without parent when none is set: caption, close button, sizing frame,
// minimise and maximise boxes.
inline constexpr uint32_t kWsOverlapped =
    kWsCaption | kWsSysMenu | kWsThickFrame | kWsMinimizeBox | kWsMaximizeBox;

// ShowWindow commands.
inline constexpr int32_t kSwHide = 0;
inline constexpr int32_t kSwShowNormal = 1;
inline constexpr int32_t kSwShowMinimized = 2;
inline constexpr int32_t kSwShowMaximized = 3;
inline constexpr int32_t kSwShowNoActivate = 4;
inline constexpr int32_t kSwShow = 5;
inline constexpr int32_t kSwMinimize = 6;
inline constexpr int32_t kSwShowMinNoActive = 7;
inline constexpr int32_t kSwShowNA = 8;
inline constexpr int32_t kSwRestore = 9;

// SetWindowPos flags.
inline constexpr uint32_t kSwpNoSize = 0x0001;
inline constexpr uint32_t kSwpNoMove = 0x0002;
inline constexpr uint32_t kSwpNoZOrder = 0x0004;
inline constexpr uint32_t kSwpNoRedraw = 0x0008;
inline constexpr uint32_t kSwpNoActivate = 0x0010;
inline constexpr uint32_t kSwpShowWindow = 0x0040;
inline constexpr uint32_t kSwpHideWindow = 0x0080;

enum class ZOrder { Top, Bottom };

// EvSize kinds.
inline constexpr uint32_t kSizeRestored = 0;
inline constexpr uint32_t kSizeMinimized = 1;
inline constexpr uint32_t kSizeMaximized = 2;

// What EvGetMinMaxInfo may change: the largest size and position a maximised window takes and
// the range the user may drag its size in (outer sizes, pixels). The minimum asked when the
// window is created holds for every later size, the program's own included.
struct MinMaxInfo {
  Extent maxSize;
  Point maxPosition;
  Extent minTrackSize;
  Extent maxTrackSize;
};

// The end code a modal run returns when its window is closed without EndModal.
inline constexpr int32_t kModalCancel = 2;

// Kinds of control whose colours EvCtlColor asks for.
inline constexpr int32_t kCtlColorMsgBox = 0;
inline constexpr int32_t kCtlColorEdit = 1;
inline constexpr int32_t kCtlColorListBox = 2;
inline constexpr int32_t kCtlColorButton = 3;  // push buttons, check boxes, radio buttons, group boxes
inline constexpr int32_t kCtlColorDialog = 4;
inline constexpr int32_t kCtlColorScrollBar = 5;
inline constexpr int32_t kCtlColorStatic = 6;

class Window {
 public:
  // Not shown yet: Create makes it (a child is made with its parent's Create when the parent's
  // SetupWindow runs). A window with a parent is owned by it and deleted with it.
  explicit Window(Window* parent = nullptr, const char* caption = nullptr);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // --- Before creation ---
  // After creation a new style changes only the tab stop and the enabled state.
  void SetStyle(uint32_t style);
  uint32_t Style() const;
  // The outer rectangle: x, y in the parent's client coordinates (the screen's for a top-level
  // window), width and height including border and caption. After creation: MoveWindow.
  void SetPlacement(int32_t x, int32_t y, int32_t width, int32_t height);
  void SetId(int32_t id);
  int32_t Id() const;
  // Deleted by the platform once it has been closed (CloseWindow or a close by the user).
  void SetDeleteOnClose(bool on);

  // --- Life ---
  // Makes the window, runs SetupWindow, sends the first EvSize and shows it when kWsVisible is
  // set. False when it could not be made (its parent is not made yet). Idempotent.
  bool Create();
  bool IsCreated() const;
  // Runs CleanupWindow (then the children's) and removes the window from the screen; the object
  // stays and may be created again.
  void Destroy();
  // Asks CanClose; when it agrees: ends the modal run with retVal when the window runs one,
  // else destroys the window (and deletes it when SetDeleteOnClose is on). True when closed.
  bool CloseWindow(int32_t retVal = kModalCancel);
  // Creates the window when needed, runs it modally and destroys it; returns the end code.
  int32_t Execute();

  Window* Parent() const;
  std::vector<Window*> Children() const;
  Window* ChildWithId(int32_t id) const;

  // --- Looks ---
  void SetCaption(const char* cp932);
  std::string Caption() const;
  void SetBkgndColour(Colour colour);
  Colour BkgndColour() const;
  // The font of the window (controls show their text in it); null when none was set.
  void SetWindowFont(const FontSpec& font, bool redraw = true);
  const FontSpec* WindowFont() const;
  void SetCursor(CursorShape shape);

  // --- Place and size ---
  Rect GetClientRect() const;  // (0, 0, client width, client height)
  Rect GetWindowRect() const;  // the outer rectangle on the screen
  Point ClientToScreen(Point p) const;
  Point ScreenToClient(Point p) const;
  void MoveWindow(int32_t x, int32_t y, int32_t width, int32_t height, bool repaint = true);
  // Places the window as the flags allow (kSwpNoMove, kSwpNoSize, kSwpNoZOrder, kSwpNoActivate,
  // kSwpNoRedraw, kSwpShowWindow, kSwpHideWindow).
  void SetWindowPos(ZOrder z, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t flags);
  // What EvGetMinMaxInfo answers now (the platform's defaults changed by the handler).
  MinMaxInfo QueryMinMaxInfo();

  // --- Visibility and painting ---
  // Returns whether the window was visible before.
  bool ShowWindow(int32_t command);
  bool IsWindowVisible() const;  // visible itself and all its parents
  bool IsIconic() const;
  bool IsZoomed() const;
  // While off, nothing is painted or shown; invalidation still collects and is painted once it
  // is on again.
  void SetRedraw(bool on);
  void Invalidate(bool erase = true);
  void InvalidateRect(const Rect& rect, bool erase = true);
  // Paints what is invalid now, when the window is visible.
  void UpdateWindow();

  // --- Input ---
  void SetFocus();
  bool HasFocus() const;
  static Window* GetFocus();
  // All mouse messages come here, wherever the pointer is, until ReleaseCapture.
  void SetCapture();
  void ReleaseCapture();
  static Window* GetCapture();
  void EnableWindow(bool on);
  bool IsWindowEnabled() const;

  // --- Timers ---
  // A periodic timer: EvTimer(id) every periodMs (0: once per event-loop pass). Setting an id
  // again restarts it with the new period. False when the window is not created.
  bool SetTimer(int32_t id, uint32_t periodMs);
  bool KillTimer(int32_t id);

  // --- Messages ---
  // Queued for this window and delivered by the event loop (also inside modal runs), through
  // the application's pre-dispatch hook and the command route. Dropped when the window is gone.
  void PostCommand(int32_t id);
  // Queued close: EvClose, as when the user closes the window.
  void PostClose();
  // A modal run: other windows take no input until EndModal; returns EndModal's code.
  // Nested runs end innermost first.
  int32_t BeginModal();
  void EndModal(int32_t code);
  bool IsModal() const;

  // --- Handlers ---
  // Paint draws the window from the model and view state; erase says whether the background
  // was filled; rect is the area to paint (clip box). It also runs on printers and previews.
  virtual void Paint(Dc& dc, bool erase, const Rect& rect);
  // Called once the window exists; the base makes the children not made yet.
  virtual void SetupWindow();
  // Called before the window goes; the base does nothing (children are cleaned first).
  virtual void CleanupWindow();
  // Whether the window may close; the base asks every child.
  virtual bool CanClose();
  virtual void EvClose();  // the base: CloseWindow()
  virtual void EvSize(uint32_t sizeType, const Extent& clientSize);
  virtual void EvShowWindow(bool show, uint32_t status);
  virtual void EvGetMinMaxInfo(MinMaxInfo& info);
  virtual void EvLButtonDown(uint32_t modKeys, const Point& p);
  virtual void EvLButtonUp(uint32_t modKeys, const Point& p);
  virtual void EvLButtonDblClk(uint32_t modKeys, const Point& p);
  virtual void EvRButtonDown(uint32_t modKeys, const Point& p);
  virtual void EvRButtonUp(uint32_t modKeys, const Point& p);
  virtual void EvRButtonDblClk(uint32_t modKeys, const Point& p);
  virtual void EvMouseMove(uint32_t modKeys, const Point& p);
  virtual void EvKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags);
  virtual void EvKeyUp(uint32_t key, uint32_t repeatCount, uint32_t flags);
  // One CP932 byte of a typed character (a double-byte character comes as two calls).
  virtual void EvChar(uint32_t ch, uint32_t repeatCount, uint32_t flags);
  virtual void EvSetFocus(Window* lost);
  virtual void EvKillFocus(Window* getting);
  virtual void EvTimer(int32_t timerId);
  // A command; true when handled. The base handles nothing.
  virtual bool EvCommand(int32_t id);
  // Asked before a menu item or tool-bar button of a command shows (see CommandEnabler.h): a
  // window whose table knows the id notes its handler and runs its enabler. The base knows none.
  virtual void EvCommandEnable(CommandEnabler& ce);
  // A child's notification (a scroll bar's scroll code, a control's change); the base ignores it.
  virtual void EvChildNotify(int32_t childId, int32_t code);
  // Asked for the colours of a child control (kind: one of the kCtlColor values) before it
  // shows: text and back come in as the system's and may be changed. The base leaves them.
  virtual void EvCtlColor(Window& control, int32_t kind, Colour& text, Colour& back);

 protected:
  // Inside an input or key handler: let the platform's own handling run as well (a control
  // types the key, Tab moves the focus). The bases of the input handlers call it.
  void DefaultProcessing();

 private:
  friend struct detail::WindowImpl;
  std::unique_ptr<detail::WindowImpl> impl_;
};

// Sends a command now: the application's pre-dispatch hook, then EvCommand of target and each
// of its parents in turn, then the application's command handler. True when someone handled it.
bool SendCommand(Window& target, int32_t id);

// A device context on a window's retained image for drawing outside Paint; what it draws reaches
// the screen when it ends (or at the next pass of the event loop).
class ClientDc : public ImageDc {
 public:
  explicit ClientDc(Window& window);
  ~ClientDc() override;
  ClientDc(const ClientDc&) = delete;
  ClientDc& operator=(const ClientDc&) = delete;

 private:
  ClientDc(Window& window, std::shared_ptr<QImage> image);
  std::shared_ptr<QImage> image_;  // stays while this context lives, even if the window goes
  uint64_t window_;                // weak: the window may be gone when the context ends
};

// The program ties painting to its own guard once: scope runs paint inside it.
using PaintScope = void (*)(void (*paint)(void* context), void* context);
void SetPaintScope(PaintScope scope);
// True while any window paints.
bool IsPainting();

}  // namespace platform
