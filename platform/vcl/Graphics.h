// Colours as $BBGGRR values (system colours as $800000nn) and fonts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

using TColor = int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clGray = 0x808080;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clBtnFace = TColor(0x8000000Fu);
constexpr TColor clWindow = TColor(0x80000005u);
constexpr TColor clWindowText = TColor(0x80000008u);
constexpr TColor clBtnText = TColor(0x80000012u);

constexpr int DEFAULT_CHARSET = 1;
constexpr int SHIFTJIS_CHARSET = 128;

// A font as the program sees it: the face name is kept as given (Japanese faces are
// drawn with an installed Japanese font), the character set is kept as a value.
class TFont {
public:
    TFont();
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name);
    int Size() const { return size_; }  // points
    void SetSize(int points);
    int Height() const;  // pixels, negative as the platform reports a character height
    void SetHeight(int pixels);
    int Charset() const { return charset_; }
    void SetCharset(int charset);
    bool Bold() const { return bold_; }
    void SetBold(bool bold);
    bool Italic() const { return italic_; }
    void SetItalic(bool italic);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    void Assign(const TFont& source);  // everything but OnChange

    // Called after every change; the owning control redraws with the new font.
    std::function<void()> OnChange;

private:
    void Changed();
    std::string name_;
    int size_;
    int charset_;
    bool bold_ = false;
    bool italic_ = false;
    TColor color_ = clWindowText;
};
