/*
 * Presents a Qt combo box as a control whose entries are a bound string list. Changes to the list
 * reach the widget through the callbacks made by BindCombo(), while the selection is read and set
 * on the widget directly. OnChange runs for the user's picks and for text typed into the editable
 * style.
 */
#include <QComboBox>
#include <QLineEdit>

#include "BoundStrings.h"
#include "EventLoops.h"
#include "QtBridge.h"
#include "StdCtrls.h"

struct TComboBox::Impl {
    QComboBox* combo;
    vcl::detail::BoundStrings items;
};

namespace {
vcl::detail::StringsBinding BindCombo(QComboBox* combo)
{
    using vcl::detail::ToQt;
    return {[combo](int index, const std::string& s) {
                // Qt selects the first entry added to an empty list; the platform does not.
                const bool none = combo->currentIndex() < 0;
                combo->insertItem(index, ToQt(s));
                if (none) combo->setCurrentIndex(-1);
            },
            [combo](int index) { combo->removeItem(index); },
            [combo](int index, const std::string& s) { combo->setItemText(index, ToQt(s)); },
            [combo] { combo->clear(); }};
}
}  // namespace

TComboBox::TComboBox(TComponent* AOwner) : TWinControl(AOwner, new QComboBox)
{
    auto* combo = static_cast<QComboBox*>(Widget());
    impl_.reset(new Impl{combo, vcl::detail::BoundStrings(BindCombo(combo))});
    combo->resize(145, 21);  // the platform's default size
    SetClickOnRelease(false);
    // Needs impl_, so it has to follow the reset above.
    SetStyle(csDropDown);
    // Only the user's choice is a change; selections made by code run nothing.
    QObject::connect(combo, &QComboBox::activated, [this] {
        vcl::detail::RunFromEventLoop([this] {
            if (OnChange) OnChange(this);
        });
    });
}

// Defaulted here, where Impl is a complete type. impl_ goes before the base class deletes the
// combo that it points to.
TComboBox::~TComboBox() = default;

TStrings* TComboBox::Items() { return &impl_->items; }

int TComboBox::ItemIndex() const { return impl_->combo->currentIndex(); }

void TComboBox::SetItemIndex(int index) { impl_->combo->setCurrentIndex(index); }

std::string TComboBox::Text() const
{
    // Typed text may match no entry, so an editable combo is asked for its own text. Otherwise the
    // text is the selected entry, or empty when the index is -1.
    if (impl_->combo->isEditable()) return vcl::detail::FromQt(impl_->combo->currentText());
    const int index = ItemIndex();
    return index < 0 ? std::string() : impl_->items.Strings(index);
}

void TComboBox::SetStyle(TComboBoxStyle style)
{
    style_ = style;
    QComboBox* combo = impl_->combo;
    combo->setEditable(style == csDropDown);
    if (QLineEdit* edit = combo->lineEdit()) {
        AddMouseSurface(edit);
        QObject::connect(edit, &QLineEdit::textEdited, [this] {
            vcl::detail::RunFromEventLoop([this] {
                if (OnChange) OnChange(this);
            });
        });
    }
}

void TComboBox::FontChanged() { TWinControl::FontChanged(); }
