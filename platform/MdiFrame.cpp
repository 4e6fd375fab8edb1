#include "platform/MdiFrame.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QResizeEvent>
#include <map>
#include <string>

#include "platform/Application.h"
#include "platform/CommandRoute.h"
#include "platform/Idle.h"
#include "platform/MdiChild.h"
#include "platform/MdiClient.h"
#include "platform/Menu.h"
#include "platform/MenuView.h"
#include "platform/Resources.h"
#include "platform/StatusBar.h"
#include "platform/Text.h"
#include "platform/ToolBar.h"
#include "platform/WindowImpl.h"
#include "platform/gdi/Bitmap.h"

namespace platform {
namespace {

// The top-level widget: the menu bar along the top, the frame's client area below it.
class FrameWidget : public QWidget {
 public:
  FrameWidget() : QWidget(nullptr, Qt::Window) {
    container = new QWidget(this);
    bar = new QMenuBar(this);
    bar->setNativeMenuBar(false);
    bar->hide();
  }
  void Layout() {
    int barHeight = 0;
    if (bar->isVisibleTo(this)) {
      // A bar too narrow for its titles wraps them onto more lines.
      barHeight = bar->heightForWidth(width());
      if (barHeight <= 0) barHeight = bar->sizeHint().height();
      bar->setGeometry(0, 0, width(), barHeight);
    }
    container->setGeometry(0, barHeight, width(), std::max(0, height() - barHeight));
  }
  QWidget* container;
  QMenuBar* bar;

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    Layout();
  }
};

Rect ToRect(const QRect& r) { return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

bool IsInside(const Window* w, const Window* ancestor) {
  for (; w; w = w->Parent())
    if (w == ancestor) return true;
  return false;
}

}  // namespace

// How the bar reaches the frame: by weak id, since Qt may still hold the bar's menus for a
// moment after the frame has gone.
class FrameMenuHost : public detail::MenuHost {
 public:
  explicit FrameMenuHost(uint64_t frame) : frame_(frame) {}
  MdiFrame* Frame() const { return dynamic_cast<MdiFrame*>(detail::FromWeakId(frame_)); }
  Menu* Root() override {
    MdiFrame* f = Frame();
    return f ? f->GetMenu() : nullptr;
  }
  void BeforeShow(Menu& popup) override {
    MdiFrame* f = Frame();
    if (!f) return;
    Menu* root = f->GetMenu();
    const bool current = root && root->Revision() == builtRevision;
    Application::PreDispatch(AppMessage{AppMessage::InitMenu, 0, f});
    f = Frame();
    if (!f) return;
    for (int32_t i = 0; i < popup.ItemCount(); ++i) {
      const MenuItem* item = popup.ItemAt(i);
      if (!item || (item->kind != MenuItem::Text && item->kind != MenuItem::Picture)) continue;
      CommandEnabler ce(item->id);
      RouteCommandEnable(*f->CommandTarget(), ce);
      if (!(f = Frame())) return;
      popup.EnableItemByPosition(i, ce.Enabled());
      if (ce.CheckSet()) popup.CheckItemByPosition(i, ce.Checked());
    }
    // What the enablers changed shows in the pop-up itself; the bar need not be built again.
    if (current && (root = f->GetMenu())) builtRevision = root->Revision();
  }
  void Chosen(int32_t id) override {
    if (MdiFrame* f = Frame()) f->CommandTarget()->PostCommand(id);
  }
  void Highlighted(int32_t id) override {
    if (MdiFrame* f = Frame()) f->ShowHint(id);
  }
  void Closed() override {
    if (MdiFrame* f = Frame()) f->ShowHint(0);
  }
  uint64_t builtRevision = 0;

 private:
  uint64_t frame_;
};

struct MdiFrame::Parts {
  std::unique_ptr<Menu> menu;
  std::shared_ptr<FrameMenuHost> host;
  QPointer<FrameWidget> top;
  std::map<int32_t, std::string> hints;
  int32_t icon = 0;
  int32_t idle = 0;
  // The outer rectangle asked for before the window system told the size of its frame: a
  // top-level's size is its inner size, so it is asked again once the frame is known.
  QRect pendingOuter;
  QObject* watch = nullptr;
};

namespace {

class FrameMarginWatch : public QObject {
 public:
  FrameMarginWatch(QWidget* top, uint64_t frame, QRect* pending) : QObject(top), top_(top), frame_(frame), pending_(pending) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::Move && e->type() != QEvent::Resize && e->type() != QEvent::Show) return false;
    if (pending_->isNull() || !top_->isVisible()) return false;
    if (top_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) {
      *pending_ = QRect();
      return false;
    }
    const QSize margins = top_->frameGeometry().size() - top_->geometry().size();
    if (margins.isEmpty() || (margins.width() == 0 && margins.height() == 0)) return false;
    const QRect outer = *pending_;
    *pending_ = QRect();
    // Only when nobody has placed it since.
    if (top_->size() != outer.size()) return false;
    if (Window* w = detail::FromWeakId(frame_))
      w->SetWindowPos(ZOrder::Top, outer.x(), outer.y(), outer.width(), outer.height(), kSwpNoZOrder | kSwpNoActivate);
    return false;
  }

 private:
  QWidget* top_;
  uint64_t frame_;
  QRect* pending_;
};

}  // namespace

MdiFrame::MdiFrame(const char* caption, MdiClient& client) : Window(nullptr, caption), client_(&client), parts_(std::make_unique<Parts>()) {
  detail::AdoptChild(*this, client);
  parts_->host = std::make_shared<FrameMenuHost>(detail::WeakIdOf(*this));
  detail::SetWidgetFactory(*this, [this](QWidget*) -> QWidget* {
    auto* top = new FrameWidget;
    parts_->top = top;
    detail::SetFrameWidget(*this, top);
    return top->container;
  });
}

MdiFrame::~MdiFrame() {
  if (parts_->idle) RemoveIdleAction(parts_->idle);
  // Children go first (the base destroys the window), while the bar's menus still have a root.
  Destroy();
}

MdiChild* MdiFrame::GetActiveChild() const { return client_->GetActiveChild(); }

Window* MdiFrame::CommandTarget() const {
  Window* focus = Window::GetFocus();
  if (focus && IsInside(focus, client_)) return focus;
  if (MdiChild* child = GetActiveChild()) return child;
  return client_;
}

std::unique_ptr<Menu> MdiFrame::SetMenu(std::unique_ptr<Menu> bar) {
  std::unique_ptr<Menu> old = std::move(parts_->menu);
  parts_->menu = std::move(bar);
  DrawMenuBar();
  return old;
}

Menu* MdiFrame::GetMenu() const { return parts_->menu.get(); }

void MdiFrame::DrawMenuBar() {
  FrameWidget* top = parts_->top;
  if (!top) return;
  detail::BuildMenuBar(top->bar, parts_->host);
  parts_->host->builtRevision = parts_->menu ? parts_->menu->Revision() : 0;
  top->bar->setVisible(parts_->menu != nullptr);
  top->Layout();
}

void MdiFrame::SetHint(int32_t id, const char* cp932) { parts_->hints[id] = cp932 ? cp932 : ""; }

void MdiFrame::ShowHint(int32_t id) {
  auto it = parts_->hints.find(id);
  const char* text = it == parts_->hints.end() ? "" : it->second.c_str();
  for (Window* c : Children())
    if (auto* bar = dynamic_cast<StatusBar*>(c)) bar->SetHintText(text);
}

void MdiFrame::SetIcon(int32_t iconResourceId) {
  parts_->icon = iconResourceId;
  const Bitmap* icon = FindIconResource(iconResourceId);
  if (parts_->top && icon && icon->IsValid()) parts_->top->setWindowIcon(QIcon(QPixmap::fromImage(icon->Image())));
}

Rect MdiFrame::GetPlacement() const {
  FrameWidget* top = parts_->top;
  if (!top) return GetWindowRect();
  if (!(top->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
    return ToRect(top->frameGeometry());
  const QRect inner = top->geometry();
  const QRect outer = top->frameGeometry();
  const QRect normal = top->normalGeometry();
  return ToRect(normal.adjusted(outer.left() - inner.left(), outer.top() - inner.top(), outer.right() - inner.right(),
                                outer.bottom() - inner.bottom()));
}

void MdiFrame::LayoutDecorations() {
  if (!IsCreated()) return;
  const Rect r = GetClientRect();
  int32_t top = 0;
  int32_t bottom = r.bottom;
  for (Window* c : Children()) {
    if (!c->IsCreated() || !(c->Style() & kWsVisible)) continue;
    if (auto* tools = dynamic_cast<ToolBar*>(c)) {
      const int32_t h = tools->DesiredHeight();
      tools->MoveWindow(0, top, r.right, h);
      top += h;
    }
  }
  for (Window* c : Children()) {
    if (!c->IsCreated() || !(c->Style() & kWsVisible)) continue;
    if (auto* status = dynamic_cast<StatusBar*>(c)) {
      const int32_t h = status->DesiredHeight();
      bottom -= h;
      status->MoveWindow(0, bottom, r.right, h);
    }
  }
  if (client_->IsCreated()) client_->MoveWindow(0, top, r.right, std::max(0, bottom - top));
}

void MdiFrame::SetupWindow() {
  FrameWidget* top = parts_->top;
  if (top) {
    // Create placed the top-level by the outer size when the window system knew its frame
    // already; when it did not (X before the window manager has framed the window), the size
    // given was the outer one and is asked again once the frame is known.
    if (top->frameGeometry() == top->geometry()) parts_->pendingOuter = top->geometry();
    if (!parts_->watch) {
      parts_->watch = new FrameMarginWatch(top, detail::WeakIdOf(*this), &parts_->pendingOuter);
      top->installEventFilter(parts_->watch);
    }
    top->setWindowTitle(QString::fromStdString(Cp932ToUtf8(Caption())));
    if (parts_->icon) SetIcon(parts_->icon);
    DrawMenuBar();
    top->Layout();
  }
  if (!parts_->idle) {
    const uint64_t id = detail::WeakIdOf(*this);
    // A bar changed in place without DrawMenuBar still shows right at the next wait.
    parts_->idle = AddIdleAction([id] {
      auto* f = dynamic_cast<MdiFrame*>(detail::FromWeakId(id));
      if (!f || QApplication::activePopupWidget()) return;
      Menu* m = f->GetMenu();
      if (m && m->Revision() != f->parts_->host->builtRevision) f->DrawMenuBar();
    });
  }
  Window::SetupWindow();
  LayoutDecorations();
}

void MdiFrame::EvSize(uint32_t sizeType, const Extent& clientSize) {
  Window::EvSize(sizeType, clientSize);
  LayoutDecorations();
}

}  // namespace platform
