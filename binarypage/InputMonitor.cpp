// The MIDI input monitor: one hexadecimal line per received event, the received bytes,
// their count, and saving them as a binary or a text file.
#include "binarypage/BinaryPageTexts.h"
#include "binarypage/HexText.h"
#include "binarypage/PageFileDialogs.h"
#include "frame/UnitFormMain.h"
#include "resources/FormMainCaptions.h"
#include "platform/sysutils/Files.h"

namespace {
constexpr uint8_t SysexStatus = 0xF0;  // a block of system exclusive data
constexpr int NoInputItem = 0;         // "MIDI入力なし"; item k >= 1 is device k - 1
}  // namespace

void TFormMain::ComboMidiInDeviceChange(TObject* Sender)
{
    ButtonInClearClick(Sender);
    if (!MidiInput) return;
    const int item = ComboMidiInDevice->ItemIndex();
    if (item > NoInputItem) {
        MidiInput->CloseDevice();
        MidiInput->SetDeviceID(item - 1);
        MidiInput->OpenDevice();
        MidiInput->StartInput();
    } else if (MidiInput->DeviceHandle() != 0) {
        MidiInput->CloseDevice();
    }
}

// Events received but not yet shown are dropped with the reopen, so that what the monitor
// shows afterwards starts with a clean stream.
void TFormMain::ButtonInClearClick(TObject*)
{
    MidiInData.clear();
    LabelMidiIn->SetCaption(caption::LabelMidiIn);
    if (MidiInput) {
        MidiInput->CloseDevice();
        MidiInput->OpenDevice();
        MidiInput->StartInput();
        MemoMidiIn->Clear();
    } else {
        MemoMidiIn->SetText(binarytext::NoInputPortText);
    }
}

void TFormMain::MidiInputMidiInput(TObject*)
{
    const std::unique_ptr<TMyMidiEvent> event = MidiInput->ReadEvent();
    if (!event) return;  // a notice whose event the last clear discarded

    ButtonInSaveBinary->SetEnabled(true);
    ButtonInClear->SetEnabled(true);
    ButtonInSaveText->SetEnabled(true);

    if (event->StatusByte == SysexStatus) {
        const std::string block(reinterpret_cast<const char*>(event->SysexData()),
                                size_t(event->SysexLength()));
        MidiInData += block;
        MemoMidiIn->Lines()->Add(hextext::BytesToBlankEndedLine(block));
    } else {
        // A short message is kept as three bytes whatever its length on the wire.
        const std::string message{char(event->StatusByte), char(event->DataByte1),
                                  char(event->DataByte2)};
        MemoMidiIn->Lines()->Add(hextext::BytesToLine(message));
        MidiInData += message;
    }
    LabelMidiIn->SetCaption(std::string(caption::LabelMidiIn) + binarytext::CounterOpen +
                            IntToStr(static_cast<long long>(MidiInData.size())) +
                            binarytext::CounterClose);
}

void TFormMain::MidiInputOverflow(TObject*) { ShowMessage(binarytext::InputOverflow); }

void TFormMain::MemoMidiInChange(TObject*)
{
    const bool holdsText = !MemoMidiIn->Text().empty();
    ButtonInClear->SetEnabled(holdsText);
    ButtonInSaveBinary->SetEnabled(holdsText);
    ButtonInSaveText->SetEnabled(holdsText);
}

void TFormMain::ButtonInSaveBinaryClick(TObject*)
{
    if (!binarypage::ChooseFile(*SaveDialog, binarypage::FileKind::Binary, BinaryFilePath)) return;
    WriteWholeFile(SaveDialog->FileName, MidiInData);
}

// The memo's text as it stands, CR LF line ends included.
void TFormMain::ButtonInSaveTextClick(TObject*)
{
    if (!binarypage::ChooseFile(*SaveDialog, binarypage::FileKind::Text, TextFilePath)) return;
    WriteWholeFile(SaveDialog->FileName, MemoMidiIn->Text());
}

// The two memos always share one font.
void TFormMain::ButtonBinaryFontSetClick(TObject*)
{
    FontDialog->Font().Assign(MemoMidiIn->Font());
    if (!FontDialog->Execute()) return;
    MemoMidiIn->Font().Assign(FontDialog->Font());
    MemoMidiOut->Font().Assign(FontDialog->Font());
}
