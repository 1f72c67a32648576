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
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "frame/ProgramEntry.h"
#include "frame/UnitFormMain.h"
#include "platform/midi/MemoryBackend.h"
#include "platform/vcl/Dispatch.h"
#include "platform/vcl/Testing.h"

// The devices the system offers and the settings file the program starts with.
struct ProgramSetup {
    std::vector<std::string> outputs{"Synth:in"};
    std::vector<std::string> inputs{"Keys"};
    std::string settings = "[Midi]\r\nOutDeviceName=Synth:in\r\nInDeviceName=Keys\r\n";
    bool dataFiles = false;  // note.ini and program.ini as shipped beside the program
};

class RunningProgram {
public:
    explicit RunningProgram(const ProgramSetup& setup = {})
    {
        char pattern[] = "/tmp/tavorin-bench-XXXXXX";
        folder_ = mkdtemp(pattern);
        std::ofstream(folder_ / "tavorin") << "";
        std::ofstream(folder_ / "tavorin.ini", std::ios::binary) << setup.settings;
        if (setup.dataFiles)
            for (const char* name : {"note.ini", "program.ini"})
                std::filesystem::copy_file(std::filesystem::path(TAVORIN_DATA_FOLDER) / name, folder_ / name);
        midi_ = std::make_shared<midi::MemoryBackend>();
        for (const auto& name : setup.outputs) midi_->outputs.push_back({name});
        for (const auto& name : setup.inputs) midi_->inputs.push_back({name});
        midi::UseMemoryBackend(midi_);
        vcl::testing::SetMessageBoxAnswerer([this](const vcl::testing::MessageBoxCall& call) {
            messages.push_back(call.text);
            return 1;  // IDOK
        });
        Start();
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

    // Closes the main window through 機能 > 終了, which writes the settings file, and starts
    // the program again in the same folder; returns the file as the close wrote it.
    std::string CloseAndStartAgain()
    {
        vcl::RunGuarded([] { FormMain->MenuFileExit->Click(); });
        QApplication::processEvents();
        std::ifstream in(folder_ / "tavorin.ini", std::ios::binary);
        const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        FinishTavorin();
        Start();
        return written;
    }

    midi::MemoryBackend& Midi() { return *midi_; }
    const std::filesystem::path& Folder() const { return folder_; }

    std::vector<std::string> messages;

private:
    void Start()
    {
        if (StartTavorin({(folder_ / "tavorin").string()})) std::abort();
        FormMain->Show();
        // The binary page, chosen as the user chooses it.
        FormMain->PageMain->Widget()->findChild<QTabBar*>()->setCurrentIndex(2);
        QApplication::processEvents();
    }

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
