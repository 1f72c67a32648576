// Editing the text: the program's edits, and the user's keys, mouse, clipboard and input
// method, each turned into one edit of the text.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

#include "Characters.h"
#include "MemoView.h"

namespace vcl::memo {

namespace {
// Where a place of the text stands after [from, to) became `length` bytes: behind the
// replaced bytes it moves with them; at the place of an insertion it stays in front.
size_t PlaceAfterEdit(size_t place, size_t from, size_t to, size_t length)
{
    // With bytes 5 to 8 replaced by two, place 10 becomes 9, place 8 becomes 7 and place 6, inside
    // the replaced bytes, falls back to 5. With a pure insertion at 5, place 5 stays 5.
    if (place > to || (place == to && to > from)) return place - (to - from) + length;
    return place > from ? from : place;
}

// Testing single bytes is enough even in the middle of a character, since each byte of a longer
// UTF-8 sequence is 0x80 or above.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Qt's dragging of the pointer outside the memo, in milliseconds per row.
constexpr int DragScrollInterval = 50;
}  // namespace

// --- The program's edits ------------------------------------------------------------

void MemoView::ApplyLineEdit(TextEdit edit)
{
    // While the user has a selection, is dragging one or holds the scroll bar, the program's edit
    // must not pull the caret or the view away. Otherwise the caret follows the inserted text.
    const bool keepSelection = caret_ != anchor_ || selecting_ || verticalScrollBar()->isSliderDown();
    // Taken before the edit is moved into Apply, which takes over its string.
    const size_t from = edit.from, to = edit.to, length = edit.inserted.size();
    rows_.Update(text_.Apply(std::move(edit)), from);
    topStart_ = PlaceAfterEdit(topStart_, from, to, length);
    if (keepSelection) {
        // The moved place can fall inside a CR LF or a UTF-8 sequence that the edit has just
        // formed, so it is brought back to a place where a caret may stand.
        caret_ = text_.PlaceAtOrBefore(PlaceAfterEdit(caret_, from, to, length));
        anchor_ = text_.PlaceAtOrBefore(PlaceAfterEdit(anchor_, from, to, length));
    } else {
        caret_ = anchor_ = from + length;
        caretAtRowEnd_ = false;
    }
    undo_.Clear();  // as in an edit control, the program's edits cannot be undone
    Changed(keepSelection ? Reveal::No : Reveal::Caret);
}

void MemoView::ReplaceAll(std::string text)
{
    text_.Apply(text_.ReplaceAllEdit(std::move(text)));
    // No row of the old text survives, so the rows are counted afresh instead of being updated
    // from one offset.
    rows_.Recount();
    caret_ = anchor_ = topStart_ = 0;
    caretAtRowEnd_ = false;
    leftScroll_ = 0;
    undo_.Clear();
    Changed(Reveal::No);
}

// --- The user's edits ---------------------------------------------------------------

// A user's edit is shown at once, with the caret behind what came in.
void MemoView::Replace(size_t from, size_t to, std::string inserted, std::optional<EditKind> undoKind)
{
    // This is a view into the text, so the undo step has to take its copy before Apply changes the
    // bytes underneath.
    const std::string_view removed = std::string_view(text_.Text()).substr(from, to - from);
    // Undo passes no kind because it records the reverse step itself.
    if (undoKind) undo_.Record(*undoKind, from, std::string(removed), inserted.size());
    const size_t length = inserted.size();
    rows_.Update(text_.Apply({from, to, std::move(inserted)}), from);
    // Keeps the same text at the top of the view when the edit lies above it.
    topStart_ = PlaceAfterEdit(topStart_, from, to, length);
    // Taking a byte away can make a UTF-8 sequence of the bytes around it.
    caret_ = anchor_ = text_.PlaceAtOrBefore(from + length);
    caretAtRowEnd_ = false;
    // A negative value means no column is remembered; the next Up or Down takes it from the caret.
    wantedX_ = -1;
    RevealCaret();
    SyncScrollBars();
    RestartBlink();
    CountInTheBackground();
    // Called last, so that the callback finds the text, caret and scroll bars already in step.
    userChanged_();
}

void MemoView::Type(const QString& text)
{
    if (readOnly_) return;
    std::string bytes = WithCrLf(text.toStdString());
    // Empty text over a selection still goes through and deletes the selection. Without one there
    // is nothing to change, so no undo step or change report is made.
    if (bytes.empty() && caret_ == anchor_) return;
    Replace(SelectionStart(), SelectionEnd(), std::move(bytes), EditKind::Typing);
}

void MemoView::DeleteRange(size_t from, size_t to, EditKind kind)
{
    // At either end of the text Previous and Next return the offset they were given, so Backspace
    // at the start or Delete at the end gives an empty range and stops here.
    if (readOnly_ || from >= to) return;
    Replace(from, to, {}, kind);
}

void MemoView::DeleteSelection() { DeleteRange(SelectionStart(), SelectionEnd(), EditKind::Other); }

// The result points into the memo's text and is good only until the next edit.
std::string_view MemoView::SelectedBytes() const
{
    return std::string_view(text_.Text()).substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

void MemoView::Copy() const
{
    if (caret_ == anchor_) return;
    QApplication::clipboard()->setText(QString::fromStdString(WithLf(SelectedBytes())));
}

void MemoView::Cut()
{
    // Checked before Copy, so that a read-only memo leaves the clipboard as it was.
    if (readOnly_ || caret_ == anchor_) return;
    Copy();
    DeleteSelection();
}

void MemoView::Paste()
{
    if (readOnly_) return;
    std::string bytes = WithCrLf(QApplication::clipboard()->text().toStdString());
    if (bytes.empty()) return;
    Replace(SelectionStart(), SelectionEnd(), std::move(bytes), EditKind::Other);
}

bool MemoView::CanUndo() const { return !readOnly_ && undo_.CanUndo(); }

// The undone text comes back selected; undoing again undoes the undo.
void MemoView::Undo()
{
    if (!CanUndo()) return;
    // Take may be dereferenced because CanUndo has just said that a step exists.
    MemoUndo::Step step = *undo_.Take();
    const size_t from = step.from, restored = step.removed.size();
    // The bytes about to go are saved first, since they become the reverse step. If "abc" was
    // typed over "x" at 4, this saves "abc", puts "x" back over 4 to 7, and records a step that
    // removes that one byte and restores "abc".
    std::string undone = text_.Text().substr(from, step.insertedLength);
    Replace(from, from + step.insertedLength, std::move(step.removed), std::nullopt);
    undo_.Record(EditKind::Other, from, std::move(undone), restored);
    // Replace left caret and anchor together behind the restored text. Moving the anchor back to
    // its start selects it, which takes another repaint.
    anchor_ = from;
    viewport()->update();
}

void MemoView::SetReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    // Switching in either direction drops the undo steps.
    undo_.Clear();
}

// --- Caret and selection --------------------------------------------------------------

void MemoView::Select(size_t anchor, size_t caret)
{
    // Both ends are brought back to valid places, so a caller may pass offsets that fall inside a
    // character or a CR LF, or beyond the end.
    anchor_ = text_.PlaceAtOrBefore(anchor);
    caret_ = text_.PlaceAtOrBefore(caret);
    caretAtRowEnd_ = false;
    RevealCaret();
    SyncScrollBars();
    RestartBlink();
}

void MemoView::SelectAll() { Select(0, text_.Size()); }

void MemoView::MoveCaret(size_t caret, bool extend)
{
    // Takes the offset as it is, so the caller must pass a valid place. It leaves caretAtRowEnd_
    // alone, as RunMove may have set it for this very move.
    caret_ = caret;
    if (!extend) anchor_ = caret;
    RevealCaret();
    SyncScrollBars();
    RestartBlink();
}

// Up and Down keep the column the caret came from, across rows of any length.
size_t MemoView::RowMove(int rows)
{
    Row row = CaretRow();
    // The column is kept relative to the text, not the window, by adding the sideways scroll. It
    // stays right if revealing the caret scrolls the view between two key presses.
    if (wantedX_ < 0) wantedX_ = XOf(row, caret_) + leftScroll_;
    for (int i = 0; i < std::abs(rows); ++i) {
        const Row next = rows > 0 ? rows_.Next(row) : rows_.Previous(row);
        // Getting the same row back means the first or last row is reached, so a page move near
        // the end stops there.
        if (next.line == row.line && next.index == row.index) break;
        row = next;
    }
    const size_t offset = OffsetAt(row, wantedX_ - leftScroll_);
    // The end of a wrapped row and the start of the next are the same offset. The flag tells them
    // apart, and is not needed on the last row of a line, where the break lies between.
    caretAtRowEnd_ = offset == row.end && !row.last;
    return offset;
}

// A word is a run of characters other than blanks and line breaks.
size_t MemoView::WordEndAfter(size_t offset) const
{
    // Skips the rest of the word, then the blanks behind it: in "ab  cd" the caret goes from 0 to
    // 4. Line breaks count as blanks, so the move crosses lines.
    const std::string& text = text_.Text();
    while (offset < text.size() && !IsBlank(text[offset])) offset = text_.Next(offset);
    while (offset < text.size() && IsBlank(text[offset])) offset = text_.Next(offset);
    return offset;
}

size_t MemoView::WordStartBefore(size_t offset) const
{
    // Takes the blanks first and then the word, so in "ab  cd" the caret goes from 4 to 0, not to
    // the end of "ab".
    const std::string& text = text_.Text();
    while (offset > 0 && IsBlank(text[offset - 1])) offset = text_.Previous(offset);
    while (offset > 0 && !IsBlank(text[offset - 1])) offset = text_.Previous(offset);
    return offset;
}

// --- Keys -----------------------------------------------------------------------------

// The keys that move the caret, with Shift extending the selection; they work in a
// read-only memo too.
bool MemoView::RunMove(QKeyEvent* event)
{
    using Key = QKeySequence::StandardKey;
    enum class Move { Right, Left, WordRight, WordLeft, Down, Up, PageDown, PageUp, RowStart, RowEnd, Start, End };
    struct Command {
        Key move, select;
        Move where;
    };
    static constexpr Command Commands[] = {
        {Key::MoveToNextChar, Key::SelectNextChar, Move::Right},
        {Key::MoveToPreviousChar, Key::SelectPreviousChar, Move::Left},
        {Key::MoveToNextWord, Key::SelectNextWord, Move::WordRight},
        {Key::MoveToPreviousWord, Key::SelectPreviousWord, Move::WordLeft},
        {Key::MoveToNextLine, Key::SelectNextLine, Move::Down},
        {Key::MoveToPreviousLine, Key::SelectPreviousLine, Move::Up},
        {Key::MoveToNextPage, Key::SelectNextPage, Move::PageDown},
        {Key::MoveToPreviousPage, Key::SelectPreviousPage, Move::PageUp},
        {Key::MoveToStartOfLine, Key::SelectStartOfLine, Move::RowStart},
        {Key::MoveToStartOfBlock, Key::SelectStartOfBlock, Move::RowStart},
        {Key::MoveToEndOfLine, Key::SelectEndOfLine, Move::RowEnd},
        {Key::MoveToEndOfBlock, Key::SelectEndOfBlock, Move::RowEnd},
        {Key::MoveToStartOfDocument, Key::SelectStartOfDocument, Move::Start},
        {Key::MoveToEndOfDocument, Key::SelectEndOfDocument, Move::End},
    };
    for (const Command& command : Commands) {
        // The select key is tried first; a match there means the anchor stays where it is.
        const bool extend = event == command.select;
        if (!extend && event != command.move) continue;
        const bool vertical = command.where == Move::Down || command.where == Move::Up ||
                              command.where == Move::PageDown || command.where == Move::PageUp;
        // A sideways move sets a new column, while a run of vertical moves shares the one it began
        // with.
        if (!vertical) wantedX_ = -1;
        caretAtRowEnd_ = false;
        size_t to = caret_;
        const int page = VisibleRows();
        switch (command.where) {
        // With a selection and no Shift, Right and Left go to its edges instead of taking a step:
        // from 3 to 7 selected, Right gives 7 and Left gives 3.
        case Move::Right: to = caret_ != anchor_ && !extend ? SelectionEnd() : text_.Next(caret_); break;
        case Move::Left: to = caret_ != anchor_ && !extend ? SelectionStart() : text_.Previous(caret_); break;
        case Move::WordRight: to = WordEndAfter(caret_); break;
        case Move::WordLeft: to = WordStartBefore(caret_); break;
        case Move::Down: to = RowMove(1); break;
        case Move::Up: to = RowMove(-1); break;
        // View and caret move by the same number of rows, so the caret keeps its height in the
        // window except near the ends of the text.
        case Move::PageDown: ScrollBy(page); to = RowMove(page); break;
        case Move::PageUp: ScrollBy(-page); to = RowMove(-page); break;
        case Move::RowStart: to = CaretRow().start; break;
        case Move::RowEnd: {
            const Row row = CaretRow();
            to = row.end;
            caretAtRowEnd_ = !row.last;
            break;
        }
        case Move::Start: to = 0; break;
        case Move::End: to = text_.Size(); break;
        }
        MoveCaret(to, extend);
        // The key counts as handled even if the caret could not move, so an arrow at the end of
        // the text does not pass to the parent widget.
        return true;
    }
    return false;
}

// The keys of one command each; the ones that edit do nothing in a read-only memo.
bool MemoView::RunCommand(QKeyEvent* event)
{
    struct Command {
        QKeySequence::StandardKey key;
        bool edits;
        // The lambdas capture nothing, so they convert to plain function pointers and get the memo
        // as an argument.
        void (*run)(MemoView&);
    };
    static const Command Commands[] = {
        {QKeySequence::SelectAll, false, [](MemoView& view) { view.SelectAll(); }},
        {QKeySequence::Copy, false, [](MemoView& view) { view.Copy(); }},
        {QKeySequence::Undo, true, [](MemoView& view) { view.Undo(); }},
        {QKeySequence::Cut, true, [](MemoView& view) { view.Cut(); }},
        {QKeySequence::Paste, true, [](MemoView& view) { view.Paste(); }},
        {QKeySequence::Delete, true, [](MemoView& view) { view.EraseAtCaret(false); }},
        {QKeySequence::Backspace, true, [](MemoView& view) { view.EraseAtCaret(true); }},
        {QKeySequence::InsertParagraphSeparator, true, [](MemoView& view) { view.Type(QStringLiteral("\n")); }},
        {QKeySequence::InsertLineSeparator, true, [](MemoView& view) { view.Type(QStringLiteral("\n")); }},
    };
    for (const Command& command : Commands) {
        if (event != command.key) continue;
        // An editing key in a read-only memo is still consumed; it just runs nothing.
        if (!command.edits || !readOnly_) command.run(*this);
        return true;
    }
    // Takes Backspace with Shift held as well, which is easily pressed while typing capitals.
    if (event->key() == Qt::Key_Backspace && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (!readOnly_) EraseAtCaret(true);
        return true;
    }
    return false;
}

// The selection, or else the character behind or in front of the caret.
void MemoView::EraseAtCaret(bool behind)
{
    // Previous and Next treat CR LF as one character, so Backspace at the start of a line takes
    // both bytes and joins it to the line above.
    if (caret_ != anchor_)
        DeleteSelection();
    else if (behind)
        DeleteRange(text_.Previous(caret_), caret_, EditKind::Backspace);
    else
        DeleteRange(caret_, text_.Next(caret_), EditKind::Delete);
}

bool MemoView::TypeKey(QKeyEvent* event)
{
    const QString text = event->text();
    // The text of Tab or Escape is a control character, which is not printable, so such keys are
    // left unhandled here.
    const bool printable = !text.isEmpty() && text.front().isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    if (printable && !readOnly_) Type(text);
    // True even when read-only, so the key is consumed without typing anything.
    return printable;
}

void MemoView::keyPressEvent(QKeyEvent* event)
{
    // The order matters: movement and commands get the key before it can be typed as text, and the
    // first that handles it ends the search.
    if (RunMove(event) || RunCommand(event) || TypeKey(event)) {
        event->accept();
        return;
    }
    event->ignore();
}

// Keys the memo takes for itself go to it before any shortcut of the window.
bool MemoView::event(QEvent* event)
{
    // Qt sends this event before it looks for a matching shortcut. Accepting it changes no text;
    // it makes Qt deliver the key as an ordinary press, which keyPressEvent then handles.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        using Key = QKeySequence::StandardKey;
        static constexpr Key Taken[] = {Key::Copy, Key::Paste, Key::Cut, Key::Undo, Key::SelectAll,
                                        Key::Delete, Key::MoveToStartOfDocument, Key::MoveToEndOfDocument,
                                        Key::SelectStartOfDocument, Key::SelectEndOfDocument,
                                        Key::MoveToNextWord, Key::MoveToPreviousWord,
                                        Key::SelectNextWord, Key::SelectPreviousWord};
        for (Key taken : Taken)
            if (key == taken) {
                key->accept();
                return true;
            }
        // Without this, a window shortcut on a plain letter would take that letter away from
        // typing.
        if (!key->text().isEmpty() && key->text().front().isPrint() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            key->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

// --- Mouse ----------------------------------------------------------------------------

void MemoView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    selecting_ = true;
    lastMouse_ = event->position().toPoint();
    wantedX_ = -1;
    const size_t offset = OffsetAtPoint(lastMouse_);
    // With Shift the anchor stays, so the click extends the selection from where it began.
    MoveCaret(offset, event->modifiers() & Qt::ShiftModifier);
}

void MemoView::mouseMoveEvent(QMouseEvent* event)
{
    // A double click does not set selecting_, so moving the mouse before its release leaves the
    // selected word alone.
    if (!selecting_ || !(event->buttons() & Qt::LeftButton)) return;
    lastMouse_ = event->position().toPoint();
    const bool outside = lastMouse_.y() < 0 || lastMouse_.y() >= viewport()->height();
    // Started only when idle, because starting a running timer begins its interval anew and steady
    // mouse movement would keep it from firing.
    if (outside && !dragScroll_.isActive()) dragScroll_.start(DragScrollInterval, this);
    if (!outside) dragScroll_.stop();
    MoveCaret(OffsetAtPoint(lastMouse_), true);
}

void MemoView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    selecting_ = false;
    dragScroll_.stop();
}

void MemoView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const size_t offset = OffsetAtPoint(event->position().toPoint());
    const std::string& text = text_.Text();
    // Grows both ways to the nearest blanks. In "ab cd" a double click at offset 2, the blank,
    // still selects "ab"; between two blanks start and end stay equal and nothing is selected.
    size_t start = offset, end = offset;
    while (start > 0 && !IsBlank(text[start - 1])) start = text_.Previous(start);
    while (end < text.size() && !IsBlank(text[end])) end = text_.Next(end);
    caretAtRowEnd_ = false;
    Select(start, end);
}

// The edit control's own menu, with what applies enabled.
void MemoView::contextMenuEvent(QContextMenuEvent* event)
{
    const bool selected = caret_ != anchor_;
    QMenu menu(this);
    menu.addAction(QStringLiteral("元に戻す(&U)"), this, [this] { Undo(); })->setEnabled(CanUndo());
    menu.addSeparator();
    menu.addAction(QStringLiteral("切り取り(&T)"), this, [this] { Cut(); })->setEnabled(selected && !readOnly_);
    menu.addAction(QStringLiteral("コピー(&C)"), this, [this] { Copy(); })->setEnabled(selected);
    menu.addAction(QStringLiteral("貼り付け(&P)"), this, [this] { Paste(); })
        ->setEnabled(!readOnly_ && !QApplication::clipboard()->text().isEmpty());
    menu.addAction(QStringLiteral("削除(&D)"), this, [this] { DeleteSelection(); })->setEnabled(selected && !readOnly_);
    menu.addSeparator();
    menu.addAction(QStringLiteral("すべて選択(&A)"), this, [this] { SelectAll(); })->setEnabled(text_.Size() > 0);
    // Blocks until the menu closes, so the menu may live on the stack. What is enabled was settled
    // when it was built.
    menu.exec(event->globalPos());
}

// --- Input method ---------------------------------------------------------------------

void MemoView::inputMethodEvent(QInputMethodEvent* event)
{
    if (readOnly_) {
        event->ignore();
        return;
    }
    // The text being composed is held apart from the memo's text until it is committed. Each event
    // replaces it, and an empty string clears it.
    preedit_ = event->preeditString();
    if (!event->commitString().isEmpty()) Type(event->commitString());
    // Needed when only the composed text changed, since no edit has then refreshed the view.
    viewport()->update();
    event->accept();
}

QVariant MemoView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // CaretRect and CaretRow are not const, while Qt's query is.
    auto& self = const_cast<MemoView&>(*this);
    switch (query) {
    case Qt::ImEnabled: return !readOnly_;
    // The caret's rectangle is relative to the viewport, but Qt expects it relative to the whole
    // widget.
    case Qt::ImCursorRectangle: return QRect(self.CaretRect().translated(viewport()->pos()));
    case Qt::ImFont: return font();
    case Qt::ImHints: return int(Qt::ImhMultiLine);
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition: {
        const Row row = self.CaretRow();
        // Qt counts in UTF-16 units, the memo in bytes: behind "あb" the caret is 4 bytes into the
        // row, but the answer is 2. Both queries give the caret, so the input method is told of no
        // selection.
        return int(QString::fromStdString(text_.Text().substr(row.start, caret_ - row.start)).size());
    }
    case Qt::ImSurroundingText: {
        // The surrounding text is just the caret's row, which must match the row start that the
        // cursor position above counts from.
        const Row row = self.CaretRow();
        return QString::fromStdString(text_.Text().substr(row.start, row.end - row.start));
    }
    default: return QAbstractScrollArea::inputMethodQuery(query);
    }
}

}  // namespace vcl::memo
