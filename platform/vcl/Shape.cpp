/*
 * Paints a rectangle filled by a brush and outlined by a pen, and repaints it when either changes.
 * TBrush and TPen call OnChange only when a value really differs; TShape points both callbacks at
 * its widget's update(), and paintEvent then reads colours and width back from the owner.
 */
#include <QPainter>
#include <QWidget>

#include "ExtCtrls.h"
#include "QtBridge.h"

void TBrush::SetColor(TColor color)
{
    if (color_ == color) return;
    color_ = color;
    if (OnChange) OnChange();
}

void TPen::SetColor(TColor color)
{
    if (color_ == color) return;
    color_ = color;
    if (OnChange) OnChange();
}

void TPen::SetWidth(int width)
{
    if (width_ == width) return;
    width_ = width;
    if (OnChange) OnChange();
}

namespace {
// A rectangle filled with the brush inside an outline drawn with the pen.
class ShapeWidget : public QWidget {
public:
    TShape* owner = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), vcl::detail::ToQColor(owner->Brush().Color()));
        const int width = owner->Pen().Width();
        // Qt draws a pen of width 0 as a one pixel line, so having no outline takes an early
        // return.
        if (width <= 0) return;
        QPen pen(vcl::detail::ToQColor(owner->Pen().Color()));
        pen.setWidth(width);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Qt centres the pen on the path, so moving in by half the width keeps the outline inside
        // the widget; the extra 1 is there because drawRect reaches one pixel past its size. Width
        // 3 on 65 by 65 gives inset 1 and a path from 1 to 63, covering pixels 0 to 64.
        const int inset = width / 2;
        painter.drawRect(rect().adjusted(inset, inset, -inset - 1, -inset - 1));
    }
};
}  // namespace

TShape::TShape(TComponent* AOwner) : TControl(AOwner, new ShapeWidget)
{
    auto* widget = static_cast<ShapeWidget*>(Widget());
    widget->owner = this;
    widget->resize(65, 65);
    brush_.OnChange = [widget] { widget->update(); };
    pen_.OnChange = [widget] { widget->update(); };
}
