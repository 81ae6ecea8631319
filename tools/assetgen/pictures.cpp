#include "pictures.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

#include "art.h"
#include "symbols.h"
#include "tables.h"

namespace assetgen {

namespace {

constexpr double kPi = std::numbers::pi;

// Where the reel windows lie on the background (pixels).
constexpr int kReelTop = 68;
constexpr int kReelWidth = 125;
constexpr int kReelHeight = 375;
constexpr int kReelLefts[5] = {67, 203, 339, 475, 610};

constexpr int kBarTop = 3, kBarBottom = 62;

QString num2(int n) { return QString::asprintf("%02d", n); }

// Tiny deterministic generator for the brushed-metal grain.
struct Lcg {
  quint32 s;
  double next() {
    s = s * 1664525u + 1013904223u;
    return (s >> 8) / double(1 << 24);
  }
};

void brushedMetal(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom, quint32 seed) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, top);
  g.setColorAt(0.5, mix(top, bottom, 0.35));
  g.setColorAt(0.52, mix(top, bottom, 0.6));
  g.setColorAt(1, bottom);
  p.fillRect(r, g);
  Lcg rng{seed};
  for (double y = r.top(); y < r.bottom(); y += 1) {
    const double v = rng.next();
    const QColor c = v > 0.5 ? QColor(255, 255, 255, int((v - 0.5) * 36)) : QColor(0, 0, 30, int((0.5 - v) * 36));
    p.fillRect(QRectF(r.left(), y, r.width(), 1), c);
  }
}

void bevel(QPainter& p, const QRectF& r, bool raised, double w = 2) {
  const QColor hi(255, 255, 255, 150), lo(0, 0, 20, 160);
  p.setPen(QPen(raised ? hi : lo, w));
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(QPen(raised ? lo : hi, w));
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
}

QLinearGradient barGradient() {
  QLinearGradient g(0, kBarTop, 0, kBarBottom);
  g.setColorAt(0, QColor(22, 36, 110));
  g.setColorAt(0.5, QColor(8, 16, 70));
  g.setColorAt(1, QColor(4, 8, 44));
  return g;
}

QBrush goldBrush(double top, double bottom) {
  QLinearGradient g(0, top, 0, bottom);
  g.setColorAt(0, QColor(255, 248, 180));
  g.setColorAt(0.5, QColor(245, 200, 60));
  g.setColorAt(1, QColor(190, 120, 10));
  return g;
}

QImage background() {
  QImage img(820, 595, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&img);
  prepare(p);
  brushedMetal(p, QRectF(0, 0, 820, 595), QColor(70, 120, 200), QColor(25, 55, 130), 7);
  bevel(p, QRectF(1, 1, 818, 593), true, 2);
  // Top bar with the display captions and a flag.
  const QRectF bar(5, kBarTop, 810, kBarBottom - kBarTop);
  p.setPen(QPen(QColor(230, 190, 80), 2));
  p.setBrush(barGradient());
  p.drawRoundedRect(bar, 7, 7);
  p.setPen(QPen(QColor(0, 0, 20), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(bar.adjusted(2, 2, -2, -2), 5, 5);
  drawOutlinedText(p, QRectF(14, 14, 86, 34), Qt::AlignLeft, QStringLiteral("Credit"), comicFont(30),
                   goldBrush(14, 48), QColor(60, 30, 0), 3);
  drawOutlinedText(p, QRectF(270, 14, 52, 34), Qt::AlignRight, QStringLiteral("Win"), comicFont(30),
                   goldBrush(14, 48), QColor(60, 30, 0), 3);
  static const QImage flag = flatFlag(190, 100);
  p.setPen(QPen(QColor(200, 170, 90), 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(736, 8), QPointF(736, 56));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 220, 110));
  p.drawEllipse(QPointF(736, 7), 3, 3);
  drawWavingFlag(p, flag, QRectF(738, 10, 68, 36), 0.7, 3, 1.3);

  // Red field behind the reels; each opening gets a light rim.
  const QRectF field(60, kBarBottom + 3, 682, 387);
  QLinearGradient fg(field.topLeft(), field.bottomLeft());
  fg.setColorAt(0, QColor(170, 20, 30));
  fg.setColorAt(1, QColor(100, 0, 10));
  p.setPen(QPen(QColor(30, 0, 0), 1.5));
  p.setBrush(fg);
  p.drawRoundedRect(field, 6, 6);
  bevel(p, field.adjusted(1, 1, -1, -1), false, 1.5);
  for (int left : kReelLefts) {
    const QRectF w(left, kReelTop, kReelWidth, kReelHeight);
    QLinearGradient in(w.topLeft(), w.bottomLeft());
    in.setColorAt(0, QColor(90, 0, 10));
    in.setColorAt(0.5, QColor(200, 30, 40));
    in.setColorAt(1, QColor(90, 0, 10));
    p.fillRect(w, in);
    QLinearGradient rim(w.topLeft(), w.bottomRight());
    rim.setColorAt(0, QColor(255, 250, 235));
    rim.setColorAt(1, QColor(215, 200, 170));
    p.setPen(QPen(QBrush(rim), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(w.adjusted(-2, -2, 2, 2));
    p.setPen(QPen(QColor(60, 0, 0), 1));
    p.drawRect(w.adjusted(-3.5, -3.5, 3.5, 3.5));
  }

  // Plain lower deck for the two rows of buttons.
  const QRectF deck(8, 456, 804, 133);
  brushedMetal(p, deck, QColor(30, 50, 120), QColor(12, 24, 70), 11);
  bevel(p, deck, false, 2);
  return img;
}

QImage stripPicture(int reel) {
  QImage img(kCell, kCell * kStripCells, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&img);
  prepare(p);
  for (int i = 0; i < kStripCells; ++i) {
    const QRectF cell(0, i * kCell, kCell, kCell);
    drawStripGround(p, cell);
    drawSymbol(p, cell, kStrips[reel][i]);
  }
  return img;
}

QImage linePicture(int line, bool played) {
  QImage img(45, 25, QImage::Format_ARGB32_Premultiplied);
  img.fill(QColor(40, 70, 140));
  QPainter p(&img);
  prepare(p);
  const Rgb c = kLineColours[line - 1];
  const QColor base = played ? QColor(c.r, c.g, c.b) : QColor(150, 150, 150);
  QLinearGradient g(0, 0, 0, 25);
  g.setColorAt(0, base.lighter(135));
  g.setColorAt(0.5, base);
  g.setColorAt(1, base.darker(150));
  p.setPen(QPen(played ? QColor(20, 20, 30) : QColor(70, 70, 70), 1.2));
  p.setBrush(g);
  p.drawRoundedRect(QRectF(0.6, 0.6, 43.8, 23.8), 5, 5);
  p.setPen(QPen(QColor(255, 255, 255, 110), 1));
  p.drawLine(QPointF(5, 2.5), QPointF(40, 2.5));
  const QString t = QString::number(line);
  if (played)
    drawOutlinedText(p, QRectF(4, 3, 37, 19), Qt::AlignCenter, t, sansFont(19), Qt::white, QColor(0, 0, 0), 3);
  else
    drawOutlinedText(p, QRectF(4, 3, 37, 19), Qt::AlignCenter, t, sansFont(19), Qt::black,
                     QColor(220, 220, 220), 1.5);
  return img;
}

QImage scatterFrame(int k) {
  QImage img = stripTile();
  QPainter p(&img);
  prepare(p);
  drawRushmore(p, QRectF(0, 0, kCell, kCell), (k - 1) / 10.0);
  return img;
}

QImage eagleFrame(int k) {
  QImage img = stripTile();
  QPainter p(&img);
  prepare(p);
  drawEagle(p, QRectF(0, 0, kCell, kCell), (k - 1) * 2 * kPi / 8);
  return img;
}

QImage badge(int multiplier, int frame) {
  QImage img = blankImage(kCell, kCell);
  QPainter p(&img);
  prepare(p);
  const QPointF c(92, 33);
  const double pulse = 1.0 + 0.06 * std::sin(frame * kPi / 2);
  // Rays turn a little each frame.
  p.save();
  p.translate(c);
  p.rotate(frame * 11.25);
  QRadialGradient halo(QPointF(0, 0), 34 * pulse);
  halo.setColorAt(0, QColor(255, 255, 200, 220));
  halo.setColorAt(0.6, QColor(255, 210, 60, 140));
  halo.setColorAt(1, QColor(255, 160, 0, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(halo);
  p.drawPath(starPath(QPointF(0, 0), 34 * pulse, 20, 12, 0));
  p.restore();
  QRadialGradient disc(c - QPointF(6, 7), 30);
  disc.setColorAt(0, QColor(255, 90, 80));
  disc.setColorAt(0.7, QColor(200, 10, 20));
  disc.setColorAt(1, QColor(120, 0, 10));
  p.setPen(QPen(QColor(255, 225, 100), 3));
  p.setBrush(disc);
  p.drawEllipse(c, 23, 23);
  drawOutlinedText(p, QRectF(c.x() - 20, c.y() - 15, 40, 30), Qt::AlignCenter,
                   QStringLiteral("x%1").arg(multiplier), sansFont(26), QColor(255, 240, 120), QColor(60, 0, 0), 3);
  // Glints that hop round the badge.
  for (int i = 0; i < 4; ++i) {
    const double a = (i * 90 + frame * 37) * kPi / 180;
    const double r = 28 + (i + frame) % 3 * 4;
    const QPointF g = c + QPointF(r * std::cos(a), r * std::sin(a));
    const double s = 4 + ((i + frame) % 4) * 2;
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawPath(starPath(g, s, s * 0.22, 4, 0));
  }
  return img;
}

void cardBase(QPainter& p, const QRectF& r) {
  QPainterPath card;
  card.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  p.setPen(QPen(QColor(90, 90, 100), 1));
  p.setBrush(QColor(252, 252, 248));
  p.drawPath(card);
}

const QString kSuitGlyphs[4] = {QStringLiteral("\u2665"), QStringLiteral("\u2663"), QStringLiteral("\u2666"),
                                QStringLiteral("\u2660")};

QColor suitColour(int suit) { return suit % 2 == 0 ? QColor(205, 15, 30) : QColor(15, 15, 20); }

QImage aceCard(int suit) {
  QImage img = blankImage(100, 153);
  QPainter p(&img);
  prepare(p);
  cardBase(p, QRectF(0, 0, 100, 153));
  const QColor ink = suitColour(suit);
  for (int corner = 0; corner < 2; ++corner) {
    p.save();
    if (corner == 1) {
      p.translate(100, 153);
      p.rotate(180);
    }
    drawOutlinedText(p, QRectF(5, 4, 18, 22), Qt::AlignCenter, QStringLiteral("A"), serifFont(24), ink, ink, 0);
    drawOutlinedText(p, QRectF(5, 27, 18, 18), Qt::AlignCenter, kSuitGlyphs[suit], symbolFont(20), ink, ink, 0);
    p.restore();
  }
  QPainterPath big = fittedText(QRectF(18, 38, 64, 77), kSuitGlyphs[suit], symbolFont(110));
  QLinearGradient g(0, 38, 0, 115);
  g.setColorAt(0, ink.lighter(suit % 2 == 0 ? 140 : 400));
  g.setColorAt(1, ink);
  p.setPen(QPen(ink.darker(150), 1.2));
  p.setBrush(g);
  p.drawPath(big);
  return img;
}

QImage jokerCard() {
  QImage img = blankImage(100, 153);
  QPainter p(&img);
  prepare(p);
  cardBase(p, QRectF(0, 0, 100, 153));
  // A lattice of small stars on blue inside a red border.
  const QRectF in(7, 7, 86, 139);
  p.setPen(QPen(QColor(180, 20, 30), 3));
  p.setBrush(QColor(25, 40, 120));
  p.drawRoundedRect(in, 5, 5);
  p.save();
  p.setClipRect(in.adjusted(2, 2, -2, -2));
  p.setPen(QPen(QColor(60, 90, 190), 1));
  for (int i = -20; i < 30; ++i) {
    p.drawLine(QPointF(i * 8, 0), QPointF(i * 8 + 160, 160));
    p.drawLine(QPointF(i * 8, 0), QPointF(i * 8 - 160, 160));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 170));
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 12; ++x)
      if ((x + y) % 2 == 0) p.drawPath(starPath(QPointF(3 + x * 8, 3 + y * 8), 2.2, 0.9));
  p.restore();
  QRadialGradient g(QPointF(50, 70), 40);
  g.setColorAt(0, QColor(255, 255, 245));
  g.setColorAt(1, QColor(235, 225, 200));
  p.setPen(QPen(QColor(230, 190, 70), 2.5));
  p.setBrush(g);
  p.drawEllipse(QPointF(50, 76.5), 34, 48);
  drawEmoji(p, QPointF(50, 70), 46, QStringLiteral("\U0001F0CF"));
  drawOutlinedText(p, QRectF(22, 100, 56, 16), Qt::AlignCenter, QStringLiteral("JOKER"), comicFont(17),
                   QColor(180, 20, 30), Qt::white, 2);
  return img;
}

QImage suitIcon(int suit) {
  QImage img = blankImage(50, 50);
  QPainter p(&img);
  prepare(p);
  QLinearGradient g(0, 0, 0, 50);
  g.setColorAt(0, QColor(255, 255, 255));
  g.setColorAt(1, QColor(225, 225, 215));
  p.setPen(QPen(QColor(120, 120, 130), 1));
  p.setBrush(g);
  p.drawRoundedRect(QRectF(0.5, 0.5, 49, 49), 6, 6);
  const QColor ink = suitColour(suit);
  drawOutlinedText(p, QRectF(7, 6, 36, 38), Qt::AlignCenter, kSuitGlyphs[suit], symbolFont(60), ink,
                   ink.darker(150), 1);
  return img;
}

QImage banknoteButton() {
  QImage img(90, 40, QImage::Format_ARGB32_Premultiplied);
  img.fill(QColor(0x1a, 0x1f, 0x4a));
  QPainter p(&img);
  prepare(p);
  const QRectF note(2, 3, 86, 34);
  QLinearGradient g(note.topLeft(), note.bottomRight());
  g.setColorAt(0, QColor(215, 235, 195));
  g.setColorAt(0.5, QColor(175, 210, 160));
  g.setColorAt(1, QColor(140, 185, 130));
  p.setPen(QPen(QColor(40, 80, 40), 1.2));
  p.setBrush(g);
  p.drawRect(note);
  p.setPen(QPen(QColor(60, 110, 60), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(note.adjusted(3, 3, -3, -3));
  // Guilloche-like loops on either side.
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < 4; ++i)
      p.drawEllipse(QPointF(side ? 70 : 20, 20), 5 + i * 1.8, 9 - i * 1.5);
  QRadialGradient por(QPointF(45, 18), 14);
  por.setColorAt(0, QColor(240, 245, 225));
  por.setColorAt(1, QColor(120, 160, 110));
  p.setPen(QPen(QColor(40, 80, 40), 1));
  p.setBrush(por);
  p.drawEllipse(QPointF(45, 20), 10, 13);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(50, 90, 50));
  p.drawEllipse(QPointF(45, 17), 3.5, 4.2);
  p.drawChord(QRectF(38, 21, 14, 14), 0, 180 * 16);
  drawOutlinedText(p, QRectF(6, 6, 12, 12), Qt::AlignCenter, QStringLiteral("$"), serifFont(13),
                   QColor(30, 70, 30), QColor(0, 0, 0, 0), 0);
  drawOutlinedText(p, QRectF(72, 22, 12, 12), Qt::AlignCenter, QStringLiteral("$"), serifFont(13),
                   QColor(30, 70, 30), QColor(0, 0, 0, 0), 0);
  return img;
}

// A caption picture for the top bar, on the bar's own gradient so it blends.
QImage barCaption(int w, int h, int top, const QString& text) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&img);
  prepare(p);
  p.translate(0, -top);
  p.fillRect(QRectF(0, top, w, h), barGradient());
  p.translate(0, top);
  drawOutlinedText(p, QRectF(3, 1, w - 6, h - 2), Qt::AlignCenter, text, comicFont(21), goldBrush(1, h - 1),
                   QColor(60, 30, 0), 2.5);
  return img;
}

QImage flagsPanel() {
  QImage img(254, 350, QImage::Format_ARGB32_Premultiplied);
  img.fill(QColor(0, 0, 0xc0));
  QPainter p(&img);
  prepare(p);
  static const QImage flag = flatFlag(380, 200);
  drawWavingFlag(p, flag, QRectF(-10, -6, 274, 186), 0.3, 7, 1.2);
  drawWavingFlag(p, flag, QRectF(-10, 172, 274, 186), 2.2, 7, 1.2);
  // Dimmed so the yellow captions on the panel stay legible.
  p.fillRect(img.rect(), QColor(0, 0, 50, 120));
  QRadialGradient v(QPointF(127, 175), 220);
  v.setColorAt(0.4, QColor(0, 0, 0, 0));
  v.setColorAt(1, QColor(0, 0, 30, 150));
  p.fillRect(img.rect(), v);
  return img;
}

QImage resultPlate(const QString& text, const QColor& base, const QColor& ink) {
  QImage img(150, 30, QImage::Format_ARGB32_Premultiplied);
  img.fill(QColor(0, 0, 0xc0));
  QPainter p(&img);
  prepare(p);
  QLinearGradient g(0, 0, 0, 30);
  g.setColorAt(0, base.lighter(160));
  g.setColorAt(0.5, base);
  g.setColorAt(1, base.darker(170));
  p.setPen(QPen(QColor(255, 220, 90), 2));
  p.setBrush(g);
  p.drawRoundedRect(QRectF(1, 1, 148, 28), 8, 8);
  drawOutlinedText(p, QRectF(10, 2, 130, 26), Qt::AlignCenter, text, comicFont(26), ink, QColor(20, 0, 0), 3);
  return img;
}

QImage scaledSymbol(void (*draw)(QPainter&, const QRectF&), int size) {
  QImage big = blankImage(kCell * 2, kCell * 2);
  {
    QPainter p(&big);
    prepare(p);
    draw(p, QRectF(0, 0, kCell * 2, kCell * 2));
  }
  return big.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage programIcon() {
  return scaledSymbol([](QPainter& p, const QRectF& r) { drawSymbol(p, r, Sym::Statesman); }, 32);
}

QImage aboutPicture() {
  return scaledSymbol([](QPainter& p, const QRectF& r) { drawEagle(p, r, 0.0, false); }, 35);
}

void drawSymbolAt(QPainter& p, Sym s, const QRectF& r) {
  QImage tile = blankImage(kCell, kCell);
  {
    QPainter q(&tile);
    prepare(q);
    drawSymbol(q, QRectF(0, 0, kCell, kCell), s);
  }
  p.drawImage(r, tile);
}

QImage payTable() {
  QImage img(500, 378, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::white);
  QPainter p(&img);
  prepare(p);
  const QColor red(200, 0, 0), navy(10, 20, 110);
  const QPen frame(red, 2);
  auto box = [&](const QRectF& r) {
    p.setPen(frame);
    p.setBrush(QColor(255, 250, 240));
    p.drawRoundedRect(r, 4, 4);
  };
  auto text = [&](const QRectF& r, const QString& t, const QFont& f, const QColor& c, int align = Qt::AlignCenter) {
    p.setPen(c);
    p.setFont(f);
    p.drawText(r, align | Qt::TextWordWrap, t);
  };
  // The wild and its notes.
  const QRectF wild(3, 3, 244, 96);
  box(wild);
  drawSymbolAt(p, Sym::Eagle, QRectF(8, 8, 86, 86));
  text(QRectF(98, 7, 145, 40), QStringLiteral("Wild Card substitutes for all other symbols except scatters"),
       comicFont(11), navy);
  text(QRectF(98, 46, 145, 52),
       QStringLiteral("Any Wild card Appearing on a Reel will be held over for the next spin (including during "
                      "free Spins)"),
       comicFont(10), red);
  // Title and the free-game awards.
  const QRectF title(252, 3, 245, 96);
  box(title);
  drawOutlinedText(p, QRectF(258, 7, 233, 30), Qt::AlignCenter, QStringLiteral("ZEL PAY SCHEDULE"),
                   comicFont(26), red, QColor(255, 220, 120), 2);
  for (int i = 0; i < 3; ++i)
    text(QRectF(258, 40 + i * 19, 233, 19),
         QStringLiteral("%1 Scatters trigger %2 free spins").arg(i + 3).arg(kFreeGames[i]), comicFont(14), navy);
  // Ten pay boxes, four to a row.
  const double bw = 121, bh = 84, gap = 4;
  for (int i = 0; i < int(kPayTable.size()); ++i) {
    const PayRow& row = kPayTable[i];
    const QRectF r(3 + (i % 4) * (bw + gap), 103 + (i / 4) * (bh + gap), bw, bh);
    box(r);
    text(QRectF(r.left(), r.top() + 2, r.width(), 14), QStringLiteral("1XCredit"), comicFont(11), red);
    drawSymbolAt(p, row.sym, QRectF(r.left() + 3, r.top() + 17, 62, 62));
    QStringList lines;
    for (int n = 5; n >= 2; --n)
      if (row.pays[n - 2] > 0) lines << QStringLiteral("%1 - %2").arg(n).arg(row.pays[n - 2]);
    const double lh = 15;
    const double y0 = r.top() + 17 + (64 - lh * lines.size()) / 2;
    for (int k = 0; k < lines.size(); ++k)
      text(QRectF(r.left() + 64, y0 + k * lh, r.width() - 66, lh), lines[k], comicFont(13), navy);
  }
  // Scatter pays, clear of the close button that sits over the bottom edge.
  const QRectF sc(253, 279, 244, 71);
  box(sc);
  drawSymbolAt(p, Sym::Rushmore, QRectF(sc.left() + 4, sc.top() + 4, 63, 63));
  text(QRectF(sc.left() + 70, sc.top() + 2, 80, 66), QStringLiteral("SCATTERS"), comicFont(15), red);
  for (int k = 0; k < 4; ++k)
    text(QRectF(sc.left() + 150, sc.top() + 3 + k * 16, 92, 16),
         QStringLiteral("%1 = %2 X Coins").arg(k + 2).arg(kScatterPays[k]), comicFont(12), navy, Qt::AlignLeft);
  return img;
}

}  // namespace

std::vector<Picture> makePictures() {
  std::vector<Picture> out;
  auto add = [&](const QString& path, QImage img) { out.push_back({QStringLiteral("pictures/") + path, img}); };
  add(QStringLiteral("background.png"), background());
  for (int r = 0; r < 5; ++r) add(QStringLiteral("reel%1.png").arg(r + 1), stripPicture(r));
  for (int k = 1; k <= 50; ++k)
    add(QStringLiteral("linepics/%1.png").arg(num2(k)), linePicture(k <= 25 ? k : k - 25, k <= 25));
  for (int k = 1; k <= 11; ++k) add(QStringLiteral("imagelist1/%1.png").arg(num2(k)), scatterFrame(k));
  add(QStringLiteral("imagelist1/12.png"), stripTile());
  for (int k = 1; k <= 8; ++k) add(QStringLiteral("imagelist2/%1.png").arg(num2(k)), eagleFrame(k));
  const int multipliers[4] = {2, 3, 5, 10};
  for (int m = 0; m < 4; ++m)
    for (int f = 0; f < 4; ++f)
      add(QStringLiteral("imagelist2/%1.png").arg(num2(9 + m * 4 + f)), badge(multipliers[m], f));
  for (int s = 0; s < 4; ++s) add(QStringLiteral("cards/%1.png").arg(num2(s + 1)), aceCard(s));
  add(QStringLiteral("cards/05.png"), jokerCard());
  for (int s = 0; s < 4; ++s) add(QStringLiteral("cards/%1.png").arg(num2(s + 6)), suitIcon(s));

  const QColor blueInk(10, 25, 110), redInk(120, 0, 20);
  const int bets[6] = {1, 2, 3, 5, 10, 20};
  for (int b : bets) add(QStringLiteral("buttons/bet%1.png").arg(b), goldButton(90, 40, QStringLiteral("Bet %1").arg(b), blueInk, 22));
  const int plays[5] = {1, 5, 10, 15, 25};
  for (int n : plays)
    add(QStringLiteral("buttons/play%1.png").arg(n), goldButton(90, 40, QStringLiteral("Play %1").arg(n), redInk, 22));
  add(QStringLiteral("buttons/autoon.png"), goldButton(90, 40, QStringLiteral("Auto On"), QColor(0, 70, 10), 21));
  add(QStringLiteral("buttons/autooff.png"), goldButton(90, 40, QStringLiteral("Auto Off"), redInk, 21));
  add(QStringLiteral("buttons/coinsin.png"), goldButton(90, 40, QStringLiteral("Coins In"), blueInk, 21));
  add(QStringLiteral("buttons/notes.png"), banknoteButton());
  add(QStringLiteral("buttons/doubleup.png"), goldButton(90, 80, QStringLiteral("Double\nUp"), redInk, 26));
  add(QStringLiteral("buttons/takewin.png"), goldButton(160, 40, QStringLiteral("Take Win"), redInk, 24));
  add(QStringLiteral("buttons/red.png"), colourButton(64, 26, QStringLiteral("RED"), QColor(200, 20, 30), Qt::white, 17));
  add(QStringLiteral("buttons/cancel.png"), goldButton(100, 26, QStringLiteral("TAKE WIN"), blueInk, 16));
  add(QStringLiteral("buttons/black.png"), colourButton(64, 26, QStringLiteral("BLACK"), QColor(40, 40, 48), Qt::white, 16));
  add(QStringLiteral("thiswin.png"), barCaption(125, 23, 11, QStringLiteral("This Win")));
  add(QStringLiteral("lastbet.png"), barCaption(121, 23, 11, QStringLiteral("Last Bet")));
  add(QStringLiteral("flags.png"), flagsPanel());
  add(QStringLiteral("win.png"), resultPlate(QStringLiteral("WIN"), QColor(20, 150, 40), QColor(255, 240, 90)));
  add(QStringLiteral("lose.png"), resultPlate(QStringLiteral("LOSE"), QColor(190, 10, 20), Qt::white));
  add(QStringLiteral("joker.png"), jokerCard());
  add(QStringLiteral("icon.png"), programIcon());
  add(QStringLiteral("about.png"), aboutPicture());
  add(QStringLiteral("paytable.png"), payTable());
  return out;
}

QImage contactSheet(const std::vector<Picture>& pictures) {
  const int width = 1800, margin = 12, captionH = 14;
  // First pass lays out, second paints. Reel strips are shown cut into rows
  // of cells so the page stays a sensible size.
  struct Item {
    const Picture* pic;
    QRect place;
  };
  std::vector<Item> items;
  std::vector<const Picture*> reels;
  const QFontMetrics metrics(sansFont(11, false));
  auto captionWidth = [&](const QString& t) { return metrics.horizontalAdvance(t) + 4; };
  int x = margin, y = margin, rowH = 0;
  for (const Picture& pic : pictures) {
    if (pic.path.startsWith(QStringLiteral("pictures/reel"))) {
      reels.push_back(&pic);
      continue;
    }
    const QSize s = pic.image.size();
    const int advance = std::max(s.width(), captionWidth(pic.path.mid(9)));
    if (x + advance > width - margin) {
      x = margin;
      y += rowH + captionH + margin;
      rowH = 0;
    }
    items.push_back({&pic, QRect(QPoint(x, y + captionH), s)});
    x += advance + margin;
    rowH = std::max(rowH, s.height());
  }
  y += rowH + captionH + margin;
  const int reelTop = y;
  const int cellsPerRow = 15;
  const int reelRows = (kStripCells + cellsPerRow - 1) / cellsPerRow;
  const int height = reelTop + int(reels.size()) * (reelRows * kCell + captionH + margin) + margin;

  QImage sheet(width, height, QImage::Format_ARGB32_Premultiplied);
  // A checker shows which pictures are transparent.
  {
    QPainter p(&sheet);
    for (int cy = 0; cy < height; cy += 8)
      for (int cx = 0; cx < width; cx += 8)
        p.fillRect(cx, cy, 8, 8, ((cx + cy) / 8) % 2 ? QColor(225, 225, 225) : QColor(245, 245, 245));
  }
  QPainter p(&sheet);
  prepare(p);
  p.setFont(sansFont(11, false));
  p.setPen(Qt::black);
  for (const Item& it : items) {
    p.drawText(QPoint(it.place.left(), it.place.top() - 3), it.pic->path.mid(9));
    p.drawImage(it.place.topLeft(), it.pic->image);
  }
  y = reelTop;
  for (const Picture* reel : reels) {
    p.drawText(QPoint(margin, y + captionH - 3), reel->path.mid(9));
    for (int c = 0; c < kStripCells; ++c) {
      const QPoint at(margin + (c % cellsPerRow) * kCell, y + captionH + (c / cellsPerRow) * kCell);
      p.drawImage(at, reel->image, QRect(0, c * kCell, kCell, kCell));
    }
    y += reelRows * kCell + captionH + margin;
  }
  return sheet;
}

}  // namespace assetgen
