#include "Menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

#include "EventLoops.h"
#include "MenuBar.h"
#include "QtBridge.h"

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), action_(new QAction)
{
    QObject::connect(action_, &QAction::triggered, [this] { Triggered(); });
}

TMenuItem::~TMenuItem()
{
    // The platform frees an item's sub-items with it.
    while (!items_.empty()) delete items_.back();
    if (parent_) parent_->Remove(this);
    delete menu_;
    delete action_;
}

void TMenuItem::SetCaption(const std::string& caption)
{
    caption_ = caption;
    // Qt reads '&' as the access key just as the platform does; nothing is added. A
    // separator is a line only: Qt's style would draw its text beside it.
    const bool separator = caption == "-";
    action_->setText(separator ? QString() : vcl::detail::ToQt(caption));
    action_->setSeparator(separator);
    if (menu_) menu_->setTitle(vcl::detail::ToQt(caption));
}

void TMenuItem::SetChecked(bool checked)
{
    checked_ = checked;
    action_->setCheckable(checked);
    action_->setChecked(checked);
}

void TMenuItem::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    action_->setEnabled(enabled);
    if (menu_) menu_->setEnabled(enabled);
}

void TMenuItem::Add(TMenuItem* item)
{
    if (item->parent_) item->parent_->Remove(item);
    item->parent_ = this;
    items_.push_back(item);
    if (!menu_ && !bar_) {
        // An item with sub-items shows as a sub-menu in its parent.
        menu_ = new QMenu;
        menu_->setTitle(vcl::detail::ToQt(caption_));
        menu_->setEnabled(enabled_);
        if (parent_) parent_->Rebuild();
    }
    Rebuild();
}

void TMenuItem::Remove(TMenuItem* item)
{
    const auto found = std::find(items_.begin(), items_.end(), item);
    if (found == items_.end()) return;
    items_.erase(found);
    item->parent_ = nullptr;
    Rebuild();
}

int TMenuItem::MenuIndex() const
{
    if (!parent_) return -1;
    const auto& siblings = parent_->items_;
    return int(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void TMenuItem::Click()
{
    if (OnClick) OnClick(this);
}

void TMenuItem::Triggered()
{
    // Qt toggles a checkable action by itself; the check mark is the program's to set.
    action_->setChecked(checked_);
    vcl::detail::RunFromEventLoop([this] { Click(); });
}

QAction* TMenuItem::ShownAction() const { return menu_ ? menu_->menuAction() : action_; }

QWidget* TMenuItem::Container() const
{
    if (bar_) return bar_;
    return menu_;
}

void TMenuItem::Rebuild()
{
    QWidget* container = Container();
    if (!container) return;
    for (QAction* action : container->actions()) container->removeAction(action);
    for (TMenuItem* item : items_) container->addAction(item->ShownAction());
}

namespace vcl::detail {
void AttachMenuBar(TMenuItem& root, QMenuBar* bar)
{
    root.bar_ = bar;
    root.Rebuild();
}
}  // namespace vcl::detail

TMainMenu::TMainMenu(TComponent* AOwner) : TComponent(AOwner), root_(nullptr) {}
