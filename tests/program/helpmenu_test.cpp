// The hint switch and the Help menu.
#include "Harness.h"

#include "frame/UnitFormMain.h"
#include "platform/shell/Shell.h"
#include "programlist/UnitFormProgramList.h"

namespace {

// Checks the hint switch and the items of the Help menu, with the opening of files and web pages
// replaced by an answerer that records each target in opened_ and returns shellResult_. SetUp
// installs the answerer before a test boots the program through BootWith, and TearDown removes it,
// since it holds a pointer to the fixture. Tests click menu items and then compare opened_ with
// the messages shown.
class HelpMenuTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        shell::testing::SetShellOpenAnswerer([this](const std::string& target) {
            opened_.push_back(target);
            return shellResult_;
        });
    }
    void TearDown() override
    {
        shell::testing::SetShellOpenAnswerer(nullptr);
        ProgramTest::TearDown();
    }
    void BootWith(const std::string& settings = "")
    {
        AddOutputs({"Synth:in"});
        WriteSettings("[Midi]\r\nOutDeviceName=Synth:in\r\n" + settings);
        ASSERT_TRUE(Boot());
    }
    std::vector<std::string> opened_;
    // Returned for each opening. As with ShellExecute on Windows, a value above 32 means success:
    // 42 opens, 31 below brings the error message.
    int shellResult_ = 42;
};

TEST_F(HelpMenuTest, HintSwitchFollowsTheSettingAndFlipsBothWindows)
{
    BootWith("[FormMain]\r\nShowHint=0\r\n");
    EXPECT_FALSE(FormMain->MenuFileHint->Checked());
    EXPECT_FALSE(FormMain->ShowHint());
    Click(FormMain->MenuFileHint);
    EXPECT_TRUE(FormMain->MenuFileHint->Checked());
    EXPECT_TRUE(FormMain->ShowHint());
    EXPECT_TRUE(FormProgramList->ShowHint());
    Click(FormMain->MenuFileHint);
    EXPECT_FALSE(FormMain->ShowHint());
    EXPECT_FALSE(FormProgramList->ShowHint());
    // Two clicks bring the switch back to where the file had it, so the close writes 0.
    CloseByMenu();
    EXPECT_NE(ReadSettings().find("ShowHint=0\r\n"), std::string::npos);
}

TEST_F(HelpMenuTest, ReadMeOpensBesideTheProgramOrSaysWhereItShouldBe)
{
    BootWith();
    const std::string path = (Folder() / "README.TXT").string();
    Click(FormMain->MenuHelpReadMe);  // no README.TXT: the shell is not even asked
    EXPECT_TRUE(opened_.empty());
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              path + "を開けませんでした。\r\nワープロなどで上記のファイルを開いてみてください"});
    ClearMessages();
    WriteFile("README.TXT", "Tavorin\r\n");
    Click(FormMain->MenuHelpReadMe);
    EXPECT_EQ(opened_, std::vector<std::string>{path});
    EXPECT_TRUE(Messages().empty());
}

TEST_F(HelpMenuTest, WebPageOpensOnlyAfterYes)
{
    BootWith();
    Click(FormMain->MenuHelpWeb);
    EXPECT_TRUE(opened_.empty());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "作者はWebサイトで，Tavorinの使い方を説明しています。\r\n"
                             "インターネットに接続してそのWebサイトを見ますか？");

    ClearMessages();
    // 6 is the Windows answer code for Yes (IDYES).
    AnswerQuestionsWith(6);
    Click(FormMain->MenuHelpWeb);
    ASSERT_EQ(opened_.size(), 1u);
    // rfind from position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(opened_[0].rfind("https://", 0), 0u);
    EXPECT_EQ(Messages().size(), 1u);  // the question only

    ClearMessages();
    shellResult_ = 31;
    Click(FormMain->MenuHelpWeb);
    // The question comes first and the error second.
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[1], opened_.back() + "を開けませんでした");
}

TEST_F(HelpMenuTest, AboutShowsNameAndVersion)
{
    BootWith();
    Click(FormMain->MenuHelpVersion);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].rfind("Tavorin（タボリン）\r\nVer.0.20（2003/05/28）\r\n\r\n", 0), 0u);
}

}  // namespace
