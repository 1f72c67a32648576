#include <QLabel>

#include "QtBridge.h"
#include "StdCtrls.h"

namespace {
QLabel* Label(const TControl* control) { return static_cast<QLabel*>(control->Widget()); }

Qt::Alignment AlignmentOf(TAlignment alignment)
{
    static constexpr Qt::AlignmentFlag Horizontal[] = {Qt::AlignLeft, Qt::AlignRight,
                                                       Qt::AlignHCenter};
    return Horizontal[alignment] | Qt::AlignTop;
}

QLabel* NewLabel()
{
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(AlignmentOf(taLeftJustify));
    return label;
}
}  // namespace

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner, NewLabel()) { Fit(); }

void TLabel::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    Fit();
}

void TLabel::SetAlignment(TAlignment alignment)
{
    alignment_ = alignment;
    Label(this)->setAlignment(AlignmentOf(alignment));
}

void TLabel::SetWordWrap(bool wordWrap)
{
    wordWrap_ = wordWrap;
    Label(this)->setWordWrap(wordWrap);
    Fit();
}

// A counter's caption may change thousands of times a second, and measuring a text costs
// tens of microseconds: the label takes its size once, on the next pass of the event loop,
// or as soon as its size is read.
void TLabel::CaptionChanged()
{
    if (autoSize_ && !fitPending_) {
        fitPending_ = true;
        QMetaObject::invokeMethod(Widget(), [this] { SettleSize(); }, Qt::QueuedConnection);
    }
    Label(this)->setText(vcl::detail::WithoutAccessMarks(Caption()));
}

void TLabel::SettleSize()
{
    if (fitPending_) Fit();
}

void TLabel::FontChanged()
{
    TControl::FontChanged();
    Fit();
}

// With AutoSize the label takes the size of its text; a wrapping label keeps its width.
void TLabel::Fit()
{
    fitPending_ = false;
    if (!autoSize_) return;
    QLabel* label = Label(this);
    if (wordWrap_) {
        ApplyBounds(Left(), Top(), Width(), label->heightForWidth(Width()));
        return;
    }
    const QSize size = label->sizeHint();
    ApplyBounds(Left(), Top(), size.width(), size.height());
}
