/*
 * Gives the program MIDI output and input as two components that address devices by number and
 * report the system layer's errors as their own exceptions. Each constructor takes a system object
 * and one snapshot of its device names, which later device numbers index. A device is chosen while
 * closed, then OpenDevice obtains the port, and a null port_ is what marks the component as
 * closed. For input, the port is opened with an InputQueue whose callbacks raise OnMidiInput and
 * OnOverflow, and ReadEvent takes the events out; StartInput has an effect only after a successful
 * OpenDevice.
 */
#include "MidiIO.h"

#include "Backend.h"
#include "InputQueue.h"
#include "MidiStatus.h"

namespace {

const char* const NoOutputPortText = "MIDI出力ポートが開かれていません";
const char* const EmptyLongMessageText = "送信するデータがありません";
const char* const NoInputDeviceText = "MIDI入力デバイスがありません";

std::string OutOfRangeText(int id) { return "MIDIデバイス番号 " + IntToStr(id) + " は範囲外です"; }
const char* const ChangeWhileOpenText = "ポートを開いたままデバイスは変えられません";

}  // namespace

void PrepareMidiSystem() { midi::PrepareSystem(); }

// ---- output

TMidiOutput::TMidiOutput(TComponent* AOwner) : TComponent(AOwner)
{
    try {
        system_ = midi::TakeOutputSystem();
    } catch (const midi::SystemError& error) {
        throw EmidioutputError(error.what());
    }
    devices_ = system_->DeviceNames();
    productName_ = midi::OwnOutputPortName;
}

TMidiOutput::~TMidiOutput()
{
    if (!port_) return;
    try {
        port_->Close();
    } catch (const midi::SystemError&) {
        // Going away anyway: the port is released below.
    }
}

int TMidiOutput::DeviceCount() const { return int(devices_.size()); }

void TMidiOutput::SetDeviceID(int id)
{
    if (port_) throw EmidioutputError(ChangeWhileOpenText);
    // With three devices, -1 to 2 are accepted and 3 throws; with none, only -1 is left.
    if (id < -1 || id >= DeviceCount()) throw EmidioutputError(OutOfRangeText(id));
    deviceId_ = id;
    productName_ = id == -1 ? midi::OwnOutputPortName : devices_[size_t(id)];
}

void TMidiOutput::OpenDevice()
{
    if (port_) return;
    try {
        port_ = system_->Open(deviceId_);
    } catch (const std::exception&) {
        port_.reset();  // failure shows as DeviceHandle() == 0
    }
}

void TMidiOutput::CloseDevice()
{
    if (!port_) return;
    try {
        // When the system refuses, the exception leaves port_ set, so the component still counts
        // as open and the close can be tried again.
        port_->Close();
    } catch (const midi::SystemError& error) {
        throw EmidioutputError(error.what());
    }
    port_.reset();
}

uintptr_t TMidiOutput::DeviceHandle() const { return reinterpret_cast<uintptr_t>(port_.get()); }

void TMidiOutput::SendShortMessage(uint8_t status, uint8_t data1, uint8_t data2)
{
    // Only the message's own length is passed on: for status C0 and data1 5, the bytes C0 05 go
    // out and data2 is ignored.
    const uint8_t message[3] = {status, data1, data2};
    SendLongMessage(message, midi::MessageLength(status));
}

void TMidiOutput::SendLongMessage(const uint8_t* data, size_t length)
{
    if (!port_) throw EmidioutputError(NoOutputPortText);
    if (length == 0) throw EmidioutputError(EmptyLongMessageText);
    try {
        port_->Send(data, length);
    } catch (const midi::SystemError& error) {
        throw EmidioutputError(error.what());
    }
}

// ---- input

TMidiInput::TMidiInput(TComponent* AOwner) : TComponent(AOwner)
{
    try {
        system_ = midi::TakeInputSystem();
    } catch (const midi::SystemError& error) {
        throw EMidiInputError(error.what());
    }
    devices_ = system_->DeviceNames();
    // Input has no counterpart to device -1, so an empty list is an error; past this check,
    // front() and the default deviceId_ of 0 are valid.
    if (devices_.empty()) throw EMidiInputError(NoInputDeviceText);
    productName_ = devices_.front();
}

TMidiInput::~TMidiInput()
{
    if (!port_) return;
    try {
        port_->Close();
    } catch (const midi::SystemError&) {
        // Going away anyway: the port is released below.
    }
    queue_->Close();
}

int TMidiInput::DeviceCount() const { return int(devices_.size()); }

void TMidiInput::SetDeviceID(int id)
{
    if (port_) throw EMidiInputError(ChangeWhileOpenText);
    if (id < 0 || id >= DeviceCount()) throw EMidiInputError(OutOfRangeText(id));
    deviceId_ = id;
    productName_ = devices_[size_t(id)];
}

void TMidiInput::OpenDevice()
{
    if (port_) return;
    // The callbacks look up the handlers when they run, so a handler may be assigned or replaced
    // after opening. They capture this, so the queue is closed before the component goes away.
    auto queue = std::make_shared<midi::InputQueue>(
        [this] {
            if (OnMidiInput) OnMidiInput(this);
        },
        [this] {
            if (OnOverflow) OnOverflow(this);
        });
    try {
        port_ = system_->Open(deviceId_, queue);
    } catch (const std::exception&) {
        port_.reset();  // failure shows as DeviceHandle() == 0
    }
    // The queue is kept only with an open port, so queue_ is set whenever port_ is, and the
    // closing code uses it unchecked.
    if (port_) queue_ = std::move(queue);
}

void TMidiInput::StartInput()
{
    if (queue_) queue_->Start();
}

void TMidiInput::CloseDevice()
{
    if (!port_) return;
    try {
        port_->Close();
    } catch (const midi::SystemError& error) {
        throw EMidiInputError(error.what());
    }
    // Reached only once the system has let the port go; after a refusal the queue and its waiting
    // events stay usable.
    queue_->Close();
    port_.reset();
    queue_.reset();
}

uintptr_t TMidiInput::DeviceHandle() const { return reinterpret_cast<uintptr_t>(port_.get()); }

std::unique_ptr<TMyMidiEvent> TMidiInput::ReadEvent()
{
    return queue_ ? queue_->Pop() : nullptr;
}
