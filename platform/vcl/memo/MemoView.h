// The widget of a memo: holds the memo's text, repeats the program's edits on the screen,
// and turns the user's edits into edits of the text.
#pragma once

#include <QPlainTextEdit>
#include <functional>

#include "MemoText.h"

namespace vcl::memo {

class MemoView : public QPlainTextEdit {
public:
    // `userChanged` runs after each edit by the user has reached the text.
    explicit MemoView(std::function<void()> userChanged);
    ~MemoView() override;

    // Always up to date, also while appends still wait to be shown.
    const MemoText& Content() const { return text_; }

    // Applies a program's edit to the text now and to the widget; lines appended at the
    // end reach the widget together on the next pass of the event loop.
    void Apply(const TextEdit& edit);
    void FlushAppends();

    void SetWordWrap(bool wrap);
    void SetScrollBars(bool horizontal, bool vertical);
    void SetReadOnly(bool readOnly);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    class ProgramEdit;
    void Mirror(const TextEdit& edit);
    int DocumentPosition(TextPoint point) const;
    void OnContentsChange(int position, int removed, int added);
    void ReloadFromDocument();
    void KeepShapingOff();
    void ChooseWrap(QStringView incoming, bool replacesAll);

    MemoText text_;
    std::function<void()> userChanged_;
    QString pendingAppends_;
    int pendingBreaks_ = 0;
    bool flushQueued_ = false;
    bool editingByProgram_ = false;
    bool breaksAnywhere_ = false;  // a word too long to wrap at word boundaries came in
    int documentLength_ = 1;  // the document's characterCount() after the last change
};

}  // namespace vcl::memo
