#include "icons.h"

#include <QPainter>
#include <cstdio>

#include "art.h"
#include "svgpainter.h"
#include "symbols.h"
#include "tables.h"

namespace assetgen {

namespace {

// The sky of the scatter's cycle that reads warmest at small sizes.
constexpr double kSunsetSky = 0.42;

void drawIcon(QPainter& p, const QRectF& box) { drawRushmore(p, box, kSunsetSky, false); }

}  // namespace

QImage iconImage(int size) {
  QImage img = blankImage(size, size);
  QPainter p(&img);
  prepare(p);
  drawIcon(p, QRectF(0, 0, size, size));
  return img;
}

QByteArray iconSvg() {
  SvgDevice svg(kCell, kCell, QStringLiteral("Slots ZEL"));
  {
    QPainter p(&svg);
    prepare(p);
    drawIcon(p, QRectF(0, 0, kCell, kCell));
  }
  if (!svg.error().isEmpty()) {
    std::fprintf(stderr, "assetgen: the icon's SVG: %s\n", qPrintable(svg.error()));
    return {};
  }
  return svg.svg();
}

}  // namespace assetgen
