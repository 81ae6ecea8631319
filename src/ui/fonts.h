#pragma once
// The fonts the layout names, and the fonts from Debian that stand in for them.

#include <QFont>
#include <QString>

namespace slots::ui {

inline const QString kComic = QStringLiteral("Comic Sans MS");
inline const QString kSans = QStringLiteral("MS Sans Serif");
inline const QString kTimes = QStringLiteral("Times New Roman");

// Maps the layout's font names to Comic Neue, Liberation Serif and Liberation
// Sans. Once per program, before the first window is made.
void installFontSubstitutes();

QFont layoutFont(const QString& family, double points, bool bold = true);
// The font of a window that names none (MS Sans Serif 8.25 pt).
QFont defaultWindowFont();

} // namespace slots::ui
