// Page controls with their pages, and track bars.
#pragma once

#include "Controls.h"

// Declared ahead because a sheet and its page control point at each other.
class TPageControl;

class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;
    TPageControl* PageControl() const { return pageControl_; }
    void SetPageControl(TPageControl* pageControl);
    int PageIndex() const;
    // TControl::SetParent() puts a child's widget into whatever this returns, so controls placed
    // on a sheet need not lie directly on Widget().
    QWidget* ClientWidget() const override;

protected:
    void CaptionChanged() override;

private:
    friend class TPageControl;
    // Null while the sheet belongs to no page control.
    TPageControl* pageControl_ = nullptr;
};

// Setting the active page by code runs nothing; only the user's change runs OnChange.
class TPageControl : public TWinControl {
public:
    explicit TPageControl(TComponent* AOwner);
    ~TPageControl() override;
    int PageCount() const;
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const;
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);

    TNotifyEvent OnChange;

protected:
    // TWinControl::Resized() calls this before it realigns, so the client area has its new size
    // when the children are laid out.
    void AdjustClient() override;

private:
    // The friendship runs both ways: pages_ here and pageControl_ in the sheet describe the same
    // relation, and a change to one has to be matched in the other.
    friend class TTabSheet;
    void ShowActivePage();
    // Plain pointers: dropping an entry frees no sheet.
    std::vector<TTabSheet*> pages_;
};

enum TTickStyle { tsNone, tsAuto, tsManual };
enum TTickMark { tmBottomRight, tmTopLeft, tmBoth };
enum TTrackBarOrientation { trHorizontal, trVertical };

// Writing Position clamps into Min..Max and runs OnChange when the position changes.
class TTrackBar : public TWinControl {
public:
    explicit TTrackBar(TComponent* AOwner);
    int Min() const;
    int Max() const;
    void SetMin(int v);
    void SetMax(int v);
    int Position() const;
    void SetPosition(int position);
    int LineSize() const;
    void SetLineSize(int v);
    int PageSize() const;
    void SetPageSize(int v);
    int Frequency() const { return frequency_; }
    void SetFrequency(int v);
    TTickStyle TickStyle() const { return tickStyle_; }
    void SetTickStyle(TTickStyle style);
    TTickMark TickMarks() const { return tickMarks_; }
    void SetTickMarks(TTickMark marks);
    int SelStart() const { return selStart_; }
    void SetSelStart(int v);
    int SelEnd() const { return selEnd_; }
    void SetSelEnd(int v);
    TTrackBarOrientation Orientation() const { return orientation_; }
    void SetOrientation(TTrackBarOrientation orientation);

    TNotifyEvent OnChange;

private:
    // These settings are kept in the control, with their starting values; Min, Max, Position,
    // LineSize and PageSize have no field here.
    int frequency_ = 1;
    TTickStyle tickStyle_ = tsAuto;
    TTickMark tickMarks_ = tmBottomRight;
    int selStart_ = 0;
    int selEnd_ = 0;
    TTrackBarOrientation orientation_ = trHorizontal;
};
