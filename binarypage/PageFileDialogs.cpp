/*
 * Runs a shared file dialog for binary or text files, setting extension, filter and folder afresh
 * at each call; a cancelled run leaves the caller's folder as it was.
 */
#include "binarypage/PageFileDialogs.h"

#include "binarypage/BinaryPageTexts.h"
#include "platform/sysutils/SysUtils.h"
#include "platform/vcl/Dialogs.h"

namespace binarypage {

bool ChooseFile(TOpenDialog& dialog, FileKind kind, std::string& folder)
{
    const bool binary = kind == FileKind::Binary;
    dialog.DefaultExt = binary ? binarytext::BinaryExt : binarytext::TextExt;
    dialog.Filter = binary ? binarytext::BinaryFilter : binarytext::TextFilter;
    dialog.InitialDir = folder;
    if (!dialog.Execute()) return false;
    folder = ExtractFilePath(dialog.FileName);
    return true;
}

}  // namespace binarypage
