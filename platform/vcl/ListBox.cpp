/*
 * Puts a Qt list widget behind TListBox. BindList supplies the callbacks through which an edit of
 * Items() becomes an edit of the widget's rows. The selection has no copy in the control:
 * ItemIndex and SetItemIndex read and write the widget itself. The widget points back to its
 * control, so that a press reaches the control's events after Qt has moved the selection.
 */
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>

#include "BoundStrings.h"
#include "ControlEvents.h"
#include "QtBridge.h"
#include "StdCtrls.h"

namespace {
// A single-selection list whose left press selects before OnMouseDown runs, and whose
// columns share the width when there are several.
class ListWidget : public QListWidget {
public:
    TListBox* owner = nullptr;
    int columns = 0;

    void LayOutColumns()
    {
        // One column scrolls up and down, several scroll sideways.
        if (columns <= 1) {
            setFlow(QListView::TopToBottom);
            setWrapping(false);
            // An invalid size switches the grid off, so rows get their own height back after
            // several columns.
            setGridSize(QSize());
            setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            return;
        }
        setFlow(QListView::TopToBottom);
        setWrapping(true);
        setResizeMode(QListView::Adjust);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        const int rowHeight = fontMetrics().height() + 2;
        // A viewport 120 wide with 3 columns gives cells 40 wide. The minimum of 1 matters when
        // the viewport is narrower than the column count: a width of 0 would switch the grid off.
        setGridSize(QSize(std::max(1, viewport()->width() / columns), rowHeight));
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Only the left button moves the selection.
        if (event->button() == Qt::LeftButton) QListWidget::mousePressEvent(event);
        // The double click has had its handlers already.
        if (!inDoubleClick_) vcl::detail::ControlEvents::Of(owner)->Mouse(viewport(), event);
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        // Qt may pass a double click on to mousePressEvent, as when it lands on another item than
        // the press before it; the flag keeps that press from being reported again.
        inDoubleClick_ = true;
        QListWidget::mouseDoubleClickEvent(event);
        inDoubleClick_ = false;
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QListWidget::resizeEvent(event);
        // The cell width comes from the viewport's width, so several columns need a new grid.
        if (columns > 1) LayOutColumns();
    }

private:
    bool inDoubleClick_ = false;
};

ListWidget* List(const TControl* control) { return static_cast<ListWidget*>(control->Widget()); }

vcl::detail::StringsBinding BindList(QListWidget* list)
{
    using vcl::detail::ToQt;
    // takeItem hands the item over to the caller, hence the delete.
    return {[list](int index, const std::string& s) { list->insertItem(index, ToQt(s)); },
            [list](int index) { delete list->takeItem(index); },
            [list](int index, const std::string& s) { list->item(index)->setText(ToQt(s)); },
            [list] { list->clear(); }};
}
}  // namespace

struct TListBox::Impl {
    vcl::detail::BoundStrings items;
};

TListBox::TListBox(TComponent* AOwner) : TWinControl(AOwner, new ListWidget)
{
    ListWidget* list = List(this);
    // mousePressEvent uses owner unchecked, so it is set before a click can arrive.
    list->owner = this;
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setUniformItemSizes(true);
    list->resize(121, 97);  // the platform's default size
    impl_.reset(new Impl{vcl::detail::BoundStrings(BindList(list))});
    AddMouseSurface(list->viewport());
    vcl::detail::ControlEvents::Of(this)->pressAfterWidget = true;
    SetClickOnRelease(false);
}

TListBox::~TListBox() = default;

TStrings* TListBox::Items() { return &impl_->items; }

int TListBox::ItemIndex() const
{
    // Qt can keep a current row with nothing selected, so the selection is asked first.
    const QListWidget* list = List(this);
    return list->selectedItems().isEmpty() ? -1 : list->currentRow();
}

void TListBox::SetItemIndex(int index)
{
    QListWidget* list = List(this);
    if (index < 0 || index >= list->count()) {
        list->clearSelection();
        list->setCurrentRow(-1);
        return;
    }
    list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    // Qt scrolls only when the current entry changes; the platform always shows the selection.
    list->scrollToItem(list->item(index));
}

void TListBox::SetColumns(int columns)
{
    columns_ = columns;
    List(this)->columns = columns;
    List(this)->LayOutColumns();
}

void TListBox::FontChanged()
{
    TWinControl::FontChanged();
    // The grid's row height is taken from the font.
    List(this)->LayOutColumns();
}
