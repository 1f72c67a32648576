// Forms: modal showing, the roads to OnClose, the application's loop and its forms' lives.
#include <QTimer>

#include "VclFixture.h"
#include "platform/vcl/EventLoops.h"

namespace {

// Puts a small dialog through showing, closing and deletion, and compares what its handlers saw
// with the results returned. The dialog, with an edit, a default button and a cancel button, is
// made anew for each test, and its OnClose logs the modal result of each attempt in closes.
// ShowModal does not return before the dialog closes, so a test queues its action first, through
// WhenShown or an OnShow of its own, and the action then runs inside the modal loop. Tests that
// replace OnShow or OnClose lose what the fixture's handler did.
class FormsTest : public VclTest {
protected:
    void SetUp() override
    {
        VclTest::SetUp();
        dialog = new TForm(Application);
        dialog->SetBounds(100, 100, 300, 200);
        // The result is logged before the close is decided, so a refused attempt leaves an entry
        // too. refuseClose works for one close only: it is cleared here, and the next attempt
        // keeps the action it came with.
        dialog->OnClose = [this](TObject*, TCloseAction& action) {
            closes.push_back(dialog->ModalResult());
            action = refuseClose ? caNone : action;
            refuseClose = false;
        };
        // The constructor argument makes the dialog the owner and SetParent places the control in
        // it. The deletion test counts these three owned controls.
        edit = new TSpinEdit(dialog);
        edit->SetParent(dialog);
        ok = new TButton(dialog);
        ok->SetParent(dialog);
        ok->SetCaption("OK");
        ok->SetDefault(true);
        ok->SetModalResult(mrOk);
        cancel = new TButton(dialog);
        cancel->SetParent(dialog);
        cancel->SetCaption("キャンセル");
        cancel->SetCancel(true);
        cancel->SetModalResult(mrCancel);
        cancel->SetTop(40);
    }

    // Runs the action once the modal form is up.
    void WhenShown(std::function<void()> action)
    {
        // The action is captured by value because OnShow fires after WhenShown has returned. The
        // zero timer holds it back until OnShow is done and the modal loop is turning.
        dialog->OnShow = [this, action](TObject*) {
            QTimer::singleShot(0, action);
            // A test whose way of closing fails still ends.
            QTimer::singleShot(3000, dialog->Widget(), [this] { dialog->SetModalResult(-1); });
        };
    }

    // The assertion returns from this function only. If the window never becomes active, the
    // caller carries on without the key, and the timer set at showing ends the modal loop.
    void PressKey(Qt::Key key)
    {
        // The window system makes the modal form active a moment after it appears.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog->Widget()));
        QTest::keyClick(QApplication::focusWidget(), key);
    }

    TForm* dialog = nullptr;
    TSpinEdit* edit = nullptr;
    TButton* ok = nullptr;
    TButton* cancel = nullptr;
    std::vector<int> closes;
    bool refuseClose = false;
};

TEST_F(FormsTest, EveryWayOfClosingAModalFormRunsOnCloseOnce)
{
    // close runs inside the modal loop; result is both what ShowModal must return and the one
    // value OnClose must have seen.
    struct Case {
        const char* way;
        std::function<void()> close;
        int result;
    };
    // The Enter case focuses the edit first, so OK is reached as the default button and not as the
    // focused one. Close() and the close box are given no result by the test, yet must end as
    // mrCancel.
    const Case cases[] = {
        {"Enter: default button", [this] { edit->SetFocus(); PressKey(Qt::Key_Return); }, mrOk},
        {"Escape: cancel button", [this] { PressKey(Qt::Key_Escape); }, mrCancel},
        {"button click", [this] { QTest::mouseClick(ok->Widget(), Qt::LeftButton); }, mrOk},
        {"Close()", [this] { dialog->Close(); }, mrCancel},
        {"close box", [this] { dialog->Widget()->close(); }, mrCancel},
        {"ModalResult", [this] { dialog->SetModalResult(mrYes); }, mrYes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        closes.clear();
        WhenShown(c.close);
        EXPECT_EQ(dialog->ShowModal(), c.result);
        // Comparing the whole vector checks the count as well: a second run of OnClose for Escape
        // would give {mrCancel, mrCancel} and fail.
        EXPECT_EQ(closes, (std::vector<int>{c.result}));
        EXPECT_FALSE(dialog->Showing());
    }
}

TEST_F(FormsTest, CloseRefusedByOnCloseKeepsTheModalFormOpen)
{
    refuseClose = true;
    WhenShown([this] {
        PressKey(Qt::Key_Escape);  // refused
        // The check waits for another turn of the loop, so that the refused close is over. The
        // result must be mrNone again by then, leaving the OK click to set a new one.
        QTimer::singleShot(0, [this] {
            EXPECT_TRUE(dialog->Showing());
            EXPECT_EQ(dialog->ModalResult(), mrNone);
            ok->Click();
        });
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(closes, (std::vector<int>{mrCancel, mrOk}));
}

TEST_F(FormsTest, AModalFormBlocksTheOthersAndTimersGoOn)
{
    // The timer belongs to the fixture's main form, one of those the dialog blocks, so its ticks
    // show that blocking stops input but not timers.
    auto* timer = new TTimer(form);
    timer->SetInterval(1);
    int ticks = 0;
    timer->OnTimer = [&](TObject*) { ++ticks; };
    WhenShown([this, &ticks] {
        EXPECT_EQ(QApplication::activeModalWidget(), dialog->Widget());
        // qWaitFor handles events while it waits, here within the modal loop. Asking for two ticks
        // shows the timer repeating, not just one tick left over from before.
        EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 2000));
        dialog->Close();
    });
    dialog->ShowModal();
    EXPECT_GE(ticks, 2);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A dialog opened by a click handler: an error of its OnShow is shown at once, by the
// default handler, once; the dialog is up and closes as usual.
TEST_F(FormsTest, AnErrorInOnShowIsShownWhenItHappensAndOnlyThen)
{
    size_t boxesWhileOpen = 0;
    bool openWhenShown = false;
    // Both timers are started before the throw, since nothing after it runs; without them no one
    // would close the dialog.
    dialog->OnShow = [&](TObject*) {
        QTimer::singleShot(0, [&] {
            // Taken while the dialog is open and compared after it closes: a count of 1 here means
            // the error did not wait for ShowModal to return.
            boxesWhileOpen = boxes.size();
            openWhenShown = dialog->Showing();
            PressKey(Qt::Key_Escape);
        });
        QTimer::singleShot(3000, dialog->Widget(), [this] { dialog->SetModalResult(-1); });
        throw Exception("program.ini が読めません");
    };
    // Stays mrNone if the error escapes from ShowModal, because the assignment is then skipped and
    // the comparison with mrCancel fails.
    int result = mrNone;
    vcl::RunGuarded([&] { result = dialog->ShowModal(); });
    EXPECT_EQ(boxesWhileOpen, 1u);
    EXPECT_TRUE(openWhenShown);
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(closes, (std::vector<int>{mrCancel}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "program.ini が読めません");

    // Shown without a modal loop, from a handler, it is the same.
    boxes.clear();
    dialog->OnShow = [](TObject*) { throw Exception("表示できません"); };
    vcl::RunGuarded([&] {
        dialog->Show();
        // Counted inside the guarded call, so the box must come from Show itself. The same count
        // after the call shows that RunGuarded did not add a second one.
        EXPECT_EQ(boxes.size(), 1u);
    });
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(dialog->Showing());
}

// A dialog opened by a click handler: an error of its OnClose is shown when it happens,
// not carried back into the handler that opened it, and keeps the dialog open, as on a
// form shown without a modal loop; the next close goes through.
TEST_F(FormsTest, AnErrorInOnCloseIsShownAtOnceAndKeepsTheModalFormOpen)
{
    bool failClose = true;
    dialog->OnClose = [&](TObject*, TCloseAction&) {
        closes.push_back(dialog->ModalResult());
        // std::exchange returns the old value and stores false: the first close reads true and
        // throws, the second reads false and goes through. The attempt is logged before the throw,
        // so closes holds both.
        if (std::exchange(failClose, false)) throw Exception("settings.ini に書き込めません");
    };
    size_t boxesAfterFirstClose = 0;
    bool openAfterFirstClose = false;
    WhenShown([&] {
        PressKey(Qt::Key_Escape);
        QTimer::singleShot(0, [&] {
            boxesAfterFirstClose = boxes.size();
            openAfterFirstClose = dialog->Showing();
            ok->Click();
        });
    });
    int result = mrNone;
    size_t boxesWhenShowModalReturned = 0;
    vcl::RunGuarded([&] {
        result = dialog->ShowModal();
        // Read before RunGuarded gets control back, which tells a box shown during the modal loop
        // from one shown for an error carried out of ShowModal.
        boxesWhenShowModalReturned = boxes.size();
    });
    EXPECT_EQ(boxesAfterFirstClose, 1u);
    EXPECT_TRUE(openAfterFirstClose);
    EXPECT_EQ(boxesWhenShowModalReturned, 1u);
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(closes, (std::vector<int>{mrCancel, mrOk}));
    EXPECT_FALSE(dialog->Showing());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "settings.ini に書き込めません");
}

TEST_F(FormsTest, AHaltInOnShowEndsTheModalLoopAndTheLoopsAroundIt)
{
    dialog->OnShow = [](TObject*) { Halt(3); };
    vcl::detail::Loop outer;  // the application's loop, where a click opens the dialog
    // Exceptions must not pass through Qt's event dispatch, so the timer's callback runs ShowModal
    // under RunFromEventLoop. The halt has to leave the inner modal loop and then come out of
    // outer.Exec() with its code, 3.
    QTimer::singleShot(0, [this] { vcl::detail::RunFromEventLoop([this] { dialog->ShowModal(); }); });
    try {
        outer.Exec();
        ADD_FAILURE() << "the halt did not come out of the loop";
    } catch (const EProgramHalt& halt) {
        EXPECT_EQ(halt.Code(), 3);
    }
    EXPECT_FALSE(dialog->Showing());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FormsTest, RunShowsTheMainFormAndEndsWhenItCloses)
{
    auto application = std::make_unique<TApplication>();
    TApplication* previous = Application;
    // The global is switched to the new application for the length of the test, and the fixture's
    // own is put back at the end.
    Application = application.get();
    TForm* main = nullptr;
    TForm* second = nullptr;
    // The first form created becomes the main form, so the order of these two calls matters:
    // closing main ends Run, closing second only hides it.
    Application->CreateForm(main);
    Application->CreateForm(second);
    EXPECT_EQ(Application->MainForm(), main);
    std::vector<std::string> seen;
    main->OnShow = [&](TObject*) {
        seen.push_back("show");
        second->Show();
        QTimer::singleShot(0, [&] {
            second->Close();  // hides; the program goes on
            seen.push_back(second->Showing() ? "second shown" : "second hidden");
            main->Close();
        });
    };
    main->OnClose = [&](TObject*, TCloseAction&) { seen.push_back("close"); };
    Application->Run();
    EXPECT_EQ(seen, (std::vector<std::string>{"show", "second hidden", "close"}));
    // Freed before the global is restored, so the forms are destroyed while Application still
    // points to the one that owns them.
    application.reset();  // deletes its forms
    Application = previous;
}

TEST_F(FormsTest, CreateFormShowsAnErrorOfOnCreateAndGoesOnButLetsHaltOut)
{
    struct Failing : TForm {
        explicit Failing(TComponent* owner) : TForm(owner)
        {
            // Set in the constructor's body, when TForm's constructor has already finished, so the
            // handler can only run if OnCreate is called later, on the built form.
            OnCreate = [](TObject*) { throw Exception("設定が読めません"); };
        }
    };
    struct Halting : TForm {
        explicit Halting(TComponent* owner) : TForm(owner)
        {
            OnCreate = [](TObject*) { Halt(2); };
        }
    };
    Failing* failing = nullptr;
    Application->CreateForm(failing);
    // The pointer must be set although OnCreate threw: the error is shown and the form is kept.
    ASSERT_NE(failing, nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "設定が読めません");
    Halting* halting = nullptr;
    EXPECT_THROW(Application->CreateForm(halting), EProgramHalt);
}

TEST_F(FormsTest, DeletingAFormRunsOnDestroyFirstAndFreesItsControls)
{
    std::vector<std::string> seen;
    auto* panel = new TPanel(dialog);
    panel->SetParent(dialog);
    // Four means the controls are still there when OnDestroy runs; had they been freed first, the
    // count would be 0.
    dialog->OnDestroy = [&](TObject*) { seen.push_back(std::to_string(dialog->ComponentCount())); };
    // Taken with the dialog already counted. Its controls belong to the dialog and not to
    // Application, so deleting it lowers this number by exactly one.
    const int before = Application->ComponentCount();
    delete dialog;
    EXPECT_EQ(seen, (std::vector<std::string>{"4"}));  // the spin edit, two buttons, the panel
    EXPECT_EQ(Application->ComponentCount(), before - 1);
}

TEST_F(FormsTest, OnDestroyRunsWhileTheWholeFormStandsOnEveryRoadToItsEnd)
{
    // As the program's forms do, OnDestroy works on members of the class built on TForm.
    struct Member {
        bool* standing;
        // Members of a derived class are destroyed before the base destructor runs. If OnDestroy
        // were called only from TForm's destructor, it would find this flag already false.
        ~Member() { *standing = false; }
    };
    struct OwnForm : TForm {
        OwnForm(TComponent* owner, bool& standing, std::vector<bool>& seen)
            : TForm(owner), member{&standing}
        {
            standing = true;
            OnDestroy = [&standing, &seen](TObject*) { seen.push_back(standing); };
        }
        Member member;
    };
    struct Case {
        const char* road;
        std::function<void(bool& standing, std::vector<bool>& seen)> makeAndEnd;
    };
    const Case cases[] = {
        {"delete through a base", [](bool& standing, std::vector<bool>& seen) {
             TComponent* own = new OwnForm(Application, standing, seen);
             delete own;
         }},
        {"a test's unique_ptr", [](bool& standing, std::vector<bool>& seen) {
             std::make_unique<OwnForm>(nullptr, standing, seen).reset();
         }},
        {"its owner freed", [](bool& standing, std::vector<bool>& seen) {
             auto* owner = new TForm(Application);
             new OwnForm(owner, standing, seen);
             delete owner;
         }},
        {"the application's end", [](bool& standing, std::vector<bool>& seen) {
             auto application = std::make_unique<TApplication>();
             new OwnForm(application.get(), standing, seen);
             application.reset();
         }},
        {"closed with caFree", [](bool& standing, std::vector<bool>& seen) {
             auto* own = new OwnForm(Application, standing, seen);
             own->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
             own->Show();
             own->Close();
             // The form may be freed after Close has returned, so the test handles events until
             // OnDestroy has reported. The references the form holds stay valid meanwhile, as the
             // caller's variables outlive this call.
             EXPECT_TRUE(QTest::qWaitFor([&] { return !seen.empty(); }, 2000));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        bool standing = false;
        std::vector<bool> seen;
        c.makeAndEnd(standing, seen);
        // One true entry means that OnDestroy ran once, with the member still standing; {false}
        // would mean too late, {true, true} twice. The flag checked next shows that the member was
        // destroyed afterwards.
        EXPECT_EQ(seen, (std::vector<bool>{true}));
        EXPECT_FALSE(standing);
    }
}

TEST_F(FormsTest, MessageBoxesGoThroughTheAnswerer)
{
    ShowMessage("保存しました\r\n次へ");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "保存しました\r\n次へ");
    EXPECT_EQ(boxes[0].caption, "Tavorin");
    EXPECT_EQ(boxes[0].flags, MB_OK);

    for (int reply : {IDYES, IDNO}) {
        answer = reply;
        // The answerer replies with a message box code, IDYES or IDNO, and MessageDlg must turn it
        // into the matching modal result.
        EXPECT_EQ(MessageDlg("上書きしますか？", mtConfirmation, mbYes | mbNo), reply == IDYES ? mrYes : mrNo);
    }
    EXPECT_EQ(boxes.back().caption, "確認");
    EXPECT_EQ(boxes.back().flags, MB_YESNO | MB_ICONQUESTION);
}

TEST_F(FormsTest, FormBoundsAreTheWindowAndTheClientLiesBelowTheMenu)
{
    auto* menu = new TMainMenu(form);
    auto* file = new TMenuItem(form);
    file->SetCaption("ファイル(&F)");
    menu->Items()->Add(file);
    form->SetMenu(menu);
    form->SetBounds(20, 30, 500, 400);
    EXPECT_EQ(form->Width(), 500);
    EXPECT_EQ(form->Height(), 400);
    EXPECT_EQ(form->ClientWidth(), 500);
    // The menu bar's height depends on font and style, so only a range is checked: the bar takes
    // something, but less than 100 of the 400.
    EXPECT_GT(form->ClientHeight(), 300);
    EXPECT_LT(form->ClientHeight(), 400);
    form->SetClientHeight(300);
    EXPECT_EQ(form->ClientHeight(), 300);

    form->SetBorderStyle(bsDialog);
    form->SetWidth(420);
    EXPECT_EQ(form->Width(), 420);
    EXPECT_EQ(form->Widget()->minimumWidth(), 420);  // the user cannot resize it
}

// The platform's smallest window (its minimum tracking size) still shows the caption bar
// and the border, so a window of any size given can be seen, moved and closed.
TEST_F(FormsTest, AWindowNeverGetsSmallerThanItsCaptionBarAndBorder)
{
    constexpr int MinimumWidth = 136, MinimumHeight = 39;
    struct Case {
        TFormBorderStyle border;
        int width, height;
    };
    const Case cases[] = {
        {bsSizeable, 635, -5}, {bsSizeable, 600, 0}, {bsSizeable, 0, 300}, {bsSizeable, -20, -20},
        {bsDialog, 321, 0},    {bsDialog, -1, 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        dialog->SetBorderStyle(c.border);
        dialog->SetBounds(100, 100, c.width, c.height);
        // Each side is raised on its own: 635 x -5 becomes 635 x 39, and 0 x 300 becomes 136 x
        // 300.
        EXPECT_EQ(dialog->Width(), std::max(c.width, MinimumWidth));
        EXPECT_EQ(dialog->Height(), std::max(c.height, MinimumHeight));
        dialog->Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog->Widget()));
        EXPECT_EQ(dialog->Widget()->size(), QSize(dialog->Width(), dialog->Height()));
        dialog->Widget()->resize(0, 0);  // as a drag of the border by the user would ask
        EXPECT_EQ(dialog->Height(), c.border == bsSizeable ? MinimumHeight : dialog->Height());
        EXPECT_GE(dialog->Width(), MinimumWidth);
        dialog->Hide();
    }
}

}  // namespace
