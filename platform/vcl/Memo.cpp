#include <QPalette>

#include "../sysutils/SysUtils.h"
#include "Dispatch.h"
#include "EventLoops.h"
#include "QtBridge.h"
#include "StdCtrls.h"
#include "memo/MemoView.h"

using vcl::memo::MemoText;
using vcl::memo::MemoView;
using vcl::memo::TextEdit;

namespace {

void CheckIndex(int index, int limit)
{
    if (index < 0 || index >= limit)
        throw Exception("List index out of bounds (" + std::to_string(index) + ")");
}

void ReportChange(TMemo& memo)
{
    vcl::RunGuarded([&memo] {
        if (memo.OnChange) memo.OnChange(&memo);
    });
}

// The memo's Lines: each operation is one edit of the memo's text, and one OnChange.
class MemoLines : public TStrings {
public:
    MemoLines(TMemo& memo, MemoView& view) : memo_(memo), view_(view) {}

    int Count() const override { return Content().Count(); }
    std::string Strings(int index) const override
    {
        CheckIndex(index, Count());
        return std::string(Content().Line(size_t(index)));
    }
    void Put(int index, const std::string& s) override
    {
        CheckIndex(index, Count());
        Edit(Content().PutEdit(index, s));
    }
    void Insert(int index, const std::string& s) override
    {
        CheckIndex(index, Count() + 1);
        Edit(Content().InsertEdit(index, s));
    }
    void Delete(int index) override
    {
        CheckIndex(index, Count());
        Edit(Content().DeleteEdit(index));
    }
    int Add(const std::string& s) override
    {
        Edit(Content().AddEdit(s));
        return Count() - 1;
    }
    void Clear() override { memo_.Clear(); }
    std::string Text() const override { return memo_.Text(); }
    void SetText(const std::string& text) override { memo_.SetText(text); }

private:
    void Edit(TextEdit edit)
    {
        view_.ApplyLineEdit(std::move(edit));
        ReportChange(memo_);
    }
    const MemoText& Content() const { return view_.Content(); }
    TMemo& memo_;
    MemoView& view_;
};

}  // namespace

struct TMemo::Impl {
    Impl(TMemo& memo, MemoView& view) : view(view), lines(memo, view) {}
    MemoView& view;  // the control's widget, which the control frees
    MemoLines lines;
};

TMemo::TMemo(TComponent* AOwner)
    : TWinControl(AOwner, new MemoView([this] {
          vcl::detail::RunFromEventLoop([this] {
              if (OnChange) OnChange(this);
          });
      }))
{
    auto& view = static_cast<MemoView&>(*Widget());
    impl_ = std::make_unique<Impl>(*this, view);
    AddMouseSurface(view.viewport());  // the text area takes the clicks, not its frame
    view.SetWordWrap(wordWrap_);
    SetScrollBars(scrollBars_);
    SetColor(clWindow);
}

TMemo::~TMemo() = default;

TStrings* TMemo::Lines() { return &impl_->lines; }

const std::string& TMemo::Text() const { return impl_->view.Content().Text(); }

// Like WM_SETTEXT: replaces everything and reports a change even when the text is equal.
void TMemo::SetText(std::string text)
{
    impl_->view.ReplaceAll(std::move(text));
    ReportChange(*this);
}

void TMemo::Clear()
{
    if (Text().empty()) return;
    SetText({});
}

bool TMemo::ReadOnly() const { return impl_->view.IsReadOnly(); }

void TMemo::SetReadOnly(bool readOnly) { impl_->view.SetReadOnly(readOnly); }

// A wrapped text has nothing to scroll sideways, so it never gets a horizontal bar.
void TMemo::SetScrollBars(TScrollStyle style)
{
    scrollBars_ = style;
    const bool horizontal = (style == ssHorizontal || style == ssBoth) && !wordWrap_;
    impl_->view.SetScrollBars(horizontal, style == ssVertical || style == ssBoth);
}

void TMemo::SetWordWrap(bool wordWrap)
{
    wordWrap_ = wordWrap;
    impl_->view.SetWordWrap(wordWrap);
    SetScrollBars(scrollBars_);
}

// The memo's colour fills where the text is, as the window colour of an edit control.
void TMemo::ColorChanged()
{
    QPalette palette = Widget()->palette();
    palette.setColor(QPalette::Base, vcl::detail::ToQColor(Color()));
    Widget()->setPalette(palette);
}
