// The memo's properties show on its widget.
#include "memo_fixture.h"

namespace {

// Bytes as the input monitor shows a system exclusive block: "12 " each.
std::string Block(size_t bytes)
{
    std::string line;
    for (size_t i = 0; i < bytes; ++i) line += "12 ";
    return line;
}

TEST_F(MemoTest, WrappedWithAVerticalBarOnly)
{
    memo->SetScrollBars(ssVertical);
    memo->SetWordWrap(true);
    EXPECT_EQ(View()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(View()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    memo->Lines()->Add(Block(4096));
    EXPECT_GT(View()->RowCount(), 100u);  // the block's line, wrapped, and the empty last one

    memo->SetScrollBars(ssBoth);
    EXPECT_EQ(View()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    memo->SetWordWrap(false);
    EXPECT_EQ(View()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(View()->RowCount(), 2u);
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
    EXPECT_EQ(View()->RowHeight(), QFontMetrics(font).lineSpacing());
    EXPECT_EQ(View()->palette().color(QPalette::Text), QColor(0, 0, 0x80));
    EXPECT_EQ(View()->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0));
    EXPECT_EQ(memo->Color(), clYellow);
}

}  // namespace
