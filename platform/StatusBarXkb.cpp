// The keyboard's lock indicators on the X display (kept apart: the X headers define names
// such as None and Bool as macros).
#include <QGuiApplication>

#include "platform/StatusBar.h"

#if defined(ZELTO_HAVE_X11) && QT_CONFIG(xcb)
#include <X11/XKBlib.h>
#endif

namespace platform {

LockKeyStates ReadKeyboardLockKeys() {
  LockKeyStates states;
#if defined(ZELTO_HAVE_X11) && QT_CONFIG(xcb)
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) return states;
  // Indicators are found by name once; each reading is one request for the state bits.
  static Display* knownFor = nullptr;
  static int caps = -1, num = -1, scroll = -1;
  if (knownFor != display) {
    knownFor = display;
    auto index = [display](const char* name) {
      const Atom atom = XInternAtom(display, name, True);
      int ndx = -1;
      if (atom == None || !XkbGetNamedIndicator(display, atom, &ndx, nullptr, nullptr, nullptr)) return -1;
      return ndx;
    };
    caps = index("Caps Lock");
    num = index("Num Lock");
    scroll = index("Scroll Lock");
  }
  unsigned int bits = 0;
  if (XkbGetIndicatorState(display, XkbUseCoreKbd, &bits) != Success) return states;
  auto lit = [bits](int ndx) { return ndx >= 0 && ndx < 32 && (bits & (1u << ndx)) != 0; };
  states.capsLock = lit(caps);
  states.numLock = lit(num);
  states.scrollLock = lit(scroll);
#endif
  return states;
}

}  // namespace platform
