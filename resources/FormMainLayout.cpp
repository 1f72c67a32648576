// The main window's own properties, its menu bar, the page control, the drum and binary
// pages and the components without a window. The main page is FormMainLayoutMainPage.cpp.
#include "resources/FormMainLayout.h"

#include "resources/FormMainCaptions.h"

namespace layout {

// Place fills the member through the reference, so the panel can be used at once and also stays
// reachable from the form. The caption is cleared afterwards because in the VCL naming a control
// can also set its caption.
TPanel* PlacePanel(TFormMain& form, TPanel*& member, const std::string& name, TWinControl* parent,
                   Bounds bounds)
{
    Place(form, member, name, parent, bounds);
    member->SetCaption("");
    return member;
}


}  // namespace layout

namespace {

using namespace layout;

constexpr int WindowWidth = 635;   // until the settings give the window's place
constexpr int WindowHeight = 440;
// A height in pixels, like the other CharacterPixels constants, passed to SetJapaneseFont.
constexpr int WindowCharacterPixels = 12;

// Sets the form itself up before any child exists, so the children are laid out against its final
// start size.
void BuildWindow(TFormMain& form)
{
    form.SetName("FormMain");
    form.SetCaption(caption::Window);
    form.SetColor(clBtnFace);
    SetJapaneseFont(form.Font(), WindowCharacterPixels);
    // The form gets key events before the focused control does; FormKeyDown and FormKeyUp, bound
    // in BindWindow, rely on this.
    form.SetKeyPreview(true);
    form.SetWidth(WindowWidth);
    form.SetHeight(WindowHeight);
}

// One row of the menu table. Items are named by pointers to members, so the table can be constant
// and is applied to whichever form is being built.
struct MenuEntry {
    TMenuItem* TFormMain::*item;
    const char* name;
    const char* caption;
    // A parent has to stand earlier in the table than its children, because BuildMenu reads the
    // parent's pointer from the form while adding the child.
    TMenuItem* TFormMain::*parent;  // none: an item of the menu bar itself
    bool checked;
};

// clang-format off
constexpr MenuEntry MenuEntries[] = {
    {&TFormMain::MenuFile,        "MenuFile",        caption::MenuFile,        nullptr,              false},
    {&TFormMain::MenuFileHint,    "MenuFileHint",    caption::MenuFileHint,    &TFormMain::MenuFile, true},
    {&TFormMain::MenuFileExit,    "MenuFileExit",    caption::MenuFileExit,    &TFormMain::MenuFile, false},
    {&TFormMain::MenuOutDevice,   "MenuOutDevice",   caption::MenuOutDevice,   nullptr,              false},
    {&TFormMain::MenuHelp,        "MenuHelp",        caption::MenuHelp,        nullptr,              false},
    {&TFormMain::MenuHelpReadMe,  "MenuHelpReadMe",  caption::MenuHelpReadMe,  &TFormMain::MenuHelp, false},
    {&TFormMain::MenuHelpWeb,     "MenuHelpWeb",     caption::MenuHelpWeb,     &TFormMain::MenuHelp, false},
    {&TFormMain::MenuHelpSep1,    "MenuHelpSep1",    caption::MenuSeparator,   &TFormMain::MenuHelp, false},
    {&TFormMain::MenuHelpVersion, "MenuHelpVersion", caption::MenuHelpVersion, &TFormMain::MenuHelp, false},
};
// clang-format on

void BuildMenu(TFormMain& form)
{
    Make(form, form.MainMenu1, "MainMenu1");
    for (const MenuEntry& entry : MenuEntries) {
        // Make stores the new item in the form's member, where later rows find it as their parent:
        // MenuFile is made first, then MenuFileHint is added to it.
        TMenuItem* item = Make(form, form.*entry.item, entry.name);
        item->SetCaption(entry.caption);
        item->SetChecked(entry.checked);
        // Rows without a parent go to the root items of MainMenu1. The order of the rows is
        // therefore the order on screen, both in the bar and within a menu.
        TMenuItem* parent = entry.parent ? form.*entry.parent : form.MainMenu1->Items();
        parent->Add(item);
    }
    form.SetMenu(form.MainMenu1);
}

// Makes the page control and its three sheets. The page builders use the sheets as parents, so
// this has to run before them.
void BuildPages(TFormMain& form)
{
    Place(form, form.PageMain, "PageMain", &form, {0, 0, WindowWidth, WindowHeight});
    // From here on the control fills the form's client area; the bounds given above are just a
    // starting size.
    form.PageMain->SetAlign(alClient);
    struct Page {
        TTabSheet* TFormMain::*sheet;
        const char* name;
        const char* caption;
    };
    constexpr Page pages[] = {
        {&TFormMain::TabMain, "TabMain", caption::TabMain},
        {&TFormMain::TabDrum, "TabDrum", caption::TabDrum},
        {&TFormMain::TabBinary, "TabBinary", caption::TabBinary},
    };
    // The order of the rows decides the order of the tabs: main, drum, binary.
    for (const Page& page : pages) {
        TTabSheet* sheet = Make(form, form.*page.sheet, page.name);
        sheet->SetCaption(page.caption);  // before the tab is made, which takes its width
        sheet->SetPageControl(form.PageMain);
    }
}

// The drum pads are made at start-up on PanelDrum; the strip below chooses their names.
constexpr int DrumStripHeight = 34;
constexpr int DrumListCharacterPixels = 15;

// Needs TabDrum from BuildPages. The strip is aligned to the bottom and keeps its 34 pixels, while
// PanelDrum takes what is left, so its height of 300 is just a start.
void BuildDrumPage(TFormMain& form)
{
    TTabSheet* page = form.TabDrum;
    PlacePanel(form, form.PanelControl, "PanelControl", page, {0, 0, WindowWidth, DrumStripHeight});
    form.PanelControl->SetAlign(alBottom);
    PlacePanel(form, form.PanelDrum, "PanelDrum", page, {0, 0, WindowWidth, 300});
    form.PanelDrum->SetAlign(alClient);

    // The set list widens with the window; the button beside it keeps to the right edge.
    TPanel* strip = form.PanelControl;
    // Across the nominal 635 pixels the list covers 8 to 467 and the button 475 to 625, which
    // leaves 8 pixels between them and 10 at the right.
    Place(form, form.ComboDrumList, "ComboDrumList", strip, {8, 5, 459, 24});
    form.ComboDrumList->SetStyle(csDropDownList);
    // Anchored at both sides the list stretches; the button, anchored at the right without the
    // left, moves instead. Together they keep the gap between them.
    form.ComboDrumList->SetAnchors(akLeft | akTop | akRight);
    SetJapaneseFont(form.ComboDrumList->Font(), DrumListCharacterPixels);
    Place(form, form.ButtonDrumFontSet, "ButtonDrumFontSet", strip, {475, 5, 150, 24});
    form.ButtonDrumFontSet->SetAnchors(akTop | akRight);
    form.ButtonDrumFontSet->SetCaption(caption::ButtonDrumFontSet);
}

// Binary page: the two memos above (placed by the resize handler, here a sensible start),
// the strip of 73 pixels below in three lines, the monitor's controls under the left memo
// and the sender's under the right one.
constexpr int BinaryStripHeight = 73;
constexpr int MemoLabelCharacterPixels = 16;
constexpr int MemoLabelTop = 8;
// The memos are 300 wide, so the left one covers 10 to 310 and the right one 319 to 619. The
// strip's controls start at the same two positions.
constexpr int InputSideLeft = 10;
constexpr int OutputSideLeft = 319;
// Tops of the three button lines, 24 apart. With buttons 22 high the last line ends at 72, inside
// the strip's 73.
constexpr int StripLine[] = {2, 26, 50};
constexpr int StripButtonWidth = 84, StripButtonHeight = 22, StripGap = 4;

// The line is an index into StripLine and has to be 0, 1 or 2. The enabled flag is the state at
// start-up.
void PlaceStripButton(TFormMain& form, TButton*& member, const char* name, const char* text,
                      int left, int line, bool enabled)
{
    Place(form, member, name, form.PanelBinaryControl,
          {left, StripLine[line], StripButtonWidth, StripButtonHeight});
    member->SetCaption(text);
    member->SetEnabled(enabled);
}

// A spin edit that only its arrows change, and its caption wrapped over two lines beside it.
void PlaceSendSetting(TFormMain& form, TSpinEdit*& spin, const char* spinName, int minimum,
                      int maximum, int step, int value, TLabel*& label, const char* labelName,
                      const char* text, int left, int top)
{
    constexpr int SpinWidth = 52, SpinHeight = 22, LabelWidth = 62, LabelHeight = 36;
    // The spin edit is centred on its taller label: (36 - 22) / 2 is 7, so a top of 1 puts the
    // spin edit at 8.
    Place(form, spin, spinName, form.PanelBinaryControl,
          {left, top + (LabelHeight - SpinHeight) / 2, SpinWidth, SpinHeight});
    // The range is set before the value, so that the value is checked against the right limits.
    spin->SetMinValue(minimum);
    spin->SetMaxValue(maximum);
    spin->SetIncrement(step);
    spin->SetValue(value);
    // With typing off, the value moves by whole steps from its start and stays within the range.
    spin->SetEditorEnabled(false);
    Place(form, label, labelName, form.PanelBinaryControl,
          {left + SpinWidth + 2, top, LabelWidth, LabelHeight});
    // Automatic sizing goes off before the text is set; otherwise the label could change its size
    // instead of wrapping inside 62 by 36.
    label->SetAutoSize(false);
    label->SetWordWrap(true);
    label->SetCaption(text);
}

// Both memos start at 31, where their labels end (8 + 23), and end at 271 within the panel's 280.
void PlaceMemo(TFormMain& form, TMemo*& member, const char* name, int left, bool readOnly)
{
    Place(form, member, name, form.PanelBinary, {left, 31, 300, 240});
    member->SetReadOnly(readOnly);
    member->SetScrollBars(ssVertical);
    member->SetWordWrap(true);
}

void PlaceMemoLabel(TFormMain& form, TLabel*& member, const char* name, const char* text, int left)
{
    Place(form, member, name, form.PanelBinary, {left, MemoLabelTop, 120, 23});
    SetJapaneseFont(member->Font(), MemoLabelCharacterPixels);
    member->SetCaption(text);
}

// The two panels come first because the helpers use them as parents: PanelBinary for memos and
// labels, PanelBinaryControl for buttons and settings.
void BuildBinaryPage(TFormMain& form)
{
    TTabSheet* page = form.TabBinary;
    PlacePanel(form, form.PanelBinaryControl, "PanelBinaryControl", page,
               {0, 0, WindowWidth, BinaryStripHeight});
    form.PanelBinaryControl->SetAlign(alBottom);
    PlacePanel(form, form.PanelBinary, "PanelBinary", page, {0, 0, WindowWidth, 280});
    form.PanelBinary->SetAlign(alClient);

    PlaceMemoLabel(form, form.LabelMidiIn, "LabelMidiIn", caption::LabelMidiIn, InputSideLeft);
    PlaceMemo(form, form.MemoMidiIn, "MemoMidiIn", InputSideLeft, true);
    PlaceMemoLabel(form, form.LabelMidiOut, "LabelMidiOut", caption::LabelMidiOut, OutputSideLeft);
    PlaceMemo(form, form.MemoMidiOut, "MemoMidiOut", OutputSideLeft, false);

    // Input side: the port, then what is done with what came in.
    constexpr int in = InputSideLeft;
    // Columns are 88 apart, so the three input columns start at 10, 98 and 186.
    constexpr int inColumn2 = in + StripButtonWidth + StripGap;
    constexpr int inColumn3 = inColumn2 + StripButtonWidth + StripGap;
    // The port list spans all three columns: 3 * 84 + 2 * 4 is 260, so it ends at 270 like the
    // third column's button.
    Place(form, form.ComboMidiInDevice, "ComboMidiInDevice", form.PanelBinaryControl,
          {in, StripLine[0], 3 * StripButtonWidth + 2 * StripGap, StripButtonHeight});
    form.ComboMidiInDevice->SetStyle(csDropDownList);
    // Clear and the two save buttons act on received data and start disabled, as nothing has come
    // in yet.
    PlaceStripButton(form, form.ButtonInClear, "ButtonInClear", caption::Clear, in, 1, false);
    PlaceStripButton(form, form.ButtonInSaveBinary, "ButtonInSaveBinary", caption::SaveBinary,
                     inColumn2, 1, false);
    PlaceStripButton(form, form.ButtonInSaveText, "ButtonInSaveText", caption::SaveText, inColumn3,
                     1, false);
    PlaceStripButton(form, form.ButtonBinaryFontSet, "ButtonBinaryFontSet",
                     caption::ButtonBinaryFontSet, in, 2, true);

    // Output side: send and clear, the binary file, the text file, then the send settings.
    constexpr int out = OutputSideLeft;
    constexpr int outColumn2 = out + StripButtonWidth + StripGap;
    // The second output column covers 407 to 491, and a double gap puts the settings at 499. Their
    // labels then end at 499 + 54 + 62 = 615.
    constexpr int settingsLeft = outColumn2 + StripButtonWidth + 2 * StripGap;
    PlaceStripButton(form, form.ButtonSend, "ButtonSend", caption::ButtonSend, out, 0, false);
    PlaceStripButton(form, form.ButtonOutClear, "ButtonOutClear", caption::Clear, outColumn2, 0,
                     false);
    // Loading needs no text in the memo, so the load buttons start enabled, while send, clear and
    // save start disabled.
    PlaceStripButton(form, form.ButtonOutLoadBinary, "ButtonOutLoadBinary", caption::LoadBinary,
                     out, 1, true);
    PlaceStripButton(form, form.ButtonOutSaveBinary, "ButtonOutSaveBinary", caption::SaveBinary,
                     outColumn2, 1, false);
    PlaceStripButton(form, form.ButtonOutLoadText, "ButtonOutLoadText", caption::LoadText, out, 2,
                     true);
    PlaceStripButton(form, form.ButtonOutSaveText, "ButtonOutSaveText", caption::SaveText,
                     outColumn2, 2, false);
    // The start of 100 equals the interval given to TimerMidiOut below; change the two together.
    PlaceSendSetting(form, form.SpinEditInterval, "SpinEditInterval", 5, 500, 5, 100,
                     form.LabelInterval, "LabelInterval", caption::LabelInterval, settingsLeft, 1);
    // The start of 1024 is a multiple of the step of 128, so the arrows reach both limits exactly.
    PlaceSendSetting(form, form.SpinEditPacketSize, "SpinEditPacketSize", 128, 2048, 128, 1024,
                     form.LabelPacketSize, "LabelPacketSize", caption::LabelPacketSize,
                     settingsLeft, 37);  // two two-line labels fill the strip's height
}

void BuildComponentsWithoutWindow(TFormMain& form)
{
    // Zero clears all the option flags, including those the dialog has by default.
    Make(form, form.FontDialog, "FontDialog")->Options = 0;
    Make(form, form.ColorDialog, "ColorDialog");
    Make(form, form.OpenDialog, "OpenDialog")->Options =
        ofHideReadOnly | ofPathMustExist | ofFileMustExist | ofEnableSizing;
    // The name may be that of a new file, so no existing file is demanded; an existing one leads
    // to an overwrite question.
    Make(form, form.SaveDialog, "SaveDialog")->Options =
        ofOverwritePrompt | ofHideReadOnly | ofEnableSizing;
    Make(form, form.TimerMidiOut, "TimerMidiOut");
    // Disabled here, so that the timer does not tick before something starts it.
    form.TimerMidiOut->SetEnabled(false);
    form.TimerMidiOut->SetInterval(100);
}

// Connects the window, menu, page control and drum strip to the form's methods. The components
// have to exist already, because their members are dereferenced here.
void BindWindow(TFormMain& form)
{
    // The lambdas copy this pointer, so they stay valid after the function returns for as long as
    // the form lives.
    TFormMain* f = &form;
    form.OnCreate = [f](TObject* s) { f->FormCreate(s); };
    form.OnClose = [f](TObject* s, TCloseAction& action) { f->FormClose(s, action); };
    form.OnDestroy = [f](TObject* s) { f->FormDestroy(s); };
    form.OnResize = [f](TObject* s) { f->FormResize(s); };
    // The key is passed on by reference, so a change made by the handler reaches the caller.
    form.OnKeyDown = [f](TObject* s, uint16_t& key, TShiftState shift) { f->FormKeyDown(s, key, shift); };
    form.OnKeyUp = [f](TObject* s, uint16_t& key, TShiftState shift) { f->FormKeyUp(s, key, shift); };
    // The items that head a menu, and the separator, get no click handler here.
    form.MenuFileHint->OnClick = [f](TObject* s) { f->MenuFileHintClick(s); };
    form.MenuFileExit->OnClick = [f](TObject* s) { f->MenuFileExitClick(s); };
    form.MenuHelpReadMe->OnClick = [f](TObject* s) { f->MenuHelpReadMeClick(s); };
    form.MenuHelpWeb->OnClick = [f](TObject* s) { f->MenuHelpWebClick(s); };
    form.MenuHelpVersion->OnClick = [f](TObject* s) { f->MenuHelpVersionClick(s); };
    form.PageMain->OnChange = [f](TObject* s) { f->PageMainChange(s); };
    form.ComboDrumList->OnChange = [f](TObject* s) { f->ComboDrumListChange(s); };
    form.ButtonDrumFontSet->OnClick = [f](TObject* s) { f->ButtonDrumFontSetClick(s); };
}

// The binary page: the monitor on the left, the hex sender on the right.
void BindBinaryPage(TFormMain& form)
{
    TFormMain* f = &form;
    form.ComboMidiInDevice->OnChange = [f](TObject* s) { f->ComboMidiInDeviceChange(s); };
    form.MemoMidiIn->OnChange = [f](TObject* s) { f->MemoMidiInChange(s); };
    form.ButtonInClear->OnClick = [f](TObject* s) { f->ButtonInClearClick(s); };
    form.ButtonInSaveBinary->OnClick = [f](TObject* s) { f->ButtonInSaveBinaryClick(s); };
    form.ButtonInSaveText->OnClick = [f](TObject* s) { f->ButtonInSaveTextClick(s); };
    form.ButtonBinaryFontSet->OnClick = [f](TObject* s) { f->ButtonBinaryFontSetClick(s); };
    form.MemoMidiOut->OnChange = [f](TObject* s) { f->MemoMidiOutChange(s); };
    form.ButtonSend->OnClick = [f](TObject* s) { f->ButtonSendClick(s); };
    form.ButtonOutClear->OnClick = [f](TObject* s) { f->ButtonOutClearClick(s); };
    form.ButtonOutLoadBinary->OnClick = [f](TObject* s) { f->ButtonOutLoadBinaryClick(s); };
    form.ButtonOutSaveBinary->OnClick = [f](TObject* s) { f->ButtonOutSaveBinaryClick(s); };
    form.ButtonOutLoadText->OnClick = [f](TObject* s) { f->ButtonOutLoadTextClick(s); };
    form.ButtonOutSaveText->OnClick = [f](TObject* s) { f->ButtonOutSaveTextClick(s); };
    form.SpinEditInterval->OnChange = [f](TObject* s) { f->SpinEditIntervalChange(s); };
    // Both send settings share one handler, so a change to either runs the same code.
    form.SpinEditPacketSize->OnChange = [f](TObject* s) { f->SpinEditIntervalChange(s); };
    form.TimerMidiOut->OnTimer = [f](TObject* s) { f->TimerMidiOutTimer(s); };
}

}  // namespace

// Each builder needs what the earlier ones made: the pages need their sheets, and the bindings
// need the controls.
void BuildFormMainLayout(TFormMain& form)
{
    BuildWindow(form);
    BuildMenu(form);
    BuildPages(form);
    BuildMainPage(form);
    BuildDrumPage(form);
    BuildBinaryPage(form);
    BuildComponentsWithoutWindow(form);
    // The start-up shows the main page; until then the layout leaves the binary page on top.
    form.PageMain->SetActivePage(form.TabBinary);

    // Binding after SetActivePage means that choosing the page above does not run PageMainChange.
    BindWindow(form);
    BindMainPage(form);
    BindBinaryPage(form);
}

// The layout runs once the TForm base is constructed, so the component members are filled when the
// constructor returns.
TFormMain::TFormMain(TComponent* AOwner) : TForm(AOwner) { BuildFormMainLayout(*this); }
