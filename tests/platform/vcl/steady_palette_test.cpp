// Qt's styles name the pixmaps they keep after the palette's serial number; a control whose
// colour goes back and forth must be drawn under the names its colours had before, or the
// names pile up for the whole run.
#include <QCommonStyle>
#include <QStyleOptionComplex>

#include <vector>

#include "VclFixture.h"
#include "platform/vcl/SteadyPaletteStyle.h"
#include "platform/vcl/Spin.h"

namespace {

using SteadyPaletteTest = VclTest;

// The palette serial of each spin box frame it draws.
class RecordingStyle : public QCommonStyle {
public:
    explicit RecordingStyle(std::vector<qint64>& keys) : keys_(keys) {}
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        if (control == CC_SpinBox) keys_.push_back(option->palette.cacheKey());
        QCommonStyle::drawComplexControl(control, option, painter, widget);
    }

private:
    std::vector<qint64>& keys_;
};

TEST_F(SteadyPaletteTest, AColourComingBackIsDrawnWithThePaletteItHadBefore)
{
    auto* spin = Make<TSpinEdit>();
    std::vector<qint64> keys;
    QWidget* drawn = spin->Widget();
    vcl::detail::SteadyPaletteStyle style(new RecordingStyle(keys));
    drawn->setStyle(&style);
    const TColor colours[] = {clAqua, clWindow, clAqua, clWindow, clAqua};
    for (TColor colour : colours) {
        spin->SetColor(colour);
        drawn->grab();
    }
    drawn->setStyle(nullptr);
    ASSERT_EQ(keys.size(), std::size(colours));
    EXPECT_NE(keys[0], keys[1]);
    EXPECT_EQ(keys[0], keys[2]);
    EXPECT_EQ(keys[0], keys[4]);
    EXPECT_EQ(keys[1], keys[3]);
}

TEST_F(SteadyPaletteTest, TheApplicationDrawsWithIt)
{
    EXPECT_NE(dynamic_cast<vcl::detail::SteadyPaletteStyle*>(QApplication::style()), nullptr);
}

}  // namespace
