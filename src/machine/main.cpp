// The game: checks for a display, makes the services and the machine window,
// and runs until the window's exit path ends the program.

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

#include "clock.h"
#include "game/random.h"
#include "signalbridge.h"
#include "windows/platformservices.h"
#include "windows/secondwindows.h"
#include "zel.h"
#include "zellink.h"

#ifdef SLOTS_HAVE_ASSETS
#include "assets/assets.h"
#endif
#include "platform/displaymodes.h"
#include "platform/linkopener.h"
#include "platform/qtsoundplayer.h"
#include "platform/screen.h"

namespace {

bool haveDisplay() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v != nullptr && *v != '\0';
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char** argv) {
    if (!haveDisplay()) {
        std::fprintf(stderr, "slots_zel: no display found (DISPLAY and WAYLAND_DISPLAY are not set); "
                             "start it from a desktop session or under xvfb-run.\n");
        return 1;
    }
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("zelslots"));
#ifdef SLOTS_HAVE_ASSETS
    slots_init_assets();
#endif
    slots::machine::installFontSubstitutes();

    slots::machine::QtClock clock;
    slots::SystemRandom random;
    slots::QtSoundPlayer sound;
    slots::machine::StoredPlayerRecords records;
    const std::unique_ptr<slots::DisplayModes> displayModes = slots::makeDisplayModes();

    int exitCode = 0;
    slots::machine::ZelServices services{
        clock,
        random,
        sound,
        records,
        [] { return slots::screenLogicalDpiX(); },
        [&displayModes] { displayModes->restoreNormal(); },
        [](const QString& title, const QString& text, std::function<void()> closed) {
            // Not modal-with-its-own-loop: the box is shown and the program
            // goes on when it is closed.
            auto* box = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok);
            box->setAttribute(Qt::WA_DeleteOnClose);
            QObject::connect(box, &QMessageBox::finished, box, [closed] {
                if (closed) closed();
            });
            box->open();
        },
        [&exitCode] { QCoreApplication::exit(exitCode); },
    };

    slots::machine::zel window(services);
    slots::machine::ZelLink link(window);
    slots::DesktopLinkOpener opener;
    // Without RandR (Wayland, offscreen) the screen-size buttons only move the window.
    slots::windows::SecondWindows others(link, slots::windows::platformWindowServices(*displayModes, opener));
    window.setMenuHandlers({[&others] { others.mnuabout_Click(); }, [&others] { others.mnuptble_Click(); },
                            [&others] { others.mnuplayer_Click(); }});

    slots::machine::SignalBridge terminations;
    QObject::connect(&terminations, &slots::machine::SignalBridge::terminationRequested, &window,
                     &slots::machine::zel::requestClose);
    if (!window.Form_Load()) exitCode = 1;
    // The exit path ends the program; closing the window any other way must
    // not leave it running without its record saved.
    app.setQuitOnLastWindowClosed(false);
    return app.exec();
}
