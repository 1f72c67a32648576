// The input port list of the monitor and the binary page's layout.
#include "frame/SettingsKeys.h"
#include "frame/UnitFormMain.h"

void TFormMain::FillInputPortList()
{
    TStrings* items = ComboMidiInDevice->Items();
    if (!MidiInput) {
        items->Add(settings::NoInputDevice);
        ComboMidiInDevice->SetItemIndex(0);
        ComboMidiInDevice->SetEnabled(false);
        return;
    }
    items->Add(settings::NoInputChosen);
    for (int d = 0; d < MidiInput->DeviceCount(); ++d) {
        MidiInput->SetDeviceID(d);
        items->Add(MidiInput->ProductName());
    }
    ComboMidiInDevice->SetItemIndex(0);
}

// Every equal item is chosen in turn, so of two equal names the later one stays chosen.
void TFormMain::RestoreInputPort(const std::string& savedName)
{
    for (int i = 0; i < ComboMidiInDevice->Items()->Count(); ++i)
        if (ComboMidiInDevice->Items()->Strings(i) == savedName) {
            ComboMidiInDevice->SetItemIndex(i);
            ComboMidiInDeviceChange(this);
        }
}

void TFormMain::LayoutBinaryPage()
{
    MemoMidiIn->SetLeft(10);
    MemoMidiIn->SetWidth((PanelBinary->Width() - 30) / 2);
    MemoMidiIn->SetTop(LabelMidiIn->Height() + 10);
    MemoMidiIn->SetHeight(PanelBinary->Height() - MemoMidiIn->Top() - 5);
    LabelMidiIn->SetLeft(10);
    MemoMidiOut->SetLeft(MemoMidiIn->Width() + 19);
    MemoMidiOut->SetWidth(MemoMidiIn->Width());
    MemoMidiOut->SetTop(MemoMidiIn->Top());
    MemoMidiOut->SetHeight(MemoMidiIn->Height());
    LabelMidiOut->SetLeft(MemoMidiOut->Left());
}
