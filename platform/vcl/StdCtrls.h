// Labels, static texts, buttons, check boxes, scroll bars, memos, combo and list boxes.
#pragma once

#include "Controls.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// A label draws its caption; with Transparent off (the default here) it fills with Color.
class TLabel : public TControl {
public:
    explicit TLabel(TComponent* AOwner);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wordWrap);

protected:
    void CaptionChanged() override;
    void FontChanged() override;
    void SettleSize() override;

private:
    void Fit();
    bool autoSize_ = true;
    TAlignment alignment_ = taLeftJustify;
    bool wordWrap_ = false;
    bool fitPending_ = false;
};

enum TStaticBorderStyle { sbsNone, sbsSingle, sbsSunken };

// A text with a window of its own in the platform; takes no focus here either.
class TStaticText : public TWinControl {
public:
    explicit TStaticText(TComponent* AOwner);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    TStaticBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TStaticBorderStyle style);

protected:
    void CaptionChanged() override;
    void FontChanged() override;

private:
    void Fit();
    bool autoSize_ = true;
    TStaticBorderStyle borderStyle_ = sbsNone;
};

class TButton : public TWinControl {
public:
    explicit TButton(TComponent* AOwner);
    bool Default() const { return default_; }
    void SetDefault(bool isDefault);  // Enter on the form presses it
    bool Cancel() const { return cancel_; }
    void SetCancel(bool isCancel);    // Escape on the form presses it
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result);
    void Click();

protected:
    void CaptionChanged() override;

private:
    bool default_ = false;
    bool cancel_ = false;
    int modalResult_ = 0;
};

// Writing Checked runs OnClick when the state changes; a user's click toggles and runs it.
class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* AOwner);
    bool Checked() const;
    void SetChecked(bool checked);

protected:
    void CaptionChanged() override;
};

enum TScrollBarKind { sbHorizontal, sbVertical };

// Writing Position clamps into Min..Max and runs OnChange when the position changes.
class TScrollBar : public TWinControl {
public:
    explicit TScrollBar(TComponent* AOwner);
    int Min() const;
    int Max() const;
    void SetMin(int v);
    void SetMax(int v);
    void SetParams(int position, int min, int max);
    int Position() const;
    void SetPosition(int position);
    int SmallChange() const;
    void SetSmallChange(int v);
    int LargeChange() const;
    void SetLargeChange(int v);
    int PageSize() const { return 0; }
    TScrollBarKind Kind() const { return kind_; }
    void SetKind(TScrollBarKind kind);

    TNotifyEvent OnChange;

private:
    TScrollBarKind kind_ = sbHorizontal;
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// OnChange runs on every change of the text, by the user or by code. Text() holds the
// lines joined by CR LF, as the memo keeps them: reading it builds nothing, and the
// reference holds until the next change. A line added costs the same at any length of
// the text, and the memo shows only the rows on screen.
class TMemo : public TWinControl {
public:
    explicit TMemo(TComponent* AOwner);
    ~TMemo() override;
    TStrings* Lines();
    const std::string& Text() const;
    void SetText(std::string text);
    void Clear();
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle style);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wordWrap);

    TNotifyEvent OnChange;

    struct Impl;

protected:
    void ColorChanged() override;

private:
    std::unique_ptr<Impl> impl_;
    TScrollStyle scrollBars_ = ssNone;
    bool wordWrap_ = true;
};

enum TComboBoxStyle { csDropDown, csDropDownList };

// Setting ItemIndex by code runs nothing; only the user's choice runs OnChange.
class TComboBox : public TWinControl {
public:
    explicit TComboBox(TComponent* AOwner);
    ~TComboBox() override;
    TStrings* Items();
    int ItemIndex() const;
    void SetItemIndex(int index);
    std::string Text() const;
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle style);

    TNotifyEvent OnChange;

    struct Impl;

protected:
    void FontChanged() override;

private:
    std::unique_ptr<Impl> impl_;
    TComboBoxStyle style_ = csDropDown;
};

// A single-selection list; with Columns > 0 the items run down one column, then the next.
// A left press moves the selection before OnMouseDown runs.
class TListBox : public TWinControl {
public:
    explicit TListBox(TComponent* AOwner);
    ~TListBox() override;
    TStrings* Items();
    int ItemIndex() const;
    void SetItemIndex(int index);
    int Columns() const { return columns_; }
    void SetColumns(int columns);

    struct Impl;

protected:
    void FontChanged() override;

private:
    std::unique_ptr<Impl> impl_;
    int columns_ = 0;
};
