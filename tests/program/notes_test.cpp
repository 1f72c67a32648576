// Playing keys 60..77 from the on-screen keyboard, the PC keyboard and the test note.
#include "Harness.h"

#include <QTest>
#include <Qt>

#include <functional>

#include "frame/UnitFormMain.h"

namespace {

// Plays keys 60 to 77 through the PC keyboard, the mouse and the right-button test note, and
// compares the recorded MIDI messages byte for byte. A test boots the program on one output port,
// clears what the boot sent, acts on the form and then reads Sent(), so a missing, extra or
// misplaced message fails it. The key shapes' brush colours and the form's KeyOn flags show
// whether a key is at rest. Several tests change the channel, transpose, page or bend while a key
// is held, because a release has to end the note its own press started.
constexpr int Left = 1, Right = 2;

class NotesTest : public ProgramTest {
protected:
    // The channel is given as 1 to 16 and goes out in the low four bits of the status byte as 0 to
    // 15, so 16 gives 0x9F for a note-on. Each setting in noteParameters needs its own \r\n, since
    // the text is appended as it stands under [NoteParameter].
    void BootWith(const std::string& noteParameters = "", int channel = 1)
    {
        // The port and the settings that name it have to be in place before Boot, or the program
        // starts without an open port and the keys only report errors.
        AddOutputs({"Synth:in"});
        WriteSettings("[Midi]\r\nOutDeviceName=Synth:in\r\nChannel=" + std::to_string(channel) +
                      "\r\n[NoteParameter]\r\n" + noteParameters);
        ASSERT_TRUE(Boot());
        ClearSent();
    }
    // Takes the number of the key on the panel, not of the note sent: with Transpose=12 shape 60
    // lights up while note 72 goes out.
    static TShape* Key(int key) { return FormMain->KeyShapes[size_t(key)]; }
    static void Tap(int qtKey, int modifiers = 0)
    {
        PressKey(qtKey, modifiers);
        ReleaseKey(qtKey, modifiers);
    }
};

TEST_F(NotesTest, KeyShapesAreBuiltWithTheirPlacesAndColours)
{
    BootWith();
    struct Expected { int key, left, width, height; TColor color; };
    // Black keys lie over their neighbours: key 60 covers x 0 to 22 and key 61 starts at 16, so
    // they share 16 to 22. The last key ends at 230 + 23 = 253, the panel's width.
    const Expected keys[] = {{60, 0, 23, 86, clWhite}, {61, 16, 15, 57, clBlack}, {64, 46, 23, 86, clWhite},
                             {66, 85, 15, 57, clBlack}, {75, 200, 15, 57, clBlack}, {77, 230, 23, 86, clWhite}};
    for (const auto& e : keys) {
        SCOPED_TRACE(e.key);
        EXPECT_EQ(Key(e.key)->Name(), "Shape" + std::to_string(e.key));
        EXPECT_EQ(Key(e.key)->Left(), e.left);
        EXPECT_EQ(Key(e.key)->Top(), 0);
        EXPECT_EQ(Key(e.key)->Width(), e.width);
        EXPECT_EQ(Key(e.key)->Height(), e.height);
        EXPECT_EQ(Key(e.key)->Brush().Color(), e.color);
        // Nine bytes are the three characters in UTF-8 at three bytes each, so only the start of
        // the hint is compared.
        EXPECT_EQ(Key(e.key)->Hint().substr(0, 9), "マウス");
    }
    EXPECT_EQ(FormMain->PanelNote->Width(), 253);
    EXPECT_EQ(FormMain->PanelNote->Height(), 86);
}

TEST_F(NotesTest, AutoRepeatSendsOneNoteOnAndOneNoteOff)
{
    BootWith();
    PressKey(Qt::Key_A);
    // The third argument marks the press as an auto-repeat; no release comes between the repeats.
    PressKey(Qt::Key_A, 0, true);
    PressKey(Qt::Key_A, 0, true);
    EXPECT_EQ(Key(60)->Brush().Color(), clAqua);
    ReleaseKey(Qt::Key_A);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x90, 60, 120}, {0x80, 60, 40}}));
    EXPECT_EQ(Key(60)->Brush().Color(), clWhite);
}

TEST_F(NotesTest, PcKeysPlayTheirNotesWhateverTheModifiers)
{
    BootWith();
    struct Case { int qtKey; int modifiers; int key; };
    // W stands for a black key, Semicolon and Apostrophe for the top of the range, and the last
    // two rows show that Shift and Control leave A on key 60.
    const Case cases[] = {{Qt::Key_A, 0, 60}, {Qt::Key_W, 0, 61}, {Qt::Key_K, 0, 72},
                          {Qt::Key_Semicolon, 0, 76}, {Qt::Key_Apostrophe, 0, 77},
                          {Qt::Key_A, Qt::ShiftModifier, 60}, {Qt::Key_A, Qt::ControlModifier, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ClearSent();
        Tap(c.qtKey, c.modifiers);
        EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x90, uint8_t(c.key), 120}, {0x80, uint8_t(c.key), 40}}));
    }
}

TEST_F(NotesTest, OtherKeysAndOtherPagesPlayNothing)
{
    BootWith();
    for (int qtKey : {int(Qt::Key_1), int(Qt::Key_0), int(Qt::Key_Left), int(Qt::Key_Down), int(Qt::Key_Z), int(Qt::Key_Q)})
        Tap(qtKey);
    EXPECT_TRUE(Sent().empty());
    for (int page : {1, 2}) {
        FormMain->PageMain->SetActivePageIndex(page);
        // Sent() is not cleared between the pages because it has to stay empty throughout.
        Tap(Qt::Key_A);
        EXPECT_TRUE(Sent().empty()) << page;
    }
}

// Presses on the other pages play nothing, but a key pressed on the main page ends its
// note when let go on any page.
TEST_F(NotesTest, AKeyLetGoOnAnotherPageEndsTheNoteItsPressStarted)
{
    BootWith();
    for (int page : {1, 2}) {
        SCOPED_TRACE(page);
        // The press must happen on the main page, and the round before left another page in front.
        ClickPageTab(0);
        ClearSent();
        PressKey(Qt::Key_A);
        ClickPageTab(page);
        PressKey(Qt::Key_A, 0, true);
        // S is first pressed on the other page, so it starts no note and its release has none to
        // end; the expected list holds nothing for key 62.
        PressKey(Qt::Key_S);
        ReleaseKey(Qt::Key_A);
        ReleaseKey(Qt::Key_S);
        EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x90, 60, 120}, {0x80, 60, 40}}));
        EXPECT_FALSE(FormMain->KeyOn[60]);
        EXPECT_EQ(Key(60)->Brush().Color(), clWhite);
    }
}

// A key held on sounds once: after All Note Off or the mouse ended its note, its repeats
// start nothing; its release still sends the note-off.
TEST_F(NotesTest, AHeldKeyDoesNotSoundAgainWhenItsNoteWasEndedMeanwhile)
{
    BootWith();
    PressKey(Qt::Key_A);
    // Ends the note while A is still down, so the repeat that follows meets a key that is off but
    // was never let go.
    FormMain->ButtonAllNoteOff->Click();
    PressKey(Qt::Key_A, 0, true);
    ReleaseKey(Qt::Key_A);
    // The full list is one note-on, two controllers on each of 16 channels and one note-off: 1 +
    // 32 + 1 = 34 messages. A repeat that sounded again would put a second note-on before the last
    // entry.
    std::vector<Bytes> expected{{0x90, 60, 120}};
    for (uint8_t channel = 0; channel < 16; ++channel) {
        expected.push_back({uint8_t(0xB0 + channel), 0x78, 0});
        expected.push_back({uint8_t(0xB0 + channel), 0x7B, 0});
    }
    expected.push_back({0x80, 60, 40});
    EXPECT_EQ(Sent(), expected);

    ClearSent();
    // Here the mouse starts the note and the PC key joins it without a second note-on. The mouse
    // release ends the note, the repeat must not revive it, and the key's own release adds the
    // second note-off.
    MousePress(Key(60), Left);
    PressKey(Qt::Key_A);
    MouseRelease(Key(60), Left);
    PressKey(Qt::Key_A, 0, true);
    EXPECT_FALSE(FormMain->KeyOn[60]);
    ReleaseKey(Qt::Key_A);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x90, 60, 120}, {0x80, 60, 40}, {0x80, 60, 40}}));
}

TEST_F(NotesTest, KeyAndMouseTogetherSendOneNoteOnAndTwoNoteOffs)
{
    BootWith();
    MousePress(Key(60), Left);
    PressKey(Qt::Key_A);
    MouseRelease(Key(60), Left);
    EXPECT_EQ(Key(60)->Brush().Color(), clWhite);
    ReleaseKey(Qt::Key_A);
    EXPECT_EQ(Key(60)->Brush().Color(), clWhite);
    // Each source sends a note-off when it lets go, but only the first press finds the key silent
    // and sends a note-on. The shape is white again from the first release on.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x90, 60, 120}, {0x80, 60, 40}, {0x80, 60, 40}}));
}

TEST_F(NotesTest, TransposeReachesBothEndsOfTheNoteRange)
{
    // The lowest key with the lowest shift used here gives 60 - 60 = 0; further down the highest
    // key gives 77 + 50 = 127, the two ends of the MIDI note range.
    BootWith("Transpose=-60\r\n");
    Tap(Qt::Key_A);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x90, 0, 120}, {0x80, 0, 40}}));
    Shutdown();
    ClearSent();
    ASSERT_TRUE(Boot());
    FormMain->ScrollBarTranspose->SetPosition(50);
    // Drops anything the second boot or the slider move sent, leaving only the tap to compare.
    ClearSent();
    Tap(Qt::Key_Apostrophe);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x90, 127, 120}, {0x80, 127, 40}}));
}

TEST_F(NotesTest, ChannelAndVelocitiesShapeTheMessages)
{
    BootWith("OnVelocity=100\r\nOffVelocity=0\r\n", 16);
    Tap(Qt::Key_D);
    // Channel 16 makes the low four bits 0xF. An off velocity of 0 still goes out under its own
    // note-off status, 0x8F.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x9F, 64, 100}, {0x8F, 64, 0}}));
}

// Whatever plays a key, its release ends the note its press started, though the channel
// and the transpose were changed while it was held; the next note takes the new ones.
TEST_F(NotesTest, AHeldKeyEndsTheNoteItStartedAfterAChangeOfChannelOrTranspose)
{
    BootWith();
    // Pairs the press and release of one way of playing, so that the same sequence runs for all
    // three. The lambdas capture nothing and read FormMain only when called.
    struct Source {
        const char* name;
        std::function<void()> press, release;
        uint8_t key;
    };
    const Source sources[] = {
        {"PC key", [] { PressKey(Qt::Key_A); }, [] { ReleaseKey(Qt::Key_A); }, 60},
        {"key shape", [] { MousePress(Key(64), Left); }, [] { MouseRelease(Key(64), Left); }, 64},
        {"test note", [] { MousePress(FormMain->LabelVolume, Right); },
         [] { MouseRelease(FormMain->LabelVolume, Right); }, 60},
    };
    for (const Source& source : sources) {
        SCOPED_TRACE(source.name);
        // Puts channel 1 and transpose 0 back, since the source before left channel 5 and 12
        // behind.
        FormMain->RadioChannel->SetItemIndex(0);
        FormMain->ScrollBarTranspose->SetPosition(0);
        ClearSent();
        source.press();
        // Item index 4 is channel 5. The release that follows must still send 0x80 with the
        // untransposed key, while the second press uses 0x94 and, for key 60, note 72.
        FormMain->RadioChannel->SetItemIndex(4);
        FormMain->ScrollBarTranspose->SetPosition(12);
        source.release();
        source.press();
        source.release();
        const uint8_t key = source.key, transposed = uint8_t(source.key + 12);
        EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x90, key, 120}, {0x80, key, 40},
                                              {0x94, transposed, 120}, {0x84, transposed, 40}}));
        EXPECT_FALSE(FormMain->KeyOn[key]);
    }
}

TEST_F(NotesTest, ReleasingTheLastKeyRecentresThePitchBend)
{
    BootWith();
    FormMain->TrackBarPitchBend->SetPosition(500);
    PressKey(Qt::Key_A);
    PressKey(Qt::Key_S);
    ClearSent();
    ReleaseKey(Qt::Key_A);
    // Key 62 is still down, so the bend stays where it is after the first release.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x80, 60, 40}}));
    ReleaseKey(Qt::Key_S);
    // The bend is centred after the note-off of the last key. Its data bytes are LSB 0 and MSB 64,
    // and 64 * 128 = 8192 is the middle of the 14-bit range.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x80, 60, 40}, {0x80, 62, 40}, {0xE0, 0, 64}}));
    EXPECT_EQ(FormMain->TrackBarPitchBend->Position(), 0);
    EXPECT_EQ(FormMain->LabelPitchBendValue->Caption(), "0");

    ClearSent();
    Tap(Qt::Key_A);  // bend already centred: only the note
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x90, 60, 120}, {0x80, 60, 40}}));
}

// A bend left off centre on a channel is centred there when the last key goes up, also
// after the channel changed meanwhile; the channel chosen by then gets its centre as ever.
TEST_F(NotesTest, TheReturnToTheCentreReachesEveryChannelTheBendWasLeftOn)
{
    BootWith();
    PressKey(Qt::Key_A);
    FormMain->TrackBarPitchBend->SetPosition(500);
    FormMain->RadioChannel->SetItemIndex(2);
    FormMain->TrackBarPitchBend->SetPosition(600);
    FormMain->RadioChannel->SetItemIndex(4);
    ClearSent();
    ReleaseKey(Qt::Key_A);
    // The note-off goes to channel 1, where the note began. The current channel 5 gets its centre
    // first although no bend was set there, then channels 1 and 3, left at 500 and 600, follow in
    // ascending order.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x80, 60, 40}, {0xE4, 0, 64}, {0xE0, 0, 64}, {0xE2, 0, 64}}));

    // Centred everywhere: the next return sends only the usual one message.
    FormMain->TrackBarPitchBend->SetPosition(-3);
    ClearSent();
    // Double-clicking the label also returns the bend to the centre. One message shows that
    // channels 1 and 3 are no longer remembered as off centre.
    QTest::mouseDClick(FormMain->LabelPitchBend->Widget(), Qt::LeftButton);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xE4, 0, 64}}));
}

TEST_F(NotesTest, NoteOffOfASilentKeyStillGoesOutAndRecentres)
{
    BootWith();
    FormMain->TrackBarPitchBend->SetPosition(-1);
    ClearSent();
    // No key is down, so this counts as letting go of the last one: the note-off goes out
    // regardless, and a bend of only -1 is enough to call for the centre message.
    FormMain->NoteOff(62);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x80, 62, 40}, {0xE0, 0, 64}}));
    EXPECT_EQ(Key(62)->Brush().Color(), clWhite);
}

TEST_F(NotesTest, RightButtonOnALabelPlaysTheTestNote)
{
    BootWith("Transpose=12\r\n");
    MousePress(FormMain->LabelVolume, Right);
    EXPECT_EQ(Key(60)->Brush().Color(), clAqua);
    MouseRelease(FormMain->LabelVolume, Right);
    // The test note plays key 60 through the same transpose as the keys: 60 + 12 = 72.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x90, 72, 120}, {0x80, 72, 40}}));

    ClearSent();
    MousePress(FormMain->LabelVolume, Left);
    MouseRelease(FormMain->LabelVolume, Left);
    MousePress(FormMain->ScrollBarVolume, Right);
    MouseRelease(FormMain->ScrollBarVolume, Right);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(NotesTest, TestNoteSourcesAreExactlyTheListedControls)
{
    BootWith();
    TFormMain* f = FormMain;
    TControl* const playing[] = {f->TabMain, f->LabelPitchBendValue, f->LabelProgram, f->LabelDeviceID,
                                 f->LabelmasterFineTuneValue, f->CheckHold1, f->CheckMono,
                                 f->ButtonGmSystemOn, f->ButtonSendAll};
    for (TControl* c : playing) {
        ClearSent();
        MousePress(c, Right);
        MouseRelease(c, Right);
        // Two messages are the note-on and the note-off. For ButtonSendAll the count also shows
        // that the right button does not run the button's own action, which sends far more.
        EXPECT_EQ(Sent().size(), 2u) << c->Name();
    }
    TControl* const silent[] = {f->RadioChannel, f->SpinEditProgram, f->SpinEditDeviceID, f->TrackBarPitchBend,
                                f->CheckPortamento};
    for (TControl* c : silent) {
        ClearSent();
        MousePress(c, Right);
        MouseRelease(c, Right);
        EXPECT_TRUE(Sent().empty()) << c->Name();
    }
}

TEST_F(NotesTest, PressWhereABlackKeyOverlapsAWhiteKeyPlaysTheBlackKey)
{
    BootWith();
    // The point (18, 20) lies inside both shapes, as key 61 spans x 16 to 30 and y 0 to 56. At y
    // 70 only key 60 is left.
    MousePressAt(FormMain->PanelNote, Left, 18, 20);  // key 61 lies over key 60 here
    MouseReleaseAt(FormMain->PanelNote, Left, 18, 20);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x90, 61, 120}, {0x80, 61, 40}}));
    ClearSent();
    MousePressAt(FormMain->PanelNote, Left, 18, 70);  // below the black key: key 60
    MouseReleaseAt(FormMain->PanelNote, Left, 18, 70);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x90, 60, 120}, {0x80, 60, 40}}));
}

TEST_F(NotesTest, WithoutAPortTheKeysReportTheErrorAndStayAtRest)
{
    AddOutputs({"Synth:in"});
    ASSERT_TRUE(Boot());  // no port open: pages hidden, keys still reach the window
    ClearMessages();
    PressKey(Qt::Key_A);
    ReleaseKey(Qt::Key_A);
    // The failed note-on and the failed note-off each report once; the failed press must not mark
    // the key as on.
    EXPECT_EQ(Messages().size(), 2u);
    EXPECT_FALSE(FormMain->KeyOn[60]);
    EXPECT_EQ(Key(60)->Brush().Color(), clWhite);
}

}  // namespace
