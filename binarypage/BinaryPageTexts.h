// The binary page's own texts: messages, counter captions and the file dialogs' settings.
#pragma once

namespace binarytext {

inline constexpr const char* NoInputPortText = "MIDI入力ポートが存在しません";
inline constexpr const char* InputOverflow = "MIDIイン・オーバーフロー";
inline constexpr const char* OddDigitCount =
    "16進数を表す文字の数は偶数でなければなりません。データを確認してください";

// A counter caption is the label's name, then "（", the number and "バイト）".
inline constexpr const char* CounterOpen = "（";
inline constexpr const char* CounterClose = "バイト）";

inline constexpr const char* BinaryExt = "syx";
inline constexpr const char* BinaryFilter =
    "システム・エクスクルーシブ(*.syx)|*.syx|すべてのファイル(*.*)|*.*";
inline constexpr const char* TextExt = "txt";
inline constexpr const char* TextFilter = "テキスト(*.txt)|*.txt|すべてのファイル(*.*)|*.*";

}  // namespace binarytext
