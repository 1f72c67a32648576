/*
 * Runs a table of JACK port names through midi::JackDeviceName and checks that a bracketed number
 * goes, together with one space beside it, while the rest stays.
 */
#include <gtest/gtest.h>

#include "platform/midi/JackNames.h"

namespace {

TEST(JackNames, DropOnlyTheNumbersTheSystemMayRenumber)
{
    // Brackets around a letter, around nothing, or never closed leave the name as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"fluidsynth:midi_00", "fluidsynth:midi_00"},
        {"a2j:Midi Through [14] (capture): Midi Through Port-0", "a2j:Midi Through (capture): Midi Through Port-0"},
        {"a2j:SC-8850 [20] (playback): SC-8850 Part A", "a2j:SC-8850 (playback): SC-8850 Part A"},
        {"synth:in [A]", "synth:in [A]"},
        {"synth:in []", "synth:in []"},
        {"synth:in [12", "synth:in [12"},
    };
    for (const auto& [port, name] : cases) EXPECT_EQ(midi::JackDeviceName(port), name) << port;
}

}  // namespace
