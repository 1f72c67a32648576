#include "MemoView.h"

#include <QEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace vcl::memo {

namespace {
// Breaking at word boundaries, as the platform's edit control does, is quadratic on a
// word that does not fit its line; past this length a word makes the memo break anywhere.
constexpr int LongestWrappedWord = 1000;

bool HasLongWord(QStringView text)
{
    int run = 0;
    for (QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > LongestWrappedWord) return true;
    }
    return false;
}
}  // namespace

// While the program edits the widget, its changes are not the user's; and, as in a
// Windows edit control, an edit by the program cannot be undone.
class MemoView::ProgramEdit {
public:
    explicit ProgramEdit(MemoView& view)
        : view_(view), undoWasOn_(view.document()->isUndoRedoEnabled())
    {
        view_.editingByProgram_ = true;
        if (undoWasOn_) view_.document()->setUndoRedoEnabled(false);
    }
    ~ProgramEdit()
    {
        if (undoWasOn_) view_.document()->setUndoRedoEnabled(true);
        view_.editingByProgram_ = false;
        view_.documentLength_ = view_.document()->characterCount();
    }
    ProgramEdit(const ProgramEdit&) = delete;
    ProgramEdit& operator=(const ProgramEdit&) = delete;

private:
    MemoView& view_;
    bool undoWasOn_;
};

MemoView::MemoView(std::function<void()> userChanged) : userChanged_(std::move(userChanged))
{
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    KeepShapingOff();
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) { OnContentsChange(position, removed, added); });
}

// The document goes down with the widget; what it reports then is nobody's edit.
MemoView::~MemoView() { document()->disconnect(this); }

void MemoView::Apply(const TextEdit& edit)
{
    Mirror(edit);  // first: the widget's positions are reckoned on the text before the edit
    text_.Apply(edit);
}

void MemoView::Mirror(const TextEdit& edit)
{
    if (text_.IsAppend(edit)) {
        pendingAppends_ += QString::fromUtf8(edit.inserted);
        pendingBreaks_ += int(std::count(edit.inserted.begin(), edit.inserted.end(), '\n'));
        if (!flushQueued_) {
            flushQueued_ = true;
            QMetaObject::invokeMethod(
                this, [this] { flushQueued_ = false; FlushAppends(); }, Qt::QueuedConnection);
        }
        return;
    }
    if (edit.from == TextPoint{} && edit.to == text_.End()) {
        pendingAppends_.clear();  // replaced before they were ever shown
        pendingBreaks_ = 0;
        ProgramEdit programEdit(*this);
        const QString text = QString::fromUtf8(edit.inserted);
        ChooseWrap(text, true);
        setPlainText(text);
        return;
    }
    FlushAppends();
    ProgramEdit programEdit(*this);
    QTextCursor cursor(document());
    cursor.setPosition(DocumentPosition(edit.from));
    cursor.setPosition(DocumentPosition(edit.to), QTextCursor::KeepAnchor);
    if (edit.inserted.empty()) {
        cursor.removeSelectedText();
    } else {
        const QString text = QString::fromUtf8(edit.inserted);
        ChooseWrap(text, false);
        cursor.insertText(text);
    }
}

// Chosen before the text reaches the document, which lays it out at once. A memo that
// breaks anywhere keeps doing so until its whole text is replaced.
void MemoView::ChooseWrap(QStringView incoming, bool replacesAll)
{
    const bool anywhere = (breaksAnywhere_ && !replacesAll) || HasLongWord(incoming);
    if (anywhere == breaksAnywhere_) return;
    breaksAnywhere_ = anywhere;
    setWordWrapMode(anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void MemoView::insertFromMimeData(const QMimeData* source)
{
    if (source && source->hasText()) ChooseWrap(source->text(), false);
    QPlainTextEdit::insertFromMimeData(source);
}

// Like a Windows edit control after EM_REPLACESEL, the caret ends after the new lines
// and the last of them is scrolled into view.
void MemoView::FlushAppends()
{
    if (pendingAppends_.isEmpty()) return;
    {
        ProgramEdit programEdit(*this);
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        ChooseWrap(pendingAppends_, false);
        cursor.insertText(pendingAppends_);
    }
    pendingAppends_.clear();
    pendingBreaks_ = 0;
    moveCursor(QTextCursor::End);
    ensureCursorVisible();
}

int MemoView::DocumentPosition(TextPoint point) const
{
    return document()->findBlockByNumber(int(point.block)).position() +
           int(text_.Utf16Column(point));
}

// The document is the text minus the appends still waiting, so its positions are the
// text's positions as well.
void MemoView::OnContentsChange(int position, int removed, int added)
{
    if (editingByProgram_) return;
    const int oldLength = documentLength_;
    documentLength_ = document()->characterCount();

    // Qt counts the document's closing paragraph mark into a change that reaches it.
    const int beyondEnd = position + removed - (oldLength - 1);
    if (beyondEnd > 0) {
        removed -= beyondEnd;
        added -= beyondEnd;
    }
    if (removed < 0 || added < 0 || documentLength_ - oldLength != added - removed) {
        ReloadFromDocument();
        userChanged_();
        return;
    }

    const QTextBlock block = document()->findBlock(position);
    const TextPoint from = text_.PointAtUtf16(size_t(block.blockNumber()),
                                              size_t(position - block.position()));
    const TextPoint to = text_.Advance(from, size_t(removed));
    QTextCursor cursor(document());
    cursor.setPosition(position);
    cursor.setPosition(position + added, QTextCursor::KeepAnchor);
    QString inserted = cursor.selectedText();
    inserted.replace(QChar::ParagraphSeparator, u'\n');
    TextEdit edit{from, to, inserted.toStdString()};
    if (edit.inserted == text_.Between(from, to)) return;  // the text is as it was

    text_.Apply(edit);
    if (text_.BlockCount() != size_t(document()->blockCount() + pendingBreaks_))
        ReloadFromDocument();
    userChanged_();
}

// The last resort when a change report does not add up: read the whole document again.
void MemoView::ReloadFromDocument()
{
    std::string all;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block != document()->begin()) all += '\n';
        all += block.text().toStdString();
    }
    all += pendingAppends_.toStdString();
    text_.Apply(text_.ReplaceAllEdit(all));
}

void MemoView::SetWordWrap(bool wrap)
{
    setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void MemoView::SetScrollBars(bool horizontal, bool vertical)
{
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

// A read-only Windows memo still lets the caret move and text be selected and copied.
void MemoView::SetReadOnly(bool readOnly)
{
    setReadOnly(readOnly);
    if (readOnly)
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    document()->setUndoRedoEnabled(!readOnly);
}

// Hex text needs no shaping, and leaving it out makes laying out a long line much cheaper.
void MemoView::KeepShapingOff()
{
    QFont shown = font();
    if (shown.styleStrategy() & QFont::PreferNoShaping) return;
    shown.setStyleStrategy(QFont::StyleStrategy(shown.styleStrategy() | QFont::PreferNoShaping));
    setFont(shown);
}

void MemoView::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) KeepShapingOff();
}

bool MemoView::event(QEvent* event)
{
    // Qt lets an input method write into read-only text that can be selected.
    if (event->type() == QEvent::InputMethod && isReadOnly()) {
        event->ignore();
        return true;
    }
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
        FlushAppends();  // the user edits what is shown, so show everything first
        break;
    default:
        break;
    }
    return QPlainTextEdit::event(event);
}

bool MemoView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Drop) FlushAppends();
    return QPlainTextEdit::viewportEvent(event);
}

}  // namespace vcl::memo
