#pragma once
// The program's desktop icon: the scatter at sunset without its banner, in its
// gilt frame. It is drawn with paths and gradients only, so the same strokes
// give every PNG size and the SVG.

#include <QByteArray>
#include <QImage>
#include <array>

namespace assetgen {

// The sizes desktops look for in the hicolor theme.
inline constexpr std::array<int, 8> kIconSizes{16, 22, 24, 32, 48, 64, 128, 256};

QImage iconImage(int size);
// The same drawing as SVG, 125 x 125 user units; empty (with a message on
// stderr) if some stroke could not be written as a vector.
QByteArray iconSvg();

}  // namespace assetgen
