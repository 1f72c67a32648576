// The program box: sending its program change, and the mouse and Enter that ask for it.
#include "frame/UnitFormMain.h"
#include "performance/MidiMessages.h"

namespace {
constexpr uint16_t VirtualKeyEnter = 13;
constexpr int LowestProgram = 0, HighestProgram = 127;
}  // namespace

// The one sender of program changes: the main page, Send All, Default and the program
// list dialog all come here. A refused box keeps its colour.
void TFormMain::SendProgramChange()
{
    const std::string text = SpinEditProgram->Text();
    if (text.empty()) return;
    if (text.find('.') != std::string::npos) {
        ShowMessage("プログラム番号に小数点は使えません");
        return;
    }
    // The shown number counts from the display offset, the item index of the range choice.
    const int program = SpinEditProgram->Value() - RadioProgramRange->ItemIndex();
    if (program < LowestProgram || program > HighestProgram) {
        ShowMessage("プログラム番号の範囲外です");
        return;
    }
    MidiOutput->SendShortMessage(midimsg::OnChannel(midimsg::ProgramChange, Channel),
                                 uint8_t(program), 0);
    SpinEditProgram->SetColor(clWhite);
}

// Typing then replaces the whole number.
void TFormMain::SpinEditProgramClick(TObject*) { SpinEditProgram->SelectAll(); }

void TFormMain::SpinEditProgramDblClick(TObject*) { SendProgramChange(); }

void TFormMain::SpinEditProgramKeyDown(TObject*, uint16_t& Key, TShiftState)
{
    if (Key == VirtualKeyEnter) SendProgramChange();
}
