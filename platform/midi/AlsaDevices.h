// The sequencer's ports as the device lists hold them, and where a listed port stands now.
// Pure functions, usable without /dev/snd/seq.
#pragma once

#include <alsa/asoundlib.h>

#include <optional>
#include <string>
#include <vector>

namespace midi {

struct AlsaDevice {
    std::string name;  // "client:port", without numbers
    snd_seq_addr_t address;
};

// The address of listed[index] among the ports there now. A client that quits and comes
// back (a restarted synth, a replugged USB device) usually gets another number, and its
// old number may by then belong to someone else; the lists are built once, so the name
// decides: the listed address while it still carries that name, otherwise a port of that
// name that no other listed device still holds, in list order. Nothing when none is there.
std::optional<snd_seq_addr_t> CurrentAddress(const std::vector<AlsaDevice>& listed, size_t index,
                                             const std::vector<AlsaDevice>& present);

}  // namespace midi
