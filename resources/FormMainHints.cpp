// The hint texts of the main window, set at start-up.
#include "frame/UnitFormMain.h"
#include "performance/Keyboard.h"

namespace {

// Ties a text to a component by name instead of by pointer, so the table can be constexpr and
// exist before any window does. The price is that the compiler can't check the names: a wrong one
// shows up only as a control without its hint.
struct ComponentHint {
    // Must be the name the component was given, which can't always be derived from its neighbours:
    // the portamento group has LabelPortamento but ScrollBarPortamentoTime. Renaming a component
    // means changing its entry here too.
    const char* component;
    // Each "\r\n" starts a new line in the hint window; the longest texts here use three lines.
    // String literals last as long as the program, so a plain pointer is enough.
    const char* text;
};

// clang-format off
constexpr ComponentHint MainWindowHints[] = {
    // channel, pitch bend, velocities, transpose and program
    {"RadioChannel", "MIDI出力の送信チャネルを指定します。\r\n送信チャネルを変更すると，音源とデータが異なる可能性があるパラメータのラベルが水色に変化します"},
    {"SpinEditProgram", "プログラム・チェンジの番号を指定します。\r\nEnterキーかダブルクリックでプログラム・チェンジを送信します"},
    {"RadioProgramRange", "プログラム番号の範囲を選択します。\r\n音源の機種によって選択してください"},
    {"LabelPitchBend", "ダブルクリックするとピッチベンドの値を標準値に設定します"},
    {"TrackBarPitchBend", "ピッチベンドを送信します\r\nすべての音を出すのをやめると，標準値に戻ります"},
    {"LabelTranspose", "ダブルクリックするとトランスポーズの値を標準値に設定します"},
    {"ScrollBarTranspose", "ノートのキー番号を上下にずらします"},
    {"LabelOnVelocity", "ダブルクリックするとノート・オン・ベロシティの値を標準値に設定します"},
    {"ScrollBarOnVelocity", "ノート・オン・ベロシティの値を変更します"},
    {"LabelOffVelocity", "ダブルクリックするとノート・オフ・ベロシティの値を標準値に設定します"},
    {"ScrollBarOffVelocity", "ノート・オフ・ベロシティの値を変更します"},
    {"LabelProgram", "クリックすると現在表示されているプログラム・チェンジを送信し，\r\n「プログラムの選択」ダイアログを表示します"},
    // controller panel
    {"ButtonChannelPressure", "チャンネル・アフタータッチを送信します。強さは右のスライダーで設定します"},
    {"ScrollBarChannelPressure", "チャンネル・アフタータッチの強さを変更します"},
    {"LabelChannelPressureValue", "ダブルクリックするとチャンネル・アフタータッチの強さを標準値に設定します"},
    {"ButtonPolyPressure", "ノート独立のアフタータッチを送信します。発音している一番下のノートで送ります"},
    {"ScrollBarPolyPressure", "ノート独立アフタータッチの強さを変更します"},
    {"LabelPolyPressureValue", "ダブルクリックするとノート独立アフタータッチの強さを標準値に設定します"},
    {"LabelModulation", "ダブルクリックするとモジュレーションを標準値に設定します"},
    {"ScrollBarModulation", "モジュレーション（コントロール1）変更し，送信します"},
    {"LabelModulationValue", "ダブルクリックするとモジュレーションの現在の値を送信します"},
    {"LabelBreath", "ダブルクリックするとブレス・コントロールを標準値に設定します"},
    {"ScrollBarBreath", "ブレス・コントロール（コントロール2）変更し，送信します"},
    {"LabelBreathValue", "ダブルクリックするとブレス・コントロールの現在の値を送信します"},
    {"LabelFoot", "ダブルクリックするとフット・コントロールを標準値に設定します"},
    {"ScrollBarFoot", "フット・コントロール（コントロール4）変更し，送信します"},
    {"LabelFootValue", "ダブルクリックするとフット・コントロールの現在の値を送信します"},
    {"LabelPortamento", "ダブルクリックするとポルタメント・タイムを標準値に設定します"},
    {"ScrollBarPortamentoTime", "ポルタメント・タイム（コントロール5）を変更し，送信します"},
    {"LabelPortamentoTimeValue", "ダブルクリックするとポルタメント・タイムの現在の値を送信します"},
    {"CheckPortamento", "クリックするとポルタメントのオン／オフ（コントロール65）を送信します"},
    {"LabelVolume", "ダブルクリックするとボリュームを標準値に設定します"},
    {"ScrollBarVolume", "ボリューム（コントロール7）を変更し，送信します"},
    {"LabelVolumeValue", "ダブルクリックするとボリュームの現在の値を送信します"},
    {"LabelExpression", "ダブルクリックするとエクスプレッションを標準値に設定します"},
    {"ScrollBarExpression", "エクスプレッション（コントロール11）を変更し，送信します"},
    {"LabelExpressionValue", "ダブルクリックするとエクスプレッションの現在の値を送信します"},
    {"LabelPanpot", "ダブルクリックするとパンポットを標準値に設定します"},
    {"ScrollBarPanpot", "パンポット（コントロール10）を変更し，送信します"},
    {"LabelPanpotValue", "ダブルクリックするとパンポットの現在の値を送信します"},
    {"LabelEffect1", "ダブルクリックするとエフェクト1を標準値に設定します"},
    {"ScrollBarEffect1", "エフェクト1（外部エフェクト，コントロール91）を変更し，送信します。\r\nGS音源ではリバーブです"},
    {"LabelEffect1Value", "ダブルクリックするとエフェクト1の現在の値を送信します"},
    {"LabelEffect3", "ダブルクリックするとエフェクト3を標準値に設定します"},
    {"ScrollBarEffect3", "エフェクト3（コーラス，コントロール93）を変更し，送信します。\r\nGS音源ではコーラスです"},
    {"LabelEffect3Value", "ダブルクリックするとエフェクト3の現在の値を送信します"},
    {"LabelEffect4", "ダブルクリックするとエフェクト4を標準値に設定します"},
    {"ScrollBarEffect4", "エフェクト4（セレステ，コントロール94）を変更し，送信します。\r\nGS音源ではディレイです"},
    {"LabelEffect4Value", "ダブルクリックするとエフェクト4の現在の値を送信します"},
    {"CheckHold1", "クリックするとホールド（サスティン）のオン／オフ（コントロール64）を送信します"},
    {"CheckSostenuto", "クリックするとソステヌートのオン／オフ（コントロール66）を送信します"},
    {"CheckSoft", "クリックするとソフト・ペダルのオン／オフ（コントロール67）を送信します"},
    {"CheckMono", "クリックするとモノ・モードのオン／オフ（コントロール126）を送信します"},
    {"LabelPitchBendRange", "ダブルクリックするとピッチベンド・レンジを標準値に設定します"},
    {"ScrollBarPitchBendRange", "ピッチベンド・レンジ（RPN0）を変更し，送信します"},
    {"LabelPitchBendRangeValue", "ダブルクリックするとピッチベンド・レンジの現在の値を送信します"},
    {"LabelMasterFineTune", "ダブルクリックするとファイン・チューンを標準値に設定します"},
    {"ScrollBarMasterFineTune", "ファイン・チューン（RPN1）を変更し，送信します"},
    {"LabelmasterFineTuneValue", "ダブルクリックするとファイン・チューンの現在の値を送信します"},
    {"LabelMasterCoarseTune", "ダブルクリックするとコース・チューンを標準値に設定します"},
    {"ScrollBarMasterCoarseTune", "コース・チューン（RPN2）を変更し，送信します"},
    {"LabelMasterCoarseTuneValue", "ダブルクリックするとコース・チューンの現在の値を送信します"},
    // synth-wide actions
    {"ButtonGmSystemOn", "GMシステム・オンを送信します。デバイスIDは7F（ブロードキャスト）です"},
    {"ButtonGsReset", "GSリセットを送信します。デバイスIDは下の欄で設定します"},
    {"LabelDeviceID", "ダブルクリックするとデバイスIDを標準値に設定します"},
    {"SpinEditDeviceID", "GSリセット送信時のデバイスIDを指定します"},
    {"ButtonAllNoteOff", "全チャネルにオール・ノート・オフ，オール・サウンド・オフを送り，\r\n本プログラムの内部データや鍵盤の色をリセットします"},
    {"ButtonDefault", "すべてのコントロール・パラメータとプログラム・チェンジを標準値に設定します"},
    {"ButtonSendAll", "すべてのコントロール・パラメータとプログラム・チェンジを送信します"},
    // drum page
    {"ComboDrumList", "表示する音の名前セットを選択します。データはnote.iniから読み込んでいます"},
    {"ButtonDrumFontSet", "一覧表示のフォントと色を指定します"},
    // input monitor
    {"MemoMidiIn", "MIDI入力ポートから入ってきたデータを16進数で表示します。\r\nこの欄のデータを変更することはできません"},
    {"ButtonBinaryFontSet", "MIDI入力，MIDI出力の表示フォントを指定します"},
    {"ButtonInClear", "MIDI入力の内容を消去します"},
    {"ButtonInSaveBinary", "MIDI入力の内容をバイナリ・ファイルに保存します"},
    {"ButtonInSaveText", "MIDI入力の内容をテキスト・ファイルに保存します"},
    {"ComboMidiInDevice", "モニターするMIDI入力ポートを選択します。\r\n「MIDI入力なし」を選ぶとモニターを止めます"},
    // hex sender
    {"LabelMidiOut", "MIDI出力時には色が変わります"},
    {"MemoMidiOut", "MIDI出力ポートへ出力したいデータを16進数で入力します。\r\n他の画面で出力したデータはここには表示されません。\r\n半角入力で大文字小文字可，空白や改行は影響しません"},
    {"SpinEditInterval", "複数のデータを送る場合の間隔をミリ秒単位で指定します"},
    {"SpinEditPacketSize", "ここに指定された数値より大きなデータを送る場合に，分割して送信します"},
    {"ButtonSend", "MIDI出力欄の内容をMIDI出力ポートに送信します"},
    {"ButtonOutClear", "MIDI出力の内容を消去します"},
    {"ButtonOutLoadBinary", "MIDI出力の内容を消去して，バイナリ・ファイルの内容を読み込みます"},
    {"ButtonOutSaveBinary", "MIDI出力の内容をバイナリ・ファイルに保存します"},
    {"ButtonOutLoadText", "MIDI出力の内容を消去して，テキスト・ファイルの内容を読み込みます"},
    {"ButtonOutSaveText", "MIDI出力の内容をテキスト・ファイルに保存します"},
};
// clang-format on

constexpr const char* KeyShapeHint =
    "マウスを押すとノート・オン，離すとノート・オフを送ります。\r\n"
    "表示が乱れた場合は「音を消す」ボタンを押してください。\r\n"
    "パソコンのキーボードでも音を鳴らすことができます。キーA＝ノートC4です";

}  // namespace

// Fills in hints from two sources: the table, matched by component name, and one shared text for
// the piano keys, reached through the KeyShapes array. It has to run after the layout has created
// and named the components and after KeyShapes is filled, because the second loop dereferences its
// entries unchecked. Running it again just writes the same texts. It sets texts only; whether a
// window shows its hints is a separate switch, as the program list does with SetShowHint.
void TFormMain::SetHints()
{
    // The cast does two checks at once: a null pointer for an unknown name stays null, and a
    // component that isn't a TControl, such as a menu item, becomes null. Either way the entry is
    // passed over without a message and the loop goes on, so one stale name doesn't cost the later
    // controls their hints. The order of entries matters only if a name appears twice, when the
    // later text replaces the earlier one.
    for (const ComponentHint& hint : MainWindowHints)
        if (auto* control = dynamic_cast<TControl*>(FindComponent(hint.component)))
            control->SetHint(hint.text);
    // Both ends are included, so a range of 36 to 84 would cover 49 keys. The array is indexed by
    // the key number itself, not by its distance from FirstKey, so it needs at least LastKey + 1
    // elements, and FirstKey must not be negative or the conversion to size_t would give a huge
    // index. Going through the array also spares the table an entry per key: a change of the
    // keyboard's range needs no change here as long as KeyShapes covers it.
    for (int key = keyboard::FirstKey; key <= keyboard::LastKey; ++key)
        KeyShapes[size_t(key)]->SetHint(KeyShapeHint);
}
