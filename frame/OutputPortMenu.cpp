// The output-port menu: one item per output device after the mapper, and the opening of
// the chosen port.
#include "frame/UnitFormMain.h"

void TFormMain::CheckOutputDevices()
{
    if (MidiOutput->DeviceCount() == 0) {
        ShowMessage("MIDI出力ポートを発見できません。プログラムを終了します");
        Halt(0);
    }
}

void TFormMain::BuildOutputPortMenu()
{
    for (int i = 0; i <= MidiOutput->DeviceCount(); ++i) {
        OutDeviceItem = new TMenuItem(this);
        MidiOutput->SetDeviceID(i - 1);
        OutDeviceItem->SetCaption(MidiOutput->ProductName());
        OutDeviceItem->OnClick = [this](TObject* sender) { OutDeviceItemClick(sender); };
        MenuOutDevice->Add(OutDeviceItem);
    }
}

void TFormMain::OpenSavedOutputPort(const std::string& savedName)
{
    for (int i = 0; i < MenuOutDevice->Count(); ++i) {
        if (MenuOutDevice->Items(i)->Caption() != savedName) continue;
        MidiOutput->SetDeviceID(i - 1);
        MidiOutput->OpenDevice();
        if (MidiOutput->DeviceHandle() != 0) MenuOutDevice->Items(i)->SetChecked(true);
        break;
    }
    if (MidiOutput->DeviceHandle() == 0) {
        ShowMessage("「出力ポート」メニューから，MIDI出力ポートを選択してください");
        PageMain->Hide();
    }
}

void TFormMain::OutDeviceItemClick(TObject* Sender)
{
    auto* item = static_cast<TMenuItem*>(Sender);
    if (item->Checked()) return;

    struct DefaultCursorAtEnd {
        ~DefaultCursorAtEnd() { Screen->SetCursor(crDefault); }
    };
    Screen->SetCursor(crHourGlass);
    DefaultCursorAtEnd restoreCursor;

    MenuOutDevice->Items(MidiOutput->DeviceID() + 1)->SetChecked(false);
    if (MidiOutput->DeviceHandle() != 0) EndNotesOnOldPort();
    MidiOutput->CloseDevice();
    MidiOutput->SetDeviceID(item->MenuIndex() - 1);
    MidiOutput->OpenDevice();
    if (MidiOutput->DeviceHandle() != 0) {
        item->SetChecked(true);
        MarkParametersUnsent();
        PageMain->Show();
    } else {
        ShowMessage("指定された出力ポートを開けませんでした");
    }
}

// The notes still held end on the port they went out on: the tone generator behind it
// would hold them on after it is closed. A port that no longer takes messages (its device
// unplugged, its server gone) cannot end them, and must not keep the user from choosing
// another: the keys and pads go to rest as they are, and as that port is being left, its
// refusal is not shown.
void TFormMain::EndNotesOnOldPort()
{
    try {
        EndSoundingKeys();
        EndHeldPads();
    } catch (const EmidioutputError&) {
        PutKeysAtRest();
        PutPadsAtRest();
    }
}
