/*
 * Runs the open, save, font and colour dialogs modally and copies the user's choice back into the
 * component that asked. Each Execute first offers the call to a replaceable answer in
 * CurrentSeams; if one is set, its result is returned and no Qt dialog is built. Otherwise a Qt
 * dialog is filled from the component's fields and run by ExecDialog, and the fields are written
 * only after acceptance. A cancel therefore returns false with them unchanged, and a program halt
 * raised meanwhile passes through as an exception.
 */
#include "Dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>

#include <cstdio>

#include "../sysutils/SysUtils.h"
#include "EventLoops.h"
#include "QtBridge.h"
#include "Seams.h"

using vcl::detail::CurrentSeams;
using vcl::detail::FromQt;
using vcl::detail::ToQt;

namespace {
// "desc|*.a;*.b|desc|*.*" becomes Qt's "desc (*.a *.b);;desc (*.*)".
QString QtFilter(const std::string& filter)
{
    const QStringList parts = ToQt(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Parts are taken in pairs, so a last description without patterns is dropped: "A|*.a|B" gives
    // just "A (*.a)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

bool RunFileDialog(TOpenDialog& dialog, bool save)
{
    QFileDialog qt(nullptr, ToQt(dialog.Title));
    qt.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A save has to accept names that do not exist yet, so ofFileMustExist counts for opening
    // only.
    qt.setFileMode(save || !(dialog.Options & ofFileMustExist) ? QFileDialog::AnyFile
                                                                 : QFileDialog::ExistingFile);
    if (save && !(dialog.Options & ofOverwritePrompt)) qt.setOption(QFileDialog::DontConfirmOverwrite);
    if (!dialog.Filter.empty()) qt.setNameFilter(QtFilter(dialog.Filter));
    // The platform lists each filter by its description alone; the patterns that Qt needs
    // beside it would show twice where the description names them already.
    qt.setOption(QFileDialog::HideNameFilterDetails);
    if (!dialog.DefaultExt.empty()) qt.setDefaultSuffix(ToQt(dialog.DefaultExt));
    // InitialDir wins over the folder in FileName; with neither, Qt picks the starting folder.
    const std::string folder =
        !dialog.InitialDir.empty() ? dialog.InitialDir : ExtractFilePath(dialog.FileName);
    if (!folder.empty()) qt.setDirectory(ToQt(folder));
    if (!dialog.FileName.empty()) qt.selectFile(ToQt(ExtractFileName(dialog.FileName)));
    if (vcl::detail::ExecDialog(qt) != QDialog::Accepted || qt.selectedFiles().isEmpty()) return false;
    std::string chosen = FromQt(qt.selectedFiles().first());
    // Adds the extension only where the name has none: with DefaultExt "txt", "report" becomes
    // "report.txt" and "report.md" stays.
    if (!dialog.DefaultExt.empty() && QFileInfo(ToQt(chosen)).suffix().isEmpty())
        chosen += "." + dialog.DefaultExt;
    dialog.FileName = chosen;
    return true;
}

// Custom colours are kept as "ColorA".."ColorP" = the $BBGGRR value in six hex digits.
constexpr int CustomColorCount = 16;
std::string CustomColorKey(int index) { return std::string("Color") + char('A' + index); }

int FindKey(const TStrings& lines, const std::string& key)
{
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string line = lines.Strings(i);
        // The length test comes first because it keeps the index at key.size() inside the line.
        // For "ColorA=0000FF" the key has six characters and line[6] is '='. Case is ignored, and
        // the first of several matching lines wins.
        if (line.size() > key.size() && line[key.size()] == '=' && SameText(line.substr(0, key.size()), key))
            return i;
    }
    return -1;
}
}  // namespace

bool TOpenDialog::Execute()
{
    if (const auto& answer = CurrentSeams().openDialog) return answer(*this);
    return RunFileDialog(*this, false);
}

bool TSaveDialog::Execute()
{
    if (const auto& answer = CurrentSeams().saveDialog) return answer(*this);
    return RunFileDialog(*this, true);
}

bool TFontDialog::Execute()
{
    if (const auto& answer = CurrentSeams().fontDialog) return answer(font_);
    QFont initial = vcl::detail::ToQFont(font_);
    initial.setPointSize(font_.Size());
    QFontDialog qt(initial);
    if (vcl::detail::ExecDialog(qt) != QDialog::Accepted) return false;
    const QFont chosen = qt.selectedFont();
    font_.SetName(FromQt(chosen.family()));
    // Qt reports -1 for a font sized in pixels; the old size is kept then.
    if (chosen.pointSize() > 0) font_.SetSize(chosen.pointSize());
    font_.SetBold(chosen.bold());
    font_.SetItalic(chosen.italic());
    return true;
}

bool TColorDialog::Execute()
{
    if (const auto& answer = CurrentSeams().colorDialog) return answer(*this);
    // Qt's custom colours are shared by all colour dialogs of the program, so every slot is set,
    // or colours left by another dialog would show here.
    for (int i = 0; i < CustomColorCount; ++i) {
        QColor color = Qt::white;  // Qt has no empty slot
        const int line = FindKey(customColors_, CustomColorKey(i));
        if (line >= 0) {
            const std::string value = customColors_.Strings(line).substr(CustomColorKey(i).size() + 1);
            bool ok = false;
            // Text that is not hexadecimal, or nothing after the '=', leaves ok false and the slot
            // white.
            const uint number = ToQt(value).trimmed().toUInt(&ok, 16);
            if (ok && !value.empty()) color = vcl::detail::ToQColor(TColor(number & 0xFFFFFF));
        }
        QColorDialog::setCustomColor(i, color);
    }
    QColorDialog qt(vcl::detail::ToQColor(Color));
    if (vcl::detail::ExecDialog(qt) != QDialog::Accepted) return false;
    Color = vcl::detail::FromQColor(qt.selectedColor());
    // All sixteen slots are written back, so one that had no line before gains one,
    // "ColorC=FFFFFF" if it stayed white.
    for (int i = 0; i < CustomColorCount; ++i) {
        char value[16];
        std::snprintf(value, sizeof value, "%06X",
                      unsigned(vcl::detail::FromQColor(QColorDialog::customColor(i))));
        const std::string line = CustomColorKey(i) + "=" + value;
        const int found = FindKey(customColors_, CustomColorKey(i));
        // Replacing the line where it stands keeps the list's order and avoids a second entry for
        // the key.
        if (found >= 0) customColors_.Put(found, line);
        else customColors_.Add(line);
    }
    return true;
}
