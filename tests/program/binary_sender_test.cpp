// The hex sender of the binary page: parsing, packets on timer ticks, the counter, files.
#include "Harness.h"

#include <QTest>

#include <chrono>

#include "frame/UnitFormMain.h"
#include "platform/vcl/memo/MemoView.h"

namespace {

// The message for a piece of text with an odd number of hex digits.
const char* const OddDigits = "16進数を表す文字の数は偶数でなければなりません。データを確認してください";
// GsReset followed by GmSystemOn, 11 and 6 bytes, so 17 in all.
const char* const TwoMessages = "F0 41 10 42 12 40 00 7F 00 41 F7 F0 7E 7F 09 01 F7";
const Bytes GsReset{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
const Bytes GmSystemOn{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};

std::string AsString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Bytes as the program writes them: two upper-case digits each, one blank between.
std::string HexOf(const Bytes& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t b : bytes) {
        if (!text.empty()) text += ' ';
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}
// `count` bytes that never hold F7.
Bytes Counting(size_t count)
{
    // The values run from 00 to 7F and start again, so the packet size alone decides where such
    // data is cut.
    Bytes bytes;
    for (size_t i = 0; i < count; ++i) bytes.push_back(uint8_t(i % 0x80));
    return bytes;
}
Bytes Slice(const Bytes& bytes, size_t from, size_t count)
{
    // The range from `from` to `from + count` must lie inside the bytes; it is not checked here.
    return Bytes(bytes.begin() + long(from), bytes.begin() + long(from + count));
}

class SenderTest : public ProgramTest {
protected:
    // The argument holds whole lines for the send section, each with its CR LF. Without it the
    // program's own defaults apply, and the tests that use them see packets of 1,024 bytes.
    void BootWith(const std::string& sendSettings = "")
    {
        AddOutputs({"Synth:in"});
        WriteSettings("[Midi]\r\nOutDeviceName=Synth:in\r\n[SystemExclusiveSend]\r\n" + sendSettings);
        ASSERT_TRUE(Boot());
        ClearSent();
    }

    static TMemo* Memo() { return FormMain->MemoMidiOut; }
    static std::string Caption() { return FormMain->LabelMidiOut->Caption(); }
    static TColor LabelColor() { return FormMain->LabelMidiOut->Color(); }
    // The order is send, clear, save binary, save text, as in the two constants below.
    static std::vector<bool> ButtonsEnabled()
    {
        return {FormMain->ButtonSend->Enabled(), FormMain->ButtonOutClear->Enabled(),
                FormMain->ButtonOutSaveBinary->Enabled(), FormMain->ButtonOutSaveText->Enabled()};
    }
    static void ClickButton(TControl* button)
    {
        QTest::mouseClick(button->Widget(), Qt::LeftButton);
    }
    // Only fills the queue and starts the timer; the packets go out with the ticks that follow.
    static void Send(const std::string& text)
    {
        Memo()->SetText(text);
        ClickButton(FormMain->ButtonSend);
    }
    // One tick of the send timer, as the timer gives it.
    static void Tick() { FormMain->TimerMidiOut->OnTimer(FormMain->TimerMidiOut); }
    // Ticks until the timer goes off; what was sent meanwhile, one packet per tick.
    std::vector<Bytes> TickToTheEnd()
    {
        // The handler is called directly, so timing plays no part. The limit of 100 ends the loop
        // if the timer never goes off, and the check below then fails.
        for (int i = 0; i < 100 && FormMain->TimerMidiOut->Enabled(); ++i) Tick();
        EXPECT_FALSE(FormMain->TimerMidiOut->Enabled());
        // Holds everything since the last ClearSent, so packets from ticks before this call are
        // included.
        return Sent();
    }

    // Answers the file dialogs with a file of the test folder, keeping what they were given.
    void AnswerWith(const std::string& name)
    {
        std::filesystem::create_directories((Folder() / name).parent_path());
        // One answer serves both dialogs, since the save dialog can be passed as an open dialog.
        // The name is copied because the dialog opens after this function has returned.
        const auto answer = [this, name](TOpenDialog& dialog) {
            asked_ = {dialog.DefaultExt, dialog.Filter, dialog.InitialDir};
            dialog.FileName = (Folder() / name).string();
            return true;
        };
        vcl::testing::SetOpenDialogAnswerer(answer);
        vcl::testing::SetSaveDialogAnswerer(answer);
    }

    std::vector<std::string> asked_;  // default extension, filter, initial folder
};

const std::vector<bool> AllEnabled{true, true, true, true};
const std::vector<bool> AllDisabled{false, false, false, false};

// A text, the size it is cut to, the packets that must go out in order, and how many times the
// message about odd digits must appear.
struct PacketCase {
    const char* name;
    std::string text;
    int packetSize;
    std::vector<Bytes> packets;
    int oddMessages;
};

class SenderPacketTest : public SenderTest, public ::testing::WithParamInterface<PacketCase> {};

TEST_P(SenderPacketTest, TextIsCutBehindF7AndIntoPackets)
{
    const PacketCase& c = GetParam();
    BootWith("PacketSize=" + std::to_string(c.packetSize) + "\r\n");
    Send(c.text);
    EXPECT_TRUE(Sent().empty());  // nothing before the first tick
    EXPECT_EQ(TickToTheEnd(), c.packets);
    // A vector of that many equal messages; with a count of 0 it is empty, so no box may have been
    // shown.
    EXPECT_EQ(Messages(), std::vector<std::string>(size_t(c.oddMessages), OddDigits));
}

// 2,048 bytes fill exactly two packets of 1,024 and must not leave an empty third. 2,500 bytes
// leave 452 for the last one.
const Bytes Bytes2048 = Counting(2048), Bytes2500 = Counting(2500);

// The cut is made in the text behind the characters F7, not behind a byte. "0F70" therefore falls
// into "0F7" and "0", both odd, and nothing is sent, while "0F 70" stays whole. In "123 F7" the
// five digits are odd, so that piece is dropped with one message and its neighbours go out. The x
// of "0x41" is no digit, which leaves three.
INSTANTIATE_TEST_SUITE_P(
    Texts, SenderPacketTest,
    ::testing::Values(
        PacketCase{"TwoMessagesTwoPackets", TwoMessages, 1024, {GsReset, GmSystemOn}, 0},
        PacketCase{"LineBreaksSeparateNothing", "F0 7E 7F\r\n09 01 F7", 1024, {GmSystemOn}, 0},
        PacketCase{"Exactly2048", HexOf(Bytes2048), 1024,
                   {Slice(Bytes2048, 0, 1024), Slice(Bytes2048, 1024, 1024)}, 0},
        PacketCase{"The2500LastPacketHoldsTheRest", HexOf(Bytes2500), 1024,
                   {Slice(Bytes2500, 0, 1024), Slice(Bytes2500, 1024, 1024), Slice(Bytes2500, 2048, 452)}, 0},
        PacketCase{"BytesAfterTheLastF7GoAlone", "F0 01 F7 10 20", 1024, {{0xF0, 0x01, 0xF7}, {0x10, 0x20}}, 0},
        PacketCase{"LowerCaseCutsToo", "f0 01 f7 0a", 1024, {{0xF0, 0x01, 0xF7}, {0x0A}}, 0},
        PacketCase{"FAndSevenApartDoNotCut", "F0 0F 7A", 1024, {{0xF0, 0x0F, 0x7A}}, 0},
        PacketCase{"CutBetweenTwoBytesGivesTwoOddSegments", "0F70", 1024, {}, 2},
        PacketCase{"WrittenApartIsOnePacket", "0F 70", 1024, {{0x0F, 0x70}}, 0},
        PacketCase{"OddSegmentIsDroppedTheOthersGo", "F0 01 F7 123 F7 F0 02 F7", 1024,
                   {{0xF0, 0x01, 0xF7}, {0xF0, 0x02, 0xF7}}, 1},
        PacketCase{"ZeroXPrefixIsOdd", "0x41", 1024, {}, 1},
        PacketCase{"OnlyBlanks", "   ", 1024, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SenderTest, CaptionCountsTheSentBytesAndTheLabelBlinksOncePerPacket)
{
    BootWith("PacketSize=128\r\n");
    // 300 bytes in packets of 128 give 128, 128 and 44, so the sums are 128, 256 and 300.
    Send(HexOf(Counting(300)));
    // Before the first tick the caption shows the size of the text; from then on it shows the
    // bytes sent.
    EXPECT_EQ(Caption(), "MIDI出力（300バイト）");
    EXPECT_EQ(LabelColor(), clBtnFace);
    EXPECT_TRUE(FormMain->TimerMidiOut->Enabled());

    struct Step { const char* caption; TColor color; };
    const Step steps[] = {{"MIDI出力（128バイト）", clAqua},
                          {"MIDI出力（256バイト）", clBtnFace},
                          {"MIDI出力（300バイト）", clAqua},
                          {"MIDI出力（300バイト）", clBtnFace}};  // the tick that finds none left
    // The colour changes with each packet. After three packets it would stay aqua, so the fourth
    // tick, which finds the queue empty, puts the normal colour back, stops the timer and resets
    // SentBytes.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.caption);
        Tick();
        EXPECT_EQ(Caption(), step.caption);
        EXPECT_EQ(LabelColor(), step.color);
    }
    EXPECT_FALSE(FormMain->TimerMidiOut->Enabled());
    EXPECT_EQ(FormMain->SentBytes, 0);
    EXPECT_EQ(Sent().size(), 3u);
}

TEST_F(SenderTest, TwoMessagesCount11Then17)
{
    BootWith();
    Send(TwoMessages);
    Tick();
    EXPECT_EQ(Caption(), "MIDI出力（11バイト）");
    Tick();
    EXPECT_EQ(Caption(), "MIDI出力（17バイト）");
    EXPECT_EQ(Sent(), (std::vector<Bytes>{GsReset, GmSystemOn}));
}

TEST_F(SenderTest, TheTimerSendsOnItsOwnAtTheSetInterval)
{
    BootWith("Interval=5\r\n");
    EXPECT_EQ(FormMain->TimerMidiOut->Interval(), 5);
    Send(TwoMessages);
    // Here the real timer does the sending through the event loop, and the time limit keeps a
    // stopped timer from hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (FormMain->TimerMidiOut->Enabled() && std::chrono::steady_clock::now() < deadline)
        ProcessEvents();
    EXPECT_EQ(Sent(), (std::vector<Bytes>{GsReset, GmSystemOn}));
    EXPECT_EQ(LabelColor(), clBtnFace);
    EXPECT_EQ(Caption(), "MIDI出力（17バイト）");
}

TEST_F(SenderTest, SendDuringASendReplacesTheQueueAndCountsOn)
{
    BootWith();
    Send(HexOf(Counting(2500)));
    Tick();
    // One packet of 1,024 bytes has gone; the two still waiting are thrown away. The count is not
    // reset, so the new packets bring it to 1,035 and then 1,041.
    Send(TwoMessages);
    EXPECT_TRUE(FormMain->TimerMidiOut->Enabled());
    Tick();
    EXPECT_EQ(Caption(), "MIDI出力（1035バイト）");
    Tick();
    EXPECT_EQ(Caption(), "MIDI出力（1041バイト）");
    EXPECT_EQ(TickToTheEnd(), (std::vector<Bytes>{Slice(Counting(2500), 0, 1024), GsReset, GmSystemOn}));
}

TEST_F(SenderTest, ClosingWithPacketsQueuedEndsTheProgramAndWritesTheSettings)
{
    BootWith("Interval=500\r\nPacketSize=128\r\n");
    // 2,500 bytes make 20 packets of 128, and at 500 ms a tick they are far from sent when the
    // window closes.
    Send(HexOf(Counting(2500)));
    ASSERT_TRUE(FormMain->TimerMidiOut->Enabled());
    CloseByMenu();
    Shutdown();  // the window and its queue go
    EXPECT_NE(ReadSettings().find("[SystemExclusiveSend]\r\nInterval=500\r\nPacketSize=128\r\n"),
              std::string::npos);
}

TEST_F(SenderTest, PacketSizeChangedDuringASendLeavesItsPacketsAsTheyWereCut)
{
    BootWith();
    const Bytes bytes = Counting(2500);
    Send(HexOf(bytes));
    Tick();
    // The text was cut when the button was clicked, so the remaining packets keep 1,024 and 452
    // bytes; the new size does not touch them.
    FormMain->SpinEditPacketSize->SetValue(128);
    EXPECT_EQ(TickToTheEnd(),
              (std::vector<Bytes>{Slice(bytes, 0, 1024), Slice(bytes, 1024, 1024), Slice(bytes, 2048, 452)}));
}

TEST_F(SenderTest, TypingCountsTheBytesAndClearEmptiesTheMemo)
{
    BootWith();
    EXPECT_EQ(ButtonsEnabled(), AllDisabled);
    // Five digits make two whole bytes, and the one left over is not counted.
    QTest::keyClicks(Memo()->Widget(), "f0 7e 7");
    ProcessEvents();
    EXPECT_EQ(Caption(), "MIDI出力（2バイト）");  // an odd count gives no message here
    EXPECT_EQ(ButtonsEnabled(), AllEnabled);
    EXPECT_TRUE(Messages().empty());

    // The buttons follow the text and not the bytes: three blanks hold no byte, yet the memo is
    // not empty.
    Memo()->SetText("   ");
    EXPECT_EQ(Caption(), "MIDI出力（0バイト）");
    EXPECT_EQ(ButtonsEnabled(), AllEnabled);

    // Every byte value three times: 0-9, A-F and a-f count, 22 of each 256.
    std::string everyByte;
    // 66 digits give 33 bytes. The text begins with a zero byte, so a count that stopped there
    // would show 0.
    for (int round = 0; round < 3; ++round)
        for (int byte = 0; byte < 256; ++byte) everyByte += char(byte);
    Memo()->SetText(everyByte);
    EXPECT_EQ(Caption(), "MIDI出力（33バイト）");

    ClickButton(FormMain->ButtonOutClear);
    EXPECT_EQ(Memo()->Text(), "");
    EXPECT_EQ(Caption(), "MIDI出力");
    EXPECT_EQ(ButtonsEnabled(), AllDisabled);
}

TEST_F(SenderTest, ARefusedPacketIsReportedOnceAndEndsTheSend)
{
    BootWith("Interval=5\r\n");
    // The very first packet is refused, with two more waiting behind it.
    Midi().outputs[0].refusesMessages = true;
    Send(HexOf(Counting(2500)));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (FormMain->TimerMidiOut->Enabled() && std::chrono::steady_clock::now() < deadline)
        ProcessEvents();
    // Further rounds, so that a second message or a late tick would show before the checks.
    for (int i = 0; i < 10; ++i) ProcessEvents();
    EXPECT_EQ(Messages(), (std::vector<std::string>{"MIDIデバイスがメッセージを受け付けません"}));
    EXPECT_FALSE(FormMain->TimerMidiOut->Enabled());
    // A refusal leaves the same state as a send that ran to its end: empty queue, timer off,
    // normal colour and no bytes counted.
    EXPECT_TRUE(FormMain->SendQueue.empty());
    EXPECT_EQ(LabelColor(), clBtnFace);
    EXPECT_EQ(FormMain->SentBytes, 0);

    // The next send starts afresh.
    Midi().outputs[0].refusesMessages = false;
    Send(TwoMessages);
    EXPECT_EQ(TickToTheEnd(), (std::vector<Bytes>{GsReset, GmSystemOn}));
}

TEST_F(SenderTest, LoadsABinaryFileAsOneLineOfBytes)
{
    BootWith();
    WriteFile("syx/pc.syx", AsString({0xC0, 0x05, 0x00}));
    AnswerWith("syx/pc.syx");
    ClickButton(FormMain->ButtonOutLoadBinary);
    EXPECT_EQ(asked_, (std::vector<std::string>{
                          "syx", "システム・エクスクルーシブ(*.syx)|*.syx|すべてのファイル(*.*)|*.*",
                          Folder().string() + "/"}));
    // One blank between the bytes, none at the end and no line break.
    EXPECT_EQ(Memo()->Text(), "C0 05 00");
    EXPECT_EQ(Caption(), "MIDI出力（3バイト）");
    EXPECT_EQ(ButtonsEnabled(), AllEnabled);
    EXPECT_EQ(FormMain->BinaryFilePath, Folder().string() + "/syx/");

    // An empty file replaces the text too, so the buttons go off as they do after a clear.
    WriteFile("syx/empty.syx", "");
    AnswerWith("syx/empty.syx");
    ClickButton(FormMain->ButtonOutLoadBinary);
    EXPECT_EQ(Memo()->Text(), "");
    EXPECT_EQ(ButtonsEnabled(), AllDisabled);
}

TEST_F(SenderTest, AFileThatCannotBeOpenedLeavesTheMemoAndKeepsItsFolder)
{
    BootWith();
    Memo()->SetText("F0 F7");
    // AnswerWith makes the folder but not the file, so the opening fails. The folder is stored all
    // the same, while the memo keeps its text.
    AnswerWith("gone/none.syx");
    ClickButton(FormMain->ButtonOutLoadBinary);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"ファイル " + (Folder() / "gone/none.syx").string() + " は開けません"}));
    EXPECT_EQ(Memo()->Text(), "F0 F7");
    EXPECT_EQ(FormMain->BinaryFilePath, Folder().string() + "/gone/");
}

// A memo text and the content the file must have after the save, with the number of messages about
// odd digits.
struct SaveBinaryCase {
    const char* name;
    std::string text;
    std::string file;  // afterwards
    int oddMessages;
};

class SenderSaveBinaryTest : public SenderTest, public ::testing::WithParamInterface<SaveBinaryCase> {};

TEST_P(SenderSaveBinaryTest, WritesTheBytesOfTheWholeText)
{
    const SaveBinaryCase& c = GetParam();
    BootWith();
    // The old content tells a save that was refused from one that wrote an empty file.
    WriteFile("out.syx", "old");
    Memo()->SetText(c.text);
    AnswerWith("out.syx");
    ClickButton(FormMain->ButtonOutSaveBinary);
    EXPECT_EQ(ReadFile("out.syx"), c.file);
    EXPECT_EQ(Messages(), std::vector<std::string>(size_t(c.oddMessages), OddDigits));
    EXPECT_EQ(asked_.at(0), "syx");
    EXPECT_EQ(FormMain->BinaryFilePath, Folder().string() + "/");
}

// Saving takes the whole text as one piece: "0F70" and "f7" on two lines make six digits and so
// three bytes, with no cut behind F7. Thirteen digits are refused and the file is not touched. No
// digits at all is an even count, so the file is emptied.
INSTANTIATE_TEST_SUITE_P(
    Texts, SenderSaveBinaryTest,
    ::testing::Values(SaveBinaryCase{"GmSystemOnIsSixBytes", "F0 7E 7F 09 01 F7", AsString(GmSystemOn), 0},
                      SaveBinaryCase{"NoCutBehindF7", "0F70\r\nf7", AsString({0x0F, 0x70, 0xF7}), 0},
                      SaveBinaryCase{"ThirteenDigitsLeaveTheFileAsItWas", "F0 7E 7F 09 01 F7 0", "old", 1},
                      SaveBinaryCase{"NoDigitsGiveAnEmptyFile", " \r\n ", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SenderTest, TextFilesLoadWithCrLfAndSaveUnchanged)
{
    BootWith();
    // The line ends are a lone LF and a lone CR, and both turn into CR LF. The character outside
    // ASCII must come through unchanged.
    WriteFile("txt/in.txt", "F0 7E\n7F 09\r01 F7 音\n");
    AnswerWith("txt/in.txt");
    ClickButton(FormMain->ButtonOutLoadText);
    EXPECT_EQ(asked_, (std::vector<std::string>{
                          "txt", "テキスト(*.txt)|*.txt|すべてのファイル(*.*)|*.*", Folder().string() + "/"}));
    EXPECT_EQ(Memo()->Text(), "F0 7E\r\n7F 09\r\n01 F7 音\r\n");
    EXPECT_EQ(FormMain->TextFilePath, Folder().string() + "/txt/");

    AnswerWith("txt/out.txt");
    ClickButton(FormMain->ButtonOutSaveText);
    // The save dialog opens in the folder that the load has stored.
    EXPECT_EQ(asked_.at(2), Folder().string() + "/txt/");
    EXPECT_EQ(ReadFile("txt/out.txt"), "F0 7E\r\n7F 09\r\n01 F7 音\r\n");
}

// A text file in another encoding than UTF-8 (the Shift-JIS "あい" here) loads as its
// bytes: saved again unchanged, and each of its stray bytes is one character for the
// caret, as it is one on screen, so what the user types lands where it is shown.
TEST_F(SenderTest, AShiftJisTextKeepsItsBytesAndEditsLandWhereShown)
{
    BootWith();
    // The four bytes between the blanks do not form valid UTF-8, so they cannot be read as
    // characters of that encoding.
    const std::string shiftJis = "F0 \x82\xA0\x82\xA2 41 F7\r\n";
    WriteFile("sjis.txt", shiftJis);
    AnswerWith("sjis.txt");
    ClickButton(FormMain->ButtonOutLoadText);
    EXPECT_EQ(Memo()->Text(), shiftJis);
    AnswerWith("again.txt");
    ClickButton(FormMain->ButtonOutSaveText);
    EXPECT_EQ(ReadFile("again.txt"), shiftJis);

    ClickPageTab(2);
    QWidget* memo = Memo()->Widget();
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
    // Three, four and one make eight steps, which puts the caret just before "41". If two stray
    // bytes counted as one character, the typed text would land further right.
    for (int i = 0; i < 8; ++i) QTest::keyClick(memo, Qt::Key_Right);  // "F0 ", four stray bytes, " "
    QTest::keyClicks(memo, "7E ");
    EXPECT_EQ(Memo()->Text(), "F0 \x82\xA0\x82\xA2 7E 41 F7\r\n");
    ClickButton(FormMain->ButtonSend);
    // The stray bytes are no hex digits, so the send passes over them and the eight digits left
    // make one packet.
    EXPECT_EQ(TickToTheEnd(), (std::vector<Bytes>{{0xF0, 0x7E, 0x41, 0xF7}}));
}

// Loading shows the file from its start, with the caret there, the first time as after.
TEST_F(SenderTest, ALoadShowsTheStartOfTheFile)
{
    BootWith();
    std::string lines;
    for (int i = 0; i < 300; ++i) lines += "F0 41 10 42 12 40 00 7F 00 41 F7\r\n";
    WriteFile("many.txt", lines);
    auto* view = static_cast<vcl::memo::MemoView*>(Memo()->Widget());
    // The first round ends with the caret at the end of the text, so the second load has to bring
    // both caret and view back to the start.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        AnswerWith("many.txt");
        ClickButton(FormMain->ButtonOutLoadText);
        ProcessEvents();
        EXPECT_EQ(Memo()->Text(), lines);
        EXPECT_EQ(view->Caret(), 0u);
        EXPECT_EQ(view->TopRow(), 0u);
        QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    }
}

}  // namespace
