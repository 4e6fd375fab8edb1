#include "platform/MenuView.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionMenuItem>
#include <algorithm>

#include "platform/Text.h"
#include "platform/gdi/Bitmap.h"

namespace platform::detail {
namespace {

const char kCommandProperty[] = "zeltoCommand";

QString ToQt(const std::string& cp932) { return QString::fromStdString(Cp932ToUtf8(cp932)); }

// A picture item reaches the style as an item with an icon and no text.
bool IsPicture(const QStyleOptionMenuItem& mi) {
  return mi.menuItemType == QStyleOptionMenuItem::Normal && mi.text.isEmpty() && !mi.icon.isNull();
}

QSize PictureSize(const QStyleOptionMenuItem& mi) {
  const QList<QSize> sizes = mi.icon.availableSizes();
  return sizes.isEmpty() ? QSize(0, 0) : sizes.first();
}

// The widths the desktop style leaves left of an item's text: a frame offset, the check
// column and a margin. The picture goes where the text would.
constexpr int kCheckColumnOffset = 4;
constexpr int kTextMargin = 3;
constexpr int kRightMargin = 8;
constexpr int kPictureVMargin = 2;

int CheckColumn(const QStyleOptionMenuItem& mi, int itemHeight) {
  return std::max(static_cast<int>(itemHeight * 0.79), std::max(mi.maxIconWidth, 21));
}

// Qt shows an item's icon shrunk to the small-icon size in the check column and, in the
// desktop style, without its check mark; the program's picture items are whole menu lines
// drawn at their own size after the check column, with the check mark beside them.
class PictureMenuStyle : public QProxyStyle {
 public:
  explicit PictureMenuStyle(const QString& base) : QProxyStyle(base) {}

  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    if (type == CT_MenuItem) {
      if (const auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(option); mi && IsPicture(*mi)) {
        const QSize pic = PictureSize(*mi);
        const int h = pic.height() + 2 * kPictureVMargin;
        return QSize(kCheckColumnOffset + CheckColumn(*mi, h) + kTextMargin + pic.width() + kRightMargin, h);
      }
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
  }

  // A menu's check mark is a plain tick, as on the desktop the program was made for, rather
  // than the style's check box.
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element != PE_IndicatorCheckBox || !qobject_cast<const QMenu*>(widget)) {
      QProxyStyle::drawPrimitive(element, option, painter, widget);
      return;
    }
    if (!(option->state & State_On)) return;
    const bool selected = (option->state & State_Selected) && (option->state & State_Enabled);
    const QColor ink = option->palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QPoint c = option->rect.center();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    for (int t = 0; t < 3; ++t) {
      for (int i = 0; i < 3; ++i) painter->fillRect(c.x() - 4 + i, c.y() - 1 + i + t, 1, 1, ink);
      for (int i = 0; i < 5; ++i) painter->fillRect(c.x() - 1 + i, c.y() + 1 - i + t, 1, 1, ink);
    }
    painter->restore();
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* mi = element == CE_MenuItem ? qstyleoption_cast<const QStyleOptionMenuItem*>(option) : nullptr;
    if (!mi || !IsPicture(*mi)) {
      QProxyStyle::drawControl(element, option, painter, widget);
      return;
    }
    // Background, highlight and check mark as for a text item without icon.
    QStyleOptionMenuItem plain(*mi);
    plain.icon = QIcon();
    QProxyStyle::drawControl(element, &plain, painter, widget);
    const bool enabled = (mi->state & State_Enabled) != 0;
    const QSize pic = PictureSize(*mi);
    const QPixmap pixmap = mi->icon.pixmap(pic, enabled ? QIcon::Normal : QIcon::Disabled);
    const int x = mi->rect.left() + kCheckColumnOffset + CheckColumn(*mi, mi->rect.height()) + kTextMargin;
    const int y = mi->rect.top() + (mi->rect.height() - pic.height()) / 2;
    painter->drawPixmap(QRect(QPoint(x, y), pic), pixmap);
  }
};

void ClearMenu(QWidget* menuOrBar) {
  for (QAction* a : menuOrBar->actions()) {
    if (QMenu* sub = a->menu(); sub && sub->parent() == menuOrBar) sub->deleteLater();
  }
  if (auto* m = qobject_cast<QMenu*>(menuOrBar)) m->clear();
  else if (auto* b = qobject_cast<QMenuBar*>(menuOrBar)) b->clear();
}

QAction* CommandAction(QWidget* owner, const std::shared_ptr<MenuHost>& host, const MenuItem& item) {
  auto* a = new QAction(owner);
  if (item.kind == MenuItem::Picture && item.picture && item.picture->IsValid()) {
    a->setIcon(QIcon(QPixmap::fromImage(item.picture->Image())));
  } else {
    a->setText(ToQt(item.text));
  }
  a->setEnabled(!item.grayed);
  // Only a checked item is checkable: the desktop style draws an empty box for the others.
  a->setCheckable(item.checked);
  a->setChecked(item.checked);
  a->setProperty(kCommandProperty, item.id);
  const int32_t id = item.id;
  QObject::connect(a, &QAction::triggered, a, [host, id] { host->Chosen(id); });
  return a;
}

void AddItems(QMenu* target, const std::shared_ptr<MenuHost>& host, const std::vector<int32_t>& path, Menu& model);

QMenu* PopupMenuFor(QWidget* owner, const std::shared_ptr<MenuHost>& host, std::vector<int32_t> path,
                    const MenuItem& item, Menu& model) {
  auto* sub = new QMenu(ToQt(item.text), owner);
  sub->setStyle(MenuStyle());
  AddItems(sub, host, path, model);  // filled now too, so that it never opens empty
  BindPopup(sub, host, std::move(path));
  return sub;
}

void AddItems(QMenu* target, const std::shared_ptr<MenuHost>& host, const std::vector<int32_t>& path, Menu& model) {
  for (int32_t i = 0; i < model.ItemCount(); ++i) {
    const MenuItem& item = *model.ItemAt(i);
    switch (item.kind) {
      case MenuItem::Separator: target->addSeparator(); break;
      case MenuItem::Popup: {
        std::vector<int32_t> inner = path;
        inner.push_back(i);
        QMenu* sub = PopupMenuFor(target, host, std::move(inner), item, *model.SubMenu(i));
        QAction* a = target->addMenu(sub);
        a->setEnabled(!item.grayed);
        break;
      }
      default: target->addAction(CommandAction(target, host, item)); break;
    }
  }
}

}  // namespace

Menu* MenuAt(Menu* root, const std::vector<int32_t>& path) {
  Menu* m = root;
  for (int32_t position : path) {
    if (!m) return nullptr;
    m = m->SubMenu(position);
  }
  return m;
}

void FillPopup(QMenu* target, const std::shared_ptr<MenuHost>& host, const std::vector<int32_t>& path) {
  ClearMenu(target);
  if (Menu* model = MenuAt(host->Root(), path)) host->BeforeShow(*model);
  // The owner may have replaced the model meanwhile.
  if (Menu* model = MenuAt(host->Root(), path)) AddItems(target, host, path, *model);
}

void BindPopup(QMenu* target, std::shared_ptr<MenuHost> host, std::vector<int32_t> path) {
  target->setStyle(MenuStyle());
  QObject::connect(target, &QMenu::aboutToShow, target, [target, host, path] { FillPopup(target, host, path); });
  QObject::connect(target, &QMenu::hovered, target, [host](QAction* a) { host->Highlighted(CommandIdOf(a)); });
  if (path.size() <= 1) QObject::connect(target, &QMenu::aboutToHide, target, [host] { host->Closed(); });
}

void BuildMenuBar(QMenuBar* bar, const std::shared_ptr<MenuHost>& host) {
  ClearMenu(bar);
  Menu* root = host->Root();
  if (!root) return;
  for (int32_t i = 0; i < root->ItemCount(); ++i) {
    const MenuItem& item = *root->ItemAt(i);
    switch (item.kind) {
      case MenuItem::Separator: bar->addSeparator(); break;
      case MenuItem::Popup: {
        QMenu* sub = PopupMenuFor(bar, host, {i}, item, *root->SubMenu(i));
        QAction* a = bar->addMenu(sub);
        a->setEnabled(!item.grayed);
        break;
      }
      default: bar->addAction(CommandAction(bar, host, item)); break;
    }
  }
}

int32_t CommandIdOf(const QAction* action) {
  if (!action || action->menu() || action->isSeparator()) return 0;
  const QVariant v = action->property(kCommandProperty);
  return v.isValid() ? v.toInt() : 0;
}

QStyle* MenuStyle() {
  // Lives as long as the process: menus keep a pointer to it and may outlive any owner.
  static QStyle* style = new PictureMenuStyle(QApplication::style()->name());
  return style;
}

}  // namespace platform::detail
