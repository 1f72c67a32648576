#include "Graphics.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>

#include <cmath>
#include <iterator>

#include "QtBridge.h"

// Sizes are points at the platform's 96 pixels per inch; Height() is the negative
// character height in pixels (-12 for 9 pt). A positive height (the platform's cell
// height) is taken as the character height too: the difference is the font's internal
// leading, which nothing here depends on.
namespace {
constexpr int PixelsPerInch = 96;
int PixelsFromPoints(int points) { return int(std::lround(points * double(PixelsPerInch) / 72.0)); }
int PointsFromPixels(int pixels) { return int(std::lround(pixels * 72.0 / PixelsPerInch)); }
}  // namespace

TFont::TFont() : name_("ＭＳ Ｐゴシック"), size_(9), charset_(DEFAULT_CHARSET) {}

void TFont::SetName(const std::string& name)
{
    if (name_ == name) return;
    name_ = name;
    Changed();
}

void TFont::SetSize(int points)
{
    if (size_ == points) return;
    size_ = points;
    Changed();
}

int TFont::Height() const { return -PixelsFromPoints(size_); }

void TFont::SetHeight(int pixels) { SetSize(PointsFromPixels(std::abs(pixels))); }

void TFont::SetCharset(int charset)
{
    if (charset_ == charset) return;
    charset_ = charset;
    Changed();
}

void TFont::SetBold(bool bold)
{
    if (bold_ == bold) return;
    bold_ = bold;
    Changed();
}

void TFont::SetItalic(bool italic)
{
    if (italic_ == italic) return;
    italic_ = italic;
    Changed();
}

void TFont::SetColor(TColor color)
{
    if (color_ == color) return;
    color_ = color;
    Changed();
}

void TFont::Assign(const TFont& source)
{
    if (&source == this) return;
    name_ = source.name_;
    size_ = source.size_;
    charset_ = source.charset_;
    bold_ = source.bold_;
    italic_ = source.italic_;
    color_ = source.color_;
    Changed();
}

void TFont::Changed()
{
    if (OnChange) OnChange();
}

namespace vcl::detail {

namespace {
// System colours by their index ($800000nn) and the palette role that stands for them.
struct SystemColor {
    int index;
    QPalette::ColorRole role;
};
constexpr SystemColor SystemColors[] = {
    {0, QPalette::Button},            // scroll bar
    {1, QPalette::Window},            // desktop
    {2, QPalette::Highlight},         // active caption
    {3, QPalette::Mid},               // inactive caption
    {4, QPalette::Window},            // menu
    {5, QPalette::Base},              // window
    {6, QPalette::Shadow},            // window frame
    {7, QPalette::WindowText},        // menu text
    {8, QPalette::Text},              // window text
    {9, QPalette::HighlightedText},   // caption text
    {13, QPalette::Highlight},        // highlight
    {14, QPalette::HighlightedText},  // highlight text
    {15, QPalette::Button},           // button face
    {16, QPalette::Dark},             // button shadow
    {17, QPalette::PlaceholderText},  // gray text
    {18, QPalette::ButtonText},       // button text
    {20, QPalette::Light},            // button highlight
    {23, QPalette::ToolTipText},      // info text
    {24, QPalette::ToolTipBase},      // info background
};

// The Japanese faces of the platform and the installed faces that draw them.
struct FaceSubstitute {
    const char* face;
    const char* installed;
};
constexpr FaceSubstitute FaceSubstitutes[] = {
    {"ＭＳ Ｐゴシック", "Noto Sans CJK JP"},
    {"ＭＳ ゴシック", "Noto Sans Mono CJK JP"},
    {"ＭＳ Ｐ明朝", "Noto Serif CJK JP"},
    {"ＭＳ 明朝", "Noto Serif CJK JP"},
    {"MS PGothic", "Noto Sans CJK JP"},
    {"MS Gothic", "Noto Sans Mono CJK JP"},
    {"ＭＳ ＵＩ ゴシック", "Noto Sans CJK JP"},
    {"Meiryo", "Noto Sans CJK JP"},
    {"メイリオ", "Noto Sans CJK JP"},
};
constexpr const char* FallbackFace = "Noto Sans CJK JP";

QString InstalledFace(const std::string& face)
{
    for (const auto& substitute : FaceSubstitutes)
        if (face == substitute.face) return QString::fromUtf8(substitute.installed);
    const QString wanted = ToQt(face);
    if (!wanted.isEmpty() && QFontDatabase::hasFamily(wanted)) return wanted;
    // Unknown faces still have to draw the program's Japanese texts.
    return QString::fromUtf8(FallbackFace);
}
}  // namespace

QColor ToQColor(TColor color)
{
    const auto value = uint32_t(color);
    if ((value & 0xFF000000u) == 0x80000000u) {
        const int index = int(value & 0xFFu);
        const QPalette palette = QApplication::palette();
        for (const auto& system : SystemColors)
            if (system.index == index) return palette.color(QPalette::Active, system.role);
        return palette.color(QPalette::Active, QPalette::Window);
    }
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

TColor FromQColor(const QColor& color)
{
    return TColor(uint32_t(color.red()) | (uint32_t(color.green()) << 8) |
                  (uint32_t(color.blue()) << 16));
}

QFont ToQFont(const TFont& font)
{
    QFont result(InstalledFace(font.Name()));
    // Pixel sizes keep layouts the same whatever the screen's resolution.
    result.setPixelSize(std::max(1, -font.Height()));
    result.setBold(font.Bold());
    result.setItalic(font.Italic());
    return result;
}

QString WithLineFeeds(const std::string& text)
{
    QString result = ToQt(text);
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

QString WithoutAccessMarks(const std::string& caption)
{
    const QString text = ToQt(caption);
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        result += text[i];
    }
    return result;
}

}  // namespace vcl::detail
