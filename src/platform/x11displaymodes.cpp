#include "x11displaymodes.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cmath>

namespace slots {

namespace {

// X errors of a change are counted here instead of reaching Xlib's default
// handler (which ends the program) or Qt's (which drops them silently).
int trappedErrors = 0;

int countError(Display*, XErrorEvent*)
{
    ++trappedErrors;
    return 0;
}

class ErrorTrap {
public:
    explicit ErrorTrap(Display* d) : d_(d)
    {
        XSync(d_, False);
        trappedErrors = 0;
        previous_ = XSetErrorHandler(countError);
    }
    ~ErrorTrap()
    {
        XSync(d_, False);
        XSetErrorHandler(previous_);
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    bool failed() const
    {
        XSync(d_, False);
        return trappedErrors > 0;
    }

private:
    Display* d_;
    XErrorHandler previous_ = nullptr;
};

struct Resources {
    Resources(Display* d, Window root) : res(XRRGetScreenResourcesCurrent(d, root)) {}
    ~Resources()
    {
        if (res) XRRFreeScreenResources(res);
    }
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;
    XRRScreenResources* res;
};

struct OutputInfo {
    OutputInfo(Display* d, XRRScreenResources* res, RROutput o) : info(XRRGetOutputInfo(d, res, o)) {}
    ~OutputInfo()
    {
        if (info) XRRFreeOutputInfo(info);
    }
    OutputInfo(const OutputInfo&) = delete;
    OutputInfo& operator=(const OutputInfo&) = delete;
    XRROutputInfo* info;
};

struct CrtcInfo {
    CrtcInfo(Display* d, XRRScreenResources* res, RRCrtc c) : info(XRRGetCrtcInfo(d, res, c)) {}
    ~CrtcInfo()
    {
        if (info) XRRFreeCrtcInfo(info);
    }
    CrtcInfo(const CrtcInfo&) = delete;
    CrtcInfo& operator=(const CrtcInfo&) = delete;
    XRRCrtcInfo* info;
};

const XRRModeInfo* modeInfo(const XRRScreenResources* res, RRMode id)
{
    for (int i = 0; i < res->nmode; ++i) {
        if (res->modes[i].id == id) return &res->modes[i];
    }
    return nullptr;
}

bool sideways(Rotation rotation)
{
    return (rotation & (RR_Rotate_90 | RR_Rotate_270)) != 0;
}

// Size a mode covers on the screen under the CRTC's rotation.
QSize screenExtent(const XRRModeInfo& mode, Rotation rotation)
{
    const int w = static_cast<int>(mode.width);
    const int h = static_cast<int>(mode.height);
    return sideways(rotation) ? QSize(h, w) : QSize(w, h);
}

// The output we switch: the primary one, else the first connected output that
// drives a CRTC.
RROutput targetOutput(Display* d, Window root, XRRScreenResources* res)
{
    const auto drivesCrtc = [&](RROutput o) {
        const OutputInfo out(d, res, o);
        return out.info && out.info->connection == RR_Connected && out.info->crtc != 0;
    };
    if (const RROutput primary = XRRGetOutputPrimary(d, root); primary && drivesCrtc(primary)) return primary;
    for (int i = 0; i < res->noutput; ++i) {
        if (drivesCrtc(res->outputs[i])) return res->outputs[i];
    }
    return 0;
}

// A mode of the output that covers exactly `size` under `rotation`; the
// output's preferred modes come first in its list.
RRMode findMode(const XRRScreenResources* res, const XRROutputInfo* out, QSize size, Rotation rotation)
{
    for (int i = 0; i < out->nmode; ++i) {
        const XRRModeInfo* m = modeInfo(res, out->modes[i]);
        if (m && screenExtent(*m, rotation) == size) return m->id;
    }
    return 0;
}

QSize rootSize(Display* d)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d, DefaultRootWindow(d), &attributes)) return {};
    return {attributes.width, attributes.height};
}

// Millimetres for a screen size, keeping the density the server reported at
// connection time (as xrandr keeps the DPI when it resizes the screen).
QSize millimetres(Display* d, QSize pixels)
{
    const int screen = DefaultScreen(d);
    const double mmPerPixelX = DisplayWidth(d, screen) > 0
                                   ? double(DisplayWidthMM(d, screen)) / DisplayWidth(d, screen)
                                   : 25.4 / 96.0;
    const double mmPerPixelY = DisplayHeight(d, screen) > 0
                                   ? double(DisplayHeightMM(d, screen)) / DisplayHeight(d, screen)
                                   : 25.4 / 96.0;
    return {std::max(1, int(std::lround(pixels.width() * mmPerPixelX))),
            std::max(1, int(std::lround(pixels.height() * mmPerPixelY)))};
}

// Sets `crtc` to `mode` and the screen to the box around all CRTCs, in the
// order that keeps every step valid: grow the screen, set the CRTC, shrink
// the screen. Under a server grab, as xrandr does, so no client sees a CRTC
// outside the screen.
bool applyCrtc(Display* d, XRRScreenResources* res, RRCrtc crtc, RRMode mode, int x, int y,
               Rotation rotation, RROutput* outputs, int noutputs)
{
    const Window root = DefaultRootWindow(d);
    const XRRModeInfo* info = modeInfo(res, mode);
    if (!info) return false;
    const QSize extent = screenExtent(*info, rotation);
    QSize wanted(x + extent.width(), y + extent.height());
    for (int i = 0; i < res->ncrtc; ++i) {
        if (res->crtcs[i] == crtc) continue;
        const CrtcInfo other(d, res, res->crtcs[i]);
        if (!other.info || other.info->mode == 0) continue;
        wanted = wanted.expandedTo(QSize(other.info->x + int(other.info->width), other.info->y + int(other.info->height)));
    }
    int minW = 0, minH = 0, maxW = 0, maxH = 0;
    if (XRRGetScreenSizeRange(d, root, &minW, &minH, &maxW, &maxH)) {
        if (wanted.width() > maxW || wanted.height() > maxH) return false;
        wanted = wanted.expandedTo(QSize(minW, minH));
    }

    const QSize before = rootSize(d);
    const QSize between = before.expandedTo(wanted);
    const ErrorTrap trap(d);
    XGrabServer(d);
    if (between != before) {
        const QSize mm = millimetres(d, between);
        XRRSetScreenSize(d, root, between.width(), between.height(), mm.width(), mm.height());
    }
    const Status status = XRRSetCrtcConfig(d, res, crtc, CurrentTime, x, y, mode, rotation, outputs, noutputs);
    bool ok = status == RRSetConfigSuccess && !trap.failed();
    const QSize after = ok ? wanted : before;
    if (after != between) {
        const QSize mm = millimetres(d, after);
        XRRSetScreenSize(d, root, after.width(), after.height(), mm.width(), mm.height());
    }
    XUngrabServer(d);
    ok = ok && !trap.failed();
    return ok;
}

} // namespace

X11DisplayModes::X11DisplayModes(_XDisplay* display) : display_(display) {}

X11DisplayModes::~X11DisplayModes() = default;

bool X11DisplayModes::supported(_XDisplay* display)
{
    if (!display) return false;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase)) return false;
    if (!XRRQueryVersion(display, &major, &minor)) return false;
    return major > 1 || (major == 1 && minor >= 2);
}

bool X11DisplayModes::setMode(int w, int h)
{
    Display* d = display_;
    if (!d || w <= 0 || h <= 0 || !supported(d)) return false;
    const Window root = DefaultRootWindow(d);
    const Resources resources(d, root);
    XRRScreenResources* res = resources.res;
    if (!res) return false;
    const RROutput output = targetOutput(d, root, res);
    if (!output) return false;
    const OutputInfo out(d, res, output);
    const CrtcInfo crtc(d, res, out.info->crtc);
    if (!crtc.info) return false;

    const RRMode mode = findMode(res, out.info, QSize(w, h), crtc.info->rotation);
    if (!mode) return false;
    if (mode == crtc.info->mode) return true;  // already that mode: nothing to change

    const bool first = !normal_;
    if (first) {
        CrtcSetup setup;
        setup.crtc = out.info->crtc;
        setup.mode = crtc.info->mode;
        setup.x = crtc.info->x;
        setup.y = crtc.info->y;
        setup.rotation = crtc.info->rotation;
        setup.outputs.assign(crtc.info->outputs, crtc.info->outputs + crtc.info->noutput);
        setup.output = output;
        setup.screen = rootSize(d);
        setup.screenMm = millimetres(d, setup.screen);
        normal_ = std::move(setup);
    }
    const bool ok = applyCrtc(d, res, out.info->crtc, mode, crtc.info->x, crtc.info->y, crtc.info->rotation,
                              crtc.info->outputs, crtc.info->noutput);
    if (!ok && first) normal_.reset();  // nothing changed: nothing to restore
    return ok;
}

void X11DisplayModes::restoreNormal()
{
    if (!normal_) return;  // this object never changed the mode
    Display* d = display_;
    const Window root = DefaultRootWindow(d);
    const Resources resources(d, root);
    XRRScreenResources* res = resources.res;
    if (!res) return;
    const CrtcSetup& normal = *normal_;
    const OutputInfo out(d, res, normal.output);
    const CrtcInfo crtc(d, res, normal.crtc);
    if (!out.info || !crtc.info) return;

    // The mode from before, if the output still offers it; else its preferred one.
    RRMode mode = 0;
    for (int i = 0; i < out.info->nmode; ++i) {
        if (out.info->modes[i] == normal.mode) mode = normal.mode;
    }
    if (!mode && out.info->nmode > 0) mode = out.info->modes[0];
    if (!mode) return;
    const auto rotation = static_cast<Rotation>(normal.rotation);
    if (crtc.info->mode == mode && crtc.info->x == normal.x && crtc.info->y == normal.y &&
        crtc.info->rotation == rotation) {
        normal_.reset();  // already back (someone else restored it)
        return;
    }
    std::vector<RROutput> outputs(normal.outputs.begin(), normal.outputs.end());
    if (applyCrtc(d, res, normal.crtc, mode, normal.x, normal.y, rotation, outputs.data(),
                  static_cast<int>(outputs.size()))) {
        normal_.reset();
    }
}

QSize X11DisplayModes::screenSize() const
{
    return display_ ? rootSize(display_) : QSize();
}

} // namespace slots
