#pragma once
// The windows are laid out in twips: 15 twips to a pixel at 96 dots per inch.

#include <QPoint>
#include <QRect>

namespace slots::ui {

inline constexpr int kTwipsPerPixel = 15;

// Rounded to the nearest pixel, halves away from zero.
constexpr int px(int twips) {
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}
inline QRect twipsRect(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}
inline QPoint twipsPoint(int x, int y) { return QPoint(px(x), px(y)); }

} // namespace slots::ui
