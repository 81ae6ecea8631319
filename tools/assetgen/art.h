#pragma once
// Drawing helpers shared by every picture: fonts, outlined text, stars,
// flags, gold buttons.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

namespace assetgen {

// Loads the fonts we draw with from their Debian paths; false with a message
// on stderr when one is missing, so a run never falls back silently.
bool loadFonts();

QFont comicFont(double pixelSize, bool bold = true);
QFont serifFont(double pixelSize, bool bold = true);
QFont sansFont(double pixelSize, bool bold = true);
QFont symbolFont(double pixelSize);  // DejaVu Sans, for the card suits
QFont emojiFont(double pixelSize);

// A transparent ARGB image ready to be painted on.
QImage blankImage(int w, int h);

// Sets the usual render hints.
void prepare(QPainter& p);

void drawOutlinedText(QPainter& p, const QRectF& box, int align, const QString& text, const QFont& font,
                      const QBrush& fill, const QColor& outline, double outlineWidth);
// Text as a path, centred in box and scaled down to fit it if needed.
QPainterPath fittedText(const QRectF& box, const QString& text, const QFont& font);

// A colour glyph from the emoji font, centred on c, about size pixels high.
void drawEmoji(QPainter& p, QPointF c, double size, const QString& glyph);

// The same with a solid rim round the glyph, to lift it off a busy ground.
void drawEmojiOutlined(QPainter& p, QPointF c, double size, const QString& glyph, const QColor& outline,
                       double width);

QPainterPath starPath(QPointF c, double outer, double inner, int points = 5, double rotationDeg = -90);

// The stars and stripes, flat, w x h.
QImage flatFlag(int w, int h);
// Draws a flat flag into target as a cloth waving along x; phase in radians.
void drawWavingFlag(QPainter& p, const QImage& flag, const QRectF& target, double phase, double amplitude,
                    double waves = 1.5);

// A gold push-button face with a bevel, filling the whole image.
QImage goldButton(int w, int h, const QString& text, const QColor& ink, double fontPx, int lines = 1);
// A coloured button face (gamble buttons).
QImage colourButton(int w, int h, const QString& text, const QColor& base, const QColor& ink, double fontPx);

QColor mix(const QColor& a, const QColor& b, double t);

}  // namespace assetgen
