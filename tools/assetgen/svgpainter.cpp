#include "svgpainter.h"

#include <QGradient>
#include <QPaintEngine>
#include <QPainterPath>
#include <QRegion>
#include <QTransform>
#include <climits>

namespace assetgen {

namespace {

// Short, stable numbers: the same drawing gives the same bytes.
QString num(double v) {
  if (std::abs(v) < 5e-7) return QStringLiteral("0");
  return QString::number(v, 'g', 7);
}

QString colourText(const QColor& c) { return c.name(QColor::HexRgb); }

// The path's outline as SVG path data. A subpath that ends where it began is
// closed, so that its stroke joins there as Qt's stroker joins it.
QString pathData(const QPainterPath& path) {
  QString d;
  QPointF start, last;
  int inSubpath = 0;
  auto endSubpath = [&] {
    if (inSubpath > 1 && last == start) d += QLatin1Char('Z');
    inSubpath = 0;
  };
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    switch (e.type) {
      case QPainterPath::MoveToElement:
        endSubpath();
        d += QStringLiteral("M%1 %2").arg(num(e.x), num(e.y));
        start = last = e;
        inSubpath = 1;
        break;
      case QPainterPath::LineToElement:
        d += QStringLiteral("L%1 %2").arg(num(e.x), num(e.y));
        last = e;
        ++inSubpath;
        break;
      case QPainterPath::CurveToElement: {
        const QPainterPath::Element c2 = path.elementAt(i + 1);
        const QPainterPath::Element to = path.elementAt(i + 2);
        d += QStringLiteral("C%1 %2 %3 %4 %5 %6")
                 .arg(num(e.x), num(e.y), num(c2.x), num(c2.y), num(to.x), num(to.y));
        last = to;
        ++inSubpath;
        i += 2;
        break;
      }
      case QPainterPath::CurveToDataElement:
        break;
    }
  }
  endSubpath();
  return d;
}

QString matrixText(const QTransform& m) {
  return QStringLiteral("matrix(%1 %2 %3 %4 %5 %6)")
      .arg(num(m.m11()), num(m.m12()), num(m.m21()), num(m.m22()), num(m.dx()), num(m.dy()));
}

}  // namespace

class SvgPaintEngine final : public QPaintEngine {
 public:
  SvgPaintEngine(int width, int height, QString title)
      : QPaintEngine(QPaintEngine::AllFeatures), width_(width), height_(height), title_(std::move(title)) {}

  bool begin(QPaintDevice*) override {
    defs_.clear();
    body_.clear();
    document_.clear();
    return true;
  }

  bool end() override {
    QString doc;
    doc += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    doc += QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%1\" height=\"%2\" "
               "viewBox=\"0 0 %1 %2\">\n")
               .arg(width_)
               .arg(height_);
    doc += QStringLiteral("<title>%1</title>\n").arg(title_.toHtmlEscaped());
    if (!defs_.isEmpty()) doc += QStringLiteral("<defs>\n") + defs_ + QStringLiteral("</defs>\n");
    doc += body_;
    doc += QStringLiteral("</svg>\n");
    document_ = doc.toUtf8();
    return error_.isEmpty();
  }

  Type type() const override { return QPaintEngine::User; }

  void updateState(const QPaintEngineState& s) override {
    const DirtyFlags f = s.state();
    if (f & DirtyPen) pen_ = s.pen();
    if (f & DirtyBrush) brush_ = s.brush();
    if (f & DirtyBrushOrigin) origin_ = s.brushOrigin();
    if (f & DirtyTransform) transform_ = s.transform();
    if (f & DirtyOpacity) opacity_ = s.opacity();
    if ((f & DirtyCompositionMode) && s.compositionMode() != QPainter::CompositionMode_SourceOver)
      fail(QStringLiteral("a composition mode other than source-over"));
    // Clips arrive in the coordinates of the transform in force when they
    // were set; they are kept in device coordinates.
    if (f & DirtyClipPath) setClip(s.transform().map(s.clipPath()), s.clipOperation());
    if (f & DirtyClipRegion) {
      QPainterPath p;
      p.addRegion(s.clipRegion());
      setClip(s.transform().map(p), s.clipOperation());
    }
    if (f & DirtyClipEnabled) clipOn_ = s.isClipEnabled() && clipSet_;
  }

  void drawPath(const QPainterPath& path) override { emitPath(path, true); }

  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    if (count < 2) return;
    QPainterPath p;
    p.setFillRule(mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
    p.moveTo(points[0]);
    for (int i = 1; i < count; ++i) p.lineTo(points[i]);
    if (mode != PolylineMode) p.closeSubpath();
    emitPath(p, mode != PolylineMode);
  }

  void drawRects(const QRectF* rects, int count) override {
    for (int i = 0; i < count; ++i) {
      QPainterPath p;
      p.addRect(rects[i]);
      emitPath(p, true);
    }
  }

  void drawEllipse(const QRectF& r) override {
    QPainterPath p;
    p.addEllipse(r);
    emitPath(p, true);
  }

  void drawLines(const QLineF* lines, int count) override {
    for (int i = 0; i < count; ++i) {
      QPainterPath p;
      p.moveTo(lines[i].p1());
      p.lineTo(lines[i].p2());
      emitPath(p, false);
    }
  }

  void drawPoints(const QPointF*, int) override { fail(QStringLiteral("points")); }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { fail(QStringLiteral("a pixmap")); }
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    fail(QStringLiteral("an image"));
  }
  void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {
    fail(QStringLiteral("a tiled pixmap"));
  }
  // Our art turns text into paths itself (fittedText); glyphs drawn as text
  // might come from a bitmap font.
  void drawTextItem(const QPointF&, const QTextItem&) override { fail(QStringLiteral("text")); }

  QByteArray document() const { return document_; }
  QString error() const { return error_; }

 private:
  void fail(const QString& what) {
    if (error_.isEmpty()) error_ = what + QStringLiteral(" cannot be written as vectors");
  }

  void setClip(const QPainterPath& device, Qt::ClipOperation op) {
    switch (op) {
      case Qt::NoClip:
        clipSet_ = false;
        clip_ = QPainterPath();
        break;
      case Qt::ReplaceClip:
        clipSet_ = true;
        clip_ = device;
        break;
      case Qt::IntersectClip:
        clip_ = clipSet_ ? clip_.intersected(device) : device;
        clipSet_ = true;
        break;
    }
    clipOn_ = clipSet_;
    clipId_.clear();
  }

  // A paint server for `brush`: a colour, or the id of a gradient written
  // into the defs; empty when the brush cannot be told as SVG.
  QString paint(const QBrush& brush, QString* opacity) {
    opacity->clear();
    switch (brush.style()) {
      case Qt::NoBrush:
        return QStringLiteral("none");
      case Qt::SolidPattern:
        if (brush.color().alpha() != 255) *opacity = num(brush.color().alphaF());
        return colourText(brush.color());
      case Qt::LinearGradientPattern:
      case Qt::RadialGradientPattern:
        break;
      default:
        fail(QStringLiteral("a brush pattern"));
        return QStringLiteral("none");
    }
    const QGradient* g = brush.gradient();
    if (g->coordinateMode() != QGradient::LogicalMode) {
      fail(QStringLiteral("a gradient outside logical coordinates"));
      return QStringLiteral("none");
    }
    const QString id = QStringLiteral("g%1").arg(++gradients_);
    QString def;
    if (g->type() == QGradient::LinearGradient) {
      const auto* lg = static_cast<const QLinearGradient*>(g);
      def = QStringLiteral("<linearGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" x1=\"%2\" y1=\"%3\" x2=\"%4\" y2=\"%5\"")
                .arg(id, num(lg->start().x()), num(lg->start().y()), num(lg->finalStop().x()),
                     num(lg->finalStop().y()));
    } else {
      const auto* rg = static_cast<const QRadialGradient*>(g);
      def = QStringLiteral("<radialGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" cx=\"%2\" cy=\"%3\" r=\"%4\" fx=\"%5\" fy=\"%6\"")
                .arg(id, num(rg->center().x()), num(rg->center().y()), num(rg->centerRadius()),
                     num(rg->focalPoint().x()), num(rg->focalPoint().y()));
      if (rg->focalRadius() > 0) def += QStringLiteral(" fr=\"%1\"").arg(num(rg->focalRadius()));
    }
    if (g->spread() == QGradient::ReflectSpread) def += QStringLiteral(" spreadMethod=\"reflect\"");
    if (g->spread() == QGradient::RepeatSpread) def += QStringLiteral(" spreadMethod=\"repeat\"");
    QTransform bt = brush.transform();
    if (!origin_.isNull()) bt *= QTransform::fromTranslate(origin_.x(), origin_.y());
    if (!bt.isIdentity()) def += QStringLiteral(" gradientTransform=\"%1\"").arg(matrixText(bt));
    def += QStringLiteral(">\n");
    for (const QGradientStop& stop : g->stops()) {
      def += QStringLiteral("  <stop offset=\"%1\" stop-color=\"%2\"").arg(num(stop.first), colourText(stop.second));
      if (stop.second.alpha() != 255) def += QStringLiteral(" stop-opacity=\"%1\"").arg(num(stop.second.alphaF()));
      def += QStringLiteral("/>\n");
    }
    def += g->type() == QGradient::LinearGradient ? QStringLiteral("</linearGradient>\n")
                                                   : QStringLiteral("</radialGradient>\n");
    defs_ += def;
    return QStringLiteral("url(#%1)").arg(id);
  }

  void emitPath(const QPainterPath& path, bool fill) {
    if (path.isEmpty()) return;
    QString el = QStringLiteral("<path");
    if (!transform_.isIdentity()) {
      if (transform_.isAffine())
        el += QStringLiteral(" transform=\"%1\"").arg(matrixText(transform_));
      else
        fail(QStringLiteral("a perspective transform"));
    }
    el += QStringLiteral(" d=\"%1\"").arg(pathData(path));
    QString opacity;
    const QString fillPaint = fill ? paint(brush_, &opacity) : QStringLiteral("none");
    el += QStringLiteral(" fill=\"%1\"").arg(fillPaint);
    if (!opacity.isEmpty()) el += QStringLiteral(" fill-opacity=\"%1\"").arg(opacity);
    if (fillPaint != QLatin1String("none") && path.fillRule() == Qt::OddEvenFill)
      el += QStringLiteral(" fill-rule=\"evenodd\"");
    el += strokeAttributes();
    if (opacity_ < 1.0) el += QStringLiteral(" opacity=\"%1\"").arg(num(opacity_));
    el += QStringLiteral("/>\n");
    if (clipOn_) el = QStringLiteral("<g clip-path=\"url(#%1)\">").arg(clipId()) + el + QStringLiteral("</g>\n");
    body_ += el;
  }

  QString strokeAttributes() {
    if (pen_.style() == Qt::NoPen || pen_.brush().style() == Qt::NoBrush) return QStringLiteral(" stroke=\"none\"");
    QString opacity;
    QString a = QStringLiteral(" stroke=\"%1\"").arg(paint(pen_.brush(), &opacity));
    if (!opacity.isEmpty()) a += QStringLiteral(" stroke-opacity=\"%1\"").arg(opacity);
    const double width = pen_.widthF() > 0 ? pen_.widthF() : 1.0;
    a += QStringLiteral(" stroke-width=\"%1\"").arg(num(width));
    if (pen_.isCosmetic()) a += QStringLiteral(" vector-effect=\"non-scaling-stroke\"");
    switch (pen_.capStyle()) {
      case Qt::FlatCap: break;  // SVG's default, butt
      case Qt::SquareCap: a += QStringLiteral(" stroke-linecap=\"square\""); break;
      case Qt::RoundCap: a += QStringLiteral(" stroke-linecap=\"round\""); break;
      default: break;
    }
    switch (pen_.joinStyle()) {
      case Qt::MiterJoin:
      case Qt::SvgMiterJoin:
        a += QStringLiteral(" stroke-miterlimit=\"%1\"").arg(num(pen_.miterLimit()));
        break;
      case Qt::BevelJoin: a += QStringLiteral(" stroke-linejoin=\"bevel\""); break;
      case Qt::RoundJoin: a += QStringLiteral(" stroke-linejoin=\"round\""); break;
      default: break;
    }
    if (pen_.style() != Qt::SolidLine) {
      QStringList dashes;
      for (qreal d : pen_.dashPattern()) dashes << num(d * width);
      a += QStringLiteral(" stroke-dasharray=\"%1\"").arg(dashes.join(QLatin1Char(' ')));
      if (pen_.dashOffset() != 0) a += QStringLiteral(" stroke-dashoffset=\"%1\"").arg(num(pen_.dashOffset() * width));
    }
    return a;
  }

  QString clipId() {
    if (clipId_.isEmpty()) {
      clipId_ = QStringLiteral("c%1").arg(++clips_);
      defs_ += QStringLiteral("<clipPath id=\"%1\"><path d=\"%2\"%3/></clipPath>\n")
                   .arg(clipId_, pathData(clip_),
                        clip_.fillRule() == Qt::OddEvenFill ? QStringLiteral(" clip-rule=\"evenodd\"") : QString());
    }
    return clipId_;
  }

  int width_, height_;
  QString title_;
  QString defs_, body_;
  QByteArray document_;
  QString error_;

  QPen pen_;
  QBrush brush_;
  QPointF origin_;
  QTransform transform_;
  double opacity_ = 1.0;
  QPainterPath clip_;  // device coordinates
  bool clipSet_ = false, clipOn_ = false;
  QString clipId_;  // of clip_, once written
  int gradients_ = 0, clips_ = 0;
};

SvgDevice::SvgDevice(int width, int height, const QString& title)
    : width_(width), height_(height), engine_(std::make_unique<SvgPaintEngine>(width, height, title)) {}

SvgDevice::~SvgDevice() = default;

QPaintEngine* SvgDevice::paintEngine() const { return engine_.get(); }

QByteArray SvgDevice::svg() const { return engine_->document(); }

QString SvgDevice::error() const { return engine_->error(); }

int SvgDevice::metric(PaintDeviceMetric metric) const {
  switch (metric) {
    case PdmWidth: return width_;
    case PdmHeight: return height_;
    case PdmWidthMM: return qRound(width_ * 25.4 / 96);
    case PdmHeightMM: return qRound(height_ * 25.4 / 96);
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return 96;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
  }
  return 0;
}

}  // namespace assetgen
