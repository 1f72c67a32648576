// The default exception handler, the main-thread queue and the way Halt leaves the loop.
#include <thread>

#include "VclFixture.h"

namespace {

using DispatchTest = VclTest;

TEST_F(DispatchTest, ExceptionsAreShownWithTheTitleAndTheRestOfTheHandlerIsSkipped)
{
    struct Case {
        std::function<void()> raise;
        std::string message;
    };
    const Case cases[] = {
        {[] { throw Exception("ファイルが開けません"); }, "ファイルが開けません"},
        {[] { throw std::runtime_error("runtime"); }, "runtime"},
    };
    for (const Case& c : cases) {
        boxes.clear();
        bool rest = false;
        vcl::RunGuarded([&] {
            c.raise();
            rest = true;
        });
        EXPECT_FALSE(rest);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.message);
        EXPECT_EQ(boxes[0].caption, "Tavorin");
        EXPECT_EQ(boxes[0].flags, MB_OK | MB_ICONERROR);
    }
}

// A handler that the open error box's loop runs (a timer tick, a key-up, MIDI input) and
// that fails as well brings up no box over it: the same message is the same failure, told
// already; another one is told once the box is closed, and a failure after that again.
TEST_F(DispatchTest, ErrorsRaisedWhileAnErrorBoxIsOpenAreToldOneBoxAtATime)
{
    int open = 0, mostOpen = 0;
    vcl::testing::SetMessageBoxAnswerer([&](const vcl::testing::MessageBoxCall& call) {
        boxes.push_back(call);
        mostOpen = std::max(mostOpen, ++open);
        if (boxes.size() == 1)
            for (const char* text : {"接続が切れました", "接続が切れました", "別の失敗", "別の失敗"})
                vcl::RunGuarded([text] { throw Exception(text); });
        --open;
        return IDOK;
    });
    vcl::RunGuarded([] { throw Exception("接続が切れました"); });
    vcl::RunGuarded([] { throw Exception("接続が切れました"); });
    std::vector<std::string> texts;
    for (const auto& box : boxes) texts.push_back(box.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"接続が切れました", "別の失敗", "接続が切れました"}));
    EXPECT_EQ(mostOpen, 1);
}

TEST_F(DispatchTest, HaltPassesThrough)
{
    try {
        vcl::RunGuarded([] { Halt(3); });
        FAIL() << "no halt";
    } catch (const EProgramHalt& halt) {
        EXPECT_EQ(halt.Code(), 3);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DispatchTest, HandlersRunFromQtAreGuardedToo)
{
    auto* button = Make<TButton>();
    button->OnClick = [](TObject*) { throw Exception("押せません"); };
    QTest::mouseClick(button->Widget(), Qt::LeftButton);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "押せません");
}

// A handler set off by a property write is part of the handler that wrote: its error is
// shown once and ends both, for every kind of write that runs a handler.
TEST_F(DispatchTest, AnErrorInAHandlerSetOffByAWriteEndsTheWritingHandler)
{
    auto* bar = Make<TScrollBar>();
    auto* track = Make<TTrackBar>();
    auto* check = Make<TCheckBox>();
    auto* spin = Make<TSpinEdit>();
    auto* radio = Make<TRadioGroup>();
    radio->Items()->Add("1");
    radio->Items()->Add("2");
    auto fail = [](TObject*) { throw Exception("送信できません"); };
    bar->OnChange = fail;
    track->OnChange = fail;
    check->OnClick = fail;
    spin->OnChange = fail;
    radio->OnClick = fail;
    const std::function<void()> writes[] = {
        [&] { bar->SetPosition(5); }, [&] { track->SetPosition(5); }, [&] { check->SetChecked(true); },
        [&] { spin->SetValue(5); },   [&] { radio->SetItemIndex(1); },
    };
    for (const auto& write : writes) {
        boxes.clear();
        bool rest = false;
        vcl::RunGuarded([&] {
            write();
            rest = true;
        });
        EXPECT_FALSE(rest);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "送信できません");
    }
    // Outside any handler the write's own handler is guarded as before.
    boxes.clear();
    bar->SetPosition(7);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(DispatchTest, PostedCallsRunOnTheMainThreadGuarded)
{
    std::thread::id ranOn;
    std::thread poster([&] {
        vcl::PostToMainThread([&] { ranOn = std::this_thread::get_id(); });
        vcl::PostToMainThread([] { throw Exception("受信エラー"); });
    });
    poster.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "受信エラー");
}

// A halt inside the event loop ends Run(); Qt never sees the exception.
TEST_F(DispatchTest, HaltInAHandlerEndsRunWithTheHalt)
{
    auto* timer = new TTimer(form);
    timer->SetInterval(1);
    timer->OnTimer = [](TObject*) { Halt(7); };
    try {
        Application->Run();
        FAIL() << "Run returned";
    } catch (const EProgramHalt& halt) {
        EXPECT_EQ(halt.Code(), 7);
    }
}

TEST_F(DispatchTest, HaltInsideAModalFormEndsTheModalAndTheOuterLoop)
{
    auto* dialog = new TForm(Application);
    bool afterModal = false;
    auto* timer = new TTimer(form);
    timer->SetInterval(1);
    timer->OnTimer = [&](TObject* sender) {
        static_cast<TTimer*>(sender)->SetEnabled(false);
        auto* halter = new TTimer(dialog);
        halter->SetInterval(1);
        halter->OnTimer = [](TObject*) { Halt(9); };
        dialog->ShowModal();
        afterModal = true;
    };
    try {
        Application->Run();
        FAIL() << "Run returned";
    } catch (const EProgramHalt& halt) {
        EXPECT_EQ(halt.Code(), 9);
    }
    EXPECT_FALSE(afterModal);
    EXPECT_FALSE(dialog->Showing());
}

TEST_F(DispatchTest, TimerTicksRunThroughTheDispatcher)
{
    auto* timer = new TTimer(form);
    EXPECT_TRUE(timer->Enabled());  // the platform's default
    int ticks = 0;
    timer->SetInterval(5);
    timer->OnTimer = [&](TObject*) {
        if (++ticks == 2) throw Exception("tick");
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 2000));
    timer->SetEnabled(false);
    ASSERT_GE(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "tick");
    const int stopped = ticks;
    QTest::qWait(30);
    EXPECT_EQ(ticks, stopped);
}

}  // namespace
