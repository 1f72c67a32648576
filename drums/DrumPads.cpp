// The 128 drum pads: their name sets from note.ini and their grid.
#include <cstdio>

#include "frame/SettingsKeys.h"
#include "frame/UnitFormMain.h"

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

void TFormMain::CreateDrumPads(const TFont& font)
{
    for (int i = 0; i < PadCount; ++i) {
        auto* pad = new TStaticText(this);
        DrumKeys[size_t(i)] = pad;
        pad->SetParent(PanelDrum);
        pad->SetBorderStyle(sbsSingle);
        pad->SetName("DrumKey" + ThreeDigits(i));
        pad->SetAutoSize(false);
        pad->Font().Assign(font);
        pad->SetColor(DrumBackColor);
    }
}

void TFormMain::ComboDrumListChange(TObject*)
{
    const TIniFile notes(NoteFileName());
    const std::string set = ComboDrumList->Text();
    for (int n = 0; n < PadCount; ++n) {
        std::string name = notes.ReadString(set, ThreeDigits(n), "");
        if (name.empty()) name = IntToStr(n);
        DrumKeys[size_t(n)]->SetCaption(name);
        DrumKeys[size_t(n)]->SetHint(name);
    }
}

void TFormMain::LayoutDrumPads()
{
    PanelDrum->Hide();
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
