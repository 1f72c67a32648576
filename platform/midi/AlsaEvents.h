// Sequencer events for stream units and back: the only place that knows how the ALSA
// sequencer spells a MIDI message. Pure functions, usable without /dev/snd/seq.
#pragma once

#include <alsa/asoundlib.h>

#include <cstdint>
#include <vector>

#include "StreamParser.h"

namespace midi {

// The event for one unit, addresses and timing left for the caller. System exclusive
// chunks (and bytes the sequencer has no event for) become variable-length events that
// point at the unit's own bytes, so the event is valid only as long as they are.
snd_seq_event_t AlsaEventFor(const StreamEvent& unit);

// Appends the MIDI bytes an event stands for; events that carry no MIDI add nothing.
void AppendMidiBytes(const snd_seq_event_t& event, std::vector<uint8_t>& out);

}  // namespace midi
