// The base of every visible control: bounds, parent, colour, font, hint and mouse events.
#pragma once

#include "../sysutils/Classes.h"
#include "Graphics.h"

class QObject;
class QWidget;
class TWinControl;
class TForm;
namespace vcl::detail {
class ControlEvents;
}

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// The parent's edges a control keeps its distance to when the parent is resized: held on
// both sides it stretches, held on the far side only it moves along.
using TAnchors = unsigned;
constexpr TAnchors akLeft = 1, akTop = 2, akRight = 4, akBottom = 8;

class TControl : public TComponent {
public:
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    void SetParent(TWinControl* parent);
    TForm* ParentForm() const;  // the form the control stands on, or none

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int v);
    void SetTop(int v);
    void SetWidth(int v);
    void SetHeight(int v);
    void SetBounds(int left, int top, int width, int height);
    int ClientWidth() const;
    int ClientHeight() const;

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const;
    void SetEnabled(bool enabled);

    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);
    TAnchors Anchors() const { return anchors_; }
    void SetAnchors(TAnchors anchors);  // an aligned control follows its alignment instead

    TColor Color() const { return color_; }
    virtual void SetColor(TColor color);
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }

    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint);  // may hold CR LF line breaks

    virtual std::string Caption() const { return caption_; }
    virtual void SetCaption(const std::string& caption);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;

    QWidget* Widget() const { return widget_; }  // for the library's own sources

protected:
    TControl(TComponent* AOwner, QWidget* widget);
    virtual void FontChanged();
    virtual void CaptionChanged() {}
    virtual void ColorChanged();
    virtual void Resized() {}  // after every change of the size, by code or by the user
    // Before the size is read: a control that measures its content late (TLabel) takes
    // its size now.
    virtual void SettleSize() {}
    bool ColorSet() const { return colorSet_; }  // false while Color is the default
    // Places the control without realigning its parent (layout code uses it).
    void ApplyBounds(int left, int top, int width, int height);
    // An inner widget whose mouse events count as the control's own.
    void AddMouseSurface(QWidget* surface);
    // Whether a left press and release inside the control runs OnClick (controls that
    // run OnClick for reasons of their own turn it off).
    void SetClickOnRelease(bool click) { clickOnRelease_ = click; }

private:
    friend class TWinControl;
    friend class vcl::detail::ControlEvents;
    void SizeMaybeChanged();
    void DetachEvents();
    void KeepAnchorDistances();
    void FollowAnchors();
    QWidget* widget_;
    vcl::detail::ControlEvents* events_ = nullptr;
    bool colorSet_ = false;
    bool clickOnRelease_ = true;
    int lastWidth_ = -1;
    int lastHeight_ = -1;
    TWinControl* parent_ = nullptr;
    bool visible_ = true;
    TAlign align_ = alNone;
    TAnchors anchors_ = akLeft | akTop;
    int rightDistance_ = 0;   // to the parent's client edges, when last placed by code
    int bottomDistance_ = 0;
    bool followingAnchors_ = false;
    TColor color_ = clBtnFace;
    TFont font_;
    std::string hint_;
    std::string caption_;
};

// A control that holds other controls and lays out the aligned ones.
class TWinControl : public TControl {
public:
    ~TWinControl() override;  // frees the controls it holds
    int ControlCount() const { return int(controls_.size()); }
    TControl* Controls(int index) const { return controls_[size_t(index)]; }
    void SetFocus();
    bool Focused() const;
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop);
    int TabOrder() const;
    void SetTabOrder(int order);
    void Realign();  // lays out the aligned children; runs on every resize
    virtual QWidget* ClientWidget() const;  // where children go

    TNotifyEvent OnResize;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;

protected:
    TWinControl(TComponent* AOwner, QWidget* widget);
    void Resized() override;
    virtual void AdjustClient() {}  // sizes ClientWidget() to the control before a realign
    virtual void ChildBoundsChanged() {}  // a child moved, resized, came or went

private:
    friend class TControl;
    void RebuildTabChain();
    std::vector<TControl*> controls_;
    std::vector<TWinControl*> tabOrder_;
    bool tabStop_ = true;
    int focusPolicy_ = 0;
    bool realigning_ = false;
};
