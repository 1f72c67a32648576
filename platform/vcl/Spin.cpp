/*
 * An edit box with arrows whose text is the only store of the number: Value parses it on each
 * read, and SetValue writes it back clamped. A step goes from stepBy through SetValue to SetText;
 * the line edit's textChanged signal then runs OnChange by way of RunFromEventLoop. SetText ends
 * with RaiseDeferredError, so an error put off during that handler comes out in the code that
 * wrote the text.
 */
#include <QAbstractSpinBox>
#include <QLineEdit>

#include <algorithm>
#include <cctype>
#include <climits>

#include "EventLoops.h"
#include "QtBridge.h"
#include "Spin.h"

namespace {
// An edit box with spin buttons that takes any text; stepping goes through the control.
class SpinWidget : public QAbstractSpinBox {
public:
    TSpinEdit* owner = nullptr;
    QString lastText;

    QLineEdit* Edit() const { return lineEdit(); }

    // Any text is acceptable and fixup leaves it alone, so Qt does not rewrite a half-typed
    // number; making sense of it is left to Value.
    QValidator::State validate(QString&, int&) const override { return QValidator::Acceptable; }
    void fixup(QString&) const override {}
    void stepBy(int steps) override
    {
        // Steps are negative for down. Text that is no number counts as MinValue, so with the
        // default bounds one step up from "abc" gives 0 + 1 = 1.
        owner->SetValue(owner->Value() + steps * owner->Increment());
        // The platform leaves the caret alone rather than selecting the text.
    }

protected:
    // Both arrows stay live at a bound, where the clamp in SetValue leaves the number as it was.
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

SpinWidget* Spin(const TControl* control) { return static_cast<SpinWidget*>(control->Widget()); }

// A whole number with an optional sign, blanks around it allowed.
bool ParseWholeNumber(const std::string& text, int& value)
{
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    if (begin == end) return false;
    bool negative = false;
    if (text[begin] == '+' || text[begin] == '-') negative = text[begin++] == '-';
    // A sign with nothing after it is no number. A blank between sign and digits fails too, at the
    // digit test below.
    if (begin == end) return false;
    long long result = 0;
    for (size_t i = begin; i < end; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        result = result * 10 + (text[i] - '0');
        // Tested after each digit, so result cannot overflow however long the text is. One past
        // INT_MAX gets through because "-2147483648" needs it; the range check after the sign is
        // applied turns down the positive one.
        if (result > (long long)INT_MAX + 1) return false;
    }
    result = negative ? -result : result;
    if (result < INT_MIN || result > INT_MAX) return false;
    value = int(result);
    return true;
}
}  // namespace

TSpinEdit::TSpinEdit(TComponent* AOwner) : TWinControl(AOwner, new SpinWidget)
{
    SpinWidget* spin = Spin(this);
    spin->owner = this;
    spin->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    spin->setKeyboardTracking(true);
    spin->resize(121, 22);
    AddMouseSurface(spin->Edit());
    QObject::connect(spin->Edit(), &QLineEdit::textChanged, [this, spin](const QString& text) {
        // lastText is the text last reported. It is updated before the handler runs, so a handler
        // that writes a different text gets a report of its own.
        if (text == spin->lastText) return;
        spin->lastText = text;
        vcl::detail::RunFromEventLoop([this] {
            if (OnChange) OnChange(this);
        });
    });
    // OnChange is still unset here, so no handler runs for the starting text; this only fills the
    // box and lastText.
    SetText("0");
}

int TSpinEdit::Value() const
{
    int value = 0;
    return ParseWholeNumber(Text(), value) ? value : minValue_;
}

// With bounds 0 and 100, 150 is written as "100". If MaxValue is below MinValue, the upper bound
// is raised to MinValue, since std::clamp needs ordered bounds, and the result is then MinValue.
void TSpinEdit::SetValue(int value)
{
    // As on the platform, equal bounds mean no bounds.
    if (minValue_ != maxValue_) value = std::clamp(value, minValue_, std::max(minValue_, maxValue_));
    SetText(std::to_string(value));
}

std::string TSpinEdit::Text() const { return vcl::detail::FromQt(Spin(this)->Edit()->text()); }

void TSpinEdit::SetText(const std::string& text)
{
    Spin(this)->Edit()->setText(vcl::detail::ToQt(text));
    vcl::detail::RaiseDeferredError();
}

void TSpinEdit::SetEditorEnabled(bool enabled)
{
    editorEnabled_ = enabled;
    // The line edit refuses typing; the arrows and the up and down keys still step.
    Spin(this)->Edit()->setReadOnly(!enabled);
}

void TSpinEdit::SelectAll() { Spin(this)->Edit()->selectAll(); }

std::string TSpinEdit::SelText() const { return vcl::detail::FromQt(Spin(this)->Edit()->selectedText()); }

void TSpinEdit::FontChanged() { TWinControl::FontChanged(); }

void TSpinEdit::ColorChanged()
{
    SpinWidget* spin = Spin(this);
    QPalette palette = spin->palette();
    palette.setColor(QPalette::Base, vcl::detail::ToQColor(Color()));
    spin->setPalette(palette);
    spin->Edit()->setPalette(palette);
}
