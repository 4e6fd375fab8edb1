/*
 * Checks modal runs against a script by way of one observer, which reports each run's beginning
 * and end. Begins takes the next expectation and posts its steps, so that they run inside the
 * modal loop; Ends records the code and compares it. Both reach the active script through g_state,
 * and the posted functions hold shared pointers, so the records they use outlive the script object
 * if need be. Scripts nest, and must be destroyed in the reverse order of their construction.
 */
#include "platform/testing/ScriptedDialogs.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "platform/WindowImpl.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/WindowDriver.h"

namespace platform::testing {

struct ScriptedDialogs::State {
  struct Expected {
    int32_t templateId = 0;  // 0: a window named by className
    std::string className;
    DialogSteps steps;
    int32_t endCode = kAnyEndCode;
  };
  // One run in progress. It is shared with the posted functions, which must still be able to read
  // `ended` after Ends has taken the entry off the list.
  struct Open {
    uint64_t window = 0;
    std::string name;
    int32_t endCode = kAnyEndCode;
    bool ended = false;
  };
  std::vector<Expected> expected;
  size_t next = 0;
  std::vector<std::shared_ptr<Open>> open;
  std::vector<Run> runs;
};

namespace {

ScriptedDialogs* g_active = nullptr;
std::shared_ptr<ScriptedDialogs::State> g_state;  // of the active script

std::string ClassNameOf(const Window& w) {
  const char* raw = typeid(w).name();
  int status = 0;
  // The demangled name is allocated with malloc, hence the free below; on failure it is null and
  // the raw name is used.
  char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : raw;
  std::free(demangled);
  const size_t colon = name.rfind("::");
  // Keeps what follows the last "::", so app::PageListDlg becomes PageListDlg.
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string NameOf(const Window& w) {
  if (auto* d = dynamic_cast<const Dialog*>(&w)) return "dialog " + std::to_string(d->TemplateId());
  return "window " + ClassNameOf(w);
}

// Ends the run from the event loop rather than inside the observer call. The window is looked up
// again then, as it may be gone or no longer modal.
void EndLater(uint64_t window) {
  RunSoon([window] {
    if (Window* w = detail::FromWeakId(window); w && w->IsModal()) w->EndModal(kIdCancel);
  });
}

void Begins(uint64_t window) {
  std::shared_ptr<ScriptedDialogs::State> state = g_state;
  Window* w = detail::FromWeakId(window);
  if (!state || !w) return;
  const std::string name = NameOf(*w);
  auto open = std::make_shared<ScriptedDialogs::State::Open>();
  open->window = window;
  open->name = name;
  // Entered before any check, so that a run that fails the script still appears in Runs when it
  // ends.
  state->open.push_back(open);
  if (state->next >= state->expected.size()) {
    ReportFailure("unexpected " + name);
    EndLater(window);
    return;
  }
  // The expectation is consumed even on a mismatch, which keeps later runs in step with the
  // script.
  const ScriptedDialogs::State::Expected& e = state->expected[state->next++];
  const auto* dialog = dynamic_cast<const Dialog*>(w);
  // Template id 0 marks an expectation by class name, and that never matches a Dialog.
  const bool matches = e.templateId != 0 ? dialog && dialog->TemplateId() == e.templateId
                                         : !dialog && ClassNameOf(*w) == e.className;
  if (!matches) {
    ReportFailure(name + " where " +
                  (e.templateId != 0 ? "dialog " + std::to_string(e.templateId) : "window " + e.className) +
                  " was expected");
    EndLater(window);
    return;
  }
  open->endCode = e.endCode;
  // Copied because the steps run later, when another Expect may have moved the vector's elements
  // and left `e` dangling.
  DialogSteps steps = e.steps;
  // The steps run inside the modal run, as the user would act on the open dialog.
  RunSoon([state, open, steps] {
    Window* target = detail::FromWeakId(open->window);
    if (!target || open->ended) return;
    {
      DialogDriver driver(*target);
      if (steps) steps(driver);
    }
    // An end asked by the steps takes effect when their run regains control; look after that.
    RunSoon([open] {
      if (open->ended) return;
      ReportFailure(open->name + " is still open after its steps");
      if (Window* w = detail::FromWeakId(open->window)) w->EndModal(kIdCancel);
    });
  });
}

void Ends(uint64_t window, int32_t code) {
  std::shared_ptr<ScriptedDialogs::State> state = g_state;
  if (!state) return;
  // Searches from the newest run, since nested runs end innermost first and one window may have
  // several entries. An end without an entry is ignored.
  for (auto it = state->open.rbegin(); it != state->open.rend(); ++it) {
    if ((*it)->window != window || (*it)->ended) continue;
    std::shared_ptr<ScriptedDialogs::State::Open> open = *it;
    open->ended = true;
    state->runs.push_back(ScriptedDialogs::Run{open->name, code});
    if (open->endCode != kAnyEndCode && code != open->endCode)
      ReportFailure(open->name + " ended with " + std::to_string(code) + " where " + std::to_string(open->endCode) +
                    " was expected");
    // A reverse iterator's base lies one element further on: with `it` at index 1, it.base() is at
    // 2 and std::next(it).base() at 1, the entry to erase.
    state->open.erase(std::next(it).base());
    return;
  }
}

void Observe(uint64_t window, bool begins, int32_t code) {
  if (begins) Begins(window);
  else Ends(window, code);
}

}  // namespace

ScriptedDialogs::ScriptedDialogs() : state_(std::make_shared<State>()), outer_(g_active) {
  g_active = this;
  g_state = state_;
  detail::SetModalObserver(&Observe);
}

ScriptedDialogs::~ScriptedDialogs() {
  // Only runs that never began are reported here, because `next` advances at the beginning of a
  // run.
  for (size_t i = state_->next; i < state_->expected.size(); ++i) {
    const State::Expected& e = state_->expected[i];
    ReportFailure("expected " + (e.templateId != 0 ? "dialog " + std::to_string(e.templateId) : "window " + e.className) +
                  " never ran");
  }
  g_active = outer_;
  g_state = outer_ ? outer_->state_ : nullptr;
  // An outer script still needs the observer, so only the outermost one removes it.
  if (!outer_) detail::SetModalObserver(nullptr);
}

ScriptedDialogs& ScriptedDialogs::Expect(int32_t templateId, DialogSteps steps, int32_t endCode) {
  state_->expected.push_back(State::Expected{templateId, std::string(), std::move(steps), endCode});
  return *this;
}

ScriptedDialogs& ScriptedDialogs::ExpectWindow(const std::string& className, DialogSteps steps, int32_t endCode) {
  state_->expected.push_back(State::Expected{0, className, std::move(steps), endCode});
  return *this;
}

const std::vector<ScriptedDialogs::Run>& ScriptedDialogs::Runs() const { return state_->runs; }
size_t ScriptedDialogs::Pending() const { return state_->expected.size() - state_->next; }

ScriptedDialogs* ActiveDialogScript() { return g_active; }

}  // namespace platform::testing
