// The settings and data files through the whole program: what the user chooses never
// breaks the settings file and reads back at the next start in either encoding, and odd
// files where the program looks for its own do not stop it.
#include "Harness.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <QTest>

#include <chrono>
#include <thread>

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

// Counts the openings of one file from its making to Count().
class OpeningsOf {
public:
    explicit OpeningsOf(const std::string& path) : watch_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // Closes are watched too: the system folds an event into the same one just before it.
        inotify_add_watch(watch_, path.c_str(), IN_OPEN | IN_CLOSE);
    }
    ~OpeningsOf() { close(watch_); }
    int Count() const
    {
        int openings = 0;
        alignas(inotify_event) char events[4096];
        for (ssize_t n; (n = read(watch_, events, sizeof events)) > 0;) {
            for (char* at = events; at < events + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                openings += (event->mask & IN_OPEN) != 0;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return openings;
    }

private:
    int watch_;
};

// A note.ini of tens of megabytes costs the start-up one read: the set names and the
// chosen set's names come from the same reading of the file.
TEST_F(DataFilesTest, TheStartUpReadsNoteIniOnce)
{
    AddOutputs({Port});
    WriteSettings("[Midi]\r\nOutDeviceName=" + Port + "\r\n[FormMain]\r\nDrumListName=Jazz\r\n");
    WriteFile("note.ini", "[Standard]\r\n036=Kick\r\n[Jazz]\r\n036=Jazz Kick\r\n038=Jazz Snare\r\n");
    // Once its stamp can be trusted, a file unchanged since the last reading is not read again.
    std::this_thread::sleep_for(std::chrono::milliseconds(3100));
    const OpeningsOf noteIni(PathOf("note.ini"));
    ASSERT_TRUE(Boot());
    EXPECT_EQ(noteIni.Count(), 1);
    EXPECT_EQ(FormMain->ComboDrumList->Text(), "Jazz");
    ClickPageTab(1);
    EXPECT_EQ(FormMain->DrumKeys[36]->Caption(), "Jazz Kick");
    EXPECT_EQ(FormMain->DrumKeys[38]->Caption(), "Jazz Snare");
    EXPECT_EQ(FormMain->DrumKeys[37]->Caption(), "37");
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
