// The memo's properties show on its widget.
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
    // Word-boundary wrapping is quadratic on a long line without blanks.
    EXPECT_EQ(View()->wordWrapMode(), QTextOption::WrapAnywhere);

    memo->SetScrollBars(ssBoth);
    EXPECT_EQ(View()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    memo->SetWordWrap(false);
    EXPECT_EQ(View()->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(View()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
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
