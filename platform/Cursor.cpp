/*
 * Pushes Qt's override cursor on construction and pops it on destruction; the shared depth count
 * moves even when no application object exists.
 */
#include "platform/Cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform {
namespace {
int32_t g_depth = 0;
}

WaitCursor::WaitCursor() {
  ++g_depth;
  if (QGuiApplication::instance()) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor() {
  --g_depth;
  if (QGuiApplication::instance()) QGuiApplication::restoreOverrideCursor();
}

int32_t WaitCursor::Depth() { return g_depth; }

}  // namespace platform
