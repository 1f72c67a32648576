// MIDI output and input components over the system's MIDI services.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../sysutils/Classes.h"
#include "../sysutils/SysUtils.h"

class EmidioutputError : public Exception {
public:
    using Exception::Exception;
};
class EMidiInputError : public Exception {
public:
    using Exception::Exception;
};

// One received event: a short message, or a block of system exclusive data (StatusByte F0).
class TMyMidiEvent {
public:
    uint8_t StatusByte = 0;
    uint8_t DataByte1 = 0;  // 0 where the message has no such byte
    uint8_t DataByte2 = 0;
    std::vector<uint8_t> Sysex;
    int SysexLength() const { return int(Sysex.size()); }
    const uint8_t* SysexData() const { return Sysex.data(); }
};

namespace midi {
class OutputPort;
class InputPort;
class OutputSystem;
class InputSystem;
class InputQueue;
}  // namespace midi

// Lets the connection to the system's MIDI service start in the background, to be ready
// when the components are made (they wait for it if they come first). Opens no port; the
// device lists are still taken when the components are made.
void PrepareMidiSystem();

// Device -1 is the program's own port left unconnected for other programs to connect to.
class TMidiOutput : public TComponent {
public:
    explicit TMidiOutput(TComponent* AOwner);  // raises EmidioutputError when the layer fails
    ~TMidiOutput() override;

    int DeviceCount() const;  // taken at creation, without device -1
    int DeviceID() const { return deviceId_; }
    void SetDeviceID(int id);  // refused while open or for id >= DeviceCount or id < -1
    const std::string& ProductName() const { return productName_; }
    void OpenDevice();   // never raises; success shows as DeviceHandle() != 0
    void CloseDevice();  // nothing for a closed port; raises when the system refuses
    uintptr_t DeviceHandle() const;

    // Sends the message's own length: 2 bytes for Cn and Dn, 1 for F6 and real-time, else 3.
    void SendShortMessage(uint8_t status, uint8_t data1, uint8_t data2);
    // Copies the bytes (a whole or part system exclusive message, short messages, any mix)
    // and returns at once.
    void SendLongMessage(const uint8_t* data, size_t length);

private:
    std::vector<std::string> devices_;
    int deviceId_ = -1;
    std::string productName_;
    std::unique_ptr<midi::OutputSystem> system_;
    std::unique_ptr<midi::OutputPort> port_;
};

class TMidiInput : public TComponent {
public:
    explicit TMidiInput(TComponent* AOwner);  // raises EMidiInputError with no input device
    ~TMidiInput() override;

    int DeviceCount() const;
    int DeviceID() const { return deviceId_; }
    void SetDeviceID(int id);  // refused while open or out of range
    const std::string& ProductName() const { return productName_; }
    void OpenDevice();   // never raises
    void StartInput();   // nothing on a closed port
    void CloseDevice();  // queued events are discarded; raises EMidiInputError when refused
    uintptr_t DeviceHandle() const;

    // Removes the oldest queued event; none when the queue is empty.
    std::unique_ptr<TMyMidiEvent> ReadEvent();

    TNotifyEvent OnMidiInput;  // once per queued event, on the user-interface thread
    TNotifyEvent OnOverflow;   // once per event lost because 1,024 were queued

private:
    std::vector<std::string> devices_;
    int deviceId_ = 0;
    std::string productName_;
    std::unique_ptr<midi::InputSystem> system_;
    std::shared_ptr<midi::InputQueue> queue_;  // of the open port
    std::unique_ptr<midi::InputPort> port_;
};
