/*
 * Holds the overrides that tests set. The setters write into the one Seams object that
 * CurrentSeams hands out by reference, and library code such as Metrics in Screen.cpp reads it at
 * the moment of use, so a change counts from the next read.
 */
#include "Testing.h"

#include "Seams.h"

namespace vcl::detail {
Seams& CurrentSeams()
{
    // Built on the first call, so it is ready even for a caller that runs during static
    // initialisation.
    static Seams seams;
    return seams;
}
}  // namespace vcl::detail

namespace vcl::testing {
using detail::CurrentSeams;

void SetMessageBoxAnswerer(std::function<int(const MessageBoxCall&)> answer)
{
    CurrentSeams().messageBox = std::move(answer);
}
void SetOpenDialogAnswerer(std::function<bool(TOpenDialog&)> answer)
{
    CurrentSeams().openDialog = std::move(answer);
}
void SetSaveDialogAnswerer(std::function<bool(TSaveDialog&)> answer)
{
    CurrentSeams().saveDialog = std::move(answer);
}
void SetFontDialogAnswerer(std::function<bool(TFont&)> answer)
{
    CurrentSeams().fontDialog = std::move(answer);
}
void SetColorDialogAnswerer(std::function<bool(TColorDialog&)> answer)
{
    CurrentSeams().colorDialog = std::move(answer);
}
void SetScreenMetrics(const ScreenMetrics& metrics) { CurrentSeams().screen = metrics; }
void SetReleasesWaitForRepeats(bool wait) { CurrentSeams().releasesWaitForRepeats = wait; }
// Assigning a fresh Seams empties all its functions and optionals, so a field added later is reset
// too.
void Reset() { CurrentSeams() = {}; }

}  // namespace vcl::testing
