#include "symbols.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

#include "art.h"

namespace assetgen {

namespace {

constexpr double kPi = std::numbers::pi;

// Everything below draws in a 125 x 125 box at the origin.
struct CellScope {
  QPainter& p;
  CellScope(QPainter& painter, const QRectF& cell) : p(painter) {
    p.save();
    p.translate(cell.topLeft());
    p.scale(cell.width() / kCell, cell.height() / kCell);
  }
  ~CellScope() { p.restore(); }
};

void softShadow(QPainter& p, const QPainterPath& path, QPointF offset, int alpha = 70) {
  p.save();
  p.translate(offset);
  p.setPen(QPen(QColor(0, 0, 0, alpha / 2), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(QColor(0, 0, 0, alpha));
  p.drawPath(path);
  p.restore();
}

void drawLetter(QPainter& p, const QString& letter, const QColor& top, const QColor& bottom) {
  QPainterPath path = fittedText(QRectF(14, 8, 97, 109), letter, serifFont(118));
  softShadow(p, path, QPointF(4, 4));
  p.setPen(QPen(QColor(20, 16, 10), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  p.setPen(QPen(QColor(255, 236, 150), 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(path);
  const QRectF r = path.boundingRect();
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, top.lighter(150));
  g.setColorAt(0.45, top);
  g.setColorAt(1, bottom);
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawPath(path);
  // A glint across the upper part of the letter.
  p.save();
  p.setClipPath(path);
  QLinearGradient gl(QPointF(0, r.top()), QPointF(0, r.top() + r.height() * 0.4));
  gl.setColorAt(0, QColor(255, 255, 255, 130));
  gl.setColorAt(1, QColor(255, 255, 255, 0));
  p.fillRect(QRectF(r.left(), r.top(), r.width(), r.height() * 0.4), gl);
  p.restore();
}

QPainterPath shieldPath(const QRectF& r) {
  QPainterPath s;
  s.moveTo(r.left(), r.top() + r.height() * 0.08);
  s.quadTo(r.center().x(), r.top() - r.height() * 0.06, r.right(), r.top() + r.height() * 0.08);
  s.lineTo(r.right(), r.top() + r.height() * 0.5);
  s.quadTo(r.right(), r.top() + r.height() * 0.82, r.center().x(), r.bottom());
  s.quadTo(r.left(), r.top() + r.height() * 0.82, r.left(), r.top() + r.height() * 0.5);
  s.closeSubpath();
  return s;
}

void drawBeverlyHills(QPainter& p) {
  const QPainterPath star = starPath(QPointF(62.5, 66), 61, 27);
  softShadow(p, star, QPointF(3, 4));
  QRadialGradient g(QPointF(55, 50), 70);
  g.setColorAt(0, QColor(255, 246, 170));
  g.setColorAt(0.5, QColor(246, 196, 40));
  g.setColorAt(1, QColor(176, 110, 10));
  p.setPen(QPen(QColor(110, 66, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(g);
  p.drawPath(star);
  const QRectF sr(35, 38, 55, 64);
  const QPainterPath shield = shieldPath(sr);
  softShadow(p, shield, QPointF(2, 3), 90);
  QLinearGradient sg(sr.topLeft(), sr.bottomRight());
  sg.setColorAt(0, QColor(40, 150, 90));
  sg.setColorAt(1, QColor(8, 70, 40));
  p.setPen(QPen(QColor(255, 250, 225), 3));
  p.setBrush(sg);
  p.drawPath(shield);
  p.setPen(QPen(QColor(150, 100, 10), 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawPath(shieldPath(sr.adjusted(4, 4, -4, -5)));
  drawEmoji(p, QPointF(62.5, 57), 19, QStringLiteral("\U0001F334"));
  drawOutlinedText(p, QRectF(39, 68, 47, 12), Qt::AlignCenter, QStringLiteral("BEVERLY"), sansFont(12),
                   QColor(255, 240, 170), QColor(0, 40, 20), 2);
  drawOutlinedText(p, QRectF(43, 80, 39, 11), Qt::AlignCenter, QStringLiteral("HILLS"), sansFont(12),
                   QColor(255, 240, 170), QColor(0, 40, 20), 2);
}

void drawPole(QPainter& p, QPointF a, QPointF b) {
  p.setPen(QPen(QColor(70, 40, 10), 5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(a, b);
  p.setPen(QPen(QColor(200, 150, 60), 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(a, b);
  QRadialGradient k(b - QPointF(1, 1), 5);
  k.setColorAt(0, QColor(255, 240, 150));
  k.setColorAt(1, QColor(170, 110, 10));
  p.setPen(QPen(QColor(90, 60, 0), 1));
  p.setBrush(k);
  p.drawEllipse(b, 4.5, 4.5);
}

void drawCrossedFlags(QPainter& p) {
  static const QImage flag = flatFlag(120, 78);
  // Sparkles of fireworks behind the flags.
  const QColor sparks[] = {QColor(255, 70, 70), QColor(60, 110, 255), QColor(255, 210, 40)};
  for (int k = 0; k < 3; ++k) {
    const QPointF c(22 + k * 40, 10 + (k % 2) * 8);
    p.setPen(QPen(sparks[k], 1.6, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 10; ++i) {
      const double a = i * kPi / 5;
      p.drawLine(c + QPointF(4 * std::cos(a), 4 * std::sin(a)), c + QPointF(10 * std::cos(a), 10 * std::sin(a)));
    }
  }
  for (int side = 0; side < 2; ++side) {
    const double dir = side == 0 ? -1 : 1;
    const QPointF top(62.5 + dir * 17, 12), bottom(62.5 - dir * 22, 118);
    drawPole(p, bottom, top);
    p.save();
    p.translate(top + QPointF(0, 3));
    p.rotate(dir * 12);
    p.scale(dir, 1);
    QPainterPath cloth;
    cloth.addRect(QRectF(-1, -2, 60, 44));
    softShadow(p, cloth, QPointF(3, 4), 45);
    drawWavingFlag(p, flag, QRectF(0, 0, 58, 38), 0.8 + side, 3.0, 1.2);
    p.restore();
  }
  // The greeting on a ribbon.
  QPainterPath ribbon;
  ribbon.moveTo(4, 80);
  ribbon.quadTo(62.5, 70, 121, 80);
  ribbon.lineTo(121, 106);
  ribbon.quadTo(62.5, 96, 4, 106);
  ribbon.closeSubpath();
  softShadow(p, ribbon, QPointF(2, 3));
  QLinearGradient rg(0, 72, 0, 106);
  rg.setColorAt(0, QColor(255, 255, 245));
  rg.setColorAt(1, QColor(225, 215, 190));
  p.setPen(QPen(QColor(178, 24, 40), 3));
  p.setBrush(rg);
  p.drawPath(ribbon);
  drawOutlinedText(p, QRectF(10, 77, 105, 22), Qt::AlignCenter, QStringLiteral("4th of JULY"), comicFont(22),
                   QColor(30, 45, 140), QColor(255, 255, 255), 2);
}

void drawFace(QPainter& p, QPointF c, double w, double h, const QColor& skin) {
  QRadialGradient g(c - QPointF(w * 0.15, h * 0.2), h * 0.7);
  g.setColorAt(0, skin.lighter(112));
  g.setColorAt(1, skin.darker(118));
  p.setPen(QPen(skin.darker(170), 1.2));
  p.setBrush(g);
  p.drawEllipse(c, w / 2, h / 2);
}

void drawUncleSam(QPainter& p) {
  // A blue disc sets him off from the stripes.
  QRadialGradient bg(QPointF(62.5, 70), 58);
  bg.setColorAt(0, QColor(70, 110, 220));
  bg.setColorAt(1, QColor(18, 36, 110));
  p.setPen(QPen(QColor(255, 255, 255), 2.5));
  p.setBrush(bg);
  p.drawEllipse(QPointF(62.5, 70), 56, 52);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 200));
  for (int i = 0; i < 8; ++i) {
    const double a = kPi * (0.85 + i * 0.19);
    p.drawPath(starPath(QPointF(62.5 + 47 * std::cos(a), 70 + 43 * std::sin(a)), 4, 1.7));
  }
  // Coat and shirt.
  QPainterPath coat;
  coat.moveTo(22, 125);
  coat.quadTo(26, 95, 50, 90);
  coat.lineTo(75, 90);
  coat.quadTo(99, 95, 103, 125);
  coat.closeSubpath();
  p.setPen(QPen(QColor(10, 20, 60), 1.5));
  p.setBrush(QColor(30, 50, 150));
  p.drawPath(coat);
  QPainterPath shirt;
  shirt.moveTo(50, 90);
  shirt.lineTo(62.5, 112);
  shirt.lineTo(75, 90);
  shirt.closeSubpath();
  p.setBrush(Qt::white);
  p.drawPath(shirt);
  // Face, hair and the white goatee.
  p.setBrush(QColor(245, 245, 245));
  p.setPen(QPen(QColor(150, 150, 160), 1));
  p.drawEllipse(QPointF(44, 60), 7, 9);
  p.drawEllipse(QPointF(81, 60), 7, 9);
  drawFace(p, QPointF(62.5, 64), 34, 42, QColor(240, 196, 160));
  QPainterPath goatee;
  goatee.moveTo(52, 76);
  goatee.quadTo(62.5, 84, 73, 76);
  goatee.quadTo(72, 92, 62.5, 104);
  goatee.quadTo(53, 92, 52, 76);
  p.setBrush(QColor(250, 250, 250));
  p.drawPath(goatee);
  p.setPen(QPen(QColor(120, 60, 50), 1.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(57, 79), QPointF(68, 79));
  // Stern brows, eyes, nose.
  p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(50, 55), QPointF(59, 57));
  p.drawLine(QPointF(75, 55), QPointF(66, 57));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(30, 40, 90));
  p.drawEllipse(QPointF(55, 61), 2.4, 2.4);
  p.drawEllipse(QPointF(70, 61), 2.4, 2.4);
  p.setPen(QPen(QColor(170, 100, 80), 1.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(62.5, 62), QPointF(60.5, 71));
  p.drawLine(QPointF(60.5, 71), QPointF(64, 72));
  // Top hat: striped crown, starry band, brim.
  QPainterPath crown;
  crown.moveTo(43, 6);
  crown.lineTo(82, 6);
  crown.lineTo(79, 44);
  crown.lineTo(46, 44);
  crown.closeSubpath();
  p.save();
  p.setClipPath(crown);
  p.fillRect(QRectF(40, 0, 45, 50), QColor(250, 250, 250));
  for (int i = 0; i < 5; ++i) p.fillRect(QRectF(44 + i * 8, 0, 4, 50), QColor(200, 20, 40));
  p.fillRect(QRectF(40, 33, 45, 11), QColor(25, 40, 130));
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  for (int i = 0; i < 4; ++i) p.drawPath(starPath(QPointF(51 + i * 8, 38.5), 3.4, 1.4));
  p.restore();
  p.setPen(QPen(QColor(20, 20, 40), 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawPath(crown);
  p.setBrush(QColor(25, 40, 130));
  p.drawEllipse(QPointF(62.5, 45), 31, 5.5);
  // The famous finger, pointed at the player.
  drawEmoji(p, QPointF(96, 98), 40, QStringLiteral("\U0001FAF5"));
}

void drawHollywood(QPainter& p) {
  const QRectF r(4, 6, 117, 113);
  QPainterPath frame;
  frame.addRoundedRect(r, 10, 10);
  softShadow(p, frame, QPointF(3, 3));
  p.save();
  p.setClipPath(frame);
  QLinearGradient sky(0, r.top(), 0, 86);
  sky.setColorAt(0, QColor(50, 20, 100));
  sky.setColorAt(0.45, QColor(200, 50, 100));
  sky.setColorAt(0.8, QColor(250, 140, 50));
  sky.setColorAt(1, QColor(255, 220, 110));
  p.fillRect(r, sky);
  QRadialGradient sun(QPointF(78, 70), 30);
  sun.setColorAt(0, QColor(255, 250, 200));
  sun.setColorAt(0.55, QColor(255, 200, 60));
  sun.setColorAt(1, QColor(255, 150, 40, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(sun);
  p.drawEllipse(QPointF(78, 70), 30, 30);
  // Two ranges of hills, the far one lighter.
  QPainterPath far;
  far.moveTo(0, 80);
  far.cubicTo(30, 60, 55, 72, 80, 62);
  far.cubicTo(100, 56, 115, 66, 125, 64);
  far.lineTo(125, 125);
  far.lineTo(0, 125);
  p.setBrush(QColor(110, 50, 100));
  p.drawPath(far);
  QPainterPath hill;
  hill.moveTo(0, 96);
  hill.cubicTo(25, 76, 60, 74, 90, 80);
  hill.cubicTo(105, 83, 115, 80, 125, 84);
  hill.lineTo(125, 125);
  hill.lineTo(0, 125);
  QLinearGradient hg(0, 76, 0, 125);
  hg.setColorAt(0, QColor(70, 40, 60));
  hg.setColorAt(1, QColor(25, 15, 30));
  p.setBrush(hg);
  p.drawPath(hill);
  // The sign, letter by letter along the slope.
  const QString word = QStringLiteral("HOLLYWOOD");
  const QFont f = sansFont(17);
  for (int i = 0; i < word.size(); ++i) {
    const double x = 9 + i * 12.1;
    const double y = 92 - 7 * std::sin((i + 0.5) / word.size() * kPi * 0.9) + (i % 2) * 1.2;
    QPainterPath ch;
    ch.addText(0, 0, f, word.mid(i, 1));
    const QRectF b = ch.boundingRect();
    QTransform t;
    t.translate(x + 5, y);
    t.rotate((i % 3 - 1) * 3.0);
    t.scale(10.5 / b.width() < 1 ? 10.5 / b.width() : 1, 1);
    t.translate(-b.center().x(), -b.bottom());
    const QPainterPath m = t.map(ch);
    p.setPen(QPen(QColor(40, 20, 40), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(m);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 250));
    p.drawPath(m);
    // Legs under each letter.
    p.setPen(QPen(QColor(200, 200, 200), 0.8));
    p.drawLine(QPointF(x + 2, y), QPointF(x + 2, y + 4));
    p.drawLine(QPointF(x + 8, y), QPointF(x + 8, y + 4));
  }
  // Palms in silhouette.
  drawEmoji(p, QPointF(108, 106), 24, QStringLiteral("\U0001F334"));
  p.restore();
  p.setPen(QPen(QColor(30, 15, 40), 3));
  p.setBrush(Qt::NoBrush);
  p.drawPath(frame);
  p.setPen(QPen(QColor(255, 200, 90), 1.3));
  p.drawRoundedRect(r.adjusted(2.5, 2.5, -2.5, -2.5), 8, 8);
}

void drawBundle(QPainter& p, QPointF c, double angle) {
  p.save();
  p.translate(c);
  p.rotate(angle);
  QPainterPath body;
  body.addRoundedRect(QRectF(-34, -17, 68, 44), 3, 3);
  softShadow(p, body, QPointF(2, 3), 80);
  // Edges of the notes beneath the top one.
  for (int i = 6; i >= 1; --i) {
    p.setPen(QPen(QColor(40, 90, 40), 0.8));
    p.setBrush(i % 2 ? QColor(150, 200, 130) : QColor(120, 175, 105));
    p.drawRoundedRect(QRectF(-34, -17 + i * 1.6, 68, 34), 3, 3);
  }
  drawEmoji(p, QPointF(0, 0), 70, QStringLiteral("\U0001F4B5"));
  // Paper band round the bundle.
  QLinearGradient bg(-8, 0, 8, 0);
  bg.setColorAt(0, QColor(200, 170, 90));
  bg.setColorAt(0.5, QColor(250, 230, 160));
  bg.setColorAt(1, QColor(200, 170, 90));
  p.setPen(QPen(QColor(120, 90, 30), 0.8));
  p.setBrush(bg);
  p.drawRect(QRectF(-7, -19, 14, 48));
  drawOutlinedText(p, QRectF(-6, -10, 12, 16), Qt::AlignCenter, QStringLiteral("$"), serifFont(16),
                   QColor(40, 90, 30), QColor(255, 255, 255), 1);
  p.restore();
}

void drawMoney(QPainter& p) {
  drawBundle(p, QPointF(62.5, 28), -6);
  drawBundle(p, QPointF(38, 68), 8);
  drawBundle(p, QPointF(84, 75), -10);
  // A couple of gold coins in front.
  for (const QPointF c : {QPointF(30, 103), QPointF(55, 108)}) {
    QRadialGradient g(c - QPointF(3, 3), 13);
    g.setColorAt(0, QColor(255, 245, 170));
    g.setColorAt(1, QColor(190, 130, 10));
    p.setPen(QPen(QColor(120, 80, 0), 1.5));
    p.setBrush(g);
    p.drawEllipse(c, 12, 12);
    drawOutlinedText(p, QRectF(c.x() - 7, c.y() - 8, 14, 16), Qt::AlignCenter, QStringLiteral("$"),
                     serifFont(15), QColor(150, 95, 0), QColor(255, 240, 160), 1);
  }
}

void drawStatesman(QPainter& p) {
  static const QImage flag = flatFlag(160, 104);
  const QRectF oval(8, 3, 109, 119);
  QPainterPath frame;
  frame.addEllipse(oval);
  softShadow(p, frame, QPointF(3, 3));
  p.save();
  p.setClipPath(frame);
  drawWavingFlag(p, flag, QRectF(-10, 0, 150, 125), 1.0, 4, 1.0);
  p.fillRect(oval, QColor(0, 0, 40, 60));
  // Dark coat with a white jabot.
  QPainterPath coat;
  coat.moveTo(18, 125);
  coat.quadTo(22, 92, 50, 88);
  coat.lineTo(75, 88);
  coat.quadTo(103, 92, 107, 125);
  coat.closeSubpath();
  p.setPen(QPen(QColor(0, 0, 0), 1.5));
  p.setBrush(QColor(40, 30, 40));
  p.drawPath(coat);
  QPainterPath jabot;
  jabot.moveTo(52, 86);
  jabot.cubicTo(48, 100, 58, 104, 62.5, 116);
  jabot.cubicTo(67, 104, 77, 100, 73, 86);
  jabot.closeSubpath();
  p.setPen(QPen(QColor(160, 160, 170), 1));
  p.setBrush(QColor(250, 250, 250));
  p.drawPath(jabot);
  // The wig: a crown of white and two rolls of curls over each ear.
  QRadialGradient wg(QPointF(55, 30), 45);
  wg.setColorAt(0, QColor(255, 255, 255));
  wg.setColorAt(1, QColor(190, 190, 200));
  p.setPen(QPen(QColor(140, 140, 155), 1));
  p.setBrush(wg);
  p.drawEllipse(QPointF(62.5, 46), 29, 30);
  drawFace(p, QPointF(62.5, 59), 31, 40, QColor(244, 205, 175));
  for (int side = -1; side <= 1; side += 2)
    for (int k = 0; k < 2; ++k) {
      QPainterPath roll;
      roll.addRoundedRect(QRectF(62.5 + side * 22 - 9, 52 + k * 10, 18, 9), 4.5, 4.5);
      p.setBrush(wg);
      p.drawPath(roll);
    }
  // Hairline of the wig over the forehead.
  QPainterPath brow;
  brow.moveTo(46, 50);
  brow.quadTo(62.5, 30, 79, 50);
  brow.quadTo(62.5, 38, 46, 50);
  p.drawPath(brow);
  // Calm features.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 50, 40));
  p.drawEllipse(QPointF(56, 58), 2.1, 2.1);
  p.drawEllipse(QPointF(69, 58), 2.1, 2.1);
  p.setPen(QPen(QColor(150, 90, 70), 1.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(56, 53.5), QPointF(52, 55));
  p.drawLine(QPointF(69, 53.5), QPointF(73, 55));
  p.drawLine(QPointF(62.5, 59), QPointF(61, 67));
  p.drawLine(QPointF(61, 67), QPointF(64.5, 67.5));
  QPainterPath mouth;
  mouth.moveTo(57, 72);
  mouth.quadTo(62.5, 75, 68, 72);
  p.setBrush(Qt::NoBrush);
  p.drawPath(mouth);
  p.restore();
  // Gilt frame.
  QLinearGradient fg(oval.topLeft(), oval.bottomRight());
  fg.setColorAt(0, QColor(255, 235, 140));
  fg.setColorAt(0.5, QColor(200, 140, 20));
  fg.setColorAt(1, QColor(255, 220, 110));
  p.setPen(QPen(QBrush(fg), 6));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(oval.adjusted(2, 2, -2, -2));
  p.setPen(QPen(QColor(100, 60, 0), 1));
  p.drawEllipse(oval.adjusted(-0.5, -0.5, 0.5, 0.5));
  p.drawEllipse(oval.adjusted(5, 5, -5, -5));
}

void drawLiberty(QPainter& p) {
  // A dawn sky in a round window: dark above, bright at the horizon, so the
  // green statue stands out in colour and in grey alike.
  const QPointF c(62.5, 60);
  QPainterPath disc;
  disc.addEllipse(c, 56, 56);
  softShadow(p, disc, QPointF(3, 3));
  QLinearGradient sky(0, 4, 0, 116);
  sky.setColorAt(0, QColor(20, 30, 90));
  sky.setColorAt(0.55, QColor(90, 80, 170));
  sky.setColorAt(0.85, QColor(250, 150, 70));
  sky.setColorAt(1, QColor(255, 220, 120));
  p.setPen(QPen(QColor(255, 255, 255), 3));
  p.setBrush(sky);
  p.drawPath(disc);
  p.save();
  p.setClipPath(disc);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 200));
  const QPointF stars[] = {{26, 30}, {40, 18}, {92, 22}, {100, 42}, {24, 52}, {84, 12}};
  for (QPointF st : stars) p.drawPath(starPath(st, 2.6, 1.0));
  // Water of the harbour.
  QLinearGradient sea(0, 98, 0, 125);
  sea.setColorAt(0, QColor(40, 70, 130));
  sea.setColorAt(1, QColor(10, 25, 60));
  p.fillRect(QRectF(0, 100, 125, 25), sea);
  p.restore();
  drawEmojiOutlined(p, QPointF(62.5, 60), 100, QStringLiteral("\U0001F5FD"), QColor(255, 255, 240), 2.2);
}

QColor skyAt(double t, int band) {
  // Key skies of one cycle: dusk blue, gold, orange, crimson, violet.
  static const QColor keys[][3] = {
      {QColor(40, 70, 160), QColor(120, 150, 220), QColor(255, 210, 140)},
      {QColor(80, 70, 170), QColor(240, 150, 90), QColor(255, 230, 120)},
      {QColor(120, 40, 110), QColor(250, 110, 40), QColor(255, 200, 60)},
      {QColor(90, 10, 50), QColor(220, 40, 40), QColor(255, 150, 40)},
      {QColor(50, 20, 90), QColor(170, 50, 130), QColor(255, 120, 90)},
  };
  constexpr int n = 5;
  const double x = std::fmod(std::fmod(t, 1.0) + 1.0, 1.0) * n;
  const int i = int(x) % n;
  const double f = x - std::floor(x);
  return mix(keys[i][band], keys[(i + 1) % n][band], f);
}

void drawStoneFace(QPainter& p, QPointF c, double w, double h, int kind) {
  // Carved, lit from the left: the head runs up into the rock (no outline at
  // the top), deep sockets under a brow ridge, a nose with a shadowed side.
  const double l = c.x() - w / 2, r = c.x() + w / 2, top = c.y() - h / 2, bottom = c.y() + h / 2;
  QPainterPath head;
  head.moveTo(l - 2, top - 8);
  head.lineTo(r + 2, top - 8);
  head.cubicTo(r + 1, c.y(), r, c.y() + h * 0.25, c.x() + w * 0.14, bottom);
  head.lineTo(c.x() - w * 0.14, bottom);
  head.cubicTo(l, c.y() + h * 0.25, l - 1, c.y(), l - 2, top - 8);
  // Recess cut into the rock behind the head, on the shadow side.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(50, 45, 42, 150));
  p.drawPath(head.translated(3.5, 2.5));
  QLinearGradient g(l, 0, r, 0);
  g.setColorAt(0, QColor(232, 226, 214));
  g.setColorAt(0.55, QColor(188, 180, 168));
  g.setColorAt(1, QColor(96, 90, 84));
  p.setBrush(g);
  p.drawPath(head);
  // The crown of the head melts back into the mountain.
  QLinearGradient fade(0, top - 8, 0, top + h * 0.2);
  fade.setColorAt(0, QColor(170, 160, 150, 255));
  fade.setColorAt(1, QColor(170, 160, 150, 0));
  p.setBrush(fade);
  p.drawPath(head);
  if (kind == 0) {  // hair swept back over the ears
    p.setBrush(QColor(205, 198, 186));
    p.drawEllipse(QPointF(l + 1, c.y() - h * 0.05), w * 0.14, h * 0.2);
  }
  if (kind == 3) {  // the bearded one
    QPainterPath beard;
    beard.moveTo(l, c.y() + h * 0.05);
    beard.cubicTo(l + 1, bottom, r - 1, bottom, r, c.y() + h * 0.05);
    beard.lineTo(r - w * 0.2, c.y() + h * 0.2);
    beard.quadTo(c.x(), c.y() + h * 0.42, l + w * 0.2, c.y() + h * 0.2);
    beard.closeSubpath();
    p.setBrush(QColor(110, 104, 96));
    p.drawPath(beard);
  }
  // Brow ridge and sockets.
  p.setBrush(QColor(245, 240, 230));
  p.drawRoundedRect(QRectF(l + w * 0.1, c.y() - h * 0.24, w * 0.8, h * 0.07), 2, 2);
  p.setBrush(QColor(55, 50, 46));
  p.drawEllipse(QPointF(c.x() - w * 0.2, c.y() - h * 0.1), w * 0.13, h * 0.065);
  p.drawEllipse(QPointF(c.x() + w * 0.2, c.y() - h * 0.1), w * 0.13, h * 0.065);
  // Nose: lit side and shadow side.
  QPainterPath noseLit, noseDark;
  noseLit.moveTo(c.x(), c.y() - h * 0.15);
  noseLit.lineTo(c.x() - w * 0.13, c.y() + h * 0.13);
  noseLit.lineTo(c.x(), c.y() + h * 0.13);
  noseLit.closeSubpath();
  noseDark.moveTo(c.x(), c.y() - h * 0.15);
  noseDark.lineTo(c.x() + w * 0.11, c.y() + h * 0.13);
  noseDark.lineTo(c.x(), c.y() + h * 0.13);
  noseDark.closeSubpath();
  p.setBrush(QColor(250, 246, 238));
  p.drawPath(noseLit);
  p.setBrush(QColor(90, 84, 78));
  p.drawPath(noseDark);
  if (kind == 2) {  // spectacles and a heavy moustache
    p.setPen(QPen(QColor(50, 46, 42), 0.9));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(c.x() - w * 0.2, c.y() - h * 0.1), w * 0.17, h * 0.09);
    p.drawEllipse(QPointF(c.x() + w * 0.2, c.y() - h * 0.1), w * 0.17, h * 0.09);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 74, 68));
    p.drawRoundedRect(QRectF(c.x() - w * 0.25, c.y() + h * 0.15, w * 0.5, h * 0.07), 2, 2);
  }
  p.setPen(QPen(QColor(60, 55, 50), 1.3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(c.x() - w * 0.14, c.y() + h * 0.27), QPointF(c.x() + w * 0.14, c.y() + h * 0.27));
  p.setPen(Qt::NoPen);
}

QPainterPath symbolBanner(double top, double h) {
  QPainterPath b;
  b.moveTo(6, top);
  b.lineTo(119, top);
  b.lineTo(114, top + h / 2);
  b.lineTo(119, top + h);
  b.lineTo(6, top + h);
  b.lineTo(11, top + h / 2);
  b.closeSubpath();
  return b;
}

void drawBanner(QPainter& p, double top, double h, const QString& text, const QColor& base, const QColor& ink) {
  const QPainterPath b = symbolBanner(top, h);
  softShadow(p, b, QPointF(2, 2), 90);
  QLinearGradient g(0, top, 0, top + h);
  g.setColorAt(0, base.lighter(150));
  g.setColorAt(0.5, base);
  g.setColorAt(1, base.darker(160));
  p.setPen(QPen(QColor(255, 220, 90), 1.6));
  p.setBrush(g);
  p.drawPath(b);
  drawOutlinedText(p, QRectF(16, top + 1.5, 93, h - 3), Qt::AlignCenter, text, sansFont(h), ink,
                   QColor(40, 10, 0), 2.5);
}

}  // namespace

void drawStripGround(QPainter& p, const QRectF& cell) {
  CellScope s(p, cell);
  p.fillRect(QRectF(0, 0, kCell, kCell), QColor(196, 226, 252));
  // Soft vertical stripes, five to a cell so the tile repeats cleanly.
  for (int i = 0; i < 5; ++i) {
    QLinearGradient g(i * 25.0, 0, i * 25.0 + 12.5, 0);
    g.setColorAt(0, QColor(168, 208, 246));
    g.setColorAt(1, QColor(182, 218, 250));
    p.fillRect(QRectF(i * 25.0, 0, 12.5, kCell), g);
  }
}

void drawRushmore(QPainter& p, const QRectF& cell, double skyT, bool banner) {
  CellScope s(p, cell);
  const QRectF r(4, 4, 117, 117);
  QPainterPath frame;
  frame.addRect(r);
  softShadow(p, frame, QPointF(3, 3));
  p.save();
  p.setClipPath(frame);
  QLinearGradient sky(0, r.top(), 0, 80);
  sky.setColorAt(0, skyAt(skyT, 0));
  sky.setColorAt(0.6, skyAt(skyT, 1));
  sky.setColorAt(1, skyAt(skyT, 2));
  p.fillRect(r, sky);
  // Sun sinking behind the mountain as the sky turns.
  QRadialGradient sun(QPointF(100, 36), 16);
  sun.setColorAt(0, QColor(255, 250, 210, 230));
  sun.setColorAt(0.6, QColor(255, 200, 90, 160));
  sun.setColorAt(1, QColor(255, 160, 60, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(sun);
  p.drawEllipse(QPointF(100, 36), 16, 16);
  // The rock face.
  QPainterPath rock;
  rock.moveTo(0, 50);
  rock.cubicTo(8, 30, 25, 22, 45, 24);
  rock.cubicTo(60, 16, 85, 20, 98, 30);
  rock.cubicTo(110, 38, 118, 44, 125, 42);
  rock.lineTo(125, 125);
  rock.lineTo(0, 125);
  rock.closeSubpath();
  QLinearGradient rg(0, 30, 0, 120);
  rg.setColorAt(0, QColor(190, 180, 170));
  rg.setColorAt(1, QColor(110, 100, 95));
  p.setBrush(rg);
  p.drawPath(rock);
  // A warm cast from the sky on the stone.
  QColor cast = skyAt(skyT, 1);
  cast.setAlpha(55);
  p.setBrush(cast);
  p.drawPath(rock);
  // Fissures in the granite.
  p.setPen(QPen(QColor(90, 82, 76, 150), 1.1, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  const QLineF cracks[] = {{8, 62, 14, 90}, {38, 30, 36, 44}, {60, 30, 62, 42}, {84, 30, 83, 46},
                           {110, 50, 116, 84}, {40, 82, 34, 98}, {86, 86, 92, 100}, {60, 84, 58, 96}};
  for (const QLineF& c : cracks) p.drawLine(c);
  p.setPen(Qt::NoPen);
  drawStoneFace(p, QPointF(26, 62), 20, 30, 0);
  drawStoneFace(p, QPointF(49, 57), 19, 29, 1);
  drawStoneFace(p, QPointF(71, 65), 17, 26, 2);
  drawStoneFace(p, QPointF(95, 62), 20, 31, 3);
  // Scree and pines at the foot.
  p.setBrush(QColor(20, 60, 35));
  for (int i = 0; i < 14; ++i) {
    const double x = i * 9.5 + 2;
    QPainterPath tree;
    tree.moveTo(x, 100 - (i % 3) * 3);
    tree.lineTo(x + 6, 112);
    tree.lineTo(x - 6, 112);
    tree.closeSubpath();
    p.drawPath(tree);
  }
  p.restore();
  // Heavy gilt frame.
  QLinearGradient fg(0, 0, kCell, kCell);
  fg.setColorAt(0, QColor(255, 240, 150));
  fg.setColorAt(0.5, QColor(190, 130, 20));
  fg.setColorAt(1, QColor(255, 225, 120));
  p.setPen(QPen(QBrush(fg), 7, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r.adjusted(3, 3, -3, -3));
  p.setPen(QPen(QColor(90, 55, 0), 1.2));
  p.drawRect(r);
  p.drawRect(r.adjusted(6.5, 6.5, -6.5, -6.5));
  if (banner) drawBanner(p, 100, 21, QStringLiteral("SCATTER"), QColor(190, 20, 30), QColor(255, 235, 120));
}

void drawEagle(QPainter& p, const QRectF& cell, double phase, bool banner) {
  static const QImage flag = flatFlag(190, 124);
  CellScope s(p, cell);
  const QRectF r(3, 3, 119, 119);
  QPainterPath frame;
  frame.addRoundedRect(r, 8, 8);
  softShadow(p, frame, QPointF(3, 3));
  p.save();
  p.setClipPath(frame);
  p.fillRect(r, QColor(20, 30, 80));
  drawWavingFlag(p, flag, QRectF(-6, 2, 137, 112), phase, 6, 1.5);
  // A pale glow so the bird stands off the stripes.
  QRadialGradient glow(QPointF(62.5, 52), 52);
  glow.setColorAt(0, QColor(255, 255, 255, 190));
  glow.setColorAt(0.6, QColor(255, 255, 255, 90));
  glow.setColorAt(1, QColor(255, 255, 255, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawEllipse(QPointF(62.5, 52), 52, 52);
  p.restore();
  if (banner)
    drawEmojiOutlined(p, QPointF(60, 50), 92, QStringLiteral("\U0001F985"), QColor(255, 255, 255), 1.6);
  else
    drawEmojiOutlined(p, QPointF(62.5, 62.5), 112, QStringLiteral("\U0001F985"), QColor(255, 255, 255), 2.5);
  p.setPen(QPen(QColor(255, 215, 80), 2.5));
  p.setBrush(Qt::NoBrush);
  p.drawPath(frame);
  if (banner) drawBanner(p, 97, 24, QStringLiteral("WILD"), QColor(30, 50, 160), QColor(255, 225, 60));
}

void drawSymbol(QPainter& p, const QRectF& cell, Sym sym) {
  if (sym == Sym::Rushmore) return drawRushmore(p, cell, 0.42);
  if (sym == Sym::Eagle) return drawEagle(p, cell, 0.0);
  CellScope s(p, cell);
  switch (sym) {
    case Sym::J: drawLetter(p, QStringLiteral("J"), QColor(40, 90, 230), QColor(10, 20, 90)); break;
    case Sym::Q: drawLetter(p, QStringLiteral("Q"), QColor(40, 180, 60), QColor(10, 80, 20)); break;
    case Sym::K: drawLetter(p, QStringLiteral("K"), QColor(235, 40, 40), QColor(110, 0, 10)); break;
    case Sym::BeverlyHills: drawBeverlyHills(p); break;
    case Sym::Flag: drawCrossedFlags(p); break;
    case Sym::UncleSam: drawUncleSam(p); break;
    case Sym::Hollywood: drawHollywood(p); break;
    case Sym::Money: drawMoney(p); break;
    case Sym::Statesman: drawStatesman(p); break;
    case Sym::Liberty: drawLiberty(p); break;
    case Sym::Eagle:
    case Sym::Rushmore: break;
  }
}

QImage stripTile() {
  QImage img(kCell, kCell, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&img);
  prepare(p);
  drawStripGround(p, QRectF(0, 0, kCell, kCell));
  return img;
}

QImage symbolTile(Sym s) {
  QImage img = stripTile();
  QPainter p(&img);
  prepare(p);
  drawSymbol(p, QRectF(0, 0, kCell, kCell), s);
  return img;
}

}  // namespace assetgen
