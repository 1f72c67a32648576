// Seams for tests: scripted answers to modal boxes and dialogs, and screen metrics.
// Chosen by code only; the program never reads them from its environment.
#pragma once

#include <functional>
#include <string>

class TOpenDialog;
class TSaveDialog;
class TFont;
class TColorDialog;

namespace vcl::testing {

struct MessageBoxCall {
    std::string text;
    std::string caption;
    unsigned flags;
};

// Each answerer replaces the real modal window; unset, the real one is shown.
void SetMessageBoxAnswerer(std::function<int(const MessageBoxCall&)> answer);
void SetOpenDialogAnswerer(std::function<bool(TOpenDialog&)> answer);
void SetSaveDialogAnswerer(std::function<bool(TSaveDialog&)> answer);
void SetFontDialogAnswerer(std::function<bool(TFont&)> answer);
void SetColorDialogAnswerer(std::function<bool(TColorDialog&)> answer);

struct ScreenMetrics {
    int width, height;             // primary monitor
    int desktopLeft, desktopTop;   // origin of all monitors together
    int desktopWidth, desktopHeight;
};
void SetScreenMetrics(const ScreenMetrics& metrics);

// Keys as under an X server that repeats a held key with unmarked release and press
// pairs (true): each release waits for a press of its key. False: releases go at once.
void SetReleasesWaitForRepeats(bool wait);

// Back to the real windows, metrics and keys.
void Reset();

}  // namespace vcl::testing
