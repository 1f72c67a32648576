// The 128 drum pads: their name sets from note.ini, their grid and their play.
#include <algorithm>
#include <cstdio>
#include <string>

#include "drums/UnitFormDrumColor.h"
#include "frame/SettingsKeys.h"
#include "frame/UnitFormMain.h"
#include "performance/MidiMessages.h"

namespace {
constexpr int PadCount = 128;
constexpr int GridRows = 20;
constexpr int GridColumns = 7;

std::string ThreeDigits(int n)
{
    char text[8];
    std::snprintf(text, sizeof text, "%3.3d", n);
    return text;
}

std::string NoteFileName() { return ExtractFilePath(ParamStr(0)) + "note.ini"; }

// A pad's note is its index, kept in its name "DrumKey000".."DrumKey127".
constexpr size_t PadNumberPosition = 7;
constexpr size_t PadNumberDigits = 3;

uint8_t NoteOfPad(const TStaticText& pad)
{
    return uint8_t(std::stoi(pad.Name().substr(PadNumberPosition, PadNumberDigits)));
}
}  // namespace

void TFormMain::FillDrumLists(const TIniFile& ini, const TIniFile& notes)
{
    const std::string saved = ini.ReadString(settings::FormMain, settings::DrumListName, settings::NotDefined);
    notes.ReadSections(ComboDrumList->Items());
    int chosen = ComboDrumList->Items()->Count() > 0 ? 0 : -1;
    for (int i = 0; i < ComboDrumList->Items()->Count(); ++i) {
        if (SameText(ComboDrumList->Items()->Strings(i), saved)) {
            chosen = i;
            break;
        }
    }
    ComboDrumList->SetItemIndex(chosen);
}

// The page that shows them is hidden at start-up: making 128 controls then would only keep
// the window from appearing. They are made as the start-up would have made them, from the
// font and colour it read, with the names of the set it chose.
void TFormMain::MakeDrumPads()
{
    if (DrumKeys[0]) return;
    for (int i = 0; i < PadCount; ++i) {
        auto* pad = new TStaticText(this);
        DrumKeys[size_t(i)] = pad;
        pad->SetParent(PanelDrum);
        pad->SetBorderStyle(sbsSingle);
        pad->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            DrumKeyMouseDown(s, b, sh, x, y);
        };
        pad->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            DrumKeyMouseUp(s, b, sh, x, y);
        };
        pad->SetName("DrumKey" + ThreeDigits(i));
        pad->SetAutoSize(false);
        pad->Font().Assign(DrumPadFont);
        pad->SetColor(DrumBackColor);
        pad->SetCaption(DrumPadNames[size_t(i)]);
        pad->SetHint(DrumPadNames[size_t(i)]);
    }
}

const TFont& TFormMain::DrumFont() const { return DrumKeys[0] ? DrumKeys[0]->Font() : DrumPadFont; }

// The file is opened afresh at every choice, so that a name changed meanwhile shows.
void TFormMain::ComboDrumListChange(TObject*) { ShowDrumSet(TIniFile(NoteFileName())); }

void TFormMain::ShowDrumSet(const TIniFile& notes)
{
    const std::string set = ComboDrumList->Text();
    for (int n = 0; n < PadCount; ++n) {
        std::string& name = DrumPadNames[size_t(n)];
        name = notes.ReadString(set, ThreeDigits(n), "");
        if (name.empty()) name = IntToStr(n);
        if (!DrumKeys[size_t(n)]) continue;
        DrumKeys[size_t(n)]->SetCaption(name);
        DrumKeys[size_t(n)]->SetHint(name);
    }
}

void TFormMain::LayoutDrumPads()
{
    PanelDrum->Hide();
    MakeDrumPads();  // the first time the page shows: made out of sight, then placed
    const int h = PanelDrum->Height() / GridRows;
    const int w = PanelDrum->Width() / GridColumns;
    for (int i = 0; i < PadCount; ++i) {
        TStaticText* pad = DrumKeys[size_t(i)];
        pad->SetTop((i % GridRows) * h);
        pad->SetLeft((i / GridRows) * w);
        pad->SetHeight(h);
        pad->SetWidth(w);
    }
    PanelDrum->Show();
}

// Every button plays, with the channel and velocities of its press; its release ends the
// note on the channel it went out on, with the release's velocity. The colours change only
// after the send, so a refused send leaves the pad as it was.
void TFormMain::DrumKeyMouseDown(TObject* Sender, TMouseButton Button, TShiftState, int, int)
{
    auto* pad = static_cast<TStaticText*>(Sender);
    const uint8_t note = NoteOfPad(*pad);
    MidiOutput->SendShortMessage(midimsg::OnChannel(midimsg::NoteOn, Channel), note, OnVelocity);
    padChannels_[note][size_t(Button)] = Channel;
    pad->SetColor(DrumReverseBackColor);
    pad->Font().SetColor(DrumReverseForeColor);
}

void TFormMain::DrumKeyMouseUp(TObject* Sender, TMouseButton Button, TShiftState, int, int)
{
    auto* pad = static_cast<TStaticText*>(Sender);
    uint8_t& pressChannel = padChannels_[NoteOfPad(*pad)][size_t(Button)];
    EndPadNote(*pad, pressChannel != 0 ? pressChannel : Channel);
    pressChannel = 0;
}

void TFormMain::EndPadNote(TStaticText& pad, uint8_t channel)
{
    MidiOutput->SendShortMessage(midimsg::OnChannel(midimsg::NoteOff, channel), NoteOfPad(pad), OffVelocity);
    pad.SetColor(DrumBackColor);
    pad.Font().SetColor(DrumForeColor);
}

// Every held pad's note ended as its release would end it; the release itself, when it
// comes, then sends one more note-off.
void TFormMain::EndHeldPads()
{
    for (int note = 0; note < PadCount; ++note) {
        for (uint8_t& pressChannel : padChannels_[size_t(note)]) {
            if (pressChannel == 0) continue;
            EndPadNote(*DrumKeys[size_t(note)], pressChannel);
            pressChannel = 0;
        }
    }
}

// Every held pad at rest, without a message; its release, when it comes, sends a note-off.
void TFormMain::PutPadsAtRest()
{
    for (int note = 0; note < PadCount; ++note) {
        auto& pressChannels = padChannels_[size_t(note)];
        if (std::all_of(pressChannels.begin(), pressChannels.end(), [](uint8_t c) { return c == 0; })) continue;
        pressChannels.fill(0);
        DrumKeys[size_t(note)]->SetColor(DrumBackColor);
        DrumKeys[size_t(note)]->Font().SetColor(DrumForeColor);
    }
}

void TFormMain::ButtonDrumFontSetClick(TObject*) { FormDrumColor->ShowModal(); }
