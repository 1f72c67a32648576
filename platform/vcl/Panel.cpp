/*
 * Shows a panel as a bevelled frame with a centred caption and, with AutoSize on, fits it around
 * its visible children. Turning AutoSize on and a change of a child's bounds both lead to
 * AdjustSize, which keeps the panel's top left corner.
 */
#include <QFrame>
#include <QPainter>

#include "ExtCtrls.h"
#include "QtBridge.h"

namespace {
// A frame that draws its caption in the middle, as the platform's panel does.
class PanelWidget : public QFrame {
public:
    QString caption;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QFrame::paintEvent(event);
        if (caption.isEmpty()) return;
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(contentsRect(), Qt::AlignCenter, caption);
    }
};

PanelWidget* Frame(const TControl* control) { return static_cast<PanelWidget*>(control->Widget()); }
}  // namespace

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner, new PanelWidget)
{
    SetBevelOuter(bvRaised);
    Widget()->resize(185, 41);
}

void TPanel::SetBevelOuter(TBevelCut bevel)
{
    bevelOuter_ = bevel;
    static constexpr int Shadows[] = {QFrame::Plain, QFrame::Sunken, QFrame::Raised};
    // The table is indexed by the bevel's value, so its order must follow TBevelCut; bvNone never
    // reads it.
    Frame(this)->setFrameStyle(bevel == bvNone ? QFrame::NoFrame : QFrame::Panel | Shadows[bevel]);
    Frame(this)->setLineWidth(1);
}

void TPanel::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    AdjustSize();
}

void TPanel::CaptionChanged()
{
    Frame(this)->caption = vcl::detail::WithoutAccessMarks(Caption());
    // The caption is a plain field, so Qt has to be told to repaint.
    Widget()->update();
}

void TPanel::ChildBoundsChanged() { AdjustSize(); }

// The panel takes the extent of the visible controls it holds.
void TPanel::AdjustSize()
{
    // adjusting_ turns away a call that comes back here while SetBounds runs.
    if (!autoSize_ || adjusting_) return;
    int right = 0, bottom = 0;
    bool any = false;
    for (int i = 0; i < ControlCount(); ++i) {
        const TControl* child = Controls(i);
        if (!child->Visible()) continue;
        any = true;
        // Children spanning 10 to 60 and 40 to 70 give a right edge of 70.
        right = std::max(right, child->Left() + child->Width());
        bottom = std::max(bottom, child->Top() + child->Height());
    }
    // With no visible child the panel keeps its size and does not shrink to nothing.
    if (!any) return;
    adjusting_ = true;
    SetBounds(Left(), Top(), right, bottom);
    adjusting_ = false;
}
