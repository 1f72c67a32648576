// The memo's properties show on its widget.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>

#include "memo_fixture.h"

namespace {

TEST_F(MemoTest, WrappedWithAVerticalBarOnly)
{
    memo->SetScrollBars(ssVertical);
    memo->SetWordWrap(true);
    EXPECT_EQ(View()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(View()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(View()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(View()->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);

    memo->SetScrollBars(ssBoth);
    EXPECT_EQ(View()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    memo->SetWordWrap(false);
    EXPECT_EQ(View()->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(View()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

// Lines wrap at blanks, as hexadecimal bytes should; a word too long for that (which would
// make word wrapping quadratic) makes the memo break anywhere until its text is replaced.
TEST_F(MemoTest, LongWordsMakeTheMemoBreakAnywhere)
{
    memo->Lines()->Add("F0 41 10 42 12 40 00 7F 00 41 F7");
    QApplication::processEvents();
    EXPECT_EQ(View()->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    memo->Lines()->Add(std::string(5000, 'F'));
    QApplication::processEvents();
    EXPECT_EQ(View()->wordWrapMode(), QTextOption::WrapAnywhere);
    memo->Lines()->Add("F7");
    QApplication::processEvents();
    EXPECT_EQ(View()->wordWrapMode(), QTextOption::WrapAnywhere);
    memo->SetText("C0 05 00");
    EXPECT_EQ(View()->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    memo->SetText(std::string(2000, '0'));
    EXPECT_EQ(View()->wordWrapMode(), QTextOption::WrapAnywhere);
    memo->Clear();
    EXPECT_EQ(View()->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);

    auto* pasted = new QMimeData;
    pasted->setText(QString(3000, u'A'));
    QApplication::clipboard()->setMimeData(pasted);
    View()->paste();
    EXPECT_EQ(View()->wordWrapMode(), QTextOption::WrapAnywhere);
    EXPECT_EQ(memo->Text(), std::string(3000, 'A'));
}

TEST_F(MemoTest, FontAndColourReachTheWidget)
{
    EXPECT_EQ(memo->Color(), clWindow);
    memo->Font().SetName("ＭＳ ゴシック");
    memo->Font().SetHeight(-12);
    memo->Font().SetBold(true);
    memo->Font().SetColor(clNavy);
    memo->SetColor(clYellow);

    const QFont font = View()->font();
    EXPECT_EQ(font.pixelSize(), 12);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.styleStrategy() & QFont::PreferNoShaping);  // kept across font changes
    EXPECT_EQ(View()->palette().color(QPalette::Text), QColor(0, 0, 0x80));
    EXPECT_EQ(View()->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0));
    EXPECT_EQ(memo->Color(), clYellow);
}

}  // namespace
