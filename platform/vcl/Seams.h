// The answerers and metrics set through Testing.h, read by the library's own sources.
#pragma once

#include <functional>
#include <optional>

#include "Testing.h"

namespace vcl::detail {

struct Seams {
    std::function<int(const testing::MessageBoxCall&)> messageBox;
    std::function<bool(TOpenDialog&)> openDialog;
    std::function<bool(TSaveDialog&)> saveDialog;
    std::function<bool(TFont&)> fontDialog;
    std::function<bool(TColorDialog&)> colorDialog;
    std::optional<testing::ScreenMetrics> screen;
    std::optional<bool> releasesWaitForRepeats;
};

Seams& CurrentSeams();

}  // namespace vcl::detail
