// What the benchmarks feed the program: a SysEx dump as a .syx holds it, and note-ons
// delivered to the monitor as a device sends them.
#pragma once

#include <QApplication>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "RunningProgram.h"

// Data bytes in SysEx messages of 4,096 bytes each.
inline std::string SysexFile(size_t bytes)
{
    std::mt19937 random(7);
    std::string file(bytes, '\0');
    for (size_t i = 0; i < bytes; ++i) file[i] = char(random() & 0x7F);
    for (size_t start = 0; start < bytes; start += 4096) {
        file[start] = char(0xF0);
        file[std::min(bytes, start + 4096) - 1] = char(0xF7);
    }
    return file;
}

// Note-ons as a keyboard sends them, each a different line of the monitor.
inline std::vector<uint8_t> NoteOns(int count, long& serial)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(size_t(count) * 3);
    for (int i = 0; i < count; ++i, ++serial)
        bytes.insert(bytes.end(), {uint8_t(0x90 | (serial >> 14 & 0x0F)), uint8_t(serial & 0x7F),
                                   uint8_t(serial >> 7 & 0x7F)});
    return bytes;
}

inline int MonitorLines() { return FormMain->MemoMidiIn->Lines()->Count(); }

// Hands the program `count` events in deliveries below the queue's size and lets it take
// them all, as the event loop would.
inline void Deliver(RunningProgram& program, long count, long& serial)
{
    constexpr int PerDelivery = 500;
    for (long done = 0; done < count;) {
        const int now = int(std::min<long>(PerDelivery, count - done));
        const int expected = MonitorLines() + now;
        program.Midi().Inject(0, NoteOns(now, serial));
        while (MonitorLines() < expected) QApplication::processEvents();
        done += now;
    }
}
