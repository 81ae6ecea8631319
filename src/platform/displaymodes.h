#pragma once
// Switching the display mode the screen to 800 x 600 and back.

#include <QSize>
#include <memory>
#include <string>
#include <vector>

namespace slots {

class DisplayModes {
public:
    virtual ~DisplayModes() = default;
    // Switches the display to exactly w x h pixels. Returns false when no such
    // mode exists or the change was refused (the caller reports nothing).
    virtual bool setMode(int w, int h) = 0;
    // Asks for the normal mode: the mode that was in use before this object
    // first changed it. Does nothing when this object never changed the mode.
    virtual void restoreNormal() = 0;
    // The screen's size in pixels now.
    virtual QSize screenSize() const = 0;
};

// Where modes cannot be changed (Wayland, offscreen, no RandR): setMode fails,
// restoreNormal does nothing, screenSize is the primary screen's.
class NullDisplayModes final : public DisplayModes {
public:
    bool setMode(int, int) override { return false; }
    void restoreNormal() override {}
    QSize screenSize() const override;
};

// Test double: records every request and plays a display of a given size
// with a given set of modes.
class RecordingDisplayModes final : public DisplayModes {
public:
    struct Request {
        enum Kind { Set, Restore } kind;
        QSize size;  // the size asked for; empty for Restore
        friend bool operator==(const Request&, const Request&) = default;
    };

    explicit RecordingDisplayModes(QSize normal = QSize(1024, 768),
                                   std::vector<QSize> modes = {QSize(1024, 768), QSize(800, 600)})
        : normal_(normal), current_(normal), modes_(std::move(modes))
    {
    }

    bool setMode(int w, int h) override
    {
        requests_.push_back({Request::Set, QSize(w, h)});
        for (const QSize& m : modes_) {
            if (m == QSize(w, h)) {
                current_ = m;
                return true;
            }
        }
        return false;
    }
    void restoreNormal() override
    {
        requests_.push_back({Request::Restore, QSize()});
        current_ = normal_;
    }
    QSize screenSize() const override { return current_; }

    const std::vector<Request>& requests() const { return requests_; }
    void clear() { requests_.clear(); }
    void setScreenSize(QSize size) { current_ = size; }

private:
    QSize normal_;
    QSize current_;
    std::vector<QSize> modes_;
    std::vector<Request> requests_;
};

// The X11 RandR implementation when the application runs on xcb and the
// server has RandR 1.2 or later; else a NullDisplayModes. Call after the
// QGuiApplication exists, and destroy the result before it.
std::unique_ptr<DisplayModes> makeDisplayModes();

} // namespace slots
