// The main page: channel and program on the left; the keyboard, the note parameters and
// the first controllers in the middle; the other controllers, the switches, the registered
// parameters and the synth-wide buttons on the right.
#include <array>

#include "resources/FormMainCaptions.h"
#include "resources/FormMainLayout.h"

namespace {

using namespace layout;

// Every row of a column is one line high; a line holds a name, a slider and a value.
// The page is 633 by 386 pixels at the default window size.
constexpr int PageMargin = 3;
constexpr int PageTop = 4;
constexpr int LinePitch = 25;
// 4 above, 17 of content and 4 below add up to the pitch of 25.
constexpr int LineContentTop = 4;    // labels and sliders sit in the middle of their line
constexpr int LineContentHeight = 17;
constexpr int ValueWidth = 34;       // "-8192" with some room
// Used between columns as well as between the parts of one row.
constexpr int Gap = 4;

// Horizontal measures of a column, from which the parts of a row are derived. The value is fixed
// to the right edge, the name to the left, and the slider gets the rest. In the middle column
// (left 87, width 253, name 96) the slider starts at 187, the value at 306, and the slider is 306
// - 4 - 187 = 115 wide.
struct Column {
    int left, width, nameWidth;
    constexpr int Right() const { return left + width; }
    constexpr int SliderLeft() const { return left + nameWidth + Gap; }
    constexpr int ValueLeft() const { return Right() - ValueWidth; }
    // A wider name or value shortens the slider by as much; the column's width does not change.
    constexpr int SliderWidth() const { return ValueLeft() - Gap - SliderLeft(); }
};

// The keyboard takes the middle column's first four lines.
constexpr int KeyboardWidth = 253, KeyboardHeight = 86;
constexpr int FirstMiddleLine = 4;

// The left column is as wide as "0～127" with its radio button needs, the middle one as
// the keyboard, the right one as the row of four switches.
constexpr Column LeftColumn{PageMargin, 80, 80};
// Starts at 3 + 80 + 4 = 87 and ends at 340. The left column's name width equals its whole width,
// as it holds no slider rows.
constexpr Column MiddleColumn{LeftColumn.Right() + Gap, KeyboardWidth, 96};
// Starts at 344 and ends at 630, which leaves the same margin of 3 on the page's 633 as at the
// left.
constexpr Column RightColumn{MiddleColumn.Right() + Gap, 286, 120};

constexpr int LineTop(int line) { return PageTop + line * LinePitch; }

enum class Side { Middle, Right };
// Returning a reference is fine because both columns are constants at namespace scope.
constexpr const Column& ColumnOf(Side side) { return side == Side::Middle ? MiddleColumn : RightColumn; }

using Handler = void (TFormMain::*)(TObject*);
using MouseHandler = void (TFormMain::*)(TObject*, TMouseButton, TShiftState, int, int);

// The rows of a name label, a scroll bar and a right-aligned value label showing its position.
struct SliderRow {
    // A row describes a whole group of three controls. BuildSliderRows makes them from it and
    // BindMainPage connects them from it, so a new row is both placed and bound without further
    // code, apart from its place in SetTabOrder.
    Side side;
    // Has to be free in its column. The pitch bend, the aftertouch rows and the switches take
    // lines that are not in this table.
    int line;
    TLabel* TFormMain::*name;
    // The component's own name, as opposed to the caption, which is the text shown.
    const char* nameName;
    const char* caption;
    TScrollBar* TFormMain::*slider;
    const char* sliderName;
    // The start has to lie between minimum and maximum. The page is the step of a click beside the
    // thumb; arrow steps are 1 in all rows.
    int minimum, maximum, start, page;
    TLabel* TFormMain::*value;
    const char* valueName;
    Handler onChange;
    Handler onNameDblClick;   // puts the default back
    Handler onValueDblClick;  // sends the value again; none for the note parameters
};

using F = TFormMain;
// clang-format off
constexpr SliderRow SliderRows[] = {
    // note parameters, under the pitch bend
    {Side::Middle, 5, &F::LabelTranspose, "LabelTranspose", caption::LabelTranspose,
     &F::ScrollBarTranspose, "ScrollBarTranspose", -60, 50, 0, 12,
     &F::LabelTransposeValue, "LabelTransposeValue",
     &F::ScrollBarTransposeChange, &F::LabelTransposeDblClick, nullptr},
    {Side::Middle, 6, &F::LabelOnVelocity, "LabelOnVelocity", caption::LabelOnVelocity,
     &F::ScrollBarOnVelocity, "ScrollBarOnVelocity", 0, 127, 120, 10,
     &F::LabelOnVelocityValue, "LabelOnVelocityValue",
     &F::ScrollBarOnVelocityChange, &F::LabelOnVelocityDblClick, nullptr},
    {Side::Middle, 7, &F::LabelOffVelocity, "LabelOffVelocity", caption::LabelOffVelocity,
     &F::ScrollBarOffVelocity, "ScrollBarOffVelocity", 0, 127, 40, 10,
     &F::LabelOffVelocityValue, "LabelOffVelocityValue",
     &F::ScrollBarOffVelocityChange, &F::LabelOffVelocityDblClick, nullptr},
    // controllers, under the two aftertouch rows (lines 8 and 9)
    {Side::Middle, 10, &F::LabelModulation, "LabelModulation", caption::LabelModulation,
     &F::ScrollBarModulation, "ScrollBarModulation", 0, 127, 0, 10,
     &F::LabelModulationValue, "LabelModulationValue",
     &F::ScrollBarModulationChange, &F::LabelModulationDblClick, &F::LabelModulationValueDblClick},
    {Side::Middle, 11, &F::LabelBreath, "LabelBreath", caption::LabelBreath,
     &F::ScrollBarBreath, "ScrollBarBreath", 0, 127, 0, 10,
     &F::LabelBreathValue, "LabelBreathValue",
     &F::ScrollBarBreathChange, &F::LabelBreathDblClick, &F::LabelBreathValueDblClick},
    {Side::Middle, 12, &F::LabelFoot, "LabelFoot", caption::LabelFoot,
     &F::ScrollBarFoot, "ScrollBarFoot", 0, 127, 0, 10,
     &F::LabelFootValue, "LabelFootValue",
     &F::ScrollBarFootChange, &F::LabelFootDblClick, &F::LabelFootValueDblClick},
    // the portamento switch stands left of this row's name
    {Side::Middle, 13, &F::LabelPortamento, "LabelPortamento", caption::LabelPortamento,
     &F::ScrollBarPortamentoTime, "ScrollBarPortamentoTime", 0, 127, 0, 10,
     &F::LabelPortamentoTimeValue, "LabelPortamentoTimeValue",
     &F::ScrollBarPortamentoTimeChange, &F::LabelPortamentoDblClick, &F::LabelPortamentoTimeValueDblClick},
    {Side::Right, 0, &F::LabelVolume, "LabelVolume", caption::LabelVolume,
     &F::ScrollBarVolume, "ScrollBarVolume", 0, 127, 100, 10,
     &F::LabelVolumeValue, "LabelVolumeValue",
     &F::ScrollBarVolumeChange, &F::LabelVolumeDblClick, &F::LabelVolumeValueDblClick},
    {Side::Right, 1, &F::LabelExpression, "LabelExpression", caption::LabelExpression,
     &F::ScrollBarExpression, "ScrollBarExpression", 0, 127, 127, 10,
     &F::LabelExpressionValue, "LabelExpressionValue",
     &F::ScrollBarExpressionChange, &F::LabelExpressionDblClick, &F::LabelExpressionValueDblClick},
    {Side::Right, 2, &F::LabelPanpot, "LabelPanpot", caption::LabelPanpot,
     &F::ScrollBarPanpot, "ScrollBarPanpot", 0, 127, 64, 10,
     &F::LabelPanpotValue, "LabelPanpotValue",
     &F::ScrollBarPanpotChange, &F::LabelPanpotDblClick, &F::LabelPanpotValueDblClick},
    {Side::Right, 3, &F::LabelEffect1, "LabelEffect1", caption::LabelEffect1,
     &F::ScrollBarEffect1, "ScrollBarEffect1", 0, 127, 40, 10,
     &F::LabelEffect1Value, "LabelEffect1Value",
     &F::ScrollBarEffect1Change, &F::LabelEffect1DblClick, &F::LabelEffect1ValueDblClick},
    {Side::Right, 4, &F::LabelEffect3, "LabelEffect3", caption::LabelEffect3,
     &F::ScrollBarEffect3, "ScrollBarEffect3", 0, 127, 0, 10,
     &F::LabelEffect3Value, "LabelEffect3Value",
     &F::ScrollBarEffect3Change, &F::LabelEffect3DblClick, &F::LabelEffect3ValueDblClick},
    {Side::Right, 5, &F::LabelEffect4, "LabelEffect4", caption::LabelEffect4,
     &F::ScrollBarEffect4, "ScrollBarEffect4", 0, 127, 0, 10,
     &F::LabelEffect4Value, "LabelEffect4Value",
     &F::ScrollBarEffect4Change, &F::LabelEffect4DblClick, &F::LabelEffect4ValueDblClick},
    // line 6 holds the switches
    {Side::Right, 7, &F::LabelPitchBendRange, "LabelPitchBendRange", caption::LabelPitchBendRange,
     &F::ScrollBarPitchBendRange, "ScrollBarPitchBendRange", 0, 24, 2, 10,
     &F::LabelPitchBendRangeValue, "LabelPitchBendRangeValue",
     &F::ScrollBarPitchBendRangeChange, &F::LabelPitchBendRangeDblClick, &F::LabelPitchBendRangeValueDblClick},
    {Side::Right, 8, &F::LabelMasterFineTune, "LabelMasterFineTune", caption::LabelMasterFineTune,
     &F::ScrollBarMasterFineTune, "ScrollBarMasterFineTune", -8192, 8192, 0, 10,
     &F::LabelmasterFineTuneValue, "LabelmasterFineTuneValue",
     &F::ScrollBarMasterFineTuneChange, &F::LabelMasterFineTuneDblClick, &F::LabelmasterFineTuneValueDblClick},
    {Side::Right, 9, &F::LabelMasterCoarseTune, "LabelMasterCoarseTune", caption::LabelMasterCoarseTune,
     &F::ScrollBarMasterCoarseTune, "ScrollBarMasterCoarseTune", -64, 64, 0, 12,
     &F::LabelMasterCoarseTuneValue, "LabelMasterCoarseTuneValue",
     &F::ScrollBarMasterCoarseTuneChange, &F::LabelMasterCoarseTuneDblClick, &F::LabelMasterCoarseTuneValueDblClick},
};
// clang-format on

// The aftertouch rows: a button in place of the name; its amount starts at 40.
struct PressureRow {
    // A line of the middle column, in which both of these rows stand.
    int line;
    TButton* TFormMain::*button;
    const char* buttonName;
    const char* caption;
    TScrollBar* TFormMain::*slider;
    const char* sliderName;
    TLabel* TFormMain::*value;
    const char* valueName;
    // Both have to be set, because BindMainPage assigns them without a null check.
    MouseHandler onPress, onRelease;  // the button's only events: no click, no keys
    Handler onChange;
    Handler onValueDblClick;
};

// clang-format off
constexpr PressureRow PressureRows[] = {
    {8, &F::ButtonChannelPressure, "ButtonChannelPressure", caption::ButtonChannelPressure,
     &F::ScrollBarChannelPressure, "ScrollBarChannelPressure",
     &F::LabelChannelPressureValue, "LabelChannelPressureValue",
     &F::ButtonChannelPressureMouseDown, &F::ButtonChannelPressureMouseUp,
     &F::ScrollBarChannelPressureChange, &F::LabelChannelPressureValueDblClick},
    {9, &F::ButtonPolyPressure, "ButtonPolyPressure", caption::ButtonPolyPressure,
     &F::ScrollBarPolyPressure, "ScrollBarPolyPressure",
     &F::LabelPolyPressureValue, "LabelPolyPressureValue",
     &F::ButtonPolyPressureMouseDown, &F::ButtonPolyPressureMouseUp,
     &F::ScrollBarPolyPressureChange, &F::LabelPolyPressureValueDblClick},
};
// clang-format on
constexpr int PressureStart = 40, PressurePage = 10, PressureMaximum = 127;

// Place of a name in its line. An indent moves the left edge but keeps the right one: 20 in the
// middle column gives left 107 and width 76, which still ends at 183, before the slider at 187.
Bounds NameBounds(const Column& column, int line, int indent = 0)
{
    return {column.left + indent, LineTop(line) + LineContentTop, column.nameWidth - indent,
            LineContentHeight};
}

// Takes finished bounds instead of a line number, because the program's label stands in the left
// column, which does not follow the line grid.
void PlaceName(TFormMain& form, TLabel*& member, const char* name, const char* text, Bounds bounds)
{
    Place(form, member, name, form.TabMain, bounds);
    member->SetCaption(text);
}

// A value label keeps its width whatever it shows, its digits against the right edge.
void PlaceValue(TFormMain& form, TLabel*& member, const char* name, const Column& column, int line,
                int start)
{
    Place(form, member, name, form.TabMain,
          {column.ValueLeft(), LineTop(line) + LineContentTop, ValueWidth, LineContentHeight});
    // Has to be off before the caption is set: a label that fits itself to its text would lose the
    // width that right alignment needs.
    member->SetAutoSize(false);
    member->SetAlignment(taRightJustify);
    // Written here because no change handler is bound yet that could show the slider's start.
    member->SetCaption(IntToStr(start));
}

// Makes a horizontal scroll bar between the name and the value of its line. Its change handler is
// bound later, so setting the position here runs nothing.
void PlaceSlider(TFormMain& form, TScrollBar*& member, const char* name, const Column& column,
                 int line, int minimum, int maximum, int start, int page)
{
    Place(form, member, name, form.TabMain,
          {column.SliderLeft(), LineTop(line) + LineContentTop, column.SliderWidth(),
           LineContentHeight});
    member->SetKind(sbHorizontal);
    member->SetMin(minimum);  // the range first, so that the position is not clamped
    member->SetMax(maximum);
    member->SetPosition(start);
    member->SetSmallChange(1);
    // The page step differs by row: 12 for transpose and coarse tune, 10 for the others.
    member->SetLargeChange(page);
}

// Makes the three controls of each row. Slider and value label get the same start, so they agree
// before the first change event.
void BuildSliderRows(TFormMain& form)
{
    for (const SliderRow& row : SliderRows) {
        const Column& column = ColumnOf(row.side);
        PlaceName(form, form.*row.name, row.nameName, row.caption, NameBounds(column, row.line));
        PlaceSlider(form, form.*row.slider, row.sliderName, column, row.line, row.minimum,
                    row.maximum, row.start, row.page);
        PlaceValue(form, form.*row.value, row.valueName, column, row.line, row.start);
    }
}

// Same geometry as a slider row, but a button fills the name's place and the range and start are
// shared constants.
void BuildPressureRows(TFormMain& form)
{
    constexpr int ButtonHeight = LinePitch - 2;
    for (const PressureRow& row : PressureRows) {
        TButton* button = Place(form, form.*row.button, row.buttonName, form.TabMain,
                                {MiddleColumn.left, LineTop(row.line) + 1, MiddleColumn.nameWidth,
                                 ButtonHeight});
        button->SetCaption(row.caption);
        // The sliders beside the buttons stay reachable with the Tab key; SetTabOrder lists them
        // and not the buttons.
        button->SetTabStop(false);  // only the mouse plays aftertouch
        PlaceSlider(form, form.*row.slider, row.sliderName, MiddleColumn, row.line, 0,
                    PressureMaximum, PressureStart, PressurePage);
        PlaceValue(form, form.*row.value, row.valueName, MiddleColumn, row.line, PressureStart);
    }
}

constexpr int SwitchBoxSize = 18;

// Has to run after BuildSliderRows, which makes LabelPortamento; here that label is moved to make
// room for the box.
void BuildPortamentoSwitch(TFormMain& form)
{
    // Has to equal the line of the portamento row in SliderRows, or box and slider would stand on
    // different lines.
    const int line = 13;
    Place(form, form.CheckPortamento, "CheckPortamento", form.TabMain,
          {MiddleColumn.left, LineTop(line) + LineContentTop, SwitchBoxSize, LineContentHeight});
    // The text comes from the row's label. That label moves from 87 to 107 and narrows from 96 to
    // 76, so its right edge stays at 183.
    form.CheckPortamento->SetCaption("");
    // its row's name stands right of the box
    form.LabelPortamento->SetBounds(MiddleColumn.left + SwitchBoxSize + 2,
                                    LineTop(line) + LineContentTop,
                                    MiddleColumn.nameWidth - SwitchBoxSize - 2, LineContentHeight);
}

// Four check boxes of different widths side by side, each starting where the one before it ended
// plus the gap.
void BuildSwitchRow(TFormMain& form)
{
    struct Switch {
        TCheckBox* TFormMain::*box;
        const char* name;
        const char* caption;
        int width;
    };
    constexpr Switch switches[] = {
        {&F::CheckHold1, "CheckHold1", caption::CheckHold1, 78},
        {&F::CheckSostenuto, "CheckSostenuto", caption::CheckSostenuto, 95},
        {&F::CheckSoft, "CheckSoft", caption::CheckSoft, 59},
        {&F::CheckMono, "CheckMono", caption::CheckMono, 47},
    };
    constexpr int SwitchGap = 2;
    // The line that SliderRows leaves free in the right column.
    const int line = 6;
    // Runs over 344, 424, 521 and 582. The last box ends at 629, one pixel inside the column, so
    // wider captions would need a wider column.
    int left = RightColumn.left;
    for (const Switch& s : switches) {
        Place(form, form.*s.box, s.name, form.TabMain,
              {left, LineTop(line) + LineContentTop, s.width, LineContentHeight + 1});
        (form.*s.box)->SetCaption(s.caption);
        left += s.width + SwitchGap;
    }
}

void BuildKeyboardAndPitchBend(TFormMain& form)
{
    // The keys are made at start-up; the panel takes their size.
    PlacePanel(form, form.PanelNote, "PanelNote", form.TabMain,
               {MiddleColumn.left, PageTop, KeyboardWidth, KeyboardHeight});
    // Without the bevel the panel adds no border around the keys.
    form.PanelNote->SetBevelOuter(bvNone);
    // The bounds above are provisional: with automatic sizing the keys decide the panel's size.
    form.PanelNote->SetAutoSize(true);
    // The Tab key passes over the keyboard panel.
    form.PanelNote->SetTabStop(false);

    const int line = FirstMiddleLine;
    PlaceName(form, form.LabelPitchBend, "LabelPitchBend", caption::LabelPitchBend,
              NameBounds(MiddleColumn, line));
    // The bar takes the full height of the line, not just the 17 pixels of a scroll bar, and the
    // same width as the sliders below it.
    TTrackBar* bar = Place(form, form.TrackBarPitchBend, "TrackBarPitchBend", form.TabMain,
                           {MiddleColumn.SliderLeft(), LineTop(line), MiddleColumn.SliderWidth(),
                            LinePitch});
    bar->SetOrientation(trHorizontal);
    // The range comes before the position, as in PlaceSlider; 0 in the middle means no bend.
    bar->SetMin(-8192);
    bar->SetMax(8192);
    bar->SetLineSize(1);
    bar->SetPageSize(100);
    // With manual ticks the bar does not draw a mark for each of its thousands of positions.
    bar->SetTickStyle(tsManual);
    bar->SetTickMarks(tmBottomRight);
    bar->SetPosition(0);
    PlaceValue(form, form.LabelPitchBendValue, "LabelPitchBendValue", MiddleColumn, line, 0);
}

// Channel above; the program's number and how it is counted below.
constexpr int ChannelGroupHeight = 262;
// The group starts at 318 and ends at 376, inside the page's 386.
constexpr int ProgramRangeHeight = 58;

// Stacks the left column from top to bottom, with a running top in place of the line grid, because
// the groups have their own heights.
void BuildChannelAndProgram(TFormMain& form)
{
    const int left = LeftColumn.left, width = LeftColumn.width;
    Place(form, form.RadioChannel, "RadioChannel", form.TabMain,
          {left, PageTop, width, ChannelGroupHeight});
    form.RadioChannel->SetCaption(caption::RadioChannel);
    form.RadioChannel->SetColumns(1);
    // The texts run from 1 to 16 but the item indexes from 0 to 15, so channel 10 is index 9.
    for (int channel = 1; channel <= 16; ++channel) form.RadioChannel->Items()->Add(IntToStr(channel));
    form.RadioChannel->SetItemIndex(-1);  // the start-up chooses the saved channel

    // The group ends at 266, so the label goes to 272, the spin edit to 290 and the range group to
    // 318. A change in one height moves all that follows.
    int top = PageTop + ChannelGroupHeight + 6;
    PlaceName(form, form.LabelProgram, "LabelProgram", caption::LabelProgram,
              {left, top, width, LineContentHeight});
    top += LineContentHeight + 1;
    Place(form, form.SpinEditProgram, "SpinEditProgram", form.TabMain, {left, top, width, 22});
    // The spin edit starts out counting from 0, the 128 program numbers of MIDI.
    form.SpinEditProgram->SetMinValue(0);
    form.SpinEditProgram->SetMaxValue(127);
    form.SpinEditProgram->SetIncrement(1);
    form.SpinEditProgram->SetValue(0);
    // Unlike the device ID, the program number can be typed as well as stepped.
    form.SpinEditProgram->SetEditorEnabled(true);
    top += 22 + 6;
    Place(form, form.RadioProgramRange, "RadioProgramRange", form.TabMain,
          {left, top, width, ProgramRangeHeight});
    form.RadioProgramRange->SetCaption(caption::RadioProgramRange);
    form.RadioProgramRange->SetColumns(1);
    form.RadioProgramRange->Items()->Add(caption::ProgramRangeFromZero);
    form.RadioProgramRange->Items()->Add(caption::ProgramRangeFromOne);
    form.RadioProgramRange->SetItemIndex(-1);  // the start-up chooses the saved display
}

// Under the right column: the buttons in two columns, the device ID under GS reset.
void BuildSynthButtons(TFormMain& form)
{
    constexpr int ButtonHeight = 24, ButtonPitch = 28;
    constexpr int WideWidth = 164;
    // The narrow column starts at 344 + 164 + 4 = 512 and is 118 wide, so it ends at 630 with the
    // rest of the right column.
    constexpr int NarrowLeft = RightColumn.left + WideWidth + Gap;
    constexpr int NarrowWidth = RightColumn.width - WideWidth - Gap;
    const int top = LineTop(10) + 6;
    struct ActionButton {
        TButton* TFormMain::*button;
        const char* name;
        const char* caption;
        // The place counts rows from 0 within the button's own column, so the order of the table
        // does not matter for the position. Place 1 is at 260 + 28 = 288.
        int left, width, place;
    };
    constexpr ActionButton buttons[] = {
        {&F::ButtonSendAll, "ButtonSendAll", caption::ButtonSendAll, RightColumn.left, WideWidth, 0},
        {&F::ButtonDefault, "ButtonDefault", caption::ButtonDefault, RightColumn.left, WideWidth, 1},
        {&F::ButtonAllNoteOff, "ButtonAllNoteOff", caption::ButtonAllNoteOff, RightColumn.left, WideWidth, 2},
        {&F::ButtonGsReset, "ButtonGsReset", caption::ButtonGsReset, NarrowLeft, NarrowWidth, 1},
        {&F::ButtonGmSystemOn, "ButtonGmSystemOn", caption::ButtonGmSystemOn, NarrowLeft, NarrowWidth, 0},
    };
    for (const ActionButton& b : buttons) {
        Place(form, form.*b.button, b.name, form.TabMain,
              {b.left, top + b.place * ButtonPitch, b.width, ButtonHeight});
        (form.*b.button)->SetCaption(b.caption);
    }

    // The spin edit gets what the label leaves: 118 - 64 - 4 is 50.
    constexpr int LabelWidth = 64, LabelHeight = 36, SpinWidth = NarrowWidth - LabelWidth - Gap;
    // The third button row, 316. It is free in the narrow column because the two buttons there use
    // places 0 and 1.
    const int idTop = top + 2 * ButtonPitch;
    Place(form, form.LabelDeviceID, "LabelDeviceID", form.TabMain,
          {NarrowLeft, idTop, LabelWidth, LabelHeight});
    form.LabelDeviceID->SetAutoSize(false);
    form.LabelDeviceID->SetWordWrap(true);
    form.LabelDeviceID->SetCaption(caption::LabelDeviceID);
    // Centred on the two-line label, (36 - 22) / 2 = 7 pixels below its top.
    Place(form, form.SpinEditDeviceID, "SpinEditDeviceID", form.TabMain,
          {NarrowLeft + LabelWidth + Gap, idTop + (LabelHeight - 22) / 2, SpinWidth, 22});
    // Range first, then the value, so that 17 is checked against 1 to 32.
    form.SpinEditDeviceID->SetMinValue(1);
    form.SpinEditDeviceID->SetMaxValue(32);
    form.SpinEditDeviceID->SetIncrement(1);
    form.SpinEditDeviceID->SetValue(17);
    form.SpinEditDeviceID->SetEditorEnabled(false);  // only the arrows change it
}

// The keyboard order: channel and note controls, the controller panel, then the buttons.
void SetTabOrder(TFormMain& form)
{
    // The size has to match the list. A longer list does not compile, but a shorter one leaves
    // null pointers at the end, which the loop below would dereference. The controls all have to
    // exist by now.
    const std::array<TWinControl*, 33> order = {
        form.RadioChannel, form.SpinEditProgram, form.RadioProgramRange, form.TrackBarPitchBend,
        form.ScrollBarTranspose, form.ScrollBarOnVelocity, form.ScrollBarOffVelocity,
        form.ScrollBarChannelPressure, form.ScrollBarPolyPressure, form.ScrollBarModulation,
        form.ScrollBarBreath, form.ScrollBarFoot, form.CheckPortamento,
        form.ScrollBarPortamentoTime, form.ScrollBarVolume, form.ScrollBarExpression,
        form.ScrollBarPanpot, form.ScrollBarEffect1, form.ScrollBarEffect3, form.ScrollBarEffect4,
        form.CheckHold1, form.CheckSostenuto, form.CheckSoft, form.CheckMono,
        form.ScrollBarPitchBendRange, form.ScrollBarMasterFineTune,
        form.ScrollBarMasterCoarseTune, form.ButtonSendAll, form.ButtonDefault,
        form.ButtonAllNoteOff, form.ButtonGsReset, form.ButtonGmSystemOn, form.SpinEditDeviceID,
    };
    // Goes upwards from 0, because in the VCL giving a control a tab position shifts its siblings;
    // in this order the positions already given stay as they are.
    for (size_t i = 0; i < order.size(); ++i) order[i]->SetTabOrder(int(i));
}

// A right-button press on these plays the test note until the button is released.
void BindTestNote(TFormMain& form, TControl* control)
{
    // Replaces both mouse handlers of the control, so it must not be used on one with its own
    // press and release, such as the aftertouch buttons. All mouse buttons are passed on; nothing
    // is filtered here.
    TFormMain* f = &form;
    control->OnMouseDown = [f](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        f->TabMainMouseDown(s, b, sh, x, y);
    };
    control->OnMouseUp = [f](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        f->TabMainMouseUp(s, b, sh, x, y);
    };
}

}  // namespace

// The order matters in two places: the portamento switch moves a label that the slider rows make,
// and the tab order needs all the controls it lists.
void layout::BuildMainPage(TFormMain& form)
{
    BuildChannelAndProgram(form);
    BuildKeyboardAndPitchBend(form);
    BuildSliderRows(form);
    BuildPressureRows(form);
    BuildPortamentoSwitch(form);
    BuildSwitchRow(form);
    BuildSynthButtons(form);
    SetTabOrder(form);
}

// Connects the controls of the main page after they have all been built and given their starts.
// Single controls are bound by name, the row tables in loops, and the test note last.
void layout::BindMainPage(TFormMain& form)
{
    TFormMain* f = &form;
    form.RadioChannel->OnClick = [f](TObject* s) { f->RadioChannelClick(s); };
    form.RadioProgramRange->OnClick = [f](TObject* s) { f->RadioProgramRangeClick(s); };
    form.SpinEditProgram->OnChange = [f](TObject* s) { f->SpinEditProgramChange(s); };
    // A single click on this label, whereas the slider names and the pitch bend label react to a
    // double click.
    form.LabelProgram->OnClick = [f](TObject* s) { f->LabelProgramClick(s); };
    form.TrackBarPitchBend->OnChange = [f](TObject* s) { f->TrackBarPitchBendChange(s); };
    form.SpinEditProgram->OnClick = [f](TObject* s) { f->SpinEditProgramClick(s); };
    form.SpinEditProgram->OnDblClick = [f](TObject* s) { f->SpinEditProgramDblClick(s); };
    form.SpinEditProgram->OnKeyDown = [f](TObject* s, uint16_t& key, TShiftState shift) {
        f->SpinEditProgramKeyDown(s, key, shift);
    };
    form.LabelPitchBend->OnDblClick = [f](TObject* s) { f->LabelPitchBendDblClick(s); };
    // A null handler leaves the event unset; calling through a null member pointer would be
    // undefined. The note parameters use this for their value labels. The event is a reference
    // used right away, while form and handler are copied into the stored lambda.
    const auto bind = [f](TNotifyEvent& event, Handler handler) {
        if (handler) event = [f, handler](TObject* s) { (f->*handler)(s); };
    };
    // Has no null check, unlike bind, so both mouse handlers of a row have to be given.
    const auto bindMouse = [f](TMouseEvent& event, MouseHandler handler) {
        event = [f, handler](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
            (f->*handler)(s, b, sh, x, y);
        };
    };
    // Walks the same table that made the controls, so the pointers read here were filled by
    // BuildSliderRows.
    for (const SliderRow& row : SliderRows) {
        bind((form.*row.slider)->OnChange, row.onChange);
        bind((form.*row.name)->OnDblClick, row.onNameDblClick);
        bind((form.*row.value)->OnDblClick, row.onValueDblClick);
    }
    for (const PressureRow& row : PressureRows) {
        // Press and release come as a pair, so that a handler can start the aftertouch and another
        // end it.
        bindMouse((form.*row.button)->OnMouseDown, row.onPress);
        bindMouse((form.*row.button)->OnMouseUp, row.onRelease);
        bind((form.*row.slider)->OnChange, row.onChange);
        bind((form.*row.value)->OnDblClick, row.onValueDblClick);
    }
    bind(form.CheckPortamento->OnClick, &F::CheckPortamentoClick);
    bind(form.CheckHold1->OnClick, &F::CheckHold1Click);
    bind(form.CheckSostenuto->OnClick, &F::CheckSostenutoClick);
    bind(form.CheckSoft->OnClick, &F::CheckSoftClick);
    bind(form.CheckMono->OnClick, &F::CheckMonoClick);
    bind(form.ButtonSendAll->OnClick, &F::ButtonSendAllClick);
    bind(form.ButtonDefault->OnClick, &F::ButtonDefaultClick);
    bind(form.ButtonAllNoteOff->OnClick, &F::ButtonAllNoteOffClick);
    bind(form.ButtonGsReset->OnClick, &F::ButtonGsResetClick);
    bind(form.ButtonGmSystemOn->OnClick, &F::ButtonGmSystemOnClick);
    bind(form.LabelDeviceID->OnDblClick, &F::LabelDeviceIDDblClick);

    // This covers the bare areas of the page. Controls on it receive their own mouse events, so
    // the ones that should also play the note are bound one by one below.
    BindTestNote(form, form.TabMain);
    // Names and values are included, but the sliders are left out and keep the mouse for
    // themselves.
    for (const SliderRow& row : SliderRows) {
        BindTestNote(form, form.*row.name);
        BindTestNote(form, form.*row.value);
    }
    // The value labels alone: binding the buttons of these rows would overwrite the press and
    // release handlers set above.
    for (const PressureRow& row : PressureRows) BindTestNote(form, form.*row.value);
    // Controls outside the row tables. Their click and double-click handlers are separate events
    // and remain in place. As in SetTabOrder, the size has to match the number of entries.
    const std::array<TControl*, 13> others = {
        form.LabelPitchBend, form.LabelPitchBendValue, form.LabelProgram, form.LabelDeviceID,
        form.CheckHold1, form.CheckSostenuto, form.CheckSoft, form.CheckMono,
        form.ButtonGmSystemOn, form.ButtonGsReset, form.ButtonAllNoteOff, form.ButtonDefault,
        form.ButtonSendAll,
    };
    for (TControl* control : others) BindTestNote(form, control);
}
