// Raised while a window paints or a page prints. A modal box opened inside painting would run a
// message loop in the middle of a paint (and, on a printer page, in the middle of the page), so
// services that may show a message defer it while a guard is up; the outermost guard runs what
// was deferred once it ends, in the order it came.
#pragma once

#include <functional>

class PaintGuard {
 public:
  PaintGuard();
  ~PaintGuard();
  PaintGuard(const PaintGuard&) = delete;
  PaintGuard& operator=(const PaintGuard&) = delete;

  static bool IsPainting();
  // Runs action now when no paint is going on, else when the outermost guard ends.
  static void RunWhenNotPainting(std::function<void()> action);
  // Puts every window's Paint inside a guard (once, when the program starts).
  static void GuardWindowPaints();
};
