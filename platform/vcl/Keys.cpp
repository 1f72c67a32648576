#include "Keys.h"

#include <QKeyEvent>

namespace vcl::detail {
namespace {
struct KeyCode {
    int qtKey;
    uint16_t virtualKey;
};

// Keys whose Qt code is not already the virtual-key code. Shifted symbols map to the key
// that types them on a US layout, so Shift+1 is still key $31.
constexpr KeyCode KeyCodes[] = {
    {Qt::Key_Backspace, 8},   {Qt::Key_Tab, 9},       {Qt::Key_Backtab, 9},
    {Qt::Key_Return, 13},     {Qt::Key_Enter, 13},    {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},    {Qt::Key_Alt, 18},      {Qt::Key_AltGr, 18},
    {Qt::Key_Pause, 19},      {Qt::Key_CapsLock, 20}, {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},      {Qt::Key_PageUp, 33},   {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},        {Qt::Key_Home, 36},     {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},         {Qt::Key_Right, 39},    {Qt::Key_Down, 40},
    {Qt::Key_Print, 44},      {Qt::Key_Insert, 45},   {Qt::Key_Delete, 46},
    {Qt::Key_Meta, 91},       {Qt::Key_Menu, 93},     {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},
    {Qt::Key_Exclam, '1'},    {Qt::Key_At, '2'},      {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},    {Qt::Key_Percent, '5'}, {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'}, {Qt::Key_Asterisk, '8'}, {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
    {Qt::Key_Semicolon, 0xBA},  {Qt::Key_Colon, 0xBA},
    {Qt::Key_Equal, 0xBB},      {Qt::Key_Plus, 0xBB},
    {Qt::Key_Comma, 0xBC},      {Qt::Key_Less, 0xBC},
    {Qt::Key_Minus, 0xBD},      {Qt::Key_Underscore, 0xBD},
    {Qt::Key_Period, 0xBE},     {Qt::Key_Greater, 0xBE},
    {Qt::Key_Slash, 0xBF},      {Qt::Key_Question, 0xBF},
    {Qt::Key_QuoteLeft, 0xC0},  {Qt::Key_AsciiTilde, 0xC0},
    {Qt::Key_BracketLeft, 0xDB}, {Qt::Key_BraceLeft, 0xDB},
    {Qt::Key_Backslash, 0xDC},  {Qt::Key_Bar, 0xDC},
    {Qt::Key_BracketRight, 0xDD}, {Qt::Key_BraceRight, 0xDD},
    {Qt::Key_Apostrophe, 0xDE}, {Qt::Key_QuoteDbl, 0xDE},
};

// The keys whose virtual key differs between the US and the JIS layout, by the key code
// the window system gives for the place (XKB's, the evdev code plus 8, on X11 and Wayland
// alike): what each layout types there, without and with Shift, and the key it has there.
struct PlacedKey {
    quint32 scanCode;
    int us[2];
    uint16_t usKey;
    int jis[2];
    uint16_t jisKey;
};
constexpr PlacedKey PlacedKeys[] = {
    {11, {Qt::Key_2, Qt::Key_At}, '2', {Qt::Key_2, Qt::Key_QuoteDbl}, '2'},
    {15, {Qt::Key_6, Qt::Key_AsciiCircum}, '6', {Qt::Key_6, Qt::Key_Ampersand}, '6'},
    {16, {Qt::Key_7, Qt::Key_Ampersand}, '7', {Qt::Key_7, Qt::Key_Apostrophe}, '7'},
    {17, {Qt::Key_8, Qt::Key_Asterisk}, '8', {Qt::Key_8, Qt::Key_ParenLeft}, '8'},
    {18, {Qt::Key_9, Qt::Key_ParenLeft}, '9', {Qt::Key_9, Qt::Key_ParenRight}, '9'},
    {19, {Qt::Key_0, Qt::Key_ParenRight}, '0', {Qt::Key_0, Qt::Key_AsciiTilde}, '0'},
    {20, {Qt::Key_Minus, Qt::Key_Underscore}, 0xBD, {Qt::Key_Minus, Qt::Key_Equal}, 0xBD},
    {21, {Qt::Key_Equal, Qt::Key_Plus}, 0xBB, {Qt::Key_AsciiCircum, Qt::Key_AsciiTilde}, 0xDE},
    {34, {Qt::Key_BracketLeft, Qt::Key_BraceLeft}, 0xDB, {Qt::Key_At, Qt::Key_QuoteLeft}, 0xC0},
    {35, {Qt::Key_BracketRight, Qt::Key_BraceRight}, 0xDD, {Qt::Key_BracketLeft, Qt::Key_BraceLeft}, 0xDB},
    {47, {Qt::Key_Semicolon, Qt::Key_Colon}, 0xBA, {Qt::Key_Semicolon, Qt::Key_Plus}, 0xBB},
    {48, {Qt::Key_Apostrophe, Qt::Key_QuoteDbl}, 0xDE, {Qt::Key_Colon, Qt::Key_Asterisk}, 0xBA},
    {51, {Qt::Key_Backslash, Qt::Key_Bar}, 0xDC, {Qt::Key_BracketRight, Qt::Key_BraceRight}, 0xDD},
    {97, {}, 0, {Qt::Key_Backslash, Qt::Key_Underscore}, 0xE2},  // JIS only: \ _ beside Shift
    {132, {}, 0, {Qt::Key_Backslash, Qt::Key_Bar}, 0xDC},       // JIS only: the yen key
};

bool Types(const int (&symbols)[2], int key)
{
    return key != 0 && (symbols[0] == key || symbols[1] == key);
}

// The number pad's keys have codes of their own.
constexpr KeyCode KeypadCodes[] = {
    {Qt::Key_Asterisk, 0x6A}, {Qt::Key_Plus, 0x6B}, {Qt::Key_Minus, 0x6D},
    {Qt::Key_Period, 0x6E},   {Qt::Key_Slash, 0x6F}, {Qt::Key_Enter, 13},
};

// Where the place of the key is not known: by what it typed, as on a US keyboard.
uint16_t VirtualKeyOfSymbol(const QKeyEvent& event)
{
    const int key = event.key();
    if (event.modifiers() & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) return uint16_t(0x60 + key - Qt::Key_0);
        for (const auto& code : KeypadCodes)
            if (code.qtKey == key) return code.virtualKey;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return uint16_t(key);  // 'A'..'Z'
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return uint16_t(key);  // '0'..'9'
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return uint16_t(112 + key - Qt::Key_F1);
    for (const auto& code : KeyCodes)
        if (code.qtKey == key) return code.virtualKey;
    return 0;
}
}  // namespace

uint16_t KeyMapper::VirtualKey(const QKeyEvent& event)
{
    if (!(event.modifiers() & Qt::KeypadModifier) && event.nativeScanCode() != 0) {
        for (const PlacedKey& placed : PlacedKeys) {
            if (placed.scanCode != event.nativeScanCode()) continue;
            const bool us = Types(placed.us, event.key()), jis = Types(placed.jis, event.key());
            if (us != jis) japanese_ = jis;
            if (us || jis) return japanese_ ? placed.jisKey : placed.usKey;
            break;  // another layout: by its symbol
        }
    }
    return VirtualKeyOfSymbol(event);
}

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers)
{
    TShiftState shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= ssShift;
    if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
    if (modifiers & Qt::AltModifier) shift |= ssAlt;
    return shift;
}

TShiftState ShiftOf(Qt::MouseButtons buttons)
{
    TShiftState shift = 0;
    if (buttons & Qt::LeftButton) shift |= ssLeft;
    if (buttons & Qt::RightButton) shift |= ssRight;
    if (buttons & Qt::MiddleButton) shift |= ssMiddle;
    return shift;
}

}  // namespace vcl::detail
