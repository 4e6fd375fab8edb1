// What the command route answers for one menu item or tool-bar button before it is shown.
//
// The rule: an id that nobody along the route handles is greyed; an id with a handler is
// enabled unless the first enabler that speaks says otherwise; an enabler that only sets the
// check mark leaves the enabled state to that rule. Enablers are pure queries on the program's
// state; a handler never greys an item itself.
#pragma once

#include <cstdint>

namespace platform {

class CommandEnabler {
 public:
  explicit CommandEnabler(int32_t id) : id_(id) {}

  int32_t Id() const { return id_; }

  // --- For enablers ---
  void Enable(bool enabled = true) {
    decided_ = true;
    enabled_ = enabled;
  }
  void SetCheck(bool checked) {
    checkSet_ = true;
    checked_ = checked;
  }

  // --- For the route ---
  // A handler for the id was found somewhere along the route.
  void NoteHandler() { handler_ = true; }
  // An enabler has called Enable: later enablers along the route are not asked.
  bool Decided() const { return decided_; }

  // --- The outcome ---
  bool HasHandler() const { return handler_; }
  bool Enabled() const { return handler_ && (!decided_ || enabled_); }
  // Whether an enabler set the check mark; when not, the item keeps the mark it has.
  bool CheckSet() const { return checkSet_; }
  bool Checked() const { return checked_; }

 private:
  int32_t id_;
  bool handler_ = false;
  bool decided_ = false;
  bool enabled_ = false;
  bool checkSet_ = false;
  bool checked_ = false;
};

}  // namespace platform
