#include "art.h"

#include <QFontDatabase>
#include <QHash>
#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace assetgen {

namespace {

struct FontFile {
  const char* path;
  QString* family;
};

QString gComic, gComicRegular, gSerif, gSans, gDejaVu, gEmoji;

}  // namespace

bool loadFonts() {
  const FontFile files[] = {
      {"/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf", &gComic},
      {"/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf", &gComicRegular},
      {"/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf", &gSerif},
      {"/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf", &gSans},
      {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", &gDejaVu},
      {"/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", &gEmoji},
  };
  bool ok = true;
  for (const auto& f : files) {
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(f.path));
    const QStringList fams = id < 0 ? QStringList{} : QFontDatabase::applicationFontFamilies(id);
    if (fams.isEmpty()) {
      std::fprintf(stderr, "assetgen: font missing: %s\n", f.path);
      ok = false;
      continue;
    }
    *f.family = fams.first();
  }
  return ok;
}

static QFont makeFont(const QString& family, double px, bool bold) {
  QFont f(family);
  f.setPixelSize(std::max(1, int(std::lround(px))));
  f.setBold(bold);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

QFont comicFont(double px, bool bold) { return makeFont(bold ? gComic : gComicRegular, px, bold); }
QFont serifFont(double px, bool bold) { return makeFont(gSerif, px, bold); }
QFont sansFont(double px, bool bold) { return makeFont(gSans, px, bold); }
QFont symbolFont(double px) { return makeFont(gDejaVu, px, false); }
QFont emojiFont(double px) { return makeFont(gEmoji, px, false); }

QImage blankImage(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  return img;
}

void prepare(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
}

QColor mix(const QColor& a, const QColor& b, double t) {
  auto l = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
  return QColor(l(a.red(), b.red()), l(a.green(), b.green()), l(a.blue(), b.blue()), l(a.alpha(), b.alpha()));
}

QPainterPath fittedText(const QRectF& box, const QString& text, const QFont& font) {
  QPainterPath path;
  path.addText(0, 0, font, text);
  const QRectF r = path.boundingRect();
  if (r.isEmpty()) return path;
  const double s = std::min({1.0, box.width() / r.width(), box.height() / r.height()});
  QTransform t;
  t.translate(box.center().x(), box.center().y());
  t.scale(s, s);
  t.translate(-r.center().x(), -r.center().y());
  return t.map(path);
}

void drawOutlinedText(QPainter& p, const QRectF& box, int align, const QString& text, const QFont& font,
                      const QBrush& fill, const QColor& outline, double outlineWidth) {
  QPainterPath path = fittedText(box, text, font);
  const QRectF r = path.boundingRect();
  double dx = 0;
  if (align & Qt::AlignLeft) dx = box.left() - r.left();
  if (align & Qt::AlignRight) dx = box.right() - r.right();
  path.translate(dx, 0);
  p.save();
  if (outlineWidth > 0) {
    p.setPen(QPen(outline, outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawPath(path);
  p.restore();
}

static const QImage& emojiImage(const QString& glyph) {
  // Colour glyphs come as fixed-size bitmaps: render once, trim to the glyph
  // so a requested size means the glyph's own extent, then scale.
  static QHash<QString, QImage> cache;
  auto it = cache.find(glyph);
  if (it != cache.end()) return *it;
  const int base = 109;
  QImage tmp = blankImage(base * 3 / 2, base * 3 / 2);
  {
    QPainter q(&tmp);
    prepare(q);
    q.setFont(emojiFont(base));
    q.setPen(Qt::black);
    q.drawText(tmp.rect(), Qt::AlignCenter, glyph);
  }
  int top = tmp.height(), bottom = -1, left = tmp.width(), right = -1;
  for (int y = 0; y < tmp.height(); ++y)
    for (int x = 0; x < tmp.width(); ++x)
      if (qAlpha(tmp.pixel(x, y)) > 8) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        left = std::min(left, x);
        right = std::max(right, x);
      }
  if (bottom < 0) {
    std::fprintf(stderr, "assetgen: no glyph for %s\n", glyph.toUtf8().constData());
    return *cache.insert(glyph, QImage());
  }
  return *cache.insert(glyph, tmp.copy(left, top, right - left + 1, bottom - top + 1));
}

void drawEmoji(QPainter& p, QPointF c, double size, const QString& glyph) {
  const QImage& img = emojiImage(glyph);
  if (img.isNull()) return;
  const double s = size / std::max(img.width(), img.height());
  const QSizeF d(img.width() * s, img.height() * s);
  p.drawImage(QRectF(c.x() - d.width() / 2, c.y() - d.height() / 2, d.width(), d.height()), img);
}

void drawEmojiOutlined(QPainter& p, QPointF c, double size, const QString& glyph, const QColor& outline,
                       double width) {
  const QImage& img = emojiImage(glyph);
  if (img.isNull()) return;
  QImage sil = img;
  {
    QPainter q(&sil);
    q.setCompositionMode(QPainter::CompositionMode_SourceIn);
    q.fillRect(sil.rect(), outline);
  }
  const double s = size / std::max(img.width(), img.height());
  const QSizeF d(img.width() * s, img.height() * s);
  for (int i = 0; i < 16; ++i) {
    const double a = i * std::numbers::pi / 8;
    const QPointF o(width * std::cos(a), width * std::sin(a));
    p.drawImage(QRectF(c.x() - d.width() / 2 + o.x(), c.y() - d.height() / 2 + o.y(), d.width(), d.height()), sil);
  }
  p.drawImage(QRectF(c.x() - d.width() / 2, c.y() - d.height() / 2, d.width(), d.height()), img);
}

QPainterPath starPath(QPointF c, double outer, double inner, int points, double rotationDeg) {
  QPainterPath path;
  for (int i = 0; i < points * 2; ++i) {
    const double a = (rotationDeg + i * 180.0 / points) * std::numbers::pi / 180.0;
    const double r = (i % 2 == 0) ? outer : inner;
    const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    if (i == 0)
      path.moveTo(pt);
    else
      path.lineTo(pt);
  }
  path.closeSubpath();
  return path;
}

QImage flatFlag(int w, int h) {
  QImage img = blankImage(w, h);
  QPainter p(&img);
  prepare(p);
  const QColor red(0xb2, 0x22, 0x34), white(0xf4, 0xf4, 0xf0), blue(0x2a, 0x2f, 0x6e);
  const double sh = h / 13.0;
  for (int i = 0; i < 13; ++i) p.fillRect(QRectF(0, i * sh, w, sh + 0.5), i % 2 ? white : red);
  const QRectF canton(0, 0, w * 0.42, sh * 7);
  p.fillRect(canton, blue);
  // A grid of stars, fewer than fifty when small so they stay stars.
  const int cols = w >= 120 ? 6 : 4, rows = w >= 120 ? 5 : 3;
  const double cw = canton.width() / (cols + 0.2), chh = canton.height() / (rows + 0.2);
  const double r = std::min(cw, chh) * 0.42;
  p.setPen(Qt::NoPen);
  p.setBrush(white);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x)
      p.drawPath(starPath(QPointF((x + 0.6) * cw, (y + 0.6) * chh), r, r * 0.4));
  return img;
}

void drawWavingFlag(QPainter& p, const QImage& flag, const QRectF& target, double phase, double amplitude,
                    double waves) {
  const int slices = std::max(2, int(target.width()));
  const double sw = target.width() / slices;
  for (int i = 0; i < slices; ++i) {
    const double u = (i + 0.5) / slices;
    // The wave grows away from the pole.
    const double a = 2 * std::numbers::pi * waves * u - phase;
    const double dy = amplitude * std::sin(a) * (0.25 + 0.75 * u);
    const double shade = std::cos(a) * (0.25 + 0.75 * u);
    const QRectF src(u * flag.width() - flag.width() / double(slices) / 2, 0, flag.width() / double(slices),
                     flag.height());
    const QRectF dst(target.left() + i * sw, target.top() + dy, sw + 0.6, target.height());
    p.drawImage(dst, flag, src);
    const QColor tint = shade > 0 ? QColor(255, 255, 255, int(70 * shade)) : QColor(0, 0, 0, int(-90 * shade));
    p.fillRect(dst, tint);
  }
}

static void bevelFace(QPainter& p, const QRectF& r, const QColor& light, const QColor& mid, const QColor& dark,
                      double radius) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, light);
  g.setColorAt(0.45, mid);
  g.setColorAt(0.55, mix(mid, dark, 0.35));
  g.setColorAt(1, dark);
  p.setPen(QPen(mix(dark, Qt::black, 0.45), 1.2));
  p.setBrush(g);
  p.drawRoundedRect(r.adjusted(0.6, 0.6, -0.6, -0.6), radius, radius);
  // A soft highlight along the top edge.
  QLinearGradient gl(r.topLeft(), QPointF(r.left(), r.top() + r.height() * 0.5));
  gl.setColorAt(0, QColor(255, 255, 255, 150));
  gl.setColorAt(1, QColor(255, 255, 255, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(gl);
  p.drawRoundedRect(r.adjusted(3, 2.5, -3, -r.height() * 0.5), radius * 0.7, radius * 0.7);
}

QImage goldButton(int w, int h, const QString& text, const QColor& ink, double fontPx, int lines) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(QColor(0x1a, 0x1f, 0x4a));
  QPainter p(&img);
  prepare(p);
  bevelFace(p, QRectF(0, 0, w, h), QColor(0xff, 0xf3, 0xb0), QColor(0xf2, 0xc2, 0x3a), QColor(0xa8, 0x72, 0x10),
            6);
  const QStringList parts = text.split('\n');
  const double lh = (h - 8.0) / std::max(lines, int(parts.size()));
  for (int i = 0; i < parts.size(); ++i) {
    const QRectF box(5, 4 + i * lh, w - 10, lh);
    drawOutlinedText(p, box, Qt::AlignCenter, parts[i], comicFont(fontPx), ink, QColor(255, 250, 225, 200), 2.0);
  }
  return img;
}

QImage colourButton(int w, int h, const QString& text, const QColor& base, const QColor& ink, double fontPx) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(QColor(0x10, 0x10, 0x30));
  QPainter p(&img);
  prepare(p);
  bevelFace(p, QRectF(0, 0, w, h), base.lighter(170), base, base.darker(190), 5);
  drawOutlinedText(p, QRectF(4, 3, w - 8, h - 6), Qt::AlignCenter, text, comicFont(fontPx), ink,
                   ink.lightness() > 128 ? QColor(0, 0, 0, 200) : QColor(255, 255, 255, 200), 2.0);
  return img;
}

}  // namespace assetgen
