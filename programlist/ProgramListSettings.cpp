// The dialog's own section of the settings file: read once at creation, written at every close.
#include "frame/FontSettings.h"
#include "frame/SettingsKeys.h"
#include "frame/SettingsRead.h"
#include "frame/UnitFormMain.h"
#include "programlist/UnitFormProgramList.h"

namespace {

constexpr int PlaceOffset = 200;  // from the desktop's top left, until one is saved
constexpr int DefaultHeight = 300;
constexpr int DefaultWidth = 600;
constexpr int DefaultColumns = 3;
constexpr int MinimumColumns = 1;
constexpr int MaximumColumns = 5;

// The first set whose name equals the saved one, letter case ignored; else the first set.
int SetIndexOf(const TStrings& sets, const std::string& name)
{
    for (int i = 0; i < sets.Count(); ++i)
        if (SameText(sets[i], name)) return i;
    // With no sets at all there is nothing to select, and ComboProgramListChange takes a negative
    // index as the empty set name.
    return sets.Count() > 0 ? 0 : -1;
}

}  // namespace

void TFormProgramList::ReadSettings(const TIniFile& ini, const TIniFile& programs)
{
    const char* section = settings::FormProgramList;
    const std::string listName = ini.ReadString(section, settings::ListName, settings::NotDefined);
    TStringList sets;
    programs.ReadSections(&sets);
    ComboProgramList->Items()->Assign(sets);
    // The index was found in `sets`, so it fits the combo only because the items were assigned
    // from that same list just before.
    ComboProgramList->SetItemIndex(SetIndexOf(sets, listName));

    // Top and left come first because reading the height and the width takes them as arguments.
    const int top = ReadWindowTop(ini, section, PlaceOffset);
    const int left = ReadWindowLeft(ini, section, PlaceOffset);
    const int height = ReadWindowHeight(ini, section, top, DefaultHeight);
    const int width = ReadWindowWidth(ini, section, left, DefaultWidth);
    SetTop(top);
    SetLeft(left);
    SetHeight(height);
    SetWidth(width);
    // Works on the form itself, so it has to follow the four setters.
    KeepWindowReachable(*this, PlaceOffset);

    ReadFontSettings(ini, section, ProgramListFontKeys, ListMain->Font());

    const int columns = ReadChecked(ini, section, settings::Columns, DefaultColumns,
                                    MinimumColumns, MaximumColumns);
    ListMain->SetColumns(columns);
    // The list and the spin edit get the same number; should this run SpinEditColumnChange, it
    // merely sets that number of columns again.
    SpinEditColumn->SetValue(columns);
}

// Saves the bounds as they are at the call, so FormClose first returns the window to its normal
// state and handles the pending events. An EIniFileException passes through to FormClose, which
// shows it.
void TFormProgramList::WriteSettings()
{
    const char* section = settings::FormProgramList;
    TIniFile ini(FormMain->IniFileName);
    ini.WriteInteger(section, settings::Top, Top());
    ini.WriteInteger(section, settings::Left, Left());
    ini.WriteInteger(section, settings::Height, Height());
    ini.WriteInteger(section, settings::Width, Width());
    // The name is saved rather than the index, so the choice survives sets being added or
    // reordered in program.ini.
    ini.WriteString(section, settings::ListName, ComboProgramList->Text());
    WriteFontSettings(ini, section, ProgramListFontKeys, ListMain->Font());
    ini.WriteInteger(section, settings::Columns, ListMain->Columns());
}
