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
// After the overflow message is dismissed, losses within this time show no new one.
constexpr std::chrono::seconds OverflowQuietTime{1};

// Clears a flag however the scope is left.
class FlagWhile {
public:
    explicit FlagWhile(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagWhile() { flag_ = false; }
    FlagWhile(const FlagWhile&) = delete;
    FlagWhile& operator=(const FlagWhile&) = delete;

private:
    bool& flag_;
};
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

// One message at a time: its box keeps the message loop running, so the next losses come
// in while it is open; they show no box of their own, which would open inside this one and
// nest until the stack ran out. Nor do the losses of the first second after the box is
// dismissed: under a flood that outruns the queue the next box would otherwise follow at
// once, every time, and the user could never reach the port box or the buttons. The first
// loss after that second shows the message again, so every spell of losses is reported.
void TFormMain::MidiInputOverflow(TObject*)
{
    if (overflowMessageShown_ || std::chrono::steady_clock::now() < overflowQuietUntil_) return;
    {
        FlagWhile shown(overflowMessageShown_);
        ShowMessage(binarytext::InputOverflow);
    }
    overflowQuietUntil_ = std::chrono::steady_clock::now() + OverflowQuietTime;
}

void TFormMain::MemoMidiInChange(TObject*)
{
    const bool holdsText = !MemoMidiIn->Text().empty();  // the memo's own text, not a copy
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
