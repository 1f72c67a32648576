/*
 * Builds a radio group from a group box with one button for each string in Items. The index in
 * Impl is the record of the choice, and the buttons merely show it. Clicks and arrow keys pass
 * through Choose to SetItemIndex, which stores the index, sets the buttons and runs OnClick. Edits
 * of Items run the constructor's four callbacks, which keep the buttons and the index in step
 * without running OnClick.
 */
#include <QGroupBox>
#include <QKeyEvent>
#include <QRadioButton>

#include <algorithm>
#include <functional>
#include <vector>

#include "BoundStrings.h"
#include "EventLoops.h"
#include "ExtCtrls.h"
#include "QtBridge.h"

struct TRadioGroup::Impl {
    QGroupBox* box;
    // In the order of the items, so a position here is an item index.
    std::vector<QRadioButton*> buttons;
    vcl::detail::BoundStrings items;
    int index = -1;  // the item last reported through OnClick
};

namespace {
// An item of the group. The arrow keys step the choice to the previous or the next item,
// round the ends, as on the platform; without a group of Qt's own they would only move the focus.
class RadioItem : public QRadioButton {
public:
    RadioItem(const QString& text, QWidget* parent, std::function<void(RadioItem*, int)> step)
        : QRadioButton(text, parent), step_(std::move(step))
    {
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const int direction = Direction(*event);
        // Other keys keep Qt's handling, such as Space to press the button.
        if (direction == 0) return QRadioButton::keyPressEvent(event);
        event->accept();
        step_(this, direction);
    }

private:
    static int Direction(const QKeyEvent& event)
    {
        if (event.modifiers() & Qt::AltModifier) return 0;
        switch (event.key()) {
        case Qt::Key_Down:
        case Qt::Key_Right:
            return 1;
        case Qt::Key_Up:
        case Qt::Key_Left:
            return -1;
        default:
            return 0;
        }
    }
    std::function<void(RadioItem*, int)> step_;
};

int IndexOf(const TRadioGroup::Impl& impl, const QRadioButton* button)
{
    // A button that is not in the list would give the button count, so callers pass one of the
    // group's own.
    return int(std::find(impl.buttons.begin(), impl.buttons.end(), button) - impl.buttons.begin());
}

// The user's choice of an item: OnClick runs as for any change of the item index.
void Choose(TRadioGroup& group, const TRadioGroup::Impl& impl, QRadioButton* button)
{
    const int chosen = IndexOf(impl, button);
    vcl::detail::RunFromEventLoop([&group, chosen] { group.SetItemIndex(chosen); });
    // Qt has toggled a clicked button by now. Clicking the chosen item again turns it off, and
    // SetItemIndex returns early for an equal index, so this line turns it back on. It also
    // follows a handler that moved the choice elsewhere.
    button->setChecked(group.ItemIndex() == chosen);
}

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
        auto* button = new RadioItem(vcl::detail::ToQt(s), impl_->box, [this](RadioItem* from, int direction) {
            const int count = int(impl_->buttons.size());
            // Adding count keeps the sum from going negative. With 3 items, up from item 0 gives
            // (0 - 1 + 3) % 3 = 2, and down from item 2 gives 6 % 3 = 0.
            QRadioButton* next = impl_->buttons[size_t((IndexOf(*impl_, from) + direction + count) % count)];
            next->setFocus(Qt::OtherFocusReason);
            Choose(*this, *impl_, next);
        });
        // Only the group decides which one is on; each button answers a click.
        button->setAutoExclusive(false);
        QObject::connect(button, &QRadioButton::clicked, [this, button] { Choose(*this, *impl_, button); });
        impl_->buttons.insert(impl_->buttons.begin() + index, button);
        // A child added to a box already on screen stays hidden until it is shown.
        button->show();
        // The choice stays with its item: with item 2 chosen, an insertion at 1 makes it item 3.
        if (impl_->index >= index) ++impl_->index;
        LayOutButtons();
    };
    auto remove = [this](int index) {
        delete impl_->buttons[size_t(index)];
        impl_->buttons.erase(impl_->buttons.begin() + index);
        // Deleting the chosen item leaves none chosen; deleting one before it moves the index down
        // by one.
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
    // The callbacks capture this and read impl_ when they run, so they can be made before it is
    // set.
    impl_.reset(new Impl{box, {}, vcl::detail::BoundStrings({insert, remove, put, clear}), -1});
}

TRadioGroup::~TRadioGroup() = default;


TStrings* TRadioGroup::Items() { return &impl_->items; }

int TRadioGroup::ItemIndex() const { return impl_->index; }

void TRadioGroup::SetItemIndex(int index)
{
    // An index out of range means no choice: 5 in a group of 3 becomes -1, which still counts as a
    // change if an item was chosen.
    if (index < -1 || index >= int(impl_->buttons.size())) index = -1;
    if (index == impl_->index) return;
    // Stored before OnClick runs, so the handler reads the new ItemIndex. The setChecked calls
    // below do not emit clicked, so they do not come back through Choose.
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
    // LayOutButtons divides by the column count, so it must not be 0.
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
    // The constructor sets impl_ last; before that there are no buttons to place.
    if (!impl_) return;
    const auto& buttons = impl_->buttons;
    if (buttons.empty()) return;
    const int count = int(buttons.size());
    // Rounded up: 5 items in 2 columns make (5 + 2 - 1) / 2 = 3 rows, with items 0 to 2 in the
    // first column and 3 and 4 in the second.
    const int rows = (count + columns_ - 1) / columns_;
    const int captionHeight = impl_->box->fontMetrics().height();
    const int margin = 8;
    const int top = captionHeight + 2;
    const int height = std::max(1, Height() - top - 4);
    const int width = std::max(1, (Width() - 2 * margin) / columns_);
    // At least one pixel, even with more rows than pixels.
    const int rowHeight = std::max(1, height / rows);
    for (int i = 0; i < count; ++i) {
        const int column = i / rows, row = i % rows;
        // A button is no taller than it needs and sits in the middle of its row: 20 high in a row
        // of 28, it starts 4 lower.
        const int buttonHeight = std::min(rowHeight, buttons[size_t(i)]->sizeHint().height());
        buttons[size_t(i)]->setGeometry(margin + column * width,
                                        top + row * rowHeight + (rowHeight - buttonHeight) / 2,
                                        width, buttonHeight);
    }
}
