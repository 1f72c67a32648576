// The settings and data files through the whole program: what the user chooses never
// breaks the settings file and reads back at the next start in either encoding, and odd
// files where the program looks for its own do not stop it.
#include "Harness.h"

#include <QTest>

#include "frame/UnitFormMain.h"
#include "programlist/UnitFormProgramList.h"
#include "support/Cp932.h"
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

// A Windows settings file whose only full-width text the close replaces: the half-width
// katakana that stay read back as they were, run after run.
TEST_F(DataFilesTest, AWindowsSettingsFileKeepsItsHalfWidthKatakanaRunAfterRun)
{
    AddOutputs({Port});
    AddInputs({"ﾃｨ:in"});
    WriteFile("note.ini", "[Standard]\r\n035=Kick\r\n");
    WriteSettings(ToCp932("[FormMain]\r\nDrumListName=ドラム\r\nDrumFontName=ﾃｨ\r\nBinaryFontName=Sans\r\n"
                          "[Midi]\r\nOutDeviceName=" + Port + "\r\nInDeviceName=ﾃｨ:in\r\n"));
    for (int run = 1; run <= 3; ++run) {
        ASSERT_TRUE(Boot());
        EXPECT_EQ(FormMain->DrumFont().Name(), "ﾃｨ") << "run " << run;
        EXPECT_EQ(FormMain->ComboMidiInDevice->Text(), "ﾃｨ:in") << "run " << run;
        EXPECT_EQ(FormMain->ComboDrumList->Text(), "Standard") << "run " << run;
        CloseByMenu();
        Shutdown();
    }
}

// A byte from another editor in a UTF-8 settings file: the Japanese names read right and
// are written back right, and the odd line stays as it is.
TEST_F(DataFilesTest, AStrayByteInTheSettingsFileLeavesTheJapaneseNamesIntact)
{
    AddOutputs({Port});
    const std::string strayLine = "[Mine]\r\nNote=caf\xE9\r\n";
    WriteSettings("[FormMain]\r\nDrumFontName=ＭＳ 明朝\r\nBinaryFontName=IPAゴシック\r\n[Midi]\r\nOutDeviceName=" +
                  Port + "\r\n" + strayLine);
    for (int run = 1; run <= 2; ++run) {
        ASSERT_TRUE(Boot());
        EXPECT_EQ(FormMain->DrumFont().Name(), "ＭＳ 明朝") << "run " << run;
        EXPECT_EQ(FormMain->MemoMidiIn->Font().Name(), "IPAゴシック") << "run " << run;
        CloseByMenu();
        Shutdown();
    }
    const std::string file = ReadSettings();
    EXPECT_NE(file.find("DrumFontName=ＭＳ 明朝\r\n"), std::string::npos);
    EXPECT_NE(file.find(strayLine), std::string::npos);
}

// A folder with characters CP932 lacks, or holds only as others, chosen while the settings
// file is a Windows one: the file turns UTF-8 and the next start opens that very folder.
TEST_F(DataFilesTest, AFolderAWindowsSettingsFileCannotHoldComesBackExactly)
{
    AddOutputs({Port});
    WriteSettings(ToCp932("[FormMain]\r\nDrumFontName=ＭＳ 明朝\r\n[Midi]\r\nOutDeviceName=" + Port + "\r\n"));
    const std::string folder = "Müsik 〜¥−/";
    WriteFile(folder + "data.syx", "\xF0\xF7");
    ASSERT_TRUE(Boot());
    AnswerWith(PathOf(folder + "data.syx"));
    ClickButton(FormMain->ButtonOutLoadBinary);
    CloseByMenu();
    Shutdown();

    ASSERT_TRUE(Boot());
    EXPECT_EQ(FormMain->BinaryFilePath, PathOf(folder));
    EXPECT_EQ(FormMain->DrumFont().Name(), "ＭＳ 明朝");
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
    ClickPageTab(1);  // the pads show
    EXPECT_EQ(FormMain->DrumKeys[35]->Caption(), "35");
    EXPECT_EQ(FormProgramList->ComboProgramList->Items()->Count(), 0);
    EXPECT_EQ(FormMain->Width(), 635);
    EXPECT_EQ(FormMain->DrumFont().Name(), "ＭＳ Ｐゴシック");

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
