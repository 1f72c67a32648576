// The main window: its components (made by the form layout in resources/), the state the
// subsystems share, and every handler. Members are defined in the folder of the subsystem
// that owns them: frame/, performance/, binarypage/, drums/, programlist/.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/inifile/IniFiles.h"
#include "platform/midi/MidiIO.h"
#include "platform/vcl/Vcl.h"

class TControlChange;

class TFormMain : public TForm {
public:
    explicit TFormMain(TComponent* AOwner);
    ~TFormMain() override;

    // ---- components of the form layout ----
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* MenuFile = nullptr;
    TMenuItem* MenuFileHint = nullptr;
    TMenuItem* MenuFileExit = nullptr;
    TMenuItem* MenuOutDevice = nullptr;
    TMenuItem* MenuHelp = nullptr;
    TMenuItem* MenuHelpReadMe = nullptr;
    TMenuItem* MenuHelpWeb = nullptr;
    TMenuItem* MenuHelpSep1 = nullptr;
    TMenuItem* MenuHelpVersion = nullptr;

    TPageControl* PageMain = nullptr;
    TTabSheet* TabMain = nullptr;
    TTabSheet* TabDrum = nullptr;
    TTabSheet* TabBinary = nullptr;

    // TabMain: channel, pitch bend, velocities, transpose and program
    TRadioGroup* RadioChannel = nullptr;
    TLabel* LabelPitchBend = nullptr;
    TTrackBar* TrackBarPitchBend = nullptr;
    TLabel* LabelPitchBendValue = nullptr;
    TLabel* LabelTranspose = nullptr;
    TScrollBar* ScrollBarTranspose = nullptr;
    TLabel* LabelTransposeValue = nullptr;
    TLabel* LabelOnVelocity = nullptr;
    TScrollBar* ScrollBarOnVelocity = nullptr;
    TLabel* LabelOnVelocityValue = nullptr;
    TLabel* LabelOffVelocity = nullptr;
    TScrollBar* ScrollBarOffVelocity = nullptr;
    TLabel* LabelOffVelocityValue = nullptr;
    TLabel* LabelProgram = nullptr;
    TSpinEdit* SpinEditProgram = nullptr;
    TRadioGroup* RadioProgramRange = nullptr;

    // TabMain: on-screen keyboard
    TPanel* PanelNote = nullptr;

    // TabMain: controller panel
    TButton* ButtonChannelPressure = nullptr;
    TScrollBar* ScrollBarChannelPressure = nullptr;
    TLabel* LabelChannelPressureValue = nullptr;
    TButton* ButtonPolyPressure = nullptr;
    TScrollBar* ScrollBarPolyPressure = nullptr;
    TLabel* LabelPolyPressureValue = nullptr;
    TLabel* LabelModulation = nullptr;
    TScrollBar* ScrollBarModulation = nullptr;
    TLabel* LabelModulationValue = nullptr;
    TLabel* LabelBreath = nullptr;
    TScrollBar* ScrollBarBreath = nullptr;
    TLabel* LabelBreathValue = nullptr;
    TLabel* LabelFoot = nullptr;
    TScrollBar* ScrollBarFoot = nullptr;
    TLabel* LabelFootValue = nullptr;
    TCheckBox* CheckPortamento = nullptr;
    TLabel* LabelPortamento = nullptr;
    TScrollBar* ScrollBarPortamentoTime = nullptr;
    TLabel* LabelPortamentoTimeValue = nullptr;
    TLabel* LabelVolume = nullptr;
    TScrollBar* ScrollBarVolume = nullptr;
    TLabel* LabelVolumeValue = nullptr;
    TLabel* LabelExpression = nullptr;
    TScrollBar* ScrollBarExpression = nullptr;
    TLabel* LabelExpressionValue = nullptr;
    TLabel* LabelPanpot = nullptr;
    TScrollBar* ScrollBarPanpot = nullptr;
    TLabel* LabelPanpotValue = nullptr;
    TLabel* LabelEffect1 = nullptr;
    TScrollBar* ScrollBarEffect1 = nullptr;
    TLabel* LabelEffect1Value = nullptr;
    TLabel* LabelEffect3 = nullptr;
    TScrollBar* ScrollBarEffect3 = nullptr;
    TLabel* LabelEffect3Value = nullptr;
    TLabel* LabelEffect4 = nullptr;
    TScrollBar* ScrollBarEffect4 = nullptr;
    TLabel* LabelEffect4Value = nullptr;
    TCheckBox* CheckHold1 = nullptr;
    TCheckBox* CheckSostenuto = nullptr;
    TCheckBox* CheckSoft = nullptr;
    TCheckBox* CheckMono = nullptr;
    TLabel* LabelPitchBendRange = nullptr;
    TScrollBar* ScrollBarPitchBendRange = nullptr;
    TLabel* LabelPitchBendRangeValue = nullptr;
    TLabel* LabelMasterFineTune = nullptr;
    TScrollBar* ScrollBarMasterFineTune = nullptr;
    TLabel* LabelmasterFineTuneValue = nullptr;
    TLabel* LabelMasterCoarseTune = nullptr;
    TScrollBar* ScrollBarMasterCoarseTune = nullptr;
    TLabel* LabelMasterCoarseTuneValue = nullptr;

    // TabMain: synth-wide actions
    TButton* ButtonSendAll = nullptr;
    TButton* ButtonDefault = nullptr;
    TButton* ButtonAllNoteOff = nullptr;
    TButton* ButtonGsReset = nullptr;
    TButton* ButtonGmSystemOn = nullptr;
    TLabel* LabelDeviceID = nullptr;
    TSpinEdit* SpinEditDeviceID = nullptr;

    // TabDrum
    TPanel* PanelDrum = nullptr;
    TPanel* PanelControl = nullptr;
    TComboBox* ComboDrumList = nullptr;
    TButton* ButtonDrumFontSet = nullptr;

    // TabBinary
    TPanel* PanelBinary = nullptr;
    TLabel* LabelMidiIn = nullptr;
    TMemo* MemoMidiIn = nullptr;
    TLabel* LabelMidiOut = nullptr;
    TMemo* MemoMidiOut = nullptr;
    TPanel* PanelBinaryControl = nullptr;
    TComboBox* ComboMidiInDevice = nullptr;
    TButton* ButtonInClear = nullptr;
    TButton* ButtonInSaveBinary = nullptr;
    TButton* ButtonInSaveText = nullptr;
    TButton* ButtonBinaryFontSet = nullptr;
    TButton* ButtonSend = nullptr;
    TButton* ButtonOutClear = nullptr;
    TButton* ButtonOutLoadBinary = nullptr;
    TButton* ButtonOutSaveBinary = nullptr;
    TButton* ButtonOutLoadText = nullptr;
    TButton* ButtonOutSaveText = nullptr;
    TSpinEdit* SpinEditInterval = nullptr;
    TLabel* LabelInterval = nullptr;
    TSpinEdit* SpinEditPacketSize = nullptr;
    TLabel* LabelPacketSize = nullptr;

    // Components without a window
    TFontDialog* FontDialog = nullptr;
    TColorDialog* ColorDialog = nullptr;
    TOpenDialog* OpenDialog = nullptr;
    TSaveDialog* SaveDialog = nullptr;
    TTimer* TimerMidiOut = nullptr;

    // ---- frame: start-up, shutdown, layout (frame/) ----
    void FormCreate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormDestroy(TObject* Sender);
    void FormResize(TObject* Sender);
    void PageMainChange(TObject* Sender);
    void MenuFileExitClick(TObject* Sender);
    void OutDeviceItemClick(TObject* Sender);

    // ---- performance (performance/) ----
    void MarkParametersUnsent();
    void NoteOn(uint8_t key);
    void NoteOff(uint8_t key);
    void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void FormKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void KeyShapeMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void KeyShapeMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void TabMainMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void TabMainMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void RadioChannelClick(TObject* Sender);
    void TrackBarPitchBendChange(TObject* Sender);
    void ScrollBarTransposeChange(TObject* Sender);
    void ScrollBarOnVelocityChange(TObject* Sender);
    void ScrollBarOffVelocityChange(TObject* Sender);
    void RadioProgramRangeClick(TObject* Sender);
    void SpinEditProgramChange(TObject* Sender);
    void SpinEditProgramClick(TObject* Sender);
    void SpinEditProgramDblClick(TObject* Sender);
    void SpinEditProgramKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void LabelPitchBendDblClick(TObject* Sender);
    void LabelTransposeDblClick(TObject* Sender);
    void LabelOnVelocityDblClick(TObject* Sender);
    void LabelOffVelocityDblClick(TObject* Sender);
    void SendProgramChange();

    // controller panel
    void ScrollBarModulationChange(TObject* Sender);
    void ScrollBarBreathChange(TObject* Sender);
    void ScrollBarFootChange(TObject* Sender);
    void ScrollBarPortamentoTimeChange(TObject* Sender);
    void ScrollBarVolumeChange(TObject* Sender);
    void ScrollBarExpressionChange(TObject* Sender);
    void ScrollBarPanpotChange(TObject* Sender);
    void ScrollBarEffect1Change(TObject* Sender);
    void ScrollBarEffect3Change(TObject* Sender);
    void ScrollBarEffect4Change(TObject* Sender);
    void ScrollBarPitchBendRangeChange(TObject* Sender);
    void ScrollBarMasterFineTuneChange(TObject* Sender);
    void ScrollBarMasterCoarseTuneChange(TObject* Sender);
    void LabelModulationValueDblClick(TObject* Sender);
    void LabelBreathValueDblClick(TObject* Sender);
    void LabelFootValueDblClick(TObject* Sender);
    void LabelPortamentoTimeValueDblClick(TObject* Sender);
    void LabelVolumeValueDblClick(TObject* Sender);
    void LabelExpressionValueDblClick(TObject* Sender);
    void LabelPanpotValueDblClick(TObject* Sender);
    void LabelEffect1ValueDblClick(TObject* Sender);
    void LabelEffect3ValueDblClick(TObject* Sender);
    void LabelEffect4ValueDblClick(TObject* Sender);
    void LabelPitchBendRangeValueDblClick(TObject* Sender);
    void LabelmasterFineTuneValueDblClick(TObject* Sender);
    void LabelMasterCoarseTuneValueDblClick(TObject* Sender);
    void LabelModulationDblClick(TObject* Sender);
    void LabelBreathDblClick(TObject* Sender);
    void LabelFootDblClick(TObject* Sender);
    void LabelPortamentoDblClick(TObject* Sender);
    void LabelVolumeDblClick(TObject* Sender);
    void LabelExpressionDblClick(TObject* Sender);
    void LabelPanpotDblClick(TObject* Sender);
    void LabelEffect1DblClick(TObject* Sender);
    void LabelEffect3DblClick(TObject* Sender);
    void LabelEffect4DblClick(TObject* Sender);
    void LabelPitchBendRangeDblClick(TObject* Sender);
    void LabelMasterFineTuneDblClick(TObject* Sender);
    void LabelMasterCoarseTuneDblClick(TObject* Sender);
    void CheckPortamentoClick(TObject* Sender);
    void CheckHold1Click(TObject* Sender);
    void CheckSostenutoClick(TObject* Sender);
    void CheckSoftClick(TObject* Sender);
    void CheckMonoClick(TObject* Sender);
    void ButtonChannelPressureMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ButtonChannelPressureMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ButtonPolyPressureMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ButtonPolyPressureMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ScrollBarChannelPressureChange(TObject* Sender);
    void ScrollBarPolyPressureChange(TObject* Sender);
    void LabelChannelPressureValueDblClick(TObject* Sender);
    void LabelPolyPressureValueDblClick(TObject* Sender);

    // synth-wide actions
    void ButtonSendAllClick(TObject* Sender);
    void ButtonDefaultClick(TObject* Sender);
    void ButtonAllNoteOffClick(TObject* Sender);
    void ButtonGsResetClick(TObject* Sender);
    void ButtonGmSystemOnClick(TObject* Sender);
    void LabelDeviceIDDblClick(TObject* Sender);

    // ---- hint switch and Help menu (frame/) ----
    void MenuFileHintClick(TObject* Sender);
    void MenuHelpReadMeClick(TObject* Sender);
    void MenuHelpWebClick(TObject* Sender);
    void MenuHelpVersionClick(TObject* Sender);

    // ---- binary page (binarypage/) ----
    void ComboMidiInDeviceChange(TObject* Sender);
    void MidiInputMidiInput(TObject* Sender);
    void MidiInputOverflow(TObject* Sender);
    void ButtonInClearClick(TObject* Sender);
    void ButtonInSaveBinaryClick(TObject* Sender);
    void ButtonInSaveTextClick(TObject* Sender);
    void ButtonBinaryFontSetClick(TObject* Sender);
    void MemoMidiInChange(TObject* Sender);
    std::string HexTextToBytes(const std::string& Text);
    void MemoMidiOutChange(TObject* Sender);
    void ButtonOutClearClick(TObject* Sender);
    void ButtonSendClick(TObject* Sender);
    void TimerMidiOutTimer(TObject* Sender);
    void SpinEditIntervalChange(TObject* Sender);
    void ButtonOutLoadBinaryClick(TObject* Sender);
    void ButtonOutSaveBinaryClick(TObject* Sender);
    void ButtonOutLoadTextClick(TObject* Sender);
    void ButtonOutSaveTextClick(TObject* Sender);

    // ---- program list dialog (programlist/) ----
    void LabelProgramClick(TObject* Sender);

    // ---- drum pads (drums/) ----
    void ComboDrumListChange(TObject* Sender);
    void DrumKeyMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void DrumKeyMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ButtonDrumFontSetClick(TObject* Sender);
    // The pads are made the first time something needs them: the drum page shown, the drum
    // colour dialog opened. Until then the start-up's font and names wait in the fields below.
    void MakeDrumPads();
    const TFont& DrumFont() const;  // the first pad's, or the one the pads will be made with

    // ---- state shared by the subsystems ----
    std::string MidiInData;                      // bytes received since the last clear
    std::vector<std::string> SendQueue;          // hex sender packets waiting
    int32_t SentBytes = 0;
    TControlChange* ControlChange = nullptr;
    TMenuItem* OutDeviceItem = nullptr;          // the last output-port menu item made
    std::array<bool, 128> KeyOn{};               // indexed by key 60..77
    uint8_t OffVelocity = 0;
    uint8_t OnVelocity = 0;
    std::string BinaryFilePath;
    std::string TextFilePath;
    uint8_t PolyPressureKey = 0;
    std::array<TShape*, 128> KeyShapes{};       // indexed by key 60..77
    int8_t Transpose = 0;
    uint8_t Channel = 1;
    TColor DrumBackColor = clNavy;
    TColor DrumForeColor = clWhite;
    TColor DrumReverseForeColor = clBlack;
    TColor DrumReverseBackColor = clAqua;
    std::string IniFileName;
    std::array<TStaticText*, 128> DrumKeys{};     // none until MakeDrumPads
    TFont DrumPadFont;                            // the drum font read at start-up
    std::array<std::string, 128> DrumPadNames;    // the chosen set's names, by note
    TMidiInput* MidiInput = nullptr;
    TMidiOutput* MidiOutput = nullptr;

private:
    // Start-up steps, in the order FormCreate runs them.
    void WorkOutSettingsFileName();
    void BuildKeyboard();
    void FillDrumLists(const TIniFile& ini, const TIniFile& notes);
    void ShowDrumSet(const TIniFile& notes);  // the chosen set's names for the pads
    void LayoutDrumPads();
    void FillInputPortList();
    void RestoreInputPort(const std::string& savedName);
    void LayoutBinaryPage();
    void InitWhiteKey(uint8_t key);
    void InitBlackKey(uint8_t key);
    void SetUpKeyShape(uint8_t key, int width, int height);
    void SetHints();
    void CheckOutputDevices();
    void BuildOutputPortMenu();
    void OpenSavedOutputPort(const std::string& savedName);
    void WriteSettings();
    void WriteSettingsKeys();
    void EndSoundingKeys();
    void EndHeldPads();
    void EndNotesOnOldPort();
    void PutKeysAtRest();
    void PutPadsAtRest();
    void EndPadNote(TStaticText& pad, uint8_t channel);

    // The channel and note number of each sounding key's note-on, so that its note-off
    // ends that note whatever the channel and the transpose are by then.
    struct StartedNote {
        uint8_t channel = 1;
        uint8_t note = 0;
    };
    std::array<StartedNote, 128> keyNotes_{};  // indexed by key 60..77, kept while KeyOn

    // The channels on which the pitch bend was last sent off centre, one bit per channel
    // (bit 0 for channel 1), so that its return to the centre reaches each of them.
    uint16_t bentChannels_ = 0;

    // The channel each aftertouch button's last press went out on (0 before the first), so
    // that its release lifts the pressure there whatever the channel is by then.
    uint8_t channelPressureChannel_ = 0;
    uint8_t polyPressureChannel_ = 0;
    uint8_t ReleaseChannel(uint8_t pressedOn) const { return pressedOn != 0 ? pressedOn : Channel; }

    // The PC keys pressed while the main page was active and not let go yet, by the key
    // they play: their repeats play nothing more, and their release ends the note on any page.
    std::array<bool, 128> pcKeyHeld_{};  // indexed by key 60..77

    // The channel each held pad's note-on went out on, by mouse button (0 while that
    // button does not hold it), so that the button's release ends the note there.
    std::array<std::array<uint8_t, 3>, 128> padChannels_{};

    // The input monitor's overflow message: shown or not, and when the next may come.
    bool overflowMessageShown_ = false;
    std::chrono::steady_clock::time_point overflowQuietUntil_{};
};

extern TFormMain* FormMain;
