// Loading and saving the hex sender's memo as a binary or a text file.
#include "binarypage/HexText.h"
#include "binarypage/PageFileDialogs.h"
#include "frame/UnitFormMain.h"
#include "platform/sysutils/Files.h"

using binarypage::ChooseFile;
using binarypage::FileKind;

void TFormMain::ButtonOutLoadBinaryClick(TObject*)
{
    if (!ChooseFile(*OpenDialog, FileKind::Binary, BinaryFilePath)) return;
    MemoMidiOut->SetText(hextext::BytesToLine(ReadWholeFile(OpenDialog->FileName)));
}

// An odd digit count writes nothing, so a file chosen for overwriting stays as it was.
void TFormMain::ButtonOutSaveBinaryClick(TObject*)
{
    if (!ChooseFile(*SaveDialog, FileKind::Binary, BinaryFilePath)) return;
    const std::string bytes = HexTextToBytes(UpperCase(MemoMidiOut->Text()));
    if (bytes.empty() && hextext::DigitCount(MemoMidiOut->Text()) > 0) return;
    WriteWholeFile(SaveDialog->FileName, bytes);
}

// The memo turns every line break of the file into CR LF.
void TFormMain::ButtonOutLoadTextClick(TObject*)
{
    if (!ChooseFile(*OpenDialog, FileKind::Text, TextFilePath)) return;
    MemoMidiOut->SetText(ReadWholeFile(OpenDialog->FileName));
}

void TFormMain::ButtonOutSaveTextClick(TObject*)
{
    if (!ChooseFile(*SaveDialog, FileKind::Text, TextFilePath)) return;
    WriteWholeFile(SaveDialog->FileName, MemoMidiOut->Text());
}
