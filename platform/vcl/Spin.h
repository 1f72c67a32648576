// An edit box with spin buttons holding a whole number.
#pragma once

#include "Controls.h"

// Value() reads the text as a whole number (MinValue when it is not one) without clamping;
// SetValue clamps into MinValue..MaxValue and rewrites the text. The arrows and the up and
// down keys step by Increment within the bounds. OnChange runs when the text changes.
class TSpinEdit : public TWinControl {
public:
    explicit TSpinEdit(TComponent* AOwner);
    int MinValue() const { return minValue_; }
    void SetMinValue(int v) { minValue_ = v; }
    int MaxValue() const { return maxValue_; }
    void SetMaxValue(int v) { maxValue_ = v; }
    int Increment() const { return increment_; }
    void SetIncrement(int v) { increment_ = v; }
    int Value() const;
    void SetValue(int value);
    std::string Text() const;
    void SetText(const std::string& text);
    bool EditorEnabled() const { return editorEnabled_; }
    void SetEditorEnabled(bool enabled);
    void SelectAll();
    std::string SelText() const;

    TNotifyEvent OnChange;

protected:
    void FontChanged() override;
    void ColorChanged() override;

private:
    int minValue_ = 0;
    int maxValue_ = 100;
    int increment_ = 1;
    bool editorEnabled_ = true;
};
