// The eighteen controller values of the main page in the order the settings file keeps
// them: each key names its TControlChange field, and the value lives in a slider or a
// check box. The panel's handlers find their row here by its slider or check box.
#pragma once

#include <array>

#include "platform/vcl/Graphics.h"

class TCheckBox;
class TControl;
class TControlChange;
class TFormMain;
class TLabel;
class TScrollBar;

struct ControllerSetting {
    const char* key;
    TScrollBar* TFormMain::*slider;  // null for a switch
    TLabel* TFormMain::*value;       // the slider's value label; null for a switch
    TCheckBox* TFormMain::*check;    // null for a slider
    int minimum, maximum, defaultValue;
    TColor sentColor;                // of the value label or check box once handed to the setter
    void (*set)(TControlChange&, int value);  // the field's setter
    int (*get)(const TControlChange&);        // the stored field
};

extern const std::array<ControllerSetting, 18> ControllerSettings;

const ControllerSetting& ControllerRow(TScrollBar* TFormMain::*slider);
const ControllerSetting& ControllerRow(TCheckBox* TFormMain::*check);

// The control that shows whether the row's value was sent: its value label or check box.
TControl* SentMarkOf(TFormMain& form, const ControllerSetting& row);
