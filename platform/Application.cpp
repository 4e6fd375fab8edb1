#include "platform/Application.h"

#include <QApplication>
#include <clocale>
#include <utility>

#include "platform/WindowImpl.h"

namespace platform {
namespace {
int g_argc = 1;
char g_arg0[] = "zelto";
char* g_argv[] = {g_arg0, nullptr};

uint64_t g_mainWindow = 0;  // weak: the main window may go at any time
int g_runDepth = 0;
PreDispatchHook& Hook() {
  static PreDispatchHook hook;
  return hook;
}
Application::CommandHandler& Commands() {
  static Application::CommandHandler handler;
  return handler;
}
Application::CommandEnablerHandler& Enablers() {
  static Application::CommandEnablerHandler enabler;
  return enabler;
}
}  // namespace

void Application::Ensure(int* argc, char** argv) {
  if (QCoreApplication::instance()) return;
  if (argc && argv && *argc > 0) {
    new QApplication(*argc, argv);
  } else {
    new QApplication(g_argc, g_argv);
  }
  // printf/scanf formats of the program always use a decimal point.
  std::setlocale(LC_NUMERIC, "C");
}

int Application::Run() {
  Ensure();
  // With a main window, its end ends the run (it hides and shows itself while printing).
  if (MainWindow()) QApplication::setQuitOnLastWindowClosed(false);
  ++g_runDepth;
  const int code = QApplication::exec();
  --g_runDepth;
  return code;
}

bool Application::IsRunning() { return g_runDepth > 0; }

void Application::SetMainWindow(Window* window) { g_mainWindow = window ? detail::WeakIdOf(*window) : 0; }

Window* Application::MainWindow() { return g_mainWindow ? detail::FromWeakId(g_mainWindow) : nullptr; }

PreDispatchHook Application::SetPreDispatchHook(PreDispatchHook hook) { return std::exchange(Hook(), std::move(hook)); }

bool Application::PreDispatch(const AppMessage& message) {
  if (!Hook()) return false;
  // A copy: the hook may replace itself while it runs.
  PreDispatchHook hook = Hook();
  return hook(message);
}

Application::CommandHandler Application::SetCommandHandler(CommandHandler handler) {
  return std::exchange(Commands(), std::move(handler));
}

bool Application::HandleCommand(int32_t id) {
  if (!Commands()) return false;
  CommandHandler handler = Commands();
  return handler(id);
}

Application::CommandEnablerHandler Application::SetCommandEnabler(CommandEnablerHandler enabler) {
  return std::exchange(Enablers(), std::move(enabler));
}

void Application::EnableCommand(CommandEnabler& ce) {
  if (!Enablers()) return;
  CommandEnablerHandler enabler = Enablers();
  enabler(ce);
}

}  // namespace platform
