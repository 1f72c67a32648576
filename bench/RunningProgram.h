// The whole program started in-process, as its entry starts it, in a temporary program
// folder with in-memory MIDI devices, its binary page shown, and every message box
// counted instead of shown: the benchmarks drive its own handlers through it.
#pragma once

#include <QApplication>
#include <QTabBar>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "frame/ProgramEntry.h"
#include "frame/UnitFormMain.h"
#include "platform/midi/MemoryBackend.h"
#include "platform/vcl/Testing.h"

class RunningProgram {
public:
    RunningProgram()
    {
        char pattern[] = "/tmp/tavorin-bench-XXXXXX";
        folder_ = mkdtemp(pattern);
        std::ofstream(folder_ / "tavorin") << "";
        std::ofstream(folder_ / "tavorin.ini", std::ios::binary)
            << "[Midi]\r\nOutDeviceName=Synth:in\r\nInDeviceName=Keys\r\n";
        midi_ = std::make_shared<midi::MemoryBackend>();
        midi_->outputs = {{"Synth:in"}};
        midi_->inputs = {{"Keys"}};
        midi::UseMemoryBackend(midi_);
        vcl::testing::SetMessageBoxAnswerer([this](const vcl::testing::MessageBoxCall& call) {
            messages.push_back(call.text);
            return 1;  // IDOK
        });
        if (StartTavorin({(folder_ / "tavorin").string()})) std::abort();
        FormMain->Show();
        // The binary page, chosen as the user chooses it.
        FormMain->PageMain->Widget()->findChild<QTabBar*>()->setCurrentIndex(2);
        QApplication::processEvents();
    }

    ~RunningProgram()
    {
        FinishTavorin();
        midi::UseSystemBackend();
        vcl::testing::Reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    midi::MemoryBackend& Midi() { return *midi_; }
    const std::filesystem::path& Folder() const { return folder_; }

    std::vector<std::string> messages;

private:
    std::filesystem::path folder_;
    std::shared_ptr<midi::MemoryBackend> midi_;
};

// The program's resident memory, in bytes.
inline long ResidentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE);
}
