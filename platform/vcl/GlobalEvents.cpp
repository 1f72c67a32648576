#include "GlobalEvents.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolTip>

#include "ControlEvents.h"
#include "EventLoops.h"
#include "Forms.h"
#include "KeyStrokes.h"
#include "Keys.h"
#include "QtBridge.h"
#include "StdCtrls.h"

namespace vcl::detail {
namespace {

constexpr uint16_t VK_RETURN = 13, VK_ESCAPE = 27;

TButton* FindButton(const TWinControl* parent, bool (TButton::*role)() const)
{
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* child = parent->Controls(i);
        if (!child->Visible()) continue;
        if (auto* button = dynamic_cast<TButton*>(child); button && (button->*role)() && button->Enabled())
            return button;
        if (auto* holder = dynamic_cast<TWinControl*>(child))
            if (TButton* found = FindButton(holder, role)) return found;
    }
    return nullptr;
}

// The platform counts a modifier key as held on its own key-down and as let go on its
// key-up, whatever the window system said.
TShiftState ShiftWithKey(uint16_t virtualKey, TShiftState shift, bool down)
{
    static constexpr struct {
        uint16_t key;
        TShiftState state;
    } Modifiers[] = {{16, ssShift}, {17, ssCtrl}, {18, ssAlt}};
    for (const auto& modifier : Modifiers)
        if (modifier.key == virtualKey) return down ? shift | modifier.state : shift & ~modifier.state;
    return shift;
}

class GlobalEvents : public QObject {
protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::ApplicationDeactivate) strokes_.ProgramLostKeyboard();
        if (!receiver->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(receiver);
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return Key(widget, static_cast<QKeyEvent*>(event));
        // What takes the keyboard or the mouse from a window: another window, a modal
        // one, a popup (which takes both from every window), another program.
        case QEvent::WindowDeactivate:
            if (widget->isWindow()) strokes_.EndKeysOf(widget);
            return false;
        case QEvent::WindowBlocked:
            if (widget->isWindow()) ControlEvents::EndPressesIn(widget);
            return false;
        case QEvent::Show:
            if (widget->isWindow() && widget->windowType() == Qt::Popup) {
                strokes_.EndAllKeys();
                ControlEvents::EndPressesIn(nullptr);
            }
            return false;
        case QEvent::ToolTip:
            return Hint(widget, static_cast<QHelpEvent*>(event));
        default:
            return false;
        }
    }

private:
    // Qt offers an ignored key to each parent in turn; the handlers see it once.
    bool IsPropagation(QWidget* widget, const QKeyEvent* event)
    {
        const bool same = event == last_.event && event->type() == last_.type &&
                          event->key() == last_.key && event->timestamp() == last_.timestamp &&
                          event->isAutoRepeat() == last_.autoRepeat && last_.receiver &&
                          widget != last_.receiver && widget->isAncestorOf(last_.receiver);
        last_ = {event, event->type(), event->key(), event->timestamp(), event->isAutoRepeat(), widget};
        return same;
    }

    bool Key(QWidget* widget, QKeyEvent* event)
    {
        if (IsPropagation(widget, event)) return false;
        // As on the platform, a held key repeats its key-down only.
        if (event->type() == QEvent::KeyRelease) {
            if (event->isAutoRepeat()) return false;
            const uint16_t virtualKey = strokes_.Release(widget, *event);
            return virtualKey != 0 && RunKeyHandlers(widget, false, virtualKey, event->modifiers());
        }
        const KeyStrokes::Press press = strokes_.Pressed(widget, *event);
        if (press.virtualKey == 0) return false;
        const bool taken = RunKeyHandlers(widget, true, press.virtualKey, event->modifiers());
        strokes_.PressHandled(press.hold);
        return taken;
    }

    // The form's handler first where it previews keys or has the focus itself, then the
    // control's. True when a handler took the key (set it to 0) or a key-down pressed the
    // form's default or cancel button.
    static bool RunKeyHandlers(QWidget* widget, bool down, uint16_t virtualKey, Qt::KeyboardModifiers modifiers)
    {
        TControl* target = ControlOf(widget);
        TForm* form = target ? target->ParentForm() : nullptr;
        uint16_t key = virtualKey;
        const TShiftState shift = ShiftWithKey(virtualKey, ShiftOf(modifiers), down);
        auto run = [&](TWinControl* control) {
            RunFromEventLoop([&] {
                TKeyEvent& handler = down ? control->OnKeyDown : control->OnKeyUp;
                if (handler) handler(control, key, shift);
            });
        };
        if (form && (form->KeyPreview() || target == form)) run(form);
        if (key != 0 && target != form)
            if (auto* control = dynamic_cast<TWinControl*>(target)) run(control);
        if (key == 0) return true;
        if (down && form) return DialogKey(form, virtualKey, modifiers);
        return false;
    }

    // Enter presses the form's default button unless a button has the focus (it takes
    // the key itself); Escape presses the cancel button.
    static bool DialogKey(TForm* form, uint16_t key, Qt::KeyboardModifiers modifiers)
    {
        if (modifiers & (Qt::AltModifier | Qt::ControlModifier)) return false;
        TButton* button = nullptr;
        if (key == VK_RETURN && !qobject_cast<QPushButton*>(QApplication::focusWidget()))
            button = FindButton(form, &TButton::Default);
        else if (key == VK_ESCAPE)
            button = FindButton(form, &TButton::Cancel);
        if (!button) return false;
        RunFromEventLoop([button] { button->Click(); });
        return true;
    }

    static bool Hint(QWidget* widget, const QHelpEvent* event)
    {
        const TControl* control = ControlOf(widget);
        const TForm* form = control ? control->ParentForm() : nullptr;
        if (!control || control->Hint().empty() || !form || !form->ShowHint()) {
            QToolTip::hideText();
            return true;
        }
        const int showTime = Application ? Application->HintHidePause() : 2500;
        QToolTip::showText(event->globalPos(), WithLineFeeds(control->Hint()), widget, QRect(),
                           showTime);
        return true;
    }

    struct LastKey {
        const QKeyEvent* event = nullptr;
        QEvent::Type type = QEvent::None;
        int key = 0;
        quint64 timestamp = 0;
        bool autoRepeat = false;
        QPointer<QWidget> receiver;
    } last_;
    // A release that waited runs its key-up at the widget that received it.
    KeyStrokes strokes_{[](QWidget* receiver, uint16_t virtualKey, Qt::KeyboardModifiers modifiers) {
        RunKeyHandlers(receiver, false, virtualKey, modifiers);
    }};
};

}  // namespace

void InstallGlobalEvents()
{
    static QPointer<QObject> installed;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || (installed && installed->parent() == app)) return;
    installed = new GlobalEvents;
    installed->setParent(app);
    app->installEventFilter(installed);
}

}  // namespace vcl::detail
