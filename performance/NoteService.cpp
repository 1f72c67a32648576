// The one path by which the keyboards, the test note and the program list play keys 60..77.
#include "frame/UnitFormMain.h"
#include "performance/Keyboard.h"
#include "performance/MidiMessages.h"

void TFormMain::NoteOn(uint8_t key)
{
    if (KeyOn[key]) return;
    const StartedNote started{Channel, uint8_t(key + Transpose)};
    MidiOutput->SendShortMessage(midimsg::OnChannel(midimsg::NoteOn, started.channel), started.note,
                                 OnVelocity);
    KeyOn[key] = true;
    keyNotes_[key] = started;
    KeyShapes[key]->Brush().SetColor(keyboard::SoundingColor(key));
}

// A sounding key ends the very note it started, also when the channel or the transpose
// changed while it was held; a key at rest sends for the current ones.
void TFormMain::NoteOff(uint8_t key)
{
    const StartedNote off = KeyOn[key] ? keyNotes_[key] : StartedNote{Channel, uint8_t(key + Transpose)};
    MidiOutput->SendShortMessage(midimsg::OnChannel(midimsg::NoteOff, off.channel), off.note, OffVelocity);
    KeyOn[key] = false;
    KeyShapes[key]->Brush().SetColor(keyboard::RestColor(key));
    bool anySounding = false;
    for (int k = keyboard::FirstKey; k <= keyboard::LastKey; ++k) anySounding = anySounding || KeyOn[k];
    if (!anySounding) TrackBarPitchBend->SetPosition(0);
}

// Every sounding key released through the note service, as its own release would.
void TFormMain::EndSoundingKeys()
{
    for (int key = keyboard::FirstKey; key <= keyboard::LastKey; ++key)
        if (KeyOn[size_t(key)]) NoteOff(uint8_t(key));
}

// All eighteen keys at rest, without a message.
void TFormMain::PutKeysAtRest()
{
    for (int key = keyboard::FirstKey; key <= keyboard::LastKey; ++key) {
        KeyOn[size_t(key)] = false;
        KeyShapes[size_t(key)]->Brush().SetColor(keyboard::RestColor(uint8_t(key)));
    }
}
