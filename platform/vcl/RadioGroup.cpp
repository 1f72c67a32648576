#include <QGroupBox>
#include <QRadioButton>

#include <vector>

#include "BoundStrings.h"
#include "EventLoops.h"
#include "ExtCtrls.h"
#include "QtBridge.h"

struct TRadioGroup::Impl {
    QGroupBox* box;
    std::vector<QRadioButton*> buttons;
    vcl::detail::BoundStrings items;
    int index = -1;  // the item last reported through OnClick
};

namespace {
QGroupBox* NewGroupBox()
{
    auto* box = new QGroupBox;
    box->resize(185, 105);
    return box;
}
}  // namespace

TRadioGroup::TRadioGroup(TComponent* AOwner) : TWinControl(AOwner, NewGroupBox())
{
    SetClickOnRelease(false);  // OnClick reports a change of the item
    auto* box = static_cast<QGroupBox*>(Widget());
    auto insert = [this](int index, const std::string& s) {
        auto* button = new QRadioButton(vcl::detail::ToQt(s), impl_->box);
        // Only the group decides which one is on; each button answers a click.
        button->setAutoExclusive(false);
        QObject::connect(button, &QRadioButton::clicked, [this, button] {
            const auto& buttons = impl_->buttons;
            const int clicked = int(std::find(buttons.begin(), buttons.end(), button) - buttons.begin());
            vcl::detail::RunFromEventLoop([this, clicked] { SetItemIndex(clicked); });
            button->setChecked(ItemIndex() == clicked);
        });
        impl_->buttons.insert(impl_->buttons.begin() + index, button);
        button->show();
        if (impl_->index >= index) ++impl_->index;
        LayOutButtons();
    };
    auto remove = [this](int index) {
        delete impl_->buttons[size_t(index)];
        impl_->buttons.erase(impl_->buttons.begin() + index);
        if (impl_->index == index) impl_->index = -1;
        else if (impl_->index > index) --impl_->index;
        LayOutButtons();
    };
    auto put = [this](int index, const std::string& s) {
        impl_->buttons[size_t(index)]->setText(vcl::detail::ToQt(s));
    };
    auto clear = [this] {
        for (QRadioButton* button : impl_->buttons) delete button;
        impl_->buttons.clear();
        impl_->index = -1;
    };
    impl_.reset(new Impl{box, {}, vcl::detail::BoundStrings({insert, remove, put, clear}), -1});
}

TRadioGroup::~TRadioGroup() = default;

TStrings* TRadioGroup::Items() { return &impl_->items; }

int TRadioGroup::ItemIndex() const { return impl_->index; }

void TRadioGroup::SetItemIndex(int index)
{
    if (index < -1 || index >= int(impl_->buttons.size())) index = -1;
    if (index == impl_->index) return;
    impl_->index = index;
    for (size_t i = 0; i < impl_->buttons.size(); ++i)
        impl_->buttons[i]->setChecked(int(i) == index);
    vcl::detail::RunFromEventLoop([this] {
        if (OnClick) OnClick(this);
    });
    vcl::detail::RaiseDeferredError();
}

void TRadioGroup::SetColumns(int columns)
{
    columns_ = std::max(1, columns);
    LayOutButtons();
}

void TRadioGroup::CaptionChanged() { impl_->box->setTitle(vcl::detail::ToQt(Caption())); }

void TRadioGroup::FontChanged()
{
    TWinControl::FontChanged();
    LayOutButtons();
}

void TRadioGroup::Resized()
{
    TWinControl::Resized();
    LayOutButtons();
}

// The items share the space below the caption evenly, running down each column in turn.
void TRadioGroup::LayOutButtons()
{
    if (!impl_) return;
    const auto& buttons = impl_->buttons;
    if (buttons.empty()) return;
    const int count = int(buttons.size());
    const int rows = (count + columns_ - 1) / columns_;
    const int captionHeight = impl_->box->fontMetrics().height();
    const int margin = 8;
    const int top = captionHeight + 2;
    const int height = std::max(1, Height() - top - 4);
    const int width = std::max(1, (Width() - 2 * margin) / columns_);
    const int rowHeight = std::max(1, height / rows);
    for (int i = 0; i < count; ++i) {
        const int column = i / rows, row = i % rows;
        const int buttonHeight = std::min(rowHeight, buttons[size_t(i)]->sizeHint().height());
        buttons[size_t(i)]->setGeometry(margin + column * width,
                                        top + row * rowHeight + (rowHeight - buttonHeight) / 2,
                                        width, buttonHeight);
    }
}
