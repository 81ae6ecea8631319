#pragma once
// A paint device that writes what a QPainter draws on it as SVG: paths,
// solid colours, linear and radial gradients (fills and strokes), transforms,
// clip paths and opacity. A picture, a glyph bitmap or a conical gradient
// cannot be told as vectors, so drawing one marks the output as failed
// rather than slipping a raster into a "scalable" file.

#include <QByteArray>
#include <QPaintDevice>
#include <QString>
#include <memory>

namespace assetgen {

class SvgPaintEngine;

class SvgDevice final : public QPaintDevice {
 public:
  // A width x height canvas in user units.
  SvgDevice(int width, int height, const QString& title);
  ~SvgDevice() override;

  QPaintEngine* paintEngine() const override;

  // The document, complete once the painter has ended.
  QByteArray svg() const;
  // Empty, or what could not be written as vectors.
  QString error() const;

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  int width_, height_;
  std::unique_ptr<SvgPaintEngine> engine_;
};

}  // namespace assetgen
