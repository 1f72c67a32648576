// Keys as the platform reports them: virtual-key codes, the form's preview, auto-repeat.
#include <QKeyEvent>

#include "VclFixture.h"

namespace {

class KeysTest : public VclTest {
protected:
    void SetUp() override
    {
        VclTest::SetUp();
        form->SetKeyPreview(true);
        form->OnKeyDown = [this](TObject* sender, uint16_t& key, TShiftState shift) {
            EXPECT_EQ(sender, form);
            downs.push_back({key, shift});
            if (key == swallowed) key = 0;
        };
        form->OnKeyUp = [this](TObject*, uint16_t& key, TShiftState shift) { ups.push_back({key, shift}); };
        spin = Make<TSpinEdit>(10, 10, 80, 24);
        spin->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) { spinDowns.push_back(key); };
        spin->SetFocus();
        ASSERT_TRUE(spin->Focused());
    }

    // A key pressed and released on the focused control, as the window system sends it.
    void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
    {
        QWidget* focus = QApplication::focusWidget();
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(focus, &release);
    }

    struct Seen {
        uint16_t key;
        TShiftState shift;
        bool operator==(const Seen&) const = default;
        friend void PrintTo(const Seen& seen, std::ostream* out)
        {
            *out << "key " << seen.key << " shift " << seen.shift;
        }
    };
    std::vector<Seen> downs, ups;
    std::vector<uint16_t> spinDowns;
    uint16_t swallowed = 0xFFFF;
    TSpinEdit* spin = nullptr;
};

TEST_F(KeysTest, QtKeysBecomeVirtualKeyCodes)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        uint16_t virtualKey;
        TShiftState shift;
    };
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, 0x41, 0},
        {Qt::Key_A, Qt::ShiftModifier, 0x41, ssShift},
        {Qt::Key_Z, Qt::ControlModifier, 0x5A, ssCtrl},
        {Qt::Key_0, Qt::NoModifier, 0x30, 0},
        {Qt::Key_Exclam, Qt::ShiftModifier, 0x31, ssShift},  // Shift+1
        {Qt::Key_Semicolon, Qt::NoModifier, 0xBA, 0},
        {Qt::Key_Colon, Qt::ShiftModifier, 0xBA, ssShift},
        {Qt::Key_Apostrophe, Qt::NoModifier, 0xDE, 0},
        {Qt::Key_QuoteDbl, Qt::ShiftModifier, 0xDE, ssShift},
        {Qt::Key_Comma, Qt::NoModifier, 0xBC, 0},
        {Qt::Key_Minus, Qt::NoModifier, 0xBD, 0},
        {Qt::Key_Period, Qt::NoModifier, 0xBE, 0},
        {Qt::Key_Slash, Qt::NoModifier, 0xBF, 0},
        {Qt::Key_QuoteLeft, Qt::NoModifier, 0xC0, 0},
        {Qt::Key_BracketLeft, Qt::NoModifier, 0xDB, 0},
        {Qt::Key_Backslash, Qt::NoModifier, 0xDC, 0},
        {Qt::Key_BracketRight, Qt::NoModifier, 0xDD, 0},
        {Qt::Key_Equal, Qt::NoModifier, 0xBB, 0},
        {Qt::Key_Return, Qt::NoModifier, 13, 0},
        {Qt::Key_Escape, Qt::NoModifier, 27, 0},
        {Qt::Key_Left, Qt::NoModifier, 37, 0},
        {Qt::Key_Up, Qt::NoModifier, 38, 0},
        {Qt::Key_Right, Qt::NoModifier, 39, 0},
        {Qt::Key_Down, Qt::NoModifier, 40, 0},
        {Qt::Key_PageUp, Qt::NoModifier, 33, 0},
        {Qt::Key_PageDown, Qt::NoModifier, 34, 0},
        {Qt::Key_Shift, Qt::NoModifier, 16, ssShift},
        {Qt::Key_Control, Qt::NoModifier, 17, ssCtrl},
        {Qt::Key_Alt, Qt::NoModifier, 18, ssAlt},
        {Qt::Key_F1, Qt::NoModifier, 112, 0},
        {Qt::Key_F12, Qt::NoModifier, 123, 0},
        {Qt::Key_Space, Qt::NoModifier, 32, 0},
        {Qt::Key_Backspace, Qt::NoModifier, 8, 0},
        {Qt::Key_Delete, Qt::NoModifier, 46, 0},
        {Qt::Key_Home, Qt::NoModifier, 36, 0},
        {Qt::Key_End, Qt::NoModifier, 35, 0},
    };
    for (const Case& c : cases) {
        downs.clear();
        ups.clear();
        swallowed = c.virtualKey;  // keeps the spin edit's text as it is
        Type(c.key, c.modifiers);
        EXPECT_EQ(downs, (std::vector<Seen>{{c.virtualKey, c.shift}})) << "Qt key " << std::hex << c.key;
        // A modifier key's own bit goes with its release.
        const bool modifier = c.virtualKey >= 16 && c.virtualKey <= 18;
        EXPECT_EQ(ups, (std::vector<Seen>{{c.virtualKey, modifier ? 0 : c.shift}}))
            << "Qt key " << std::hex << c.key;
    }
}

TEST_F(KeysTest, PreviewSeesTheKeyFirstAndZeroKeepsItFromTheControl)
{
    spin->SetText("");
    Type(Qt::Key_5, Qt::NoModifier, "5");
    EXPECT_EQ(downs, (std::vector<Seen>{{0x35, 0}}));
    EXPECT_EQ(spinDowns, (std::vector<uint16_t>{0x35}));
    EXPECT_EQ(spin->Text(), "5");

    swallowed = 0x36;
    Type(Qt::Key_6, Qt::NoModifier, "6");
    EXPECT_EQ(spinDowns, (std::vector<uint16_t>{0x35}));
    EXPECT_EQ(spin->Text(), "5");
}

TEST_F(KeysTest, WithoutPreviewTheFormHearsNothingWhileAControlHasTheFocus)
{
    form->SetKeyPreview(false);
    Type(Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_TRUE(downs.empty());
    EXPECT_EQ(spinDowns, (std::vector<uint16_t>{0x41}));
}

TEST_F(KeysTest, TheFormGetsKeysWhenNoControlCanHaveTheFocus)
{
    spin->Hide();
    form->Widget()->setFocus();
    Type(Qt::Key_B, Qt::NoModifier, "b");
    EXPECT_EQ(downs, (std::vector<Seen>{{0x42, 0}}));
}

// X11 repeats a held key as release and press pairs; the platform repeats the press only.
TEST_F(KeysTest, AutoRepeatGivesRepeatedDownsAndOneUp)
{
    QWidget* focus = QApplication::focusWidget();
    struct Step {
        QEvent::Type type;
        bool autoRepeat;
    };
    for (const Step& step : {Step{QEvent::KeyPress, false}, Step{QEvent::KeyPress, true},
                             Step{QEvent::KeyRelease, true}, Step{QEvent::KeyPress, true},
                             Step{QEvent::KeyRelease, false}}) {
        QKeyEvent event(step.type, Qt::Key_Right, Qt::NoModifier, QString(), step.autoRepeat);
        QApplication::sendEvent(focus, &event);
    }
    EXPECT_EQ(downs.size(), 3u);
    EXPECT_EQ(ups.size(), 1u);
}

}  // namespace
