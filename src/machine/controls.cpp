#include "controls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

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

void StripItem::setTop(int twips) {
    if (twips == top_) return;
    top_ = twips;
    Q_EMIT moved();
}

ReelWindow::ReelWindow(const QString& name, const QPixmap& strip, const QString& stripName, int stripTopTwips,
                       QWidget* parent)
    : QWidget(parent) {
    setObjectName(name);
    setAttribute(Qt::WA_OpaquePaintEvent);
    strip_ = new StripItem(stripName, strip, stripTopTwips, this);
    connect(strip_, &StripItem::moved, this, qOverload<>(&QWidget::update));
}

void ReelWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (!strip_->picture().isNull()) p.drawPixmap(0, ui::px(strip_->top()), strip_->picture());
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
