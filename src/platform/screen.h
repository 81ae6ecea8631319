#pragma once
// The screen as the machine needs it: its resolution (logical dots per inch)
// and its size in pixels.

#include <QSize>
#include <cstdint>

namespace slots {

// What the machine reads from the screen; tests inject fixed values.
class ScreenInfo {
public:
    virtual ~ScreenInfo() = default;
    // Horizontal logical dots per inch of the primary screen; 0 without a screen.
    virtual int logicalDpiX() const = 0;
    // Size of the primary screen in device pixels; empty without a screen.
    virtual QSize sizePixels() const = 0;
};

// The primary screen through Qt (needs a QGuiApplication).
class QtScreenInfo final : public ScreenInfo {
public:
    int logicalDpiX() const override;
    QSize sizePixels() const override;
};

// Fixed values, for tests: FixedScreenInfo{120} or FixedScreenInfo{96, {800, 600}}.
class FixedScreenInfo final : public ScreenInfo {
public:
    explicit FixedScreenInfo(int dpi = 96, QSize size = QSize(1024, 768)) : dpi_(dpi), size_(size) {}
    int logicalDpiX() const override { return dpi_; }
    QSize sizePixels() const override { return size_; }
    void setDpi(int dpi) { dpi_ = dpi; }
    void setSize(QSize size) { size_ = size; }

private:
    int dpi_;
    QSize size_;
};

// The primary screen's horizontal logical dots per inch, as the desktop is set
// (Xft.dpi on X11): Qt's logical DPI times its device pixel ratio. Qt 6 scales
// a program on a 120 DPI desktop by 1.25 and then reports 96; we undo that
// scaling so that the start-up check sees the setting the desktop was given.
// 0 without a screen.
int screenLogicalDpiX();
// The primary screen's size in device pixels (not Qt's scaled pixels); empty
// without a screen.
QSize screenSizePixels();

// IsScreenFontSmall: reads the resolution into `screendpi` and
// tells whether it is 96.
bool isScreenFontSmall(const ScreenInfo& screen, std::int32_t& screendpi);

} // namespace slots
