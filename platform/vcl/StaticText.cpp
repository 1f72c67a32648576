/*
 * Shows a caption in a QLabel that takes the size of its contents while AutoSize is on. A change
 * of caption, font, border or AutoSize itself ends in Fit, which reads the label's size hint and
 * passes it to ApplyBounds with the position unchanged.
 */
#include <QLabel>

#include "QtBridge.h"
#include "StdCtrls.h"

namespace {
QLabel* Text(const TControl* control) { return static_cast<QLabel*>(control->Widget()); }

QLabel* NewStaticText()
{
    auto* label = new QLabel;
    // Left to itself, QLabel guesses the format and would render a caption such as "<b>x</b>" as
    // markup.
    label->setTextFormat(Qt::PlainText);
    // Centred: the CJK face's line box is taller than a pad of the default grid.
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setFocusPolicy(Qt::NoFocus);
    return label;
}
}  // namespace

TStaticText::TStaticText(TComponent* AOwner) : TWinControl(AOwner, NewStaticText())
{
    SetTabStop(false);
    Fit();
}

void TStaticText::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    Fit();
}

void TStaticText::SetBorderStyle(TStaticBorderStyle style)
{
    borderStyle_ = style;
    QLabel* label = Text(this);
    switch (style) {
    case sbsNone: label->setFrameStyle(QFrame::NoFrame); break;
    case sbsSingle: label->setFrameStyle(QFrame::Box | QFrame::Plain); break;
    case sbsSunken: label->setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
    }
    // The frame's width is part of the size hint, so it has to be set before Fit measures.
    label->setLineWidth(1);
    Fit();
}

void TStaticText::CaptionChanged()
{
    Text(this)->setText(vcl::detail::WithoutAccessMarks(Caption()));
    Fit();
}

void TStaticText::FontChanged()
{
    TWinControl::FontChanged();
    Fit();
}

void TStaticText::Fit()
{
    // With AutoSize off the bounds stay as they are; turning it on again fits at once, through
    // SetAutoSize.
    if (!autoSize_) return;
    const QSize size = Text(this)->sizeHint();
    ApplyBounds(Left(), Top(), size.width(), size.height());
}
