// Keys as the platform reports them: virtual-key codes, the form's preview, auto-repeat.
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <functional>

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

    // One event as the window system sends it, with the physical key's code where it has one.
    static void Send(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     quint32 scanCode = 0, bool autoRepeat = false)
    {
        QKeyEvent event(type, key, modifiers, scanCode, 0, 0, QString(), autoRepeat);
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    }

    // The form's key handlers log both kinds of stroke in their order: "down 41", "up 41".
    void LogStrokes()
    {
        auto log = [this](const char* kind, uint16_t key) {
            char text[16];
            std::snprintf(text, sizeof text, "%s %X", kind, key);
            strokes.push_back(text);
        };
        form->OnKeyDown = [log](TObject*, uint16_t& key, TShiftState) { log("down", key); };
        form->OnKeyUp = [log](TObject*, uint16_t& key, TShiftState) { log("up", key); };
    }
    std::vector<std::string> strokes;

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

// An X server without detectable auto-repeat sends a held key's repeats as plain release
// and press pairs, which Qt marks only when the press is queued already: on a loaded
// machine it is not. A release waits for a press of its key before it counts.
TEST_F(KeysTest, UnmarkedRepeatPairsKeepTheKeyDownUntilItsLastRelease)
{
    vcl::testing::SetReleasesWaitForRepeats(true);
    LogStrokes();
    Send(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38);
    for (int repeat = 0; repeat < 3; ++repeat) {
        Send(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 38);
        QTest::qWait(5);  // the press comes late
        Send(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38);
    }
    Send(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 38);
    EXPECT_EQ(strokes, (std::vector<std::string>{"down 41", "down 41", "down 41", "down 41"}));
    EXPECT_TRUE(QTest::qWaitFor([this] { return strokes.size() == 5; }, 2000));
    EXPECT_EQ(strokes.back(), "up 41");

    // A waiting release goes before the next key, in the order of the strokes.
    strokes.clear();
    Send(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38);
    Send(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 38);
    Send(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, 39);
    Send(QEvent::KeyRelease, Qt::Key_S, Qt::NoModifier, 39);
    EXPECT_TRUE(QTest::qWaitFor([this] { return strokes.size() == 4; }, 2000));
    EXPECT_EQ(strokes, (std::vector<std::string>{"down 41", "up 41", "down 53", "up 53"}));
}

// Shift let go first, or another layout's second level, changes what Qt reports for the
// key; its release still ends the key its press began.
TEST_F(KeysTest, AReleaseEndsTheVirtualKeyItsPressBegan)
{
    LogStrokes();
    struct Case {
        const char* layout;
        quint32 scanCode;
        int pressed, released;  // with Shift, without
        const char* virtualKey;
    };
    const Case cases[] = {
        {"US, ' key", 48, Qt::Key_QuoteDbl, Qt::Key_Apostrophe, "DE"},
        {"JIS, 7 key", 16, Qt::Key_Apostrophe, Qt::Key_7, "37"},
        {"JIS, : key", 48, Qt::Key_Asterisk, Qt::Key_Colon, "BA"},
        {"French, 7 key", 16, Qt::Key_7, Qt::Key_Egrave, "37"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        strokes.clear();
        Send(QEvent::KeyPress, c.pressed, Qt::ShiftModifier, c.scanCode);
        Send(QEvent::KeyRelease, c.released, Qt::NoModifier, c.scanCode);
        EXPECT_EQ(strokes, (std::vector<std::string>{std::string("down ") + c.virtualKey,
                                                     std::string("up ") + c.virtualKey}));
    }
}

// The keys around the letters by their place, as the platform's layouts give them; the
// key code is the window system's (XKB's) for the place. In order: the ; key, alike on
// both layouts, follows the layout the keys showed last.
TEST_F(KeysTest, JapaneseAndUsKeysMapAsThePlatformMapsThem)
{
    struct Case {
        const char* layout;
        quint32 scanCode;
        int key;
        bool shifted;
        uint16_t virtualKey;
    };
    const Case cases[] = {
        {"JIS", 48, Qt::Key_Colon, false, 0xBA},       {"JIS", 48, Qt::Key_Asterisk, true, 0xBA},
        {"JIS", 21, Qt::Key_AsciiCircum, false, 0xDE}, {"JIS", 21, Qt::Key_AsciiTilde, true, 0xDE},
        {"JIS", 47, Qt::Key_Semicolon, false, 0xBB},   {"JIS", 47, Qt::Key_Plus, true, 0xBB},
        {"JIS", 34, Qt::Key_At, false, 0xC0},          {"JIS", 34, Qt::Key_QuoteLeft, true, 0xC0},
        {"JIS", 35, Qt::Key_BracketLeft, false, 0xDB}, {"JIS", 35, Qt::Key_BraceLeft, true, 0xDB},
        {"JIS", 51, Qt::Key_BracketRight, false, 0xDD}, {"JIS", 51, Qt::Key_BraceRight, true, 0xDD},
        {"JIS", 20, Qt::Key_Minus, false, 0xBD},       {"JIS", 20, Qt::Key_Equal, true, 0xBD},
        {"JIS", 97, Qt::Key_Backslash, false, 0xE2},   {"JIS", 97, Qt::Key_Underscore, true, 0xE2},
        {"JIS", 132, Qt::Key_Backslash, false, 0xDC},  {"JIS", 132, Qt::Key_Bar, true, 0xDC},
        {"JIS", 11, Qt::Key_QuoteDbl, true, '2'},      {"JIS", 15, Qt::Key_Ampersand, true, '6'},
        {"JIS", 16, Qt::Key_Apostrophe, true, '7'},    {"JIS", 17, Qt::Key_ParenLeft, true, '8'},
        {"JIS", 18, Qt::Key_ParenRight, true, '9'},    {"JIS", 19, Qt::Key_AsciiTilde, true, '0'},
        {"JIS", 47, Qt::Key_Semicolon, false, 0xBB},
        {"US", 48, Qt::Key_Apostrophe, false, 0xDE},   {"US", 48, Qt::Key_QuoteDbl, true, 0xDE},
        {"US", 47, Qt::Key_Semicolon, false, 0xBA},    {"US", 47, Qt::Key_Colon, true, 0xBA},
        {"US", 21, Qt::Key_Equal, false, 0xBB},        {"US", 21, Qt::Key_Plus, true, 0xBB},
        {"US", 34, Qt::Key_BracketLeft, false, 0xDB},  {"US", 35, Qt::Key_BraceRight, true, 0xDD},
        {"US", 51, Qt::Key_Backslash, false, 0xDC},    {"US", 51, Qt::Key_Bar, true, 0xDC},
        {"US", 20, Qt::Key_Underscore, true, 0xBD},    {"US", 11, Qt::Key_At, true, '2'},
        {"US", 15, Qt::Key_AsciiCircum, true, '6'},    {"US", 16, Qt::Key_Ampersand, true, '7'},
        {"US", 17, Qt::Key_Asterisk, true, '8'},       {"US", 18, Qt::Key_ParenLeft, true, '9'},
        {"US", 19, Qt::Key_ParenRight, true, '0'},     {"US", 49, Qt::Key_QuoteLeft, false, 0xC0},
    };
    for (const Case& c : cases) {
        downs.clear();
        const Qt::KeyboardModifiers modifiers = c.shifted ? Qt::ShiftModifier : Qt::NoModifier;
        swallowed = c.virtualKey;  // keeps the spin edit's text as it is
        Send(QEvent::KeyPress, c.key, modifiers, c.scanCode);
        Send(QEvent::KeyRelease, c.key, modifiers, c.scanCode);
        ASSERT_EQ(downs.size(), 1u);
        EXPECT_EQ(downs[0].key, c.virtualKey)
            << c.layout << ", key code " << c.scanCode << ", Qt key " << std::hex << c.key;
    }
}

// A key held while the form loses the keyboard ends there then, with one key-up; its
// repeats and release, wherever they go afterwards, bring the form nothing more, and its
// next press is a press again.
TEST_F(KeysTest, AKeyHeldWhenTheFormLosesTheKeyboardEndsThereOnce)
{
    LogStrokes();
    QMenu menu;
    menu.addAction("項目");
    auto* other = new TForm(Application);
    other->SetBounds(500, 50, 200, 100);
    struct Case {
        const char* name;
        std::function<void()> takeKeyboard, giveItBack;
    };
    const Case cases[] = {
        {"a popup menu", [&] { menu.popup(QPoint(60, 60)); }, [&] { menu.close(); }},
        {"another window",
         [&] {
             other->Show();
             other->Widget()->activateWindow();
         },
         [&] {
             other->Hide();
             form->Widget()->activateWindow();
         }},
        {"another program",
         [] {
             QEvent deactivate(QEvent::ApplicationDeactivate);
             QCoreApplication::sendEvent(qApp, &deactivate);
         },
         [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        strokes.clear();
        Send(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38);
        c.takeKeyboard();
        EXPECT_TRUE(QTest::qWaitFor([this] { return strokes.size() == 2; }, 2000));
        c.giveItBack();
        ASSERT_TRUE(QTest::qWaitFor([this] { return spin->Focused() && form->Widget()->isActiveWindow(); }, 2000));
        Send(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38, true);
        Send(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 38);
        Send(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38);
        Send(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 38);
        QTest::qWait(20);
        EXPECT_EQ(strokes, (std::vector<std::string>{"down 41", "up 41", "down 41", "up 41"}));
    }
}

// A key still held when another window of the program gives the keyboard back (a box
// closed with the mouse) goes on repeating there, and the repeats reach the window that
// ended it: as presses alone, which Qt does not mark, where the server repeats that way;
// as release and press pairs otherwise, of which the other window may have heard one
// half. They stay unheard, and so does the release; the next press is a new key.
TEST_F(KeysTest, AKeyEndedByAnotherWindowStaysEndedThroughItsRepeats)
{
    LogStrokes();
    auto* other = new TForm(Application);
    other->SetBounds(500, 50, 200, 100);
    auto giveKeyboardTo = [](TForm* to) {
        to->Widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([to] { return to->Widget()->isActiveWindow(); }, 2000));
    };
    auto sendTo = [](TForm* to, QEvent::Type type) {
        QKeyEvent event(type, Qt::Key_A, Qt::NoModifier, 38, 0, 0);
        QApplication::sendEvent(to->Widget(), &event);
    };
    for (const bool releasesWait : {false, true}) {
        SCOPED_TRACE(releasesWait ? "repeats as release and press" : "repeats as presses");
        vcl::testing::SetReleasesWaitForRepeats(releasesWait);
        strokes.clear();
        Send(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38);
        other->Show();
        giveKeyboardTo(other);
        EXPECT_TRUE(QTest::qWaitFor([this] { return strokes.size() == 2; }, 2000));
        if (releasesWait) sendTo(other, QEvent::KeyRelease);
        QTest::qWait(5);
        sendTo(other, QEvent::KeyPress);
        other->Hide();
        giveKeyboardTo(form);
        for (int repeat = 0; repeat < 3; ++repeat) {
            if (releasesWait) Send(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 38);
            Send(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38);
        }
        Send(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 38);
        QTest::qWait(100);
        Send(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38);
        Send(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 38);
        EXPECT_TRUE(QTest::qWaitFor([this] { return strokes.size() >= 4; }, 2000));
        QTest::qWait(100);
        EXPECT_EQ(strokes, (std::vector<std::string>{"down 41", "up 41", "down 41", "up 41"}));
    }
}

// Also where no control has the focus and the keys go to the window itself.
TEST_F(KeysTest, APopupEndsAKeyHeldInAWindowWithoutFocus)
{
    LogStrokes();
    spin->Hide();
    if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38, 0, 0);
    QApplication::sendEvent(form->Widget(), &press);
    QMenu menu;
    menu.addAction("項目");
    menu.popup(QPoint(60, 60));
    EXPECT_TRUE(QTest::qWaitFor([this] { return strokes.size() == 2; }, 2000));
    EXPECT_EQ(strokes, (std::vector<std::string>{"down 41", "up 41"}));
}

// A key whose key-down brings up a message box (no port open, say) ends after the box:
// its key-up, which may bring up a box too, never opens one over the first.
TEST_F(KeysTest, AKeyWhosePressBringsUpAMessageEndsAfterTheMessageIsClosed)
{
    vcl::testing::SetMessageBoxAnswerer(nullptr);  // the real box, with its own loop
    std::vector<std::string> log;
    int mostBoxesAtOnce = 0;
    form->OnKeyDown = [&](TObject*, uint16_t&, TShiftState) {
        log.push_back("down");
        throw Exception("押せません");
    };
    form->OnKeyUp = [&](TObject*, uint16_t&, TShiftState) {
        log.push_back("up");
        throw Exception("離せません");
    };
    QTimer closer;
    closer.callOnTimeout([&] {
        int boxes = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(window) && window->isVisible()) ++boxes;
        mostBoxesAtOnce = std::max(mostBoxesAtOnce, boxes);
        if (QWidget* box = QApplication::activeModalWidget(); box && box->isActiveWindow()) {
            log.push_back("box");
            box->close();
        }
    });
    closer.start(50);
    Send(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38);
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.size() == 4; }, 3000));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 38, 0, 0);
    QApplication::sendEvent(spin->Widget(), &release);
    QTest::qWait(200);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "box", "up", "box"}));
    EXPECT_EQ(mostBoxesAtOnce, 1);
}

// Nothing is heard from a window that closes with a key held.
TEST_F(KeysTest, AFormClosedWithAKeyHeldHearsNoKeyUp)
{
    LogStrokes();
    Send(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38);
    form->Hide();
    QTest::qWait(50);
    EXPECT_EQ(strokes, (std::vector<std::string>{"down 41"}));
}

}  // namespace
