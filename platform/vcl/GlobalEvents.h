// What the library watches application-wide: keys (the form's key preview, the
// controls' key handlers, default and cancel buttons) and hints.
#pragma once

namespace vcl::detail {

// Installs the application-wide watcher once a QApplication exists; idempotent.
void InstallGlobalEvents();

}  // namespace vcl::detail
