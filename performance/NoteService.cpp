// The one path by which the keyboards, the test note and the program list play keys 60..77.
#include "frame/UnitFormMain.h"
#include "performance/Keyboard.h"
#include "performance/MidiMessages.h"

void TFormMain::NoteOn(uint8_t key)
{
    if (KeyOn[key]) return;
    MidiOutput->SendShortMessage(midimsg::OnChannel(midimsg::NoteOn, Channel),
                                 uint8_t(key + Transpose), OnVelocity);
    KeyOn[key] = true;
    KeyShapes[key]->Brush().SetColor(keyboard::SoundingColor(key));
}

void TFormMain::NoteOff(uint8_t key)
{
    MidiOutput->SendShortMessage(midimsg::OnChannel(midimsg::NoteOff, Channel),
                                 uint8_t(key + Transpose), OffVelocity);
    KeyOn[key] = false;
    KeyShapes[key]->Brush().SetColor(keyboard::RestColor(key));
    bool anySounding = false;
    for (int k = keyboard::FirstKey; k <= keyboard::LastKey; ++k) anySounding = anySounding || KeyOn[k];
    if (!anySounding) TrackBarPitchBend->SetPosition(0);
}
