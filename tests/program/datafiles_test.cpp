// The settings and data files through the whole program: what the user chooses never
// breaks the settings file, and odd files where the program looks for its own do not
// stop it.
#include "Harness.h"

#include <QTest>

#include "frame/UnitFormMain.h"
#include "programlist/UnitFormProgramList.h"
#include "support/PipeUnblocker.h"

namespace {

const std::string Port = "Synth:in";

class DataFilesTest : public ProgramTest {
protected:
    std::string PathOf(const std::string& name) const { return (Folder() / name).string(); }
    // The file dialogs answer with this file.
    static void AnswerWith(const std::string& path)
    {
        const auto answer = [path](TOpenDialog& dialog) {
            dialog.FileName = path;
            return true;
        };
        vcl::testing::SetOpenDialogAnswerer(answer);
        vcl::testing::SetSaveDialogAnswerer(answer);
    }
    static void ClickButton(TControl* button) { QTest::mouseClick(button->Widget(), Qt::LeftButton); }
};

// A folder may hold a line break in its name. The settings file keeps the folder it had,
// and no line of the name turns into a key.
TEST_F(DataFilesTest, AFolderWithALineBreakInItsNameIsNotWrittenIntoTheSettings)
{
    AddOutputs({Port});
    const std::string oldFolder = Folder().string() + "/old/";
    WriteSettings("[Midi]\r\nOutDeviceName=" + Port + "\r\n[FilePath]\r\nBinary=" + oldFolder + "\r\n");
    WriteFile("odd\nText=/some/where/\n[Evil]/data.syx", "\xF0\xF7");
    ASSERT_TRUE(Boot());
    AnswerWith(PathOf("odd\nText=/some/where/\n[Evil]/data.syx"));
    ClickButton(FormMain->ButtonOutLoadBinary);
    EXPECT_EQ(FormMain->MemoMidiOut->Text(), "F0 F7");
    EXPECT_EQ(FormMain->BinaryFilePath, PathOf("odd\nText=/some/where/\n[Evil]/"));
    CloseByMenu();
    Shutdown();

    const std::string file = ReadSettings();
    EXPECT_NE(file.find("[FilePath]\r\nBinary=" + oldFolder + "\r\nText=" + Folder().string() + "/\r\n"),
              std::string::npos);
    EXPECT_EQ(file.find("Evil"), std::string::npos);
    ASSERT_TRUE(Boot());
    EXPECT_EQ(FormMain->BinaryFilePath, oldFolder);
    EXPECT_EQ(FormMain->TextFilePath, Folder().string() + "/");
}

// Named pipes where the settings file, note.ini and program.ini should be: the program
// starts at once with the defaults, as without those files, and leaves the pipes alone.
TEST_F(DataFilesTest, NamedPipesInPlaceOfItsFilesReadAsMissing)
{
    AddOutputs({Port});
    const std::vector<std::string> pipes{PathOf("tavorin.ini"), PathOf("note.ini"), PathOf("program.ini")};
    for (const std::string& pipe : pipes) ASSERT_TRUE(PipeUnblocker::MakePipe(pipe));
    {
        PipeUnblocker unblocker(pipes);
        ASSERT_TRUE(Boot());
        EXPECT_FALSE(unblocker.HadToUnblock());
    }
    EXPECT_EQ(FormMain->ComboDrumList->Items()->Count(), 0);
    EXPECT_EQ(FormMain->DrumKeys[35]->Caption(), "35");
    EXPECT_EQ(FormProgramList->ComboProgramList->Items()->Count(), 0);
    EXPECT_EQ(FormMain->Width(), 635);
    EXPECT_EQ(FormMain->DrumKeys[0]->Font().Name(), "ＭＳ Ｐゴシック");

    ClearMessages();
    CloseByMenu();
    EXPECT_EQ(Messages(), std::vector<std::string>{PathOf("tavorin.ini") + " に書き込めません"});
    for (const std::string& pipe : pipes) EXPECT_TRUE(std::filesystem::is_fifo(pipe)) << pipe;
}

// A named pipe chosen in the sender's load dialogs is refused with the platform's message,
// and the memo keeps its text.
TEST_F(DataFilesTest, ANamedPipeChosenToLoadIsRefusedAtOnce)
{
    AddOutputs({Port});
    WriteSettings("[Midi]\r\nOutDeviceName=" + Port + "\r\n");
    const std::string pipe = PathOf("pipe.syx");
    ASSERT_TRUE(PipeUnblocker::MakePipe(pipe));
    ASSERT_TRUE(Boot());
    FormMain->MemoMidiOut->SetText("F0 F7");
    AnswerWith(pipe);
    for (TButton* load : {FormMain->ButtonOutLoadBinary, FormMain->ButtonOutLoadText}) {
        ClearMessages();
        PipeUnblocker unblocker({pipe});
        ClickButton(load);
        EXPECT_FALSE(unblocker.HadToUnblock()) << load->Caption();
        EXPECT_EQ(Messages(), std::vector<std::string>{"ファイル " + pipe + " は開けません"}) << load->Caption();
        EXPECT_EQ(FormMain->MemoMidiOut->Text(), "F0 F7");
    }
}

}  // namespace
