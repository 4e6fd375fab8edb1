// A window that writes down every handler call, and lets a test put code into its handlers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Window.h"
#include "platform/gdi/Dc.h"

namespace wintest {

using platform::Colour;
using platform::Dc;
using platform::Extent;
using platform::Point;
using platform::Rect;
using platform::Window;

// Log entries are compared as exact text, so the format matters: the point 3,4 becomes "(3,4)"
// with no space.
inline std::string P(const Point& p) { return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"; }

// Handlers write their entry first and then call the matching hook, so whatever a hook triggers is
// logged after its cause. Once ~Probe has finished, virtual calls made by the base destructor no
// longer arrive here and leave no entry.
class Probe : public Window {
 public:
  // Passing one log to several probes records their calls in a single order. The caller owns that
  // log and must keep it alive as long as the probes; without one, entries go to the probe's own
  // vector.
  explicit Probe(Window* parent = nullptr, std::vector<std::string>* log = nullptr)
      : Window(parent), log_(log ? log : &ownLog_) {}

  std::vector<std::string>& Log() { return *log_; }
  // With the name "child", "Setup" is stored as "child Setup"; without a name it is stored as it
  // is.
  void Note(const std::string& s) { log_->push_back(name.empty() ? s : name + " " + s); }

  std::string name;  // put in front of every entry (tells windows apart in a shared log)
  std::function<void(Dc&, bool, const Rect&)> onPaint;
  std::function<void(uint32_t, const Extent&)> onSize;
  std::function<void(int32_t)> onTimer;
  std::function<bool(int32_t)> onCommand;
  std::function<void(uint32_t, const Point&)> onLButtonDown;
  std::function<void(uint32_t, const Point&)> onLButtonUp;
  std::function<void(uint32_t, uint32_t)> onKeyDown;  // key, flags; without it the key defaults
  std::function<void(uint32_t)> onChar;               // without it the character defaults
  std::function<void(int32_t, int32_t)> onChildNotify;
  std::function<void()> onClose;
  bool canClose = true;
  // Set to true by the destructor, so a test can see that a window deleted itself. The flag must
  // outlive the window.
  bool* destroyedFlag = nullptr;

  ~Probe() override {
    if (destroyedFlag) *destroyedFlag = true;
  }

  // A first paint of a 60x40 client reads "Paint+erase (0,0)-(60,40)".
  void Paint(Dc& dc, bool erase, const Rect& r) override {
    Note("Paint" + std::string(erase ? "+erase" : "") + " " + P({r.left, r.top}) + "-" + P({r.right, r.bottom}));
    if (onPaint) onPaint(dc, erase, r);
  }
  void SetupWindow() override {
    Note("Setup");
    Window::SetupWindow();
  }
  void CleanupWindow() override { Note("Cleanup"); }
  // Setting canClose to false refuses without asking the base class; leaving it true still lets
  // the base class refuse.
  bool CanClose() override { return canClose && Window::CanClose(); }
  // A hook replaces the default closing, so the window stays open unless the hook closes it
  // itself.
  void EvClose() override {
    Note("Close");
    if (onClose) onClose();
    else Window::EvClose();
  }
  void EvSize(uint32_t kind, const Extent& e) override {
    Note("Size " + std::to_string(kind) + " " + std::to_string(e.cx) + "x" + std::to_string(e.cy));
    if (onSize) onSize(kind, e);
  }
  void EvShowWindow(bool show, uint32_t) override { Note(show ? "Show" : "Hide"); }
  void EvLButtonDown(uint32_t k, const Point& p) override {
    Note("LDown " + P(p) + " " + std::to_string(k));
    if (onLButtonDown) onLButtonDown(k, p);
  }
  void EvLButtonUp(uint32_t k, const Point& p) override {
    Note("LUp " + P(p) + " " + std::to_string(k));
    if (onLButtonUp) onLButtonUp(k, p);
  }
  void EvLButtonDblClk(uint32_t k, const Point& p) override { Note("LDbl " + P(p) + " " + std::to_string(k)); }
  void EvRButtonDown(uint32_t k, const Point& p) override { Note("RDown " + P(p) + " " + std::to_string(k)); }
  void EvRButtonUp(uint32_t k, const Point& p) override { Note("RUp " + P(p) + " " + std::to_string(k)); }
  void EvMouseMove(uint32_t k, const Point& p) override {
    if (logMoves) Note("Move " + P(p) + " " + std::to_string(k));
  }
  // A hook takes the place of default processing; if the key should still have its normal effect,
  // the hook has to call DefaultProcessing.
  void EvKeyDown(uint32_t key, uint32_t, uint32_t flags) override {
    Note("KeyDown " + std::to_string(key));
    if (onKeyDown) onKeyDown(key, flags);
    else DefaultProcessing();
  }
  // Releases are passed on without an entry, so logs of key input show presses and characters
  // alone.
  void EvKeyUp(uint32_t, uint32_t, uint32_t) override { DefaultProcessing(); }
  void EvChar(uint32_t ch, uint32_t, uint32_t) override {
    Note("Char " + std::to_string(ch));
    if (onChar) onChar(ch);
    else DefaultProcessing();
  }
  void EvSetFocus(Window* lost) override { Note(std::string("SetFocus from ") + NameOf(lost)); }
  void EvKillFocus(Window* getting) override { Note(std::string("KillFocus to ") + NameOf(getting)); }
  void EvTimer(int32_t id) override {
    Note("Timer " + std::to_string(id));
    if (onTimer) onTimer(id);
  }
  // Without a hook the command is logged but reported as not handled.
  bool EvCommand(int32_t id) override {
    Note("Command " + std::to_string(id));
    return onCommand ? onCommand(id) : false;
  }
  void EvChildNotify(int32_t child, int32_t code) override {
    Note("Notify " + std::to_string(child) + " " + std::to_string(code));
    if (onChildNotify) onChildNotify(child, code);
  }

  // Off by default, so that stray mouse moves do not disturb exact comparisons of the log.
  bool logMoves = false;

 private:
  // Null gives "none"; an unnamed probe or another kind of window gives "other". The pointer
  // refers into the probe's name, so callers copy it into a string at once.
  static const char* NameOf(Window* w) {
    auto* p = dynamic_cast<Probe*>(w);
    return !w ? "none" : p && !p->name.empty() ? p->name.c_str() : "other";
  }
  std::vector<std::string> ownLog_;
  std::vector<std::string>* log_;
};

// Entries of the log that start with prefix (after the window's name).
inline std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& prefix) {
  std::vector<std::string> out;
  // The text is looked for anywhere in an entry, so "LDown" also finds "child LDown (0,0) 1".
  // Matches keep their logged order, and none gives an empty vector.
  for (const std::string& s : log)
    if (s.find(prefix) != std::string::npos) out.push_back(s);
  return out;
}

}  // namespace wintest
