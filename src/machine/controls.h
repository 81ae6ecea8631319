#pragma once
// The kinds of control the machine window is made of.

#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

namespace slots::machine {

class Clock;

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

// Where a strip is headed while the reels scroll: the table's next position
// and when it falls due. durationMs 0: the strip stands at its step.
struct StripCourse {
    std::int64_t from = 0; // clock time of the step now in force
    int durationMs = 0;    // until the next step falls due
    int nextTop = 0;       // twips
    int paceTwips = 0;     // one step of the speed row: the reel's full pace
};

// Where a strip is drawn at one moment, and how fast it moves there.
struct StripPose {
    double topTwips = 0;
    double twipsPerMs = 0; // speed, either way
    bool fast = false;     // at half its full pace or more: drawn blurred
};

// The pose at `now` of a strip whose step at `top` is on this course. A move
// of at most one step forward, or back by no more than a creep of the bounce,
// is drawn linearly; anything else is the table starting a new pass or phase,
// which the strip meets halfway at full pace, so it never runs backwards.
StripPose poseOnCourse(int top, const StripCourse& course, std::int64_t now);

// The strip picture inside a reel window, placed in twips. Not a widget: the
// reel window draws it, beneath the highlight boxes. top() is the scroll's
// step; while a course is set the window draws it on its way to the next.
class StripItem final : public QObject {
    Q_OBJECT
public:
    StripItem(const QString& name, const QPixmap& picture, int topTwips, QObject* parent);
    int top() const { return top_; }
    int left() const { return 0; }
    // A step that stands.
    void setTop(int twips);
    // A step on its way to the next one.
    void setStep(int twips, const StripCourse& course);
    bool moving() const { return course_.durationMs > 0; }
    const StripCourse& course() const { return course_; }
    StripPose poseAt(std::int64_t now) const;
    const QPixmap& picture() const { return picture_; }

Q_SIGNALS:
    void moved();

private:
    QPixmap picture_;
    int top_;
    StripCourse course_;
};

// One painted frame of a reel window.
struct ReelFrame {
    std::int64_t at = 0;  // clock time of the paint
    double topTwips = 0;  // where the clock put the strip
    int topPixels = 0;    // where it was drawn
    int blurPixels = 0;   // length of the motion blur, 0 for none
};

// A reel window: three cells of black, clipping its strip. While the reels
// scroll, frame() is called at the display's refresh and the strip is drawn
// where the clock puts it, blurred along the strip by the distance it travels
// in one frame when it moves fast.
class ReelWindow final : public QWidget {
    Q_OBJECT
public:
    ReelWindow(const QString& name, const QPixmap& strip, const QString& stripName, int stripTopTwips,
               QWidget* parent);
    StripItem* strip() const { return strip_; }

    void startFrames(const Clock& clock, double frameMs);
    void stopFrames();
    // A frame of the display: repaints when the strip is drawn elsewhere now.
    void frame();
    // Blur length for a pose at this window's frame interval (0: none).
    int blurPixels(const StripPose& pose) const;
    // Renders ahead of the frames the blurred copy of the strip that the
    // full pace draws; other lengths are made at the frame, for the rows shown.
    void prepareBlur(int length);

Q_SIGNALS:
    void painted(const ReelFrame& frame);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StripPose pose() const;

    StripItem* strip_;
    const Clock* clock_ = nullptr;
    double frameMs_ = 0;
    bool framing_ = false;
    int paintedTop_ = 0;
    int paintedBlur_ = 0;
    int blurLength_ = 0;
    QPixmap blurredStrip_;
};

// `source` averaged over `length` rows: each row of the result is the mean of
// the `length` rows centred on it (rows beyond the picture count as clear).
// Only rows firstRow to firstRow + rows - 1 are made (rows < 0: to the end).
QImage verticalBoxBlur(const QImage& source, int length, int firstRow = 0, int rows = -1);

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
