// Menu bars and menu items. Captions keep their & access keys; none are added.
#pragma once

#include "../sysutils/Classes.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;
class TMenuItem;
namespace vcl::detail {
void AttachMenuBar(TMenuItem& root, QMenuBar* bar);
}

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);  // "-" makes a separator
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    void Add(TMenuItem* item);
    void Remove(TMenuItem* item);
    int Count() const { return int(items_.size()); }
    TMenuItem* Items(int index) const { return items_[size_t(index)]; }
    TMenuItem* Parent() const { return parent_; }
    int MenuIndex() const;
    void Click();  // what choosing the item does: runs OnClick

    TNotifyEvent OnClick;

    QAction* Action() const { return action_; }  // for the library's own sources
    QMenu* SubMenu() const { return menu_; }

private:
    friend void vcl::detail::AttachMenuBar(TMenuItem& root, QMenuBar* bar);
    void Rebuild();
    void Triggered();
    QAction* ShownAction() const;  // the item's own action, or its sub-menu's
    QWidget* Container() const;    // where the child items are shown
    std::string caption_;
    bool checked_ = false;
    bool enabled_ = true;
    TMenuItem* parent_ = nullptr;
    std::vector<TMenuItem*> items_;
    QAction* action_;
    QMenu* menu_ = nullptr;
    QMenuBar* bar_ = nullptr;  // only the root of a form's menu
};

class TMainMenu : public TComponent {
public:
    explicit TMainMenu(TComponent* AOwner);
    TMenuItem* Items() { return &root_; }

private:
    TMenuItem root_;
};
