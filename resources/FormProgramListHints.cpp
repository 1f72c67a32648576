// The hint texts of the program list dialog.
#include <utility>

#include "programlist/UnitFormProgramList.h"
#include "resources/FormProgramListLayout.h"

// Pairs six of the dialog's controls with their hints and applies them in one loop. The control
// pointers are dereferenced unchecked, so BuildFormProgramListLayout must have created the
// controls first.
void SetProgramListHints(TFormProgramList& form)
{
    const std::pair<TControl*, const char*> hints[] = {
        {form.ListMain, "プログラムを選択します。クリックするとその音色が鳴ります。\r\nマウスの左右ボタンで音程が1オクターブ異なります"},
        {form.ButtonFontSet, "一覧表示のフォントを選択します"},
        {form.SpinEditColumn, "一覧表示で一度に何列表示するかを指定します"},
        {form.ComboProgramList, "一覧表示に使うプログラムの名前セットを選択します。program.iniから読み込んでいます"},
        {form.ButtonCancel, "音色選択を中止し，元の画面に戻ります"},
        {form.ButtonOK, "音色を選択して元の画面に戻ります"},
    };
    for (const auto& [control, text] : hints) control->SetHint(text);
}
