// Building the on-screen keyboard, and the PC keyboard, the key shapes' mouse and the
// right-button test note as sources of the note service.
#include "performance/Keyboard.h"

#include <string>

#include "frame/UnitFormMain.h"

namespace keyboard {

bool IsBlack(uint8_t key)
{
    for (const KeyPlace& place : BlackKeys)
        if (place.key == key) return true;
    return false;
}

TColor RestColor(uint8_t key) { return IsBlack(key) ? clBlack : clWhite; }
TColor SoundingColor(uint8_t key) { return IsBlack(key) ? clBlue : clAqua; }

uint8_t KeyForVirtualKey(uint8_t virtualKey)
{
    struct Mapping {
        uint8_t virtualKey, key;
    };
    static constexpr Mapping mappings[] = {
        {'A', 60}, {'W', 61}, {'S', 62}, {'E', 63}, {'D', 64}, {'F', 65},
        {'T', 66}, {'G', 67}, {'Y', 68}, {'H', 69}, {'U', 70}, {'J', 71},
        {'K', 72}, {'O', 73}, {'L', 74}, {'P', 75}, {0xBA, 76}, {0xDE, 77},
    };
    for (const Mapping& m : mappings)
        if (m.virtualKey == virtualKey) return m.key;
    return 0;
}

}  // namespace keyboard

namespace {
constexpr int PageMainIndex = 0;
constexpr size_t KeyNumberPosition = 5;  // the digits after "Shape"

uint8_t KeyOfShape(TObject* sender)
{
    return uint8_t(std::stoi(static_cast<TShape*>(sender)->Name().substr(KeyNumberPosition, 2)));
}
}  // namespace

void TFormMain::SetUpKeyShape(uint8_t key, int width, int height)
{
    TShape* shape = KeyShapes[key];
    shape->SetParent(PanelNote);
    shape->SetName("Shape" + std::to_string(key));
    shape->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        KeyShapeMouseUp(s, b, sh, x, y);
    };
    shape->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        KeyShapeMouseDown(s, b, sh, x, y);
    };
    shape->SetWidth(width);
    shape->SetHeight(height);
}

void TFormMain::InitWhiteKey(uint8_t key)
{
    SetUpKeyShape(key, keyboard::WhiteKeyWidth, keyboard::WhiteKeyHeight);
}

void TFormMain::InitBlackKey(uint8_t key)
{
    SetUpKeyShape(key, keyboard::BlackKeyWidth, keyboard::BlackKeyHeight);
    KeyShapes[key]->Brush().SetColor(clBlack);
}

void TFormMain::BuildKeyboard()
{
    // The black keys join the panel last, so they lie on top of the white keys.
    for (const keyboard::KeyPlace& place : keyboard::WhiteKeys) {
        KeyShapes[place.key] = new TShape(this);
        KeyShapes[place.key]->SetLeft(place.left);
    }
    for (const keyboard::KeyPlace& place : keyboard::WhiteKeys) InitWhiteKey(place.key);
    for (const keyboard::KeyPlace& place : keyboard::BlackKeys) {
        KeyShapes[place.key] = new TShape(this);
        KeyShapes[place.key]->SetLeft(place.left);
    }
    for (const keyboard::KeyPlace& place : keyboard::BlackKeys) InitBlackKey(place.key);
}

// A PC key plays from the main page. It sounds once however long it is held: a repeat
// does not start the note again after All Note Off or the mouse ended it.
void TFormMain::FormKeyDown(TObject*, uint16_t& Key, TShiftState)
{
    if (PageMain->ActivePageIndex() != PageMainIndex) return;
    const uint8_t key = keyboard::KeyForVirtualKey(uint8_t(Key & 0xFF));
    if (key == 0 || pcKeyHeld_[key]) return;
    pcKeyHeld_[key] = true;
    NoteOn(key);
}

// The release of a key pressed on the main page ends its note whatever page is shown by
// then; other releases play only on the main page.
void TFormMain::FormKeyUp(TObject*, uint16_t& Key, TShiftState)
{
    const uint8_t key = keyboard::KeyForVirtualKey(uint8_t(Key & 0xFF));
    if (key == 0) return;
    if (PageMain->ActivePageIndex() != PageMainIndex && !pcKeyHeld_[key]) return;
    pcKeyHeld_[key] = false;
    NoteOff(key);
}

void TFormMain::KeyShapeMouseDown(TObject* Sender, TMouseButton, TShiftState, int, int)
{
    NoteOn(KeyOfShape(Sender));
}

void TFormMain::KeyShapeMouseUp(TObject* Sender, TMouseButton, TShiftState, int, int)
{
    NoteOff(KeyOfShape(Sender));
}

void TFormMain::TabMainMouseDown(TObject*, TMouseButton Button, TShiftState, int, int)
{
    if (Button == TMouseButton::mbRight) NoteOn(keyboard::FirstKey);
}

void TFormMain::TabMainMouseUp(TObject*, TMouseButton Button, TShiftState, int, int)
{
    if (Button == TMouseButton::mbRight) NoteOff(keyboard::FirstKey);
}
