/*
 * Builds a page control from a tab bar and a frame, with the pages placed inside the frame's
 * border. A page's place in pages_ is also its tab's index, so SetPageControl changes both lists
 * together. The bar's current tab is the one record of the active page; ShowActivePage makes the
 * pages' visibility follow it. Code that changes the bar raises settingByCode around the change,
 * which keeps OnChange for the user's own choices.
 */
#include <QFrame>
#include <QTabBar>
#include <QWidget>

#include <algorithm>

#include "ComCtrls.h"
#include "EventLoops.h"
#include "QtBridge.h"

namespace {
// Tabs above a framed area that holds the pages; laid out by the control itself so that
// the pages have their size before the window is first shown.
class PageControlWidget : public QWidget {
public:
    PageControlWidget() : bar(new QTabBar(this)), area(new QFrame(this))
    {
        bar->setDrawBase(false);
        bar->setExpanding(false);
        area->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
        resize(289, 193);
    }
    QTabBar* bar;
    QFrame* area;
    bool settingByCode = false;
};

PageControlWidget* PagesOf(const TControl* control)
{
    return static_cast<PageControlWidget*>(control->Widget());
}
}  // namespace

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner, new QWidget)
{
    SetClickOnRelease(true);
}

// Leaving the page control here takes the sheet out of pages_, which would otherwise keep a
// dangling pointer.
TTabSheet::~TTabSheet() { SetPageControl(nullptr); }

void TTabSheet::SetPageControl(TPageControl* pageControl)
{
    if (pageControl == pageControl_) return;
    if (TPageControl* old = pageControl_) {
        auto& pages = old->pages_;
        const auto found = std::find(pages.begin(), pages.end(), this);
        const int index = int(found - pages.begin());
        // The page leaves the list before its tab goes: removeTab may emit currentChanged, whose
        // handler at once matches pages_ against the bar's index.
        pages.erase(found);
        PageControlWidget* widget = PagesOf(old);
        widget->settingByCode = true;
        widget->bar->removeTab(index);
        widget->settingByCode = false;
        old->ShowActivePage();
    }
    pageControl_ = pageControl;
    if (pageControl) {
        // The list grows before the bar does, because the first tab added becomes current and
        // emits currentChanged from within addTab.
        pageControl->pages_.push_back(this);
        SetParent(pageControl);
        PageControlWidget* widget = PagesOf(pageControl);
        widget->settingByCode = true;
        widget->bar->addTab(vcl::detail::ToQt(Caption()));
        widget->settingByCode = false;
        pageControl->AdjustClient();
        // A second page added while the first is active leaves the index at 0, so this hides the
        // new page.
        pageControl->ShowActivePage();
    } else if (Parent()) {
        SetParent(nullptr);
    }
}

int TTabSheet::PageIndex() const
{
    if (!pageControl_) return -1;
    const auto& pages = pageControl_->pages_;
    return int(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

QWidget* TTabSheet::ClientWidget() const { return Widget(); }

void TTabSheet::CaptionChanged()
{
    if (!pageControl_) return;
    PagesOf(pageControl_)->bar->setTabText(PageIndex(), vcl::detail::ToQt(Caption()));
    pageControl_->AdjustClient();  // the tabs' height follows their text
}

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner, new PageControlWidget)
{
    SetClickOnRelease(false);
    PageControlWidget* widget = PagesOf(this);
    QObject::connect(widget->bar, &QTabBar::currentChanged, [this, widget] {
        // The pages are switched before the flag is tested: a change by code needs it too, and
        // OnChange finds the new page already showing.
        ShowActivePage();
        // A tab click or access key is the user's; pages set by code run nothing.
        if (widget->settingByCode) return;
        vcl::detail::RunFromEventLoop([this] {
            if (OnChange) OnChange(this);
        });
    });
    AdjustClient();
}

TPageControl::~TPageControl()
{
    // The pages go with the control's children; they need not leave one by one.
    for (TTabSheet* page : pages_) page->pageControl_ = nullptr;
    pages_.clear();
}

int TPageControl::PageCount() const { return int(pages_.size()); }

// An index outside the list throws std::out_of_range.
TTabSheet* TPageControl::Pages(int index) const { return pages_.at(size_t(index)); }

TTabSheet* TPageControl::ActivePage() const
{
    const int index = ActivePageIndex();
    return index < 0 ? nullptr : pages_[size_t(index)];
}

void TPageControl::SetActivePage(TTabSheet* page)
{
    const auto found = std::find(pages_.begin(), pages_.end(), page);
    // Null or a page of another control changes nothing.
    if (found != pages_.end()) SetActivePageIndex(int(found - pages_.begin()));
}

int TPageControl::ActivePageIndex() const { return PagesOf(this)->bar->currentIndex(); }

void TPageControl::SetActivePageIndex(int index)
{
    PageControlWidget* widget = PagesOf(this);
    widget->settingByCode = true;
    // Qt ignores an index without a tab, so the active page then stays.
    widget->bar->setCurrentIndex(index);
    widget->settingByCode = false;
    ShowActivePage();
}

void TPageControl::ShowActivePage()
{
    const int active = ActivePageIndex();
    for (size_t i = 0; i < pages_.size(); ++i) pages_[i]->Widget()->setVisible(int(i) == active);
}

void TPageControl::AdjustClient()
{
    PageControlWidget* widget = PagesOf(this);
    const int barHeight = widget->bar->sizeHint().height();
    widget->bar->setGeometry(0, 0, Width(), barHeight);
    widget->area->setGeometry(0, barHeight, Width(), std::max(0, Height() - barHeight));
    // contentsRect counts from the frame's own corner, but the pages are placed in the control's
    // coordinates. With tabs 25 high, the page area starts 25 lower, plus the border.
    const QRect inside = widget->area->contentsRect().translated(widget->area->pos());
    for (TTabSheet* page : pages_) page->ApplyBounds(inside.x(), inside.y(), inside.width(), inside.height());
}
