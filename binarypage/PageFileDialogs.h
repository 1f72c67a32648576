// The binary page's file dialogs: each kind of file opens in its own folder, and the folder
// of a chosen file is kept at once, before the file is opened or created.
#pragma once

#include <string>

class TOpenDialog;

namespace binarypage {

enum class FileKind { Binary, Text };

// Sets up the dialog for the kind of file, runs it and, when a file was chosen, stores its
// folder in `folder`. True with the chosen file in the dialog's FileName.
bool ChooseFile(TOpenDialog& dialog, FileKind kind, std::string& folder);

}  // namespace binarypage
