// The widget of a memo: holds the memo's text, lays out and paints only the rows on
// screen, and turns the user's keys, mouse and input method into edits of the text. The
// same widget serves a read-only memo (caret, selection and copy, but no edits) and an
// editable one, whatever the length of its lines.
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

#include "MemoText.h"
#include "MemoUndo.h"
#include "Rows.h"
#include "Wrapping.h"

class QTextLayout;

namespace vcl::memo {

class MemoView : public QAbstractScrollArea {
public:
    // `userChanged` runs after each edit by the user has reached the text.
    explicit MemoView(std::function<void()> userChanged);
    ~MemoView() override;

    const MemoText& Content() const { return text_; }

    // The program's edits: an edit of the line list leaves the caret behind it and brings
    // it into view, as an edit control's replacement of its selection does (a selection
    // the user is making or has made stays, so that lines coming in do not take it away);
    // replacing the whole text puts the caret at its start and shows the start.
    void ApplyLineEdit(TextEdit edit);
    void ReplaceAll(std::string text);

    void SetWordWrap(bool wrap);
    void SetScrollBars(bool horizontal, bool vertical);
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return readOnly_; }

    // The caret is at Caret(); the selection runs between it and Anchor().
    size_t Caret() const { return caret_; }
    size_t Anchor() const { return anchor_; }
    size_t SelectionStart() const { return std::min(caret_, anchor_); }
    size_t SelectionEnd() const { return std::max(caret_, anchor_); }
    void Select(size_t anchor, size_t caret);
    void SelectAll();
    void Copy() const;
    void Cut();
    void Paste();
    void Undo();
    bool CanUndo() const;
    void DeleteSelection();
    // Types `text` over the selection, as the keyboard does.
    void Type(const QString& text);

    // Which row of the text stands at the top, how many rows there are and how many fit.
    uint64_t TopRow();
    uint64_t RowCount();
    int VisibleRows() const;
    int RowHeight() const { return rowHeight_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void timerEvent(QTimerEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct LaidRow;
    enum class Reveal { No, Caret };

    // Showing (MemoView.cpp).
    void FontOrWidthChanged();
    qreal WrapWidth() const;
    int TextLeft() const;
    Row TopRowOf();
    Row CaretRow();
    std::unique_ptr<LaidRow> LayOut(const Row& row) const;
    int XOf(const Row& row, size_t offset) const;
    size_t OffsetAt(const Row& row, int x) const;
    size_t OffsetAtPoint(QPoint point);
    void ScrollTo(const Row& top);
    void ScrollBy(int64_t rows);
    void RevealCaret();
    void SyncScrollBars();
    void Changed(Reveal reveal);
    void ShowChanges();
    void CountInTheBackground();
    QRect CaretRect();
    void RestartBlink();

    // Editing (MemoEditing.cpp).
    void Replace(size_t from, size_t to, std::string inserted, std::optional<EditKind> undoKind);
    void MoveCaret(size_t caret, bool extend);
    bool RunMove(QKeyEvent* event);
    bool RunCommand(QKeyEvent* event);
    bool TypeKey(QKeyEvent* event);
    void EraseAtCaret(bool behind);
    size_t RowMove(int rows);
    size_t WordEndAfter(size_t offset) const;
    size_t WordStartBefore(size_t offset) const;
    std::string_view SelectedBytes() const;
    void DeleteRange(size_t from, size_t to, EditKind kind);

    MemoText text_;
    Wrapping wrapping_;
    Rows rows_;
    std::function<void()> userChanged_;
    MemoUndo undo_;

    size_t caret_ = 0;
    size_t anchor_ = 0;
    bool caretAtRowEnd_ = false;  // shown at the end of the row before, after End
    int wantedX_ = -1;            // kept over Up and Down
    size_t topStart_ = 0;         // start of the row at the top
    int leftScroll_ = 0;          // pixels, without wrapping

    bool readOnly_ = false;
    int rowHeight_ = 1;
    int barExtent_ = 0;  // of a scroll bar, across
    int ascent_ = 0;
    bool caretShown_ = false;
    bool selecting_ = false;  // the left button is held
    QPoint lastMouse_;
    QString preedit_;
    bool syncingBars_ = false;
    bool changeQueued_ = false;
    bool revealQueued_ = false;
    QBasicTimer blink_;
    QBasicTimer dragScroll_;
    QTimer counting_;
};

}  // namespace vcl::memo
