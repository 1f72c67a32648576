// The hex sender: hexadecimal text cut behind every F7 and into packets, one packet per
// tick of the send timer, and the byte counter of the memo.
#include "binarypage/BinaryPageTexts.h"
#include "binarypage/HexText.h"
#include "frame/UnitFormMain.h"
#include "resources/FormMainCaptions.h"

namespace {
std::string CounterCaption(long long count)
{
    return std::string(caption::LabelMidiOut) + binarytext::CounterOpen + IntToStr(count) +
           binarytext::CounterClose;
}
}  // namespace

// The caller upper-cases the text, so lower-case digits count too.
std::string TFormMain::HexTextToBytes(const std::string& Text)
{
    const std::string digits = hextext::KeptDigits(Text);
    if (digits.size() % 2 != 0) {
        ShowMessage(binarytext::OddDigitCount);
        return {};
    }
    return hextext::DigitPairsToBytes(digits);
}

// The memo's own text, not a copy: the counter costs no more than a pass over it.
void TFormMain::MemoMidiOutChange(TObject*)
{
    const std::string& text = MemoMidiOut->Text();
    const bool holdsText = !text.empty();
    ButtonSend->SetEnabled(holdsText);
    ButtonOutClear->SetEnabled(holdsText);
    ButtonOutSaveBinary->SetEnabled(holdsText);
    ButtonOutSaveText->SetEnabled(holdsText);
    if (!holdsText) {
        LabelMidiOut->SetCaption(caption::LabelMidiOut);
        return;
    }
    LabelMidiOut->SetCaption(CounterCaption(static_cast<long long>(hextext::DigitCount(text) / 2)));
}

// The queue and a running send go on; only the text goes.
void TFormMain::ButtonOutClearClick(TObject*) { MemoMidiOut->Clear(); }

// A new send replaces the packets still waiting; the count and the timer's rhythm go on.
void TFormMain::ButtonSendClick(TObject*)
{
    SendQueue.clear();
    const size_t packetSize = size_t(SpinEditPacketSize->Value());
    for (const std::string& segment : hextext::SegmentsBehindF7(UpperCase(MemoMidiOut->Text()))) {
        const std::string bytes = HexTextToBytes(segment);
        if (bytes.empty()) continue;
        for (std::string& packet : hextext::CutIntoPackets(bytes, packetSize))
            SendQueue.push_back(std::move(packet));
        TimerMidiOut->SetEnabled(true);
    }
}

void TFormMain::TimerMidiOutTimer(TObject*)
{
    if (SendQueue.empty()) {
        TimerMidiOut->SetEnabled(false);
        LabelMidiOut->SetColor(clBtnFace);
        SentBytes = 0;
        return;
    }
    const std::string& packet = SendQueue.front();
    try {
        MidiOutput->SendLongMessage(reinterpret_cast<const uint8_t*>(packet.data()), packet.size());
    } catch (...) {
        // A refused packet ends the send, so its error box is shown once and not at every
        // tick that runs while the box is open.
        SendQueue.clear();
        TimerMidiOut->SetEnabled(false);
        LabelMidiOut->SetColor(clBtnFace);
        SentBytes = 0;
        throw;
    }
    SentBytes += int32_t(packet.size());
    LabelMidiOut->SetCaption(CounterCaption(SentBytes));
    SendQueue.erase(SendQueue.begin());
    LabelMidiOut->SetColor(LabelMidiOut->Color() != clAqua ? clAqua : clBtnFace);
}

// Both spin edits come here; the packet size is read only when Send is pressed.
void TFormMain::SpinEditIntervalChange(TObject*) { TimerMidiOut->SetInterval(SpinEditInterval->Value()); }
