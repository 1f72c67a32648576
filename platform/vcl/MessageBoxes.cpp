/*
 * Shows messages and turns the user's answer into the platform's result codes. ShowMessageBox
 * takes the first way that applies: the test answerer, a line on stderr when there is no
 * QApplication, or a modal Qt box. MessageDlg translates its type and buttons into flags for it,
 * and the ID it returns into a modal result.
 */
#include "MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

#include "Dialogs.h"
#include "EventLoops.h"
#include "Forms.h"
#include "QtBridge.h"
#include "Seams.h"

namespace vcl::detail {

namespace {
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned IconMask = 0xF0;

QMessageBox::Icon IconOf(unsigned flags)
{
    // The second hex digit picks the icon: flags of 0x34 leave 0x30, the warning.
    switch (flags & IconMask) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}
}  // namespace

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags)
{
    if (const auto& answer = CurrentSeams().messageBox) return answer({text, caption, flags});
    const bool yesNo = (flags & 0xF) == MB_YESNO;
    // The cast also gives null for a QCoreApplication, which cannot show widgets. Nobody can
    // answer then, so a question counts as answered no.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return yesNo ? IDNO : IDOK;
    }
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(ToQt(caption));
    box.setTextFormat(Qt::PlainText);
    box.setText(WithLineFeeds(text));
    box.setIcon(IconOf(flags));
    if (!yesNo) {
        box.addButton(QMessageBox::Ok);
        ExecDialog(box);
        // The box has a single button, so closing it in another way means the same.
        return IDOK;
    }
    QPushButton* yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);  // closing the box answers no
    ExecDialog(box);
    return box.clickedButton() == yes ? IDYES : IDNO;
}

void ShowErrorWithoutApplication(const std::string& text)
{
    ShowMessageBox(text, std::string(), MB_OK | MB_ICONERROR);
}

}  // namespace vcl::detail

void ShowMessage(const std::string& text)
{
    if (Application)
        Application->MessageBox(text, Application->Title(), MB_OK);
    else
        vcl::detail::ShowMessageBox(text, std::string(), MB_OK);
}

int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons)
{
    struct Kind {
        TMsgDlgType type;
        const char* caption;
        unsigned icon;
    };
    static constexpr Kind Kinds[] = {
        {mtWarning, "警告", 0x30},
        {mtError, "エラー", MB_ICONERROR},
        {mtInformation, "情報", MB_ICONINFORMATION},
        {mtConfirmation, "確認", MB_ICONQUESTION},
    };
    // A type missing from Kinds keeps this title and gets no icon.
    std::string caption = Application ? Application->Title() : std::string();
    // Either of mbYes and mbNo brings up both buttons; other sets get OK alone.
    unsigned flags = (buttons & (mbYes | mbNo)) ? MB_YESNO : MB_OK;
    for (const auto& kind : Kinds)
        if (kind.type == type) {
            caption = kind.caption;
            flags |= kind.icon;
        }
    switch (vcl::detail::ShowMessageBox(text, caption, flags)) {
    case IDYES: return mrYes;
    case IDNO: return mrNo;
    // IDOK ends here as mrOk. Any other answer to a yes/no question, as a test answerer might
    // give, counts as no.
    default: return (flags & MB_YESNO) ? mrNo : mrOk;
    }
}
