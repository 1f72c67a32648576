// What a control's widgets report to the control: mouse input and size changes.
#pragma once

#include <QObject>
#include <QPoint>

#include "../sysutils/Classes.h"

class QMouseEvent;
class QWidget;
class TControl;

namespace vcl::detail {

class ControlEvents : public QObject {
public:
    explicit ControlEvents(TControl* control);
    static ControlEvents* Of(TControl* control);

    // Runs the control's mouse handlers for an event on one of its surfaces.
    void Mouse(QWidget* surface, QMouseEvent* event);

    // Set by a control whose widget must see a press before OnMouseDown runs; the
    // control then calls Mouse() itself after the widget has handled the press.
    bool pressAfterWidget = false;

    // A modal window blocked this window, or a popup took the mouse (window null): the
    // buttons held on its controls will not reach them, so their presses end now, where
    // they began, once; their releases, should one come later, are not heard.
    static void EndPressesIn(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EndPressTakenByModalWindow(Qt::MouseButton qtButton, TMouseButton button, QPoint pos);
    void Hold(TMouseButton button, QPoint pos);
    bool Unhold(TMouseButton button);
    void RunMouseUp(TMouseButton button, TShiftState shift, QPoint pos);
    TControl* control_;
    bool leftPressed_ = false;
};

}  // namespace vcl::detail
