// Shapes, panels, radio groups and timers.
#pragma once

#include "StdCtrls.h"

class TBrush {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    std::function<void()> OnChange;

private:
    TColor color_ = clWhite;
};

class TPen {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    int Width() const { return width_; }
    void SetWidth(int width);
    std::function<void()> OnChange;

private:
    TColor color_ = clBlack;
    int width_ = 1;
};

// A rectangle with a one-pixel outline; it has no window of its own but gets mouse events.
class TShape : public TControl {
public:
    explicit TShape(TComponent* AOwner);
    TBrush& Brush() { return brush_; }
    TPen& Pen() { return pen_; }

private:
    TBrush brush_;
    TPen pen_;
};

enum TBevelCut { bvNone, bvLowered, bvRaised };

// With AutoSize the panel takes the size of the controls it holds.
class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* AOwner);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut bevel);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    void AdjustSize();  // runs when a child moves or resizes while AutoSize is on

protected:
    void CaptionChanged() override;
    void ChildBoundsChanged() override;

private:
    TBevelCut bevelOuter_ = bvRaised;
    bool autoSize_ = false;
    bool adjusting_ = false;
};

// Writing ItemIndex runs OnClick when it selects another item; -1 selects none.
class TRadioGroup : public TWinControl {
public:
    explicit TRadioGroup(TComponent* AOwner);
    ~TRadioGroup() override;
    TStrings* Items();
    int ItemIndex() const;
    void SetItemIndex(int index);
    int Columns() const { return columns_; }
    void SetColumns(int columns);

    struct Impl;

protected:
    void CaptionChanged() override;
    void FontChanged() override;
    void Resized() override;

private:
    void LayOutButtons();
    std::unique_ptr<Impl> impl_;
    int columns_ = 1;
};

// Ticks run on the user-interface thread through the default exception handler.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;
    bool Enabled() const;
    void SetEnabled(bool enabled);
    int Interval() const;
    void SetInterval(int milliseconds);

    TNotifyEvent OnTimer;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};
