#include "platform/PopupMenu.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>

#include "platform/Application.h"
#include "platform/MenuImpl.h"
#include "platform/MenuView.h"
#include "platform/Text.h"
#include "platform/Window.h"
#include "platform/WindowImpl.h"
#include "platform/gdi/Bitmap.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/WindowDriver.h"

namespace platform {

namespace detail {
namespace {

// The model of a menu being tracked: the choice is what exec returns, not a posted command.
class TrackedMenuHost : public MenuHost {
 public:
  explicit TrackedMenuHost(const Menu& model) : model_(const_cast<Menu*>(&model)) {}
  Menu* Root() override { return model_; }
  void Chosen(int32_t) override {}

 private:
  Menu* model_;
};

}  // namespace

void FillQMenu(QMenu& menu, const PopupMenu& items) {
  FillPopup(&menu, std::make_shared<TrackedMenuHost>(items.Model()), {});
  menu.setStyle(MenuStyle());
}

}  // namespace detail

PopupMenu::PopupMenu() : model_(std::make_unique<Menu>()) {}
PopupMenu::~PopupMenu() = default;
PopupMenu::PopupMenu(PopupMenu&&) noexcept = default;
PopupMenu& PopupMenu::operator=(PopupMenu&&) noexcept = default;

void PopupMenu::AppendString(int32_t id, const char* cp932Text, uint32_t flags) { model_->AppendString(id, cp932Text, flags); }
void PopupMenu::AppendBitmap(int32_t id, const Bitmap& bitmap, uint32_t flags) { model_->AppendBitmap(id, bitmap, flags); }
void PopupMenu::AppendSeparator() { model_->AppendSeparator(); }
int32_t PopupMenu::ItemCount() const { return model_->ItemCount(); }

const std::vector<PopupItem>& PopupMenu::Items() const {
  items_.clear();
  for (int32_t i = 0; i < model_->ItemCount(); ++i) {
    const MenuItem& m = *model_->ItemAt(i);
    PopupItem item;
    item.kind = m.kind == MenuItem::Picture     ? PopupItem::Picture
                : m.kind == MenuItem::Separator ? PopupItem::Separator
                                                : PopupItem::Text;
    item.id = m.id;
    item.text = m.text;
    item.checked = m.checked;
    item.grayed = m.grayed;
    if (m.picture) {
      item.bitmapWidth = m.picture->Width();
      item.bitmapHeight = m.picture->Height();
    }
    items_.push_back(std::move(item));
  }
  return items_;
}

const Bitmap* PopupMenu::PictureAt(int32_t position) const {
  const MenuItem* m = model_->ItemAt(position);
  return m && m->kind == MenuItem::Picture ? m->picture.get() : nullptr;
}

bool PopupMenu::CheckItemByPosition(int32_t position, bool checked) {
  const MenuItem* m = model_->ItemAt(position);
  return m && m->kind != MenuItem::Separator && model_->CheckItemByPosition(position, checked);
}

bool PopupMenu::CheckItem(int32_t id, bool checked) { return model_->CheckItem(id, checked); }
bool PopupMenu::EnableItem(int32_t id, bool enabled) { return model_->EnableItem(id, enabled); }

TrackResult PopupMenu::Track(Window& owner, Point screen, TrackButton button) {
  const uint64_t ownerId = detail::WeakIdOf(owner);
  Application::PreDispatch(AppMessage{AppMessage::InitMenu, 0, &owner});
  TrackResult result;
  if (testing::ScriptedPopupMenus* script = testing::ActivePopupScript()) {
    const std::vector<PopupItem>& items = Items();
    result = script->Answer(testing::ScriptedPopupMenus::Shown{items, screen, button});
    if (result.chosen) {
      auto it = std::find_if(items.begin(), items.end(), [&](const PopupItem& item) {
        return item.kind != PopupItem::Separator && item.id == result.id && !item.grayed;
      });
      if (it == items.end()) {
        testing::ReportFailure("scripted pop-up choice " + std::to_string(result.id) + " is not an item that can be chosen");
        result = TrackResult{};
      }
    }
  } else {
    Application::Ensure();
    QWidget* parent = detail::WidgetOf(owner);
    QMenu menu(parent);
    detail::FillQMenu(menu, *this);
    if (QAction* chosen = menu.exec(QPoint(screen.x, screen.y))) result = TrackResult{true, detail::CommandIdOf(chosen)};
  }
  // The command comes once the menu has gone, to the owner when it is still there.
  if (result.chosen)
    if (Window* w = detail::FromWeakId(ownerId)) SendCommand(*w, result.id);
  return result;
}

bool ChooseHighlightedMenuItem() {
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (!menu || !menu->activeAction()) return false;
  // As Enter would: the menu runs the item and closes itself.
  QCoreApplication::postEvent(menu, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
  QCoreApplication::postEvent(menu, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
  return true;
}

}  // namespace platform
