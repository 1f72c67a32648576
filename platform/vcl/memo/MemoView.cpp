// Showing the text: the rows on screen, the scroll bars, the caret and the selection.
#include "MemoView.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <climits>

#include "Characters.h"

namespace vcl::memo {

namespace {
// The room an edit control leaves around its text, in pixels.
constexpr int SideMargin = 2;
constexpr int TopMargin = 1;
// Long lines are counted through once the user pauses, this much per pass of the event
// loop: a key typed meanwhile waits a millisecond or two at most.
constexpr int CountingPauseMs = 300;
constexpr size_t CountingSliceBytes = size_t(1) << 20;

int ClampToInt(uint64_t value) { return int(std::min<uint64_t>(value, INT_MAX)); }
}  // namespace

// A row as Qt lays it out, with the text offset of each of its UTF-16 units.
struct MemoView::LaidRow {
    QTextLayout layout;
    std::vector<size_t> offsets;  // one per unit, and the offset where the shown text ends

    int IndexOf(size_t offset) const
    {
        return int(std::lower_bound(offsets.begin(), offsets.end(), offset) - offsets.begin());
    }
};

MemoView::MemoView(std::function<void()> userChanged)
    : rows_(text_, wrapping_), userChanged_(std::move(userChanged))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(1);
    connect(&counting_, &QTimer::timeout, this, [this] {
        if (rows_.CountSome(CountingSliceBytes))
            counting_.start(0);
        else
            counting_.stop();
        SyncScrollBars();
    });
    FontOrWidthChanged();
}

MemoView::~MemoView() = default;

// Hex text needs no shaping, and without kerning a row is as wide as its characters.
void MemoView::FontOrWidthChanged()
{
    QFont shown = font();
    shown.setKerning(false);
    shown.setStyleStrategy(QFont::StyleStrategy(shown.styleStrategy() | QFont::PreferNoShaping));
    const QFontMetrics metrics(shown);
    rowHeight_ = std::max(1, metrics.lineSpacing());
    ascent_ = metrics.ascent();
    barExtent_ = verticalScrollBar()->sizeHint().width();
    wrapping_.SetFont(shown);
    wrapping_.SetWidth(WrapWidth());
    rows_.Recount();
    topStart_ = rows_.Holding(topStart_).start;
    SyncScrollBars();
    viewport()->update();
    CountInTheBackground();
}

// Reckoned from the widget's own size, which is right also while it is hidden and Qt
// holds back the resizing of its viewport.
qreal MemoView::WrapWidth() const
{
    int width = this->width() - 2 * frameWidth() - 2 * SideMargin;
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) width -= barExtent_;
    return std::max(1, width);
}

int MemoView::VisibleRows() const
{
    int height = this->height() - 2 * frameWidth() - TopMargin;
    if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) height -= barExtent_;
    return std::max(1, height / rowHeight_);
}

int MemoView::TextLeft() const { return SideMargin - leftScroll_; }

Row MemoView::TopRowOf() { return rows_.Holding(topStart_); }

uint64_t MemoView::TopRow()
{
    ShowChanges();
    return rows_.IndexOf(TopRowOf());
}

uint64_t MemoView::RowCount()
{
    ShowChanges();
    return rows_.Total();
}

// After End the caret stands behind the last character of a wrapped row, which is the
// same place as the start of the next row.
Row MemoView::CaretRow()
{
    Row row = rows_.Holding(caret_);
    if (caretAtRowEnd_ && row.start == caret_ && row.index > 0) row = rows_.Previous(row);
    return row;
}

std::unique_ptr<MemoView::LaidRow> MemoView::LayOut(const Row& row) const
{
    auto laid = std::make_unique<LaidRow>();
    const std::string_view bytes = text_.Text();
    // Blanks may hang far past the edge; nobody sees what lies beyond it.
    const qreal seen = leftScroll_ + viewport()->width() + 4 * rowHeight_;
    QString shown;
    shown.reserve(qsizetype(std::min<size_t>(row.end - row.start, 4096)));
    qreal x = 0;
    size_t at = row.start;
    while (at < row.end && x <= seen) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        const size_t length = byte < 0x80 ? 1 : CharLength(bytes, at);
        const char32_t c = ShownAs(byte < 0x80 ? char32_t(byte) : CharAt(bytes, at));
        x += c == '\t' ? wrapping_.TabStop() : wrapping_.AdvanceOf(c);
        if (QChar::requiresSurrogates(c)) {
            shown += QChar(QChar::highSurrogate(c));
            shown += QChar(QChar::lowSurrogate(c));
            laid->offsets.push_back(at);
        } else {
            shown += QChar(char16_t(c));
        }
        laid->offsets.push_back(at);
        at += length;
    }
    laid->offsets.push_back(at);

    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(wrapping_.TabStop());
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    laid->layout.setText(shown);
    laid->layout.setFont(wrapping_.Font());
    laid->layout.setTextOption(option);
    laid->layout.setCacheEnabled(true);
    laid->layout.beginLayout();
    QTextLine line = laid->layout.createLine();
    if (line.isValid()) line.setPosition(QPointF(0, 0));
    laid->layout.endLayout();
    return laid;
}

int MemoView::XOf(const Row& row, size_t offset) const
{
    const auto laid = LayOut(row);
    const QTextLine line = laid->layout.lineAt(0);
    return TextLeft() + int(std::lround(line.cursorToX(laid->IndexOf(offset))));
}

size_t MemoView::OffsetAt(const Row& row, int x) const
{
    const auto laid = LayOut(row);
    const QTextLine line = laid->layout.lineAt(0);
    const int index = line.xToCursor(x - TextLeft(), QTextLine::CursorBetweenCharacters);
    return laid->offsets[size_t(std::clamp(index, 0, int(laid->offsets.size()) - 1))];
}

// The row under the point, counted from the top; beyond the text's rows, its last one.
size_t MemoView::OffsetAtPoint(QPoint point)
{
    Row row = TopRowOf();
    const int rowsDown = (point.y() - TopMargin) / rowHeight_ - (point.y() < TopMargin ? 1 : 0);
    if (rowsDown < 0)
        for (int i = 0; i > rowsDown; --i) row = rows_.Previous(row);
    else
        for (int i = 0; i < rowsDown; ++i) row = rows_.Next(row);
    const size_t offset = OffsetAt(row, point.x());
    caretAtRowEnd_ = offset == row.end && !row.last;
    return offset;
}

void MemoView::paintEvent(QPaintEvent* event)
{
    ShowChanges();
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().color(QPalette::Base));
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));

    const bool focused = hasFocus();
    const size_t selectionFrom = SelectionStart(), selectionTo = SelectionEnd();
    const Row caretRow = CaretRow();
    Row row = TopRowOf();
    for (int y = TopMargin; y < viewport()->height(); y += rowHeight_) {
        if (y + rowHeight_ > event->rect().top() && y <= event->rect().bottom()) {
            const auto laid = LayOut(row);
            QList<QTextLayout::FormatRange> selection;
            if (focused && selectionFrom < row.end && selectionTo > row.start) {
                QTextLayout::FormatRange range;
                range.start = laid->IndexOf(std::max(selectionFrom, row.start));
                range.length = laid->IndexOf(std::min(selectionTo, row.end)) - range.start;
                range.format.setBackground(palette().color(QPalette::Highlight));
                range.format.setForeground(palette().color(QPalette::HighlightedText));
                selection.append(range);
            }
            laid->layout.draw(&painter, QPointF(TextLeft(), y), selection);
            const bool holdsCaret = row.line == caretRow.line && row.index == caretRow.index;
            if (holdsCaret && focused) {
                const int x = TextLeft() +
                              int(std::lround(laid->layout.lineAt(0).cursorToX(laid->IndexOf(caret_))));
                if (!preedit_.isEmpty()) {
                    QFont underlined = wrapping_.Font();
                    underlined.setUnderline(true);
                    painter.save();
                    painter.setFont(underlined);
                    const QRect box(x, y, QFontMetrics(underlined).horizontalAdvance(preedit_), rowHeight_);
                    painter.fillRect(box, palette().color(QPalette::Base));
                    painter.drawText(QPoint(x, y + ascent_), preedit_);
                    painter.restore();
                }
                if (caretShown_) painter.fillRect(QRect(x, y, 1, rowHeight_), painter.pen().color());
            }
        }
        const Row next = rows_.Next(row);
        if (next.start == row.start && next.line == row.line) break;
        row = next;
    }
}

QRect MemoView::CaretRect()
{
    const Row caret = CaretRow();
    const uint64_t top = rows_.IndexOf(TopRowOf()), at = rows_.IndexOf(caret);
    if (at < top || at >= top + uint64_t(VisibleRows()) + 1) return {};
    const int y = TopMargin + int(at - top) * rowHeight_;
    return QRect(XOf(caret, caret_) - 1, y, 3, rowHeight_);
}

void MemoView::ScrollTo(const Row& top)
{
    topStart_ = top.start;
    SyncScrollBars();
    viewport()->update();
}

void MemoView::ScrollBy(int64_t rows)
{
    const int64_t top = int64_t(rows_.IndexOf(TopRowOf()));
    ScrollTo(rows_.At(uint64_t(std::max<int64_t>(0, top + rows))));
}

void MemoView::RevealCaret()
{
    const Row caret = CaretRow();
    const uint64_t at = rows_.IndexOf(caret), top = rows_.IndexOf(TopRowOf());
    const uint64_t visible = uint64_t(VisibleRows());
    if (at < top)
        ScrollTo(caret);
    else if (at >= top + visible)
        ScrollTo(rows_.At(at - visible + 1));
    if (!wrapping_.Wraps()) {
        const int x = XOf(caret, caret_) + leftScroll_;
        const int room = viewport()->width() - 2 * SideMargin;
        if (x < leftScroll_ + SideMargin) leftScroll_ = std::max(0, x - room / 3);
        else if (x > leftScroll_ + room) leftScroll_ = x - room + room / 3;
    }
}

// The top never lies further down than where the last row stands at the bottom.
void MemoView::SyncScrollBars()
{
    syncingBars_ = true;
    const uint64_t total = rows_.Total();
    const uint64_t visible = uint64_t(VisibleRows());
    const uint64_t lastTop = total > visible ? total - visible : 0;
    uint64_t top = rows_.IndexOf(TopRowOf());
    if (top > lastTop) {
        topStart_ = rows_.At(lastTop).start;
        top = rows_.IndexOf(TopRowOf());
    }
    QScrollBar* vertical = verticalScrollBar();
    if (vertical->maximum() != ClampToInt(lastTop)) vertical->setRange(0, ClampToInt(lastTop));
    if (vertical->pageStep() != int(visible)) vertical->setPageStep(int(visible));
    if (vertical->value() != ClampToInt(top)) vertical->setValue(ClampToInt(top));
    QScrollBar* horizontal = horizontalScrollBar();
    if (wrapping_.Wraps()) {
        horizontal->setRange(0, 0);
    } else {
        horizontal->setRange(0, std::max(horizontal->maximum(), leftScroll_));
        horizontal->setPageStep(viewport()->width());
        horizontal->setValue(leftScroll_);
    }
    syncingBars_ = false;
}

void MemoView::scrollContentsBy(int, int)
{
    if (syncingBars_) return;
    topStart_ = rows_.At(uint64_t(verticalScrollBar()->value())).start;
    leftScroll_ = wrapping_.Wraps() ? 0 : horizontalScrollBar()->value();
    viewport()->update();
}

// A change by the program is shown on the next pass of the event loop, once for all the
// changes made until then: a flood of lines costs one layout, not one per line.
void MemoView::Changed(Reveal reveal)
{
    if (reveal == Reveal::Caret) revealQueued_ = true;
    if (changeQueued_) return;
    changeQueued_ = true;
    QMetaObject::invokeMethod(this, [this] { ShowChanges(); }, Qt::QueuedConnection);
}

// On the queued call, or for whoever needs the view up to date before it comes.
void MemoView::ShowChanges()
{
    if (!changeQueued_) return;
    changeQueued_ = false;
    if (std::exchange(revealQueued_, false)) RevealCaret();
    SyncScrollBars();
    viewport()->update();
    CountInTheBackground();
}

// Every change starts the pause again: typing into a long line does not count it
// through after every key.
void MemoView::CountInTheBackground()
{
    if (!rows_.AllCounted()) counting_.start(CountingPauseMs);
}

void MemoView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (wrapping_.Wraps() && WrapWidth() != wrapping_.Width())
        FontOrWidthChanged();
    else
        SyncScrollBars();
}

void MemoView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) FontOrWidthChanged();
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange) viewport()->update();
}

void MemoView::SetWordWrap(bool wrap)
{
    wrapping_.SetWrap(wrap);
    leftScroll_ = 0;
    FontOrWidthChanged();
}

void MemoView::SetScrollBars(bool horizontal, bool vertical)
{
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    FontOrWidthChanged();
}

void MemoView::RestartBlink()
{
    caretShown_ = true;
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0)
        blink_.start(flash / 2, this);
    else
        blink_.stop();
    viewport()->update();
}

void MemoView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    RestartBlink();
}

// A release that went elsewhere (a message box came up under the mouse) ends the drag too.
void MemoView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    selecting_ = false;
    dragScroll_.stop();
    blink_.stop();
    viewport()->update();
}

void MemoView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == blink_.timerId()) {
        caretShown_ = !caretShown_;
        viewport()->update(CaretRect());
        return;
    }
    if (event->timerId() == dragScroll_.timerId()) {
        if (!selecting_) {
            dragScroll_.stop();
            return;
        }
        ScrollBy(lastMouse_.y() < 0 ? -1 : 1);
        MoveCaret(OffsetAtPoint(lastMouse_), true);
        return;
    }
    QAbstractScrollArea::timerEvent(event);
}

}  // namespace vcl::memo
