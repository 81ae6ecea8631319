#pragma once
// The window's layout is given in twips: 15 twips to a pixel at 96 dpi.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cmath>

namespace slots::machine {

inline constexpr int kTwipsPerPixel = 15;

constexpr int px(int twips) {
    // Rounded to the nearest pixel, halves away from zero.
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}
inline QRect twipsRect(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}
inline QPoint twipsPoint(int x, int y) { return QPoint(px(x), px(y)); }

} // namespace slots::machine
