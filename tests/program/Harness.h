// Boots the whole program in-process, as its entry does, in a temporary program folder
// with in-memory MIDI devices and scripted answers to every modal box.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/midi/MemoryBackend.h"
#include "platform/vcl/Testing.h"

class TControl;
class TMenuItem;
class QWidget;

using Bytes = std::vector<uint8_t>;

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The folder the program runs from; the program file itself is "tavorin" in it.
    const std::filesystem::path& Folder() const { return folder_; }
    std::string ProgramPath() const { return (folder_ / "tavorin").string(); }
    void WriteFile(const std::string& name, const std::string& bytes) const;
    std::string ReadFile(const std::string& name) const;
    bool FileExists(const std::string& name) const;
    // The default settings file beside the program.
    void WriteSettings(const std::string& text) const { WriteFile("tavorin.ini", text); }
    std::string ReadSettings() const { return ReadFile("tavorin.ini"); }

    // The MIDI system the program sees; set devices before Boot().
    midi::MemoryBackend& Midi() { return *midi_; }
    void AddOutputs(const std::vector<std::string>& names);
    void AddInputs(const std::vector<std::string>& names);

    // Starts the program with these command-line parameters. True when it runs; false
    // after an early exit, whose code ExitCode() then gives.
    bool Boot(const std::vector<std::string>& parameters = {});
    std::optional<int> ExitCode() const { return exitCode_; }
    bool Running() const { return running_; }
    // Chooses 機能 > 終了 as a user would; the program is torn down afterwards.
    void CloseByMenu();
    void Shutdown();  // frees the application (also done by TearDown)

    // What the program sent, as bytes, in order (any port), and since the last clear.
    std::vector<Bytes> Sent() const;
    std::vector<midi::SentMessage> SentWithPorts() const { return midi_->Sent(); }
    void ClearSent() { midi_->ClearSent(); }

    // Message boxes shown so far (their texts), and the answer the next ones give.
    std::vector<std::string> Messages() const;
    void ClearMessages() { messages_.clear(); }
    // How confirmation boxes are answered: IDYES (6) or IDNO (7, the default).
    void AnswerQuestionsWith(int answer) { questionAnswer_ = answer; }

    // User input on real widgets.
    static void PressKey(int qtKey, int modifiers = 0, bool autoRepeat = false);
    static void ReleaseKey(int qtKey, int modifiers = 0, bool autoRepeat = false);
    static void MousePress(TControl* control, int button, int x = 3, int y = 3);
    static void MouseRelease(TControl* control, int button, int x = 3, int y = 3);
    // A press or release at a point of a control, received by the control on top there.
    static void MousePressAt(TControl* parent, int button, int x, int y);
    static void MouseReleaseAt(TControl* parent, int button, int x, int y);
    static void Click(TMenuItem* item);
    static void ClickPageTab(int index);  // the user's change of PageMain's page
    static void ProcessEvents();
    static QWidget* KeyTarget();  // where the user's keys go: the main window

private:
    std::filesystem::path folder_;
    std::shared_ptr<midi::MemoryBackend> midi_;
    std::vector<vcl::testing::MessageBoxCall> messages_;
    int questionAnswer_ = 7;
    std::optional<int> exitCode_;
    bool running_ = false;
};
