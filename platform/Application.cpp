#include "platform/Application.h"

#include <QApplication>
#include <clocale>

namespace platform {
namespace {
int g_argc = 1;
char g_arg0[] = "zelto";
char* g_argv[] = {g_arg0, nullptr};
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
  return QApplication::exec();
}

}  // namespace platform
