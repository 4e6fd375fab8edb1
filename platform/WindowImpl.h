// The window layer's seams for the rest of platform/ (MDI frames, dialogs, controls, previews,
// the test drivers). Program code never includes this header.
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Geometry.h"
#include "platform/Window.h"

namespace platform::detail {

// The widget behind a window: null before Create and after Destroy.
QWidget* WidgetOf(const Window& window);
// The window a widget belongs to: the nearest window whose widget is w or one of its ancestors.
Window* WindowOf(const QWidget* w);

// A platform class that shows another kind of widget (a control, an MDI area, a preview) makes
// it here. Called by Create with the widget the window goes into (null for a top-level window);
// the window layer still turns its input, focus, size and close events into the handlers, but
// only the layer's own widget paints through Paint. Set before Create.
using WidgetFactory = std::function<QWidget*(QWidget* parent)>;
void SetWidgetFactory(Window& window, WidgetFactory factory);
// The widget that is moved, sized, shown and captioned for the window (for example the MDI
// sub-window around it); the window's own widget when none was set.
void SetFrameWidget(Window& window, QWidget* frame);
QWidget* FrameWidgetOf(const Window& window);
// The widget the children's widgets go into (for example an MDI area's viewport).
void SetClientWidget(Window& window, QWidget* client);
QWidget* ClientWidgetOf(const Window& window);
// Shows the frame widget in place of ShowWindow's own showing (an MDI sub-window is restored,
// maximised and activated by its area); hiding stays ShowWindow's.
using ShowHandler = std::function<void(int32_t command)>;
void SetShowHandler(Window& window, ShowHandler handler);

// Makes child a child of parent before it is created (a frame given its client window); false
// once the child exists.
bool AdoptChild(Window& parent, Window& child);

// Weak references: a window's id stays unique for the run; FromWeakId is null once it is gone.
uint64_t WeakIdOf(const Window& window);
Window* FromWeakId(uint64_t id);

// The retained image of the client area (for ClientDc, previews and tests).
std::shared_ptr<QImage> RetainedImageOf(const Window& window);
// Its size now, without making it: a window that has never painted on the screen keeps 1 x 1.
QSize RetainedImageSizeOf(const Window& window);
// Where the client area starts inside the widget (a thin border moves it by one pixel).
QPoint ClientOriginOf(const Window& window);

// Runs a handler of window the way the platform does: handlers called inside it see the window
// as busy, so a close or destroy they ask for waits until the scope ends. DefaultProcessing()
// called by the handler sets defaulted().
class HandlerScope {
 public:
  explicit HandlerScope(Window& window);
  ~HandlerScope();
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;
  bool defaulted() const { return defaulted_; }

 private:
  friend class platform::Window;
  uint64_t id_;
  Window* window_;
  bool defaulted_ = false;
  HandlerScope* outer_;
};

// Runs action now, or after the outermost paint when a paint is going on.
void RunWhenNotPainting(std::function<void()> action);

// Told when a modal run of a window (by its weak id) begins, after the window shows, and when it
// ends, with the end code (the window may be gone by then). The scripted dialogs of the tests
// watch here.
using ModalObserver = void (*)(uint64_t window, bool begins, int32_t code);
void SetModalObserver(ModalObserver observer);

// Test drivers: paint calls, timers, the posted-message count.
int AddPaintObserver(Window& window, std::function<void(bool erase, const Rect& rect)> observer);
void RemovePaintObserver(Window& window, int observer);
QRegion PendingInvalidOf(const Window& window);
bool FireTimer(Window& window, int32_t id);
int64_t TimerPeriodOf(const Window& window, int32_t id);  // -1: none
int32_t DeliveredPostCount();
int32_t PendingPostCount();

// Key mapping between Qt and the program's virtual keys, and the tracked key state.
uint32_t VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);
int QtKeyOf(uint32_t virtualKey);
void NoteKey(uint32_t virtualKey, bool down);
void NoteModifiers(Qt::KeyboardModifiers modifiers);
void NoteMouseButtons(Qt::MouseButtons buttons);
void ClearKeyState();
uint32_t ModKeysOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

}  // namespace platform::detail
