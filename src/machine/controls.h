#pragma once
// The kinds of control the machine window is made of.

#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <array>
#include <vector>

namespace slots::machine {

// A 3-D button whose face is a picture; without a picture it shows a raised
// panel with its caption. Disabled or hidden, it ignores the pointer.
class PictureButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit PictureButton(const QString& name, QWidget* parent = nullptr);
    void setFace(const QPixmap& face);
    const QPixmap& face() const { return face_; }
    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap face_;
};

// A picture or picture box. Its picture looks the same enabled or disabled,
// as the machine's pictures always have; disabled, it ignores the pointer.
class PictureBox : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A payline marker: a plain picture that takes its picture's size, and tells
// when the pointer moves over it.
class MarkerPicture final : public PictureBox {
    Q_OBJECT
public:
    MarkerPicture(const QString& name, int index, QWidget* parent = nullptr);
    int index() const { return index_; }
    void setPicture(const QPixmap& picture);

Q_SIGNALS:
    void pointerMoved(int index, QPoint pos);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int index_;
};

// The strip picture inside a reel window, placed in twips. Not a widget: the
// reel window draws it, beneath the highlight boxes.
class StripItem final : public QObject {
    Q_OBJECT
public:
    StripItem(const QString& name, const QPixmap& picture, int topTwips, QObject* parent);
    int top() const { return top_; }
    int left() const { return 0; }
    void setTop(int twips);
    const QPixmap& picture() const { return picture_; }

Q_SIGNALS:
    void moved();

private:
    QPixmap picture_;
    int top_;
};

// A reel window: three cells of black, clipping its strip.
class ReelWindow final : public QWidget {
    Q_OBJECT
public:
    ReelWindow(const QString& name, const QPixmap& strip, const QString& stripName, int stripTopTwips,
               QWidget* parent);
    StripItem* strip() const { return strip_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StripItem* strip_;
};

// A straight line drawn on the window surface, beneath the reel windows
// (which therefore hide it where they cover it).
class LineSegment final : public QObject {
    Q_OBJECT
public:
    LineSegment(const QString& name, QObject* parent);
    bool isVisible() const { return visible_; }
    void setVisible(bool on);
    // End points in twips of the window surface.
    QPoint from() const { return from_; }
    QPoint to() const { return to_; }
    void setPoints(QPoint fromTwips, QPoint toTwips);
    QColor colour() const { return colour_; }
    void setColour(const QColor& c);
    int widthPixels() const { return 10; }

Q_SIGNALS:
    void changed();

private:
    bool visible_ = false;
    QPoint from_, to_;
    QColor colour_;
};

// The client area: background colour, the background picture unscaled at the
// top-left, and the line segments above it. Every other control is a child.
class MachineSurface final : public QWidget {
    Q_OBJECT
public:
    explicit MachineSurface(QWidget* parent);
    void setBackgroundPicture(const QPixmap& p);
    void addSegment(LineSegment* s);

Q_SIGNALS:
    void painted();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap background_;
    std::vector<LineSegment*> segments_;
};

} // namespace slots::machine
