#include "controls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "clock.h"
#include "timings.h"
#include "ui/twips.h"

namespace slots::machine {

PictureButton::PictureButton(const QString& name, QWidget* parent) : QAbstractButton(parent) {
    setObjectName(name);
    // Tab skips the picture buttons; code can still give them the focus.
    setFocusPolicy(Qt::ClickFocus);
}

void PictureButton::setFace(const QPixmap& face) {
    face_ = face;
    update();
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    const bool down = isDown();
    if (!face_.isNull()) {
        p.drawPixmap(r.translated(down ? 1 : 0, down ? 1 : 0), face_);
    } else {
        p.fillRect(r, palette().button());
        if (!text().isEmpty()) {
            p.setPen(palette().color(QPalette::ButtonText));
            p.setFont(font());
            p.drawText(r.translated(down ? 1 : 0, down ? 1 : 0), Qt::AlignCenter, text());
        }
    }
    // The 3-D rim: light top-left, dark bottom-right, swapped while pressed.
    const QColor light = down ? QColor(64, 64, 64) : QColor(255, 255, 255);
    const QColor dark = down ? QColor(255, 255, 255) : QColor(64, 64, 64);
    p.setPen(light);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(dark);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    // Greyed only when disabled itself: a machine disabled behind another
    // window keeps its looks.
    if (testAttribute(Qt::WA_ForceDisabled)) p.fillRect(r, QColor(128, 128, 128, 130));
    if (hasFocus()) {
        p.setPen(QPen(QColor(0, 0, 0, 160), 1, Qt::DotLine));
        p.drawRect(r.adjusted(3, 3, -4, -4));
    }
}

MarkerPicture::MarkerPicture(const QString& name, int index, QWidget* parent)
    : PictureBox(parent), index_(index) {
    setObjectName(name);
    setMouseTracking(true);
}

void MarkerPicture::setPicture(const QPixmap& picture) {
    setPixmap(picture);
    // A picture without stretching gives the control its own size, keeping the
    // top-left corner; an empty picture keeps the size.
    if (!picture.isNull()) resize(picture.size());
}

void MarkerPicture::mouseMoveEvent(QMouseEvent* event) {
    Q_EMIT pointerMoved(index_, event->position().toPoint());
    PictureBox::mouseMoveEvent(event);
}

void PictureBox::paintEvent(QPaintEvent* event) {
    if (pixmap().isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    const QRect area = contentsRect();
    if (hasScaledContents())
        p.drawPixmap(area, pixmap());
    else
        p.drawPixmap(area.topLeft(), pixmap());
}

StripItem::StripItem(const QString& name, const QPixmap& picture, int topTwips, QObject* parent)
    : QObject(parent), picture_(picture), top_(topTwips) {
    setObjectName(name);
}

void StripItem::setTop(int twips) { setStep(twips, StripCourse{}); }

void StripItem::setStep(int twips, const StripCourse& course) {
    const bool wasMoving = moving();
    course_ = course;
    const bool stood = wasMoving && !moving();
    if (twips == top_ && !stood) return;
    top_ = twips;
    Q_EMIT moved();
}

StripPose StripItem::poseAt(std::int64_t now) const { return poseOnCourse(top_, course_, now); }

StripPose poseOnCourse(int top, const StripCourse& course, std::int64_t now) {
    if (course.durationMs <= 0) return StripPose{static_cast<double>(top), 0, false};
    // A late step holds the strip at the next position until it comes.
    const double f = std::clamp(static_cast<double>(now - course.from) / course.durationMs, 0.0, 1.0);
    const int d = course.nextTop - top;
    StripPose pose;
    if (d >= -timings::kSettleStepTwips && d <= course.paceTwips) {
        pose.topTwips = top + d * f;
        pose.twipsPerMs = static_cast<double>(std::abs(d)) / course.durationMs;
        pose.fast = d != 0 && 2 * std::abs(d) >= course.paceTwips;
    } else {
        pose.topTwips = f < 0.5 ? top + course.paceTwips * f : course.nextTop - course.paceTwips * (1 - f);
        pose.twipsPerMs = static_cast<double>(course.paceTwips) / course.durationMs;
        pose.fast = true;
    }
    return pose;
}

ReelWindow::ReelWindow(const QString& name, const QPixmap& strip, const QString& stripName, int stripTopTwips,
                       QWidget* parent)
    : QWidget(parent) {
    setObjectName(name);
    setAttribute(Qt::WA_OpaquePaintEvent);
    strip_ = new StripItem(stripName, strip, stripTopTwips, this);
    // While the frames run they repaint the strip, not its steps.
    connect(strip_, &StripItem::moved, this, [this] {
        if (!framing_) update();
    });
}

void ReelWindow::startFrames(const Clock& clock, double frameMs) {
    clock_ = &clock;
    frameMs_ = frameMs;
    framing_ = true;
}

void ReelWindow::stopFrames() {
    framing_ = false;
    // The strip stands where its last step put it.
    strip_->setTop(strip_->top());
    frame();
}

StripPose ReelWindow::pose() const {
    if (!clock_) return StripPose{static_cast<double>(strip_->top()), 0, false};
    return strip_->poseAt(clock_->now());
}

int ReelWindow::blurPixels(const StripPose& pose) const {
    if (!pose.fast || frameMs_ <= 0) return 0;
    const long length = std::lround(pose.twipsPerMs * frameMs_ / ui::kTwipsPerPixel);
    // A pixel or so of blur shows nothing: the sharp strip is cheaper.
    return length >= 2 ? static_cast<int>(length) : 0;
}

static int pixelTop(double twips) { return static_cast<int>(std::lround(twips / ui::kTwipsPerPixel)); }

void ReelWindow::frame() {
    const StripPose p = pose();
    if (pixelTop(p.topTwips) != paintedTop_ || blurPixels(p) != paintedBlur_) update();
}

void ReelWindow::prepareBlur(int length) {
    if (length == blurLength_) return;
    blurLength_ = length;
    // Each copy is as large as the strip: one, for the full pace.
    blurredStrip_ = length > 0 ? QPixmap::fromImage(verticalBoxBlur(strip_->picture().toImage(), length)) : QPixmap();
}

void ReelWindow::paintEvent(QPaintEvent*) {
    const std::int64_t now = clock_ ? clock_->now() : 0;
    const StripPose p = clock_ ? strip_->poseAt(now) : StripPose{static_cast<double>(strip_->top()), 0, false};
    const int top = pixelTop(p.topTwips);
    const int blur = blurPixels(p);
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QPixmap& picture = strip_->picture();
    if (blur == 0) {
        painter.drawPixmap(0, top, picture);
    } else if (blur == blurLength_) {
        painter.drawPixmap(0, top, blurredStrip_);
    } else {
        // Another speed (a reel coming in to its stop): only the rows shown.
        const int first = std::max(0, -top);
        const int last = std::min(picture.height(), height() - top);
        if (last > first) painter.drawImage(0, top + first, verticalBoxBlur(picture.toImage(), blur, first, last - first));
    }
    paintedTop_ = top;
    paintedBlur_ = blur;
    Q_EMIT painted(ReelFrame{now, p.topTwips, top, blur});
}

QImage verticalBoxBlur(const QImage& source, int length, int firstRow, int rows) {
    // An opaque RGB32 picture is already premultiplied ARGB, alpha 0xff.
    const bool usable = source.format() == QImage::Format_ARGB32_Premultiplied ||
                        source.format() == QImage::Format_RGB32;
    const QImage src = usable ? source : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int h = src.height();
    if (rows < 0) rows = h - firstRow;
    if (length <= 1 || src.isNull())
        return src.copy(0, firstRow, src.width(), rows).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const std::size_t bytes = static_cast<std::size_t>(src.width()) * 4;
    QImage out(src.width(), rows, QImage::Format_ARGB32_Premultiplied);
    // A running sum per byte of a row (each a channel of a pixel): one add and
    // one subtract per row whatever the length, in loops the compiler
    // vectorises.
    std::vector<std::uint32_t> sum(bytes, 0);
    auto add = [&](int row) {
        if (row < 0 || row >= h) return;
        const uchar* line = src.constScanLine(row);
        for (std::size_t i = 0; i < bytes; ++i) sum[i] += line[i];
    };
    auto subtract = [&](int row) {
        if (row < 0 || row >= h) return;
        const uchar* line = src.constScanLine(row);
        for (std::size_t i = 0; i < bytes; ++i) sum[i] -= line[i];
    };
    const int above = length / 2;
    for (int row = firstRow - above; row < firstRow - above + length; ++row) add(row);
    const float scale = 1.0f / static_cast<float>(length);
    for (int y = firstRow; y < firstRow + rows; ++y) {
        uchar* line = out.scanLine(y - firstRow);
        for (std::size_t i = 0; i < bytes; ++i)
            line[i] = static_cast<uchar>(static_cast<float>(sum[i]) * scale + 0.5f);
        subtract(y - above);
        add(y - above + length);
    }
    return out;
}

LineSegment::LineSegment(const QString& name, QObject* parent) : QObject(parent) {
    setObjectName(name);
}

void LineSegment::setVisible(bool on) {
    if (on == visible_) return;
    visible_ = on;
    Q_EMIT changed();
}

void LineSegment::setPoints(QPoint fromTwips, QPoint toTwips) {
    from_ = fromTwips;
    to_ = toTwips;
    if (visible_) Q_EMIT changed();
}

void LineSegment::setColour(const QColor& c) {
    colour_ = c;
    if (visible_) Q_EMIT changed();
}

MachineSurface::MachineSurface(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("surface"));
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MachineSurface::setBackgroundPicture(const QPixmap& p) {
    background_ = p;
    update();
}

void MachineSurface::addSegment(LineSegment* s) {
    segments_.push_back(s);
    connect(s, &LineSegment::changed, this, qOverload<>(&QWidget::update));
}

void MachineSurface::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!background_.isNull()) p.drawPixmap(0, 0, background_);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const LineSegment* s : segments_) {
        if (!s->isVisible()) continue;
        p.setPen(QPen(s->colour(), s->widthPixels(), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(ui::twipsPoint(s->from().x(), s->from().y()), ui::twipsPoint(s->to().x(), s->to().y()));
    }
    Q_EMIT painted();
}

} // namespace slots::machine
