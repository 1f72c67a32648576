// The eighteen controller values of the main page in the order the settings file keeps
// them: each key names its TControlChange field, and the value lives in a slider or a
// check box.
#pragma once

#include <array>

class TCheckBox;
class TControlChange;
class TFormMain;
class TScrollBar;

struct ControllerSetting {
    const char* key;
    TScrollBar* TFormMain::*slider;  // null for a switch
    TCheckBox* TFormMain::*check;    // null for a slider
    int minimum, maximum, defaultValue;
    void (*set)(TControlChange&, int value);  // the field's setter
    int (*get)(const TControlChange&);        // the stored field
};

extern const std::array<ControllerSetting, 18> ControllerSettings;
