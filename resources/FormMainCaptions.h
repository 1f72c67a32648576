// The texts that the main window's layout shows: window, menus, pages and controls.
// Hints are set at start-up (FormMainHints.cpp) and are not here.
#pragma once

namespace caption {

// These are inline so that all files including the header share one definition of each constant.
inline constexpr const char* Window = "Tavorin";

// Menu bar
inline constexpr const char* MenuFile = "機能(&B)";
// The letter behind & is the access key, put in brackets because the Japanese words contain no
// Latin letter. Letters need to differ only among items that can be chosen at the same time; N
// also serves the output port caption.
inline constexpr const char* MenuFileHint = "ヒント表示(&N)";
inline constexpr const char* MenuFileExit = "終了(&X)";
inline constexpr const char* MenuOutDevice = "出力ポート(&N)";
inline constexpr const char* MenuHelp = "ヘルプ(&M)";
inline constexpr const char* MenuHelpReadMe = "README.TXTを開く(&R)";
inline constexpr const char* MenuHelpWeb = "作者のWebサイトを開く(&W)";
// A menu item with just a hyphen as its caption is drawn as a dividing line.
inline constexpr const char* MenuSeparator = "-";
inline constexpr const char* MenuHelpVersion = "バージョン情報(&V)";

// Pages; each caption ends with two ideographic spaces (U+3000).
inline constexpr const char* TabMain = "メイン(&Z)　　";
inline constexpr const char* TabDrum = "ドラム(&X)　　";
// The pages' letters Z, X and C stay clear of B, N and M, which the menu bar captions use.
inline constexpr const char* TabBinary = "バイナリ(&C)　　";

// Main page: channel, program and the note parameters
inline constexpr const char* RadioChannel = "チャネル";
inline constexpr const char* LabelProgram = "プログラム";
inline constexpr const char* RadioProgramRange = "表示方法";
inline constexpr const char* ProgramRangeFromZero = "0～127";
// The order of the two range texts carries meaning: the program list adds the group's ItemIndex to
// its list index. The entry at index 5 is shown as 5 with the first choice and as 6 with this one,
// so they must stand at indexes 0 and 1.
inline constexpr const char* ProgramRangeFromOne = "1～128";
inline constexpr const char* LabelPitchBend = "ピッチベンド";
inline constexpr const char* LabelTranspose = "トランスポーズ";
inline constexpr const char* LabelOnVelocity = "Onベロシティ";
inline constexpr const char* LabelOffVelocity = "Offベロシティ";

// Main page: controller panel
inline constexpr const char* ButtonChannelPressure = "チャネルAT";
inline constexpr const char* ButtonPolyPressure = "ノートAT";
inline constexpr const char* LabelModulation = "モジュレーション";
inline constexpr const char* LabelBreath = "ブレス";
inline constexpr const char* LabelFoot = "フット";
inline constexpr const char* LabelPortamento = "ポルタメント";
inline constexpr const char* LabelVolume = "ボリューム";
inline constexpr const char* LabelExpression = "エクスプレッション";
inline constexpr const char* LabelPanpot = "パンポット";
inline constexpr const char* LabelEffect1 = "エフェクト1";
// The effect numbers skip 2 because they follow the controllers that the hints name: 91, 93 and
// 94.
inline constexpr const char* LabelEffect3 = "エフェクト3";
inline constexpr const char* LabelEffect4 = "エフェクト4";
inline constexpr const char* CheckHold1 = "ホールド1";
inline constexpr const char* CheckSostenuto = "ソステヌート";
inline constexpr const char* CheckSoft = "ソフト";
inline constexpr const char* CheckMono = "モノ";
// This and the two tuning captions belong to RPN 0, 1 and 2, in that order, as their hints say.
inline constexpr const char* LabelPitchBendRange = "ピッチベンド・レンジ";
inline constexpr const char* LabelMasterFineTune = "ファイン・チューン";
inline constexpr const char* LabelMasterCoarseTune = "コース・チューン";

// Main page: synth-wide actions
inline constexpr const char* ButtonSendAll = "パラメータを送信";
inline constexpr const char* ButtonDefault = "パラメータのリセットと送信";
inline constexpr const char* ButtonAllNoteOff = "音を消す（全チャネル）";
// The letters GS are full-width here, unlike the ASCII letters of the GM caption below, so a
// search for the ASCII form misses this text.
inline constexpr const char* ButtonGsReset = "ＧＳリセット";
inline constexpr const char* ButtonGmSystemOn = "GMシステムON";
// Mixed the other way round: GS is ASCII and ID is full-width.
inline constexpr const char* LabelDeviceID = "GSデバイスＩＤ";

// Drum page
inline constexpr const char* ButtonDrumFontSet = "フォント／色変更(&F)";

// Binary page
inline constexpr const char* LabelMidiIn = "MIDI入力";
inline constexpr const char* LabelMidiOut = "MIDI出力";
// From here to LoadText the texts name neither input nor output, so the same constant can serve a
// button on either side.
inline constexpr const char* Clear = "クリア";
inline constexpr const char* SaveBinary = "バイナリ保存";
inline constexpr const char* SaveText = "テキスト保存";
inline constexpr const char* LoadBinary = "バイナリ読込";
inline constexpr const char* LoadText = "テキスト読込";
inline constexpr const char* ButtonBinaryFontSet = "フォント変更";
inline constexpr const char* ButtonSend = "送信";
inline constexpr const char* LabelInterval = "送信間隔　（ミリ秒）";
// The unit is part of the caption, as the number field beside it shows a bare number; the wide
// spaces before the bracket are ideographic.
inline constexpr const char* LabelPacketSize = "大きさ　　（バイト）";

}  // namespace caption
