#pragma once
// The twelve reel symbols, drawn into a 125-pixel cell, and their animations.

#include <QImage>
#include <QPainter>

#include "tables.h"

namespace assetgen {

// The striped light-blue ground every reel cell is drawn on.
void drawStripGround(QPainter& p, const QRectF& cell);
// One symbol over whatever is already in cell (125 x 125).
void drawSymbol(QPainter& p, const QRectF& cell, Sym s);

// The scatter under a sky that runs through a sunset; t in [0, 1), cyclic.
// Without the SCATTER banner it is just the mountain in its frame.
void drawRushmore(QPainter& p, const QRectF& cell, double skyT, bool banner = true);
// The wild with its flag waving at phase (radians); without the WILD banner
// it is just an eagle before a flag.
void drawEagle(QPainter& p, const QRectF& cell, double phase, bool banner = true);

QImage symbolTile(Sym s);  // ground + symbol
QImage stripTile();        // ground only

}  // namespace assetgen
