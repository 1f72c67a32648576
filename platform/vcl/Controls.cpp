/*
 * Carries the behaviour that controls share: finding the control of a widget, turning Qt mouse
 * events into handler calls, and placing, aligning and anchoring. An event filter on each
 * control's widget feeds ControlEvents, which pairs presses with releases through one list of held
 * buttons. Bounds set by code go through ApplyBounds(); a changed size ends in Resized(), where a
 * windowed control lays out its children, which may resize them in turn. Handlers may start event
 * loops of their own or destroy the control, which the press handling checks for.
 */
#include "Controls.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include "ControlEvents.h"
#include "EventLoops.h"
#include "Forms.h"
#include "GlobalEvents.h"
#include "Keys.h"
#include "QtBridge.h"

namespace vcl::detail {

namespace {
const char* const ControlProperty = "vclControl";

// A button held on a control since its press handler returned, until its release; one
// whose press has ended without it stays until the release comes or the button is
// pressed there again.
struct HeldButton {
    // Guarded because the control may be destroyed while the button is down; Unhold() sweeps out
    // entries whose pointer has become null.
    QPointer<ControlEvents> events;
    TMouseButton button;
    QPoint pos;  // where the press was
    // Set by EndPressesIn(). Unhold() then returns false, so a release that still comes runs no
    // second OnMouseUp.
    bool ended;
};
std::vector<HeldButton>& HeldButtons()
{
    // Shared by all controls, so that EndPressesIn() can find the presses of a whole window.
    static std::vector<HeldButton> held;
    return held;
}

// The shift state of a release: the buttons held but the one let go.
TShiftState ShiftWithout(TMouseButton button)
{
    const Qt::MouseButton released = button == TMouseButton::mbLeft    ? Qt::LeftButton
                                     : button == TMouseButton::mbRight ? Qt::RightButton
                                                                       : Qt::MiddleButton;
    // The button is masked out because it may still be physically down when its press is ended
    // early.
    return ShiftOf(QGuiApplication::keyboardModifiers()) | ShiftOf(QGuiApplication::mouseButtons() & ~released);
}
}  // namespace

void RegisterControlWidget(QWidget* widget, TControl* control)
{
    // Stored as a void* made from a TControl*, so ControlOf() must cast back to exactly that type;
    // going straight to a derived class could give a wrong address.
    widget->setProperty(ControlProperty, QVariant::fromValue(static_cast<void*>(control)));
}

TControl* ControlOf(const QWidget* widget)
{
    // Climbs from an inner widget to the nearest registered one. The property is tested before the
    // window check, so a window that is itself a control's widget is still found.
    for (; widget; widget = widget->parentWidget()) {
        const QVariant value = widget->property(ControlProperty);
        if (value.isValid()) return static_cast<TControl*>(value.value<void*>());
        // A window of its own (a message box, a popup) is not part of the control below.
        if (widget->isWindow()) break;
    }
    return nullptr;
}

ControlEvents::ControlEvents(TControl* control) : control_(control) {}

ControlEvents* ControlEvents::Of(TControl* control) { return control->events_; }

bool ControlEvents::eventFilter(QObject* watched, QEvent* event)
{
    // The filter returns false for each event, so the event goes on to the widget after the
    // control's handlers have run.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Holds back plain presses only; releases and double clicks still go through Mouse() from
        // here.
        if (pressAfterWidget) break;
        [[fallthrough]];
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        Mouse(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
        break;
    case QEvent::Resize:
        // Added mouse surfaces share this filter, and their size is not the control's.
        if (watched == control_->Widget()) control_->SizeMaybeChanged();
        break;
    default:
        break;
    }
    return false;
}

void ControlEvents::Mouse(QWidget* surface, QMouseEvent* event)
{
    TMouseButton button;
    switch (event->button()) {
    case Qt::LeftButton: button = TMouseButton::mbLeft; break;
    case Qt::RightButton: button = TMouseButton::mbRight; break;
    case Qt::MiddleButton: button = TMouseButton::mbMiddle; break;
    // Further buttons, such as back and forward, run no handlers.
    default: return;
    }
    QWidget* widget = control_->Widget();
    // Handlers get positions relative to the control's main widget whichever surface was hit: a
    // press at (3, 4) on a surface lying at (10, 2) is reported as (13, 6).
    const QPoint pos = surface == widget ? event->position().toPoint()
                                         : surface->mapTo(widget, event->position().toPoint());
    TShiftState shift = ShiftOf(event->modifiers()) | ShiftOf(event->buttons());
    TControl* control = control_;

    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        // The platform's order: the double click, then the second press. Only the left
        // button's double click is one; another button's is a second press.
        shift |= ssDouble;
        if (button == TMouseButton::mbLeft)
            RunFromEventLoop([&] {
                if (control->OnDblClick) control->OnDblClick(control);
            });
        // Qt sends the double click in place of the second press, so the press has to be handled
        // from here; its OnMouseDown sees ssDouble.
        [[fallthrough]];
    case QEvent::MouseButtonPress: {
        if (button == TMouseButton::mbLeft) leftPressed_ = true;
        // A count that has changed after the handler means an event loop was started meanwhile,
        // for a message box say, and the release may have gone astray.
        const unsigned loops = LoopsStarted();
        const QPointer<QWidget> alive = widget;
        RunFromEventLoop([&] {
            if (control->OnMouseDown) control->OnMouseDown(control, button, shift, pos.x(), pos.y());
        });
        // The handler may have destroyed the control, and this object goes with it, so no member
        // may be touched after that.
        if (!alive) break;
        if (LoopsStarted() != loops)
            EndPressTakenByModalWindow(event->button(), button, pos);
        else
            Hold(button, pos);
        break;
    }
    case QEvent::MouseButtonRelease: {
        // Undoes the grab taken in EndPressTakenByModalWindow(), before any handler runs with the
        // mouse still captured.
        if (QWidget::mouseGrabber() == widget) widget->releaseMouse();
        // This press was ended early by EndPressesIn(), which has run or queued its OnMouseUp; the
        // late release makes no click either.
        if (!Unhold(button)) {
            if (button == TMouseButton::mbLeft) leftPressed_ = false;
            break;
        }
        // Decided before RunMouseUp(), whose handler may move or resize the control. A click needs
        // a left press that began here and a release inside the widget's rectangle.
        const bool click = button == TMouseButton::mbLeft && leftPressed_ &&
                           control->clickOnRelease_ && widget->rect().contains(pos);
        if (button == TMouseButton::mbLeft) leftPressed_ = false;
        RunMouseUp(button, shift, pos);
        if (click)
            RunFromEventLoop([&] {
                if (control->OnClick) control->OnClick(control);
            });
        break;
    }
    default:
        break;
    }
}

// Qt drops the release of a press whose handler brought up a modal window: the window
// took the mouse. Let go meanwhile, the press ends now, where it began; still held, the
// control takes the mouse until its release, which then ends the press.
void ControlEvents::EndPressTakenByModalWindow(Qt::MouseButton qtButton, TMouseButton button, QPoint pos)
{
    QWidget* widget = control_->Widget();
    if (QGuiApplication::mouseButtons() & qtButton) {
        widget->grabMouse();
        // Listed as held, so that a further modal window can still end this press through
        // EndPressesIn().
        Hold(button, pos);
        return;
    }
    if (button == TMouseButton::mbLeft) leftPressed_ = false;
    // The button is already up, so it needs no masking out as in ShiftWithout().
    RunMouseUp(button, ShiftOf(QGuiApplication::keyboardModifiers()) | ShiftOf(QGuiApplication::mouseButtons()), pos);
}

void ControlEvents::RunMouseUp(TMouseButton button, TShiftState shift, QPoint pos)
{
    TControl* control = control_;
    RunFromEventLoop([&] {
        if (control->OnMouseUp) control->OnMouseUp(control, button, shift, pos.x(), pos.y());
    });
}

void ControlEvents::Hold(TMouseButton button, QPoint pos)
{
    // Replaces an older entry for the same button, such as an ended one whose release never came,
    // so a control has at most one entry per button.
    Unhold(button);
    HeldButtons().push_back({this, button, pos, false});
}

// False for the release of a press that has ended already.
bool ControlEvents::Unhold(TMouseButton button)
{
    // Stays false when no entry matches, so a release without a recorded press is treated as a
    // live one.
    bool ended = false;
    std::erase_if(HeldButtons(), [&](const HeldButton& held) {
        if (!held.events) return true;
        if (held.events != this || held.button != button) return false;
        ended = held.ended;
        return true;
    });
    return !ended;
}

// The releases run from the event loop, after what took the mouse has come up, so that
// no handler is in the middle of running; one at a time, looked up afresh, as a handler
// may run an event loop.
void ControlEvents::EndPressesIn(const QWidget* window)
{
    for (HeldButton& held : HeldButtons()) {
        if (held.ended || !held.events) continue;
        if (window && held.events->control_->Widget()->window() != window) continue;
        // Marked now and not in the timer, so a second call before the timer fires does not end
        // the press twice, and a release arriving first is ignored.
        held.ended = true;
        // The lambda holds copies because the list may change before it runs, which would leave a
        // reference to the entry dangling. Having events as the context object cancels the call if
        // the control is destroyed.
        QTimer::singleShot(0, held.events, [events = held.events, button = held.button, pos = held.pos] {
            if (!events) return;
            QWidget* widget = events->control_->Widget();
            if (QWidget::mouseGrabber() == widget) widget->releaseMouse();
            if (button == TMouseButton::mbLeft) events->leftPressed_ = false;
            events->RunMouseUp(button, ShiftWithout(button), pos);
        });
    }
}

}  // namespace vcl::detail

using vcl::detail::ControlEvents;

// Takes over the widget, which the destructor deletes.
TControl::TControl(TComponent* AOwner, QWidget* widget) : TComponent(AOwner), widget_(widget)
{
    vcl::detail::InstallGlobalEvents();
    vcl::detail::RegisterControlWidget(widget_, this);
    // Mouse input stays with the control it was meant for, as with the platform's windows.
    widget_->setAttribute(Qt::WA_NoMousePropagation);
    events_ = new ControlEvents(this);
    // The widget owns the filter object as its child, but DetachEvents() normally deletes it
    // earlier.
    events_->setParent(widget_);
    widget_->installEventFilter(events_);
    font_.OnChange = [this] { FontChanged(); };
    // Only the font is set here. FontChanged() would also write the font's colour into the
    // palette, which keeps the style's colours until the font is changed.
    widget_->setFont(vcl::detail::ToQFont(font_));
}

TControl::~TControl()
{
    // Goes first, so that events sent while the widget is torn down no longer reach the handlers
    // through the filter.
    DetachEvents();
    if (parent_) {
        auto& siblings = parent_->controls_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        auto& chain = parent_->tabOrder_;
        chain.erase(std::remove(chain.begin(), chain.end(), this), chain.end());
        // Kept in a local because parent_ is cleared before the widget is deleted. The parent is
        // told last, when neither its lists nor its client widget hold this control any more.
        TWinControl* parent = parent_;
        parent_ = nullptr;
        delete widget_;
        widget_ = nullptr;
        parent->ChildBoundsChanged();
        return;
    }
    delete widget_;
}

void TControl::DetachEvents()
{
    if (!events_) return;
    delete events_;
    events_ = nullptr;
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == parent_) return;
    TWinControl* old = parent_;
    if (old) {
        auto& siblings = old->controls_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        auto& chain = old->tabOrder_;
        chain.erase(std::remove(chain.begin(), chain.end(), this), chain.end());
    }
    parent_ = parent;
    // Qt moves a reparented widget to (0, 0) and hides it, so the geometry is put back here and
    // the visibility further down.
    const QRect geometry = widget_->geometry();
    widget_->setParent(parent ? parent->ClientWidget() : nullptr);
    widget_->setGeometry(geometry);
    // The distances to the right and bottom edges are measured again, now against the new parent.
    KeepAnchorDistances();
    if (parent) {
        parent->controls_.push_back(this);
        if (auto* win = dynamic_cast<TWinControl*>(this)) {
            parent->tabOrder_.push_back(win);
            parent->RebuildTabChain();
        }
        // Later controls lie on top of earlier ones.
        widget_->raise();
        widget_->setVisible(visible_);
        if (align_ != alNone) parent->Realign();
        parent->ChildBoundsChanged();
    }
    // The old parent closes the gap only after the control has fully moved over.
    if (old) {
        if (align_ != alNone) old->Realign();
        old->ChildBoundsChanged();
    }
}

TForm* TControl::ParentForm() const
{
    // The search starts at the control itself, so a form gets itself as the answer.
    for (const TControl* control = this; control; control = control->parent_)
        if (auto* form = dynamic_cast<const TForm*>(control)) return const_cast<TForm*>(form);
    return nullptr;
}

int TControl::Left() const { return widget_->x(); }
int TControl::Top() const { return widget_->y(); }
int TControl::Width() const
{
    const_cast<TControl*>(this)->SettleSize();
    return widget_->width();
}

int TControl::Height() const
{
    const_cast<TControl*>(this)->SettleSize();
    return widget_->height();
}
void TControl::SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
void TControl::SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
void TControl::SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
void TControl::SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }

void TControl::SetBounds(int left, int top, int width, int height)
{
    // For a visible alTop child that is first in a client 200 wide, SetBounds(5, 5, 50, 30) ends
    // as (0, 0, 200, 30): the realign below keeps only the height.
    ApplyBounds(left, top, width, height);
    // An aligned control keeps only the extent its alignment leaves to it.
    if (parent_ && align_ != alNone) parent_->Realign();
}

void TControl::ApplyBounds(int left, int top, int width, int height)
{
    width = std::max(0, width);
    height = std::max(0, height);
    if (widget_->isWindow()) {
        const QSize size = vcl::detail::WithinWindowLimits({width, height});
        width = size.width();
        height = size.height();
    }
    // Compared after the limits are applied, so a request that comes down to the present bounds
    // has no effect at all.
    const bool moved = left != Left() || top != Top();
    const bool resized = width != Width() || height != Height();
    if (!moved && !resized) return;
    if (widget_->isWindow()) {
        // A window's x() and y() include its frame, and so does move(); setGeometry() would place
        // the inner area, and Left() and Top() would then read differently.
        widget_->move(left, top);
        // A window of fixed size keeps the size given by code.
        if (widget_->minimumSize() == widget_->maximumSize())
            widget_->setFixedSize(width, height);
        else
            widget_->resize(width, height);
    } else {
        widget_->setGeometry(left, top, width, height);
    }
    KeepAnchorDistances();
    // Qt holds back resize events of hidden widgets; the layout must not wait for them.
    SizeMaybeChanged();
    if (parent_) parent_->ChildBoundsChanged();
}

void TControl::SetAnchors(TAnchors anchors)
{
    anchors_ = anchors;
    KeepAnchorDistances();
}

// Every placement but the anchors' own sets the distances that later resizes keep.
void TControl::KeepAnchorDistances()
{
    // Measuring while FollowAnchors() places the control would lose the wanted distance. Take left
    // 20 and right distance 10 in a client shrunk to 25: the width is cut to 0, and measuring
    // again would give 5. With 10 kept, growing to 100 gives width 70.
    if (!parent_ || followingAnchors_) return;
    const QWidget* client = parent_->ClientWidget();
    rightDistance_ = client->width() - (Left() + Width());
    bottomDistance_ = client->height() - (Top() + Height());
}

void TControl::FollowAnchors()
{
    // Left and top anchors alone need no work, as a child's position already counts from the
    // parent's top left corner.
    if (!parent_ || align_ != alNone || !(anchors_ & (akRight | akBottom))) return;
    const QWidget* client = parent_->ClientWidget();
    int left = Left(), top = Top(), width = Width(), height = Height();
    if (anchors_ & akRight) {
        // With a client 200 wide and a distance of 10 the edge belongs at 190: a control at 20
        // that is also anchored left becomes 170 wide, while one 50 wide anchored only right moves
        // to 140.
        const int edge = client->width() - rightDistance_;
        if (anchors_ & akLeft) width = std::max(0, edge - left);
        else left = edge - width;
    }
    if (anchors_ & akBottom) {
        const int edge = client->height() - bottomDistance_;
        if (anchors_ & akTop) height = std::max(0, edge - top);
        else top = edge - height;
    }
    followingAnchors_ = true;
    ApplyBounds(left, top, width, height);
    followingAnchors_ = false;
}

void TControl::SizeMaybeChanged()
{
    // ApplyBounds() and Qt's own resize event both come through here, and the remembered size
    // keeps one change from running Resized() twice. It is stored before Resized(), which may lead
    // back here.
    if (!widget_ || (widget_->width() == lastWidth_ && widget_->height() == lastHeight_)) return;
    lastWidth_ = widget_->width();
    lastHeight_ = widget_->height();
    Resized();
}

int TControl::ClientWidth() const
{
    const_cast<TControl*>(this)->SettleSize();
    if (auto* win = dynamic_cast<const TWinControl*>(this)) return win->ClientWidget()->width();
    return Width();
}

int TControl::ClientHeight() const
{
    const_cast<TControl*>(this)->SettleSize();
    if (auto* win = dynamic_cast<const TWinControl*>(this)) return win->ClientWidget()->height();
    return Height();
}

void TControl::SetVisible(bool visible)
{
    if (visible_ == visible) return;
    visible_ = visible;
    // A control without a parent has no window to appear in yet.
    if (parent_ || widget_->isWindow()) widget_->setVisible(visible);
    if (parent_) {
        if (align_ != alNone) parent_->Realign();
        parent_->ChildBoundsChanged();
    }
}

// The control's own setting, whatever its parents say.
bool TControl::Enabled() const { return !widget_->testAttribute(Qt::WA_ForceDisabled); }

void TControl::SetEnabled(bool enabled) { widget_->setEnabled(enabled); }

void TControl::SetAlign(TAlign align)
{
    if (align_ == align) return;
    align_ = align;
    if (parent_) parent_->Realign();
}

void TControl::SetColor(TColor color)
{
    colorSet_ = true;
    color_ = color;
    ColorChanged();
}

void TControl::ColorChanged()
{
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::Window, vcl::detail::ToQColor(color_));
    widget_->setPalette(palette);
    // Without this a plain child widget leaves its background to the parent, and the colour would
    // not show.
    widget_->setAutoFillBackground(true);
}

void TControl::FontChanged()
{
    widget_->setFont(vcl::detail::ToQFont(font_));
    QPalette palette = widget_->palette();
    const QColor text = vcl::detail::ToQColor(font_.Color());
    // The disabled group keeps the style's greyed text: a disabled control looks disabled
    // whatever colour its font has.
    for (auto group : {QPalette::Active, QPalette::Inactive})
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, text);
    widget_->setPalette(palette);
}

void TControl::SetHint(const std::string& hint) { hint_ = hint; }

void TControl::SetCaption(const std::string& caption)
{
    if (caption_ == caption) return;
    caption_ = caption;
    CaptionChanged();
}

void TControl::AddMouseSurface(QWidget* surface)
{
    // An event the surface ignored would otherwise travel up to the control's own widget, pass the
    // same filter again and be reported twice.
    surface->setAttribute(Qt::WA_NoMousePropagation);
    surface->installEventFilter(events_);
}

// --- TWinControl -----------------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner, QWidget* widget) : TControl(AOwner, widget)
{
    // Remembered so that SetTabStop(true) can bring back the widget's own policy after NoFocus has
    // replaced it.
    focusPolicy_ = int(widget->focusPolicy());
}

// Each deleted child takes itself out of controls_ in ~TControl(), which is what ends the loop.
// Its call to ChildBoundsChanged() reaches the empty version here, as the derived parts of this
// object are already gone.
TWinControl::~TWinControl()
{
    DetachEvents();
    // The platform frees the controls a windowed control holds together with it.
    while (!controls_.empty()) delete controls_.back();
}

void TWinControl::SetFocus()
{
    QWidget* widget = Widget();
    // Qt gives a widget the keyboard focus only in the active window, so the window is activated
    // first.
    if (!widget->window()->isActiveWindow()) widget->window()->activateWindow();
    widget->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const
{
    const QWidget* focus = QApplication::focusWidget();
    // Focus on an inner widget counts as the control's own, but focus on a child control does not,
    // since ControlOf() finds the child first.
    return focus && vcl::detail::ControlOf(focus) == this;
}

void TWinControl::SetTabStop(bool tabStop)
{
    tabStop_ = tabStop;
    Widget()->setFocusPolicy(tabStop ? Qt::FocusPolicy(focusPolicy_) : Qt::NoFocus);
}

int TWinControl::TabOrder() const
{
    if (!Parent()) return -1;
    const auto& chain = Parent()->tabOrder_;
    const auto found = std::find(chain.begin(), chain.end(), this);
    return found == chain.end() ? -1 : int(found - chain.begin());
}

void TWinControl::SetTabOrder(int order)
{
    TWinControl* parent = Parent();
    if (!parent) return;
    auto& chain = parent->tabOrder_;
    chain.erase(std::remove(chain.begin(), chain.end(), this), chain.end());
    // Clamped after the control has been taken out, so in a chain of four an order of 9 puts it at
    // index 3, the end.
    order = std::clamp(order, 0, int(chain.size()));
    chain.insert(chain.begin() + order, this);
    parent->RebuildTabChain();
}

void TWinControl::RebuildTabChain()
{
    // Each call puts the second widget right after the first, so the pairs have to be linked from
    // front to back.
    for (size_t i = 1; i < tabOrder_.size(); ++i)
        QWidget::setTabOrder(tabOrder_[i - 1]->Widget(), tabOrder_[i]->Widget());
}

QWidget* TWinControl::ClientWidget() const { return Widget(); }

void TWinControl::Resized()
{
    // The client widget needs its new size before Realign() reads it; OnResize comes last and sees
    // the finished layout.
    AdjustClient();
    Realign();
    vcl::detail::RunFromEventLoop([this] {
        if (OnResize) OnResize(this);
    });
}

void TWinControl::Realign()
{
    // A child's OnResize may set bounds and lead back here. The nested call is dropped and the
    // running layout carries on.
    if (realigning_) return;
    realigning_ = true;
    const QWidget* client = ClientWidget();
    // The edges of the space still free. In a client of 200 by 100, an alTop child 20 high leaves
    // 200 by 80, an alLeft child 50 wide then gets (0, 20, 50, 80), and an alClient child gets
    // (50, 20, 150, 80).
    int left = 0, top = 0, right = client->width(), bottom = client->height();
    // The platform's order: top, bottom, left, right, then the client fills what is left.
    for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
        // Children with the same alignment are stacked in the order they joined the parent; hidden
        // ones take no room.
        for (TControl* child : controls_) {
            if (child->Align() != pass || !child->Visible()) continue;
            // Held at zero when the earlier children already need more than the client has.
            const int width = std::max(0, right - left), height = std::max(0, bottom - top);
            switch (pass) {
            case alTop:
                child->ApplyBounds(left, top, width, child->Height());
                // The height is read again after the placement, which may have changed it.
                top += child->Height();
                break;
            case alBottom:
                child->ApplyBounds(left, bottom - child->Height(), width, child->Height());
                bottom -= child->Height();
                break;
            case alLeft:
                child->ApplyBounds(left, top, child->Width(), height);
                left += child->Width();
                break;
            case alRight:
                child->ApplyBounds(right - child->Width(), top, child->Width(), height);
                right -= child->Width();
                break;
            default:
                // No edge moves here, so several alClient children get the same area and lie on
                // top of each other.
                child->ApplyBounds(left, top, width, height);
                break;
            }
        }
    }
    // Anchors are measured from the client's full size, not from the space the aligned children
    // leave.
    for (TControl* child : controls_) child->FollowAnchors();
    realigning_ = false;
}
