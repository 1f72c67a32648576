// What the library watches application-wide: keys (the form's key preview, the
// controls' key handlers, default and cancel buttons), what takes the keyboard or the
// mouse from a window while a key or a button is held, and hints.
#pragma once

namespace vcl::detail {

// Installs the application-wide watcher once a QApplication exists; idempotent.
void InstallGlobalEvents();

}  // namespace vcl::detail
