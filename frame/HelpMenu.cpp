// The hint switch and the Help menu.
#include "frame/UnitFormMain.h"
#include "platform/shell/Shell.h"
#include "programlist/UnitFormProgramList.h"

namespace {
// ShellOpen's result counts as success only above this value, so 32 itself is still a failure.
constexpr int ShellSuccessAbove = 32;
constexpr const char* MakerWebPage = "https://tavorin.github.io/";
constexpr const char* AboutText =
    "Tavorin（タボリン）\r\n"
    "Ver.0.20（2003/05/28）\r\n"
    "\r\n"
    "作者：Tavorin開発チーム\r\n"
    "GS/GM音源を鳴らし，コントロールするためのプログラムです";
}  // namespace

void TFormMain::MenuFileHintClick(TObject*)
{
    // The item's own check mark holds the switch's state; WriteSettingsKeys stores that same mark.
    const bool show = !MenuFileHint->Checked();
    MenuFileHint->SetChecked(show);
    SetShowHint(show);
    // The main form is created before the program list, so the list's pointer can still be null
    // here.
    if (FormProgramList) FormProgramList->SetShowHint(show);
}

void TFormMain::MenuHelpReadMeClick(TObject*)
{
    // Built from the program file's own path, so the current directory plays no part.
    const std::string path = IncludeTrailingPathDelimiter(ExtractFilePath(ParamStr(0))) + "README.TXT";
    if (ShellOpen(path) <= ShellSuccessAbove)
        ShowMessage(path + "を開けませんでした。\r\nワープロなどで上記のファイルを開いてみてください");
}

void TFormMain::MenuHelpWebClick(TObject*)
{
    const int answer = MessageDlg("作者はWebサイトで，Tavorinの使い方を説明しています。\r\n"
                                  "インターネットに接続してそのWebサイトを見ますか？",
                                  mtConfirmation, mbYes | mbNo);
    // Only an explicit Yes goes on; any other answer leaves before anything is opened.
    if (answer != mrYes) return;
    if (ShellOpen(MakerWebPage) <= ShellSuccessAbove) ShowMessage(std::string(MakerWebPage) + "を開けませんでした");
}

void TFormMain::MenuHelpVersionClick(TObject*) { ShowMessage(AboutText); }
