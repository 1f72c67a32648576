/*
 * Translates between stream units and ALSA sequencer events by way of two tables, one matched on a
 * channel message's command, the other on a system message's whole status byte. Both directions
 * search the same rows, so a row added there serves sending and receiving alike, and its Layout
 * picks the event fields that hold the data bytes. Outgoing units without a row travel as
 * variable-length raw bytes. Incoming 14-bit controllers, NRPNs and RPNs are tried before the
 * tables, since one such event becomes several messages. Nothing is kept between calls.
 */
#include "AlsaEvents.h"

#include <algorithm>
#include <array>
#include <optional>

#include "MidiStatus.h"

namespace midi {

namespace {

// Where the data bytes of a message sit in the event.
enum class Layout {
    Note,          // note.note, note.velocity
    Controller,    // control.param, control.value
    Value,         // control.value = data 1
    Bend,          // control.value = 14-bit value - 8192
    SongPosition,  // control.value = 14-bit value
    None,
};

struct Mapping {
    uint8_t status;  // the command for channel messages
    snd_seq_event_type_t type;
    Layout layout;
};

// The status values leave the low four bits clear: AppendMidiBytes ORs the channel into them, and
// AlsaEventFor moves the channel into the event's own field.
constexpr std::array ChannelMappings = {
    Mapping{status::NoteOff, SND_SEQ_EVENT_NOTEOFF, Layout::Note},
    Mapping{status::NoteOn, SND_SEQ_EVENT_NOTEON, Layout::Note},
    Mapping{status::PolyPressure, SND_SEQ_EVENT_KEYPRESS, Layout::Note},
    Mapping{status::ControlChange, SND_SEQ_EVENT_CONTROLLER, Layout::Controller},
    Mapping{status::ProgramChange, SND_SEQ_EVENT_PGMCHANGE, Layout::Value},
    Mapping{status::ChannelPressure, SND_SEQ_EVENT_CHANPRESS, Layout::Value},
    Mapping{status::PitchBend, SND_SEQ_EVENT_PITCHBEND, Layout::Bend},
};

// The low four bits of a system status are part of the message, not a channel, so these rows are
// matched on the whole byte and sent back unchanged.
constexpr std::array SystemMappings = {
    Mapping{status::TimeCode, SND_SEQ_EVENT_QFRAME, Layout::Value},
    Mapping{status::SongPosition, SND_SEQ_EVENT_SONGPOS, Layout::SongPosition},
    Mapping{status::SongSelect, SND_SEQ_EVENT_SONGSEL, Layout::Value},
    Mapping{status::TuneRequest, SND_SEQ_EVENT_TUNE_REQUEST, Layout::None},
    Mapping{status::TimingClock, SND_SEQ_EVENT_CLOCK, Layout::None},
    Mapping{status::Start, SND_SEQ_EVENT_START, Layout::None},
    Mapping{status::Continue, SND_SEQ_EVENT_CONTINUE, Layout::None},
    Mapping{status::Stop, SND_SEQ_EVENT_STOP, Layout::None},
    Mapping{status::ActiveSensing, SND_SEQ_EVENT_SENSING, Layout::None},
    Mapping{status::SystemReset, SND_SEQ_EVENT_RESET, Layout::None},
};

template <size_t N>
std::optional<Mapping> FindByStatus(const std::array<Mapping, N>& table, uint8_t status)
{
    auto found = std::find_if(table.begin(), table.end(), [&](const Mapping& m) { return m.status == status; });
    return found == table.end() ? std::nullopt : std::optional(*found);
}

template <size_t N>
std::optional<Mapping> FindByType(const std::array<Mapping, N>& table, snd_seq_event_type_t type)
{
    auto found = std::find_if(table.begin(), table.end(), [&](const Mapping& m) { return m.type == type; });
    return found == table.end() ? std::nullopt : std::optional(*found);
}

// Controller numbers behind the sequencer's 14-bit and parameter events.
constexpr uint8_t LsbOffset = 0x20;  // controller n + 32 carries the low seven bits of n
// Controllers 0 to 31 have a low-byte partner at 32 to 63; a number from here on has none.
constexpr uint8_t FourteenBitControllers = 0x20;
constexpr uint8_t DataEntryMsb = 0x06, DataEntryLsb = 0x26;
constexpr uint8_t NrpnMsb = 0x63, NrpnLsb = 0x62;
constexpr uint8_t RpnMsb = 0x65, RpnLsb = 0x64;

// The masks let callers pass a value unsplit: value >> 7 gives the high part and value itself the
// low part. For 1000 that is 7 and 104.
void AppendController(const snd_seq_ev_ctrl_t& control, uint8_t number, uint32_t value, std::vector<uint8_t>& out)
{
    out.insert(out.end(), {uint8_t(status::ControlChange | (control.channel & 0x0F)), uint8_t(number & 0x7F),
                           uint8_t(value & 0x7F)});
}

// A peer on the sequencer may send a 14-bit controller, an NRPN or an RPN as one event; on
// the wire they are the controller messages a device sends for them, and so they arrive
// here. Returns false for any other event.
bool AppendControllerSequence(const snd_seq_event_t& event, std::vector<uint8_t>& out)
{
    const snd_seq_ev_ctrl_t& control = event.data.control;
    // Unsigned, so that the shifts below work on plain bits even when a peer sends a negative
    // value.
    const uint32_t value = uint32_t(control.value);
    // The order matters: a receiver applies data entry to the parameter selected last, so the
    // number goes out before the value. RPN 0 with value 256 on the first channel becomes B0 65
    // 00, B0 64 00, B0 06 02, B0 26 00.
    const auto parameterSequence = [&](uint8_t msb, uint8_t lsb) {
        AppendController(control, msb, control.param >> 7, out);
        AppendController(control, lsb, control.param, out);
        AppendController(control, DataEntryMsb, value >> 7, out);
        AppendController(control, DataEntryLsb, value, out);
    };
    switch (event.type) {
    case SND_SEQ_EVENT_CONTROL14:
        // Controller 7 with value 1000 goes out as controller 7 with 7, then controller 39 with
        // 104.
        if (control.param < FourteenBitControllers) {
            AppendController(control, uint8_t(control.param), value >> 7, out);
            AppendController(control, uint8_t(control.param + LsbOffset), value, out);
        } else {
            // With no partner to carry a second half, the value is not shifted and only its low
            // seven bits go out.
            AppendController(control, uint8_t(control.param), value, out);
        }
        return true;
    case SND_SEQ_EVENT_NONREGPARAM: parameterSequence(NrpnMsb, NrpnLsb); return true;
    case SND_SEQ_EVENT_REGPARAM: parameterSequence(RpnMsb, RpnLsb); return true;
    default: return false;
    }
}

snd_seq_event_t VariableEvent(std::span<const uint8_t> bytes)
{
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    event.type = SND_SEQ_EVENT_SYSEX;
    // The cast only meets ALSA's non-const parameter. The event stores the pointer and the length;
    // the bytes are not copied.
    snd_seq_ev_set_variable(&event, unsigned(bytes.size()), const_cast<uint8_t*>(bytes.data()));
    return event;
}

}  // namespace

snd_seq_event_t AlsaEventFor(const StreamEvent& unit)
{
    if (unit.kind == StreamEvent::Kind::SysexChunk) return VariableEvent(unit.bytes);

    // A message unit must hold at least its status byte. Data bytes that are absent read as 0
    // below.
    const uint8_t first = unit.bytes[0];
    const uint8_t data1 = unit.bytes.size() > 1 ? unit.bytes[1] : 0;
    const uint8_t data2 = unit.bytes.size() > 2 ? unit.bytes[2] : 0;
    const bool channel = IsChannelStatus(first);
    const auto mapping = channel ? FindByStatus(ChannelMappings, CommandOf(first))
                                 : FindByStatus(SystemMappings, first);
    if (!mapping) return VariableEvent(unit.bytes);  // no event of its own: sent as raw bytes

    snd_seq_event_t event;
    // Clearing zeroes the whole event, so fields that the chosen layout does not set hold 0
    // instead of leftovers from the stack.
    snd_seq_ev_clear(&event);
    event.type = mapping->type;
    const uint8_t channelNumber = channel ? first & 0x0F : 0;
    switch (mapping->layout) {
    case Layout::Note:
        event.data.note.channel = channelNumber;
        event.data.note.note = data1;
        event.data.note.velocity = data2;
        break;
    case Layout::Controller:
        event.data.control.channel = channelNumber;
        event.data.control.param = data1;
        event.data.control.value = data2;
        break;
    case Layout::Value:
        event.data.control.channel = channelNumber;
        event.data.control.value = data1;
        break;
    case Layout::Bend:
        event.data.control.channel = channelNumber;
        // The low seven bits come first on the wire. Data 0, 64 gives 8192 - 8192 = 0, the centre;
        // 0, 0 gives -8192 and 127, 127 gives 8191.
        event.data.control.value = ((data2 << 7) | data1) - 8192;
        break;
    case Layout::SongPosition:
        event.data.control.value = (data2 << 7) | data1;
        break;
    case Layout::None:
        break;
    }
    return event;
}

void AppendMidiBytes(const snd_seq_event_t& event, std::vector<uint8_t>& out)
{
    // Neither table has a row for this type. The bytes are copied unmasked, so whatever
    // VariableEvent wrapped comes back as it was, and the event's pointer need only last for this
    // call.
    if (event.type == SND_SEQ_EVENT_SYSEX) {
        const auto* bytes = static_cast<const uint8_t*>(event.data.ext.ptr);
        out.insert(out.end(), bytes, bytes + event.data.ext.len);
        return;
    }
    if (AppendControllerSequence(event, out)) return;
    const auto channelMapping = FindByType(ChannelMappings, event.type);
    // channelMapping is kept apart from the result because it also tells, further down, whether a
    // channel belongs in the status byte.
    const auto mapping = channelMapping ? channelMapping : FindByType(SystemMappings, event.type);
    if (!mapping) return;

    // A peer may put more than seven bits in a field; a data byte with its top bit set would be
    // read as a status byte.
    const auto seven = [](int value) { return uint8_t(value & 0x7F); };
    // Note and control data share a union, so the channel is read from the member the layout uses.
    // For system messages the result is ignored.
    const uint8_t channelNumber =
        mapping->layout == Layout::Note ? event.data.note.channel : event.data.control.channel;
    const uint8_t first =
        channelMapping ? uint8_t(mapping->status | (channelNumber & 0x0F)) : mapping->status;
    out.push_back(first);
    switch (mapping->layout) {
    case Layout::Note:
        out.push_back(seven(event.data.note.note));
        out.push_back(seven(event.data.note.velocity));
        break;
    case Layout::Controller:
        out.push_back(seven(int(event.data.control.param)));
        out.push_back(seven(event.data.control.value));
        break;
    case Layout::Value:
        out.push_back(seven(event.data.control.value));
        break;
    case Layout::Bend:
    case Layout::SongPosition: {
        // Only the low fourteen bits go out; unsigned, a peer's value near the 32-bit limit
        // wraps instead of overflowing.
        const uint32_t value = uint32_t(event.data.control.value) + (mapping->layout == Layout::Bend ? 8192u : 0u);
        // Low seven bits first: a centred bend of 0 becomes 8192 and goes out as 0x00, 0x40.
        out.push_back(seven(int(value & 0x7F)));
        out.push_back(seven(int((value >> 7) & 0x7F)));
        break;
    }
    case Layout::None:
        break;
    }
}

}  // namespace midi
