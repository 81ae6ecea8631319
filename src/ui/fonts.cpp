#include "fonts.h"

namespace slots::ui {

void installFontSubstitutes() {
    QFont::insertSubstitution(kComic, QStringLiteral("Comic Neue"));
    QFont::insertSubstitution(kTimes, QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(kSans, QStringLiteral("Liberation Sans"));
}

QFont layoutFont(const QString& family, double points, bool bold) {
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QFont defaultWindowFont() { return layoutFont(kSans, 8.25, false); }

} // namespace slots::ui
