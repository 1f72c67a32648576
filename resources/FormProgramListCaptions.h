// Texts of the program list dialog.
#pragma once

namespace caption::programlist {

// Supplies the dialog's font face and Japanese texts as compile-time string constants.
inline constexpr const char* FontFace = "ＭＳ Ｐゴシック";
inline constexpr const char* Window = "プログラムの選択";
// The ampersand makes F the access key, so Alt+F presses the button.
inline constexpr const char* ButtonFontSet = "フォント変更(&F)";
inline constexpr const char* LabelColumn = "列";
inline constexpr const char* ButtonCancel = "キャンセル";
inline constexpr const char* ButtonOK = "OK";
inline constexpr const char* NothingSelected = "呼び出したい音色を選択してOKボタンを押してください";

}  // namespace caption::programlist
