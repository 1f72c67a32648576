// Conversions between the library's values and Qt's, for the library's own sources.
#pragma once

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>

#include <string>

#include "Graphics.h"

class QWidget;
class TControl;

namespace vcl::detail {

inline QString ToQt(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
inline std::string FromQt(const QString& text) { return text.toStdString(); }

// CR LF and lone CR become the line feed Qt breaks lines at.
QString WithLineFeeds(const std::string& text);

// A caption whose "&X" marks an access key, shown without the marker ("&&" is one '&').
QString WithoutAccessMarks(const std::string& caption);

QColor ToQColor(TColor color);   // system colours from the application palette
TColor FromQColor(const QColor& color);
QFont ToQFont(const TFont& font);

// The platform's smallest window (its minimum tracking size): the caption bar and the
// border, so that a window of any size given can still be seen and closed.
inline QSize AtLeastMinimumWindow(QSize size) { return size.expandedTo(QSize(136, 39)); }

// A window's size between the platform's minimum and maximum tracking size: no window is
// larger than the whole desktop, however large a size it is given, so a stored size of
// millions of pixels neither hides the window's edges nor asks for a buffer that size.
QSize WithinWindowLimits(QSize size);

// The control a widget belongs to: the nearest registered widget at or above it.
TControl* ControlOf(const QWidget* widget);
void RegisterControlWidget(QWidget* widget, TControl* control);

}  // namespace vcl::detail
