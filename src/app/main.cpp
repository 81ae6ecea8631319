// The game: reads its command line, checks for a display, makes the services
// and the windows, and runs until the machine window's exit path ends the
// program.

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "clock.h"
#include "commandline.h"
#include "game/random.h"
#include "machinelink.h"
#include "machinewindow.h"
#include "platform/displaymodes.h"
#include "platform/linkopener.h"
#include "platform/qtsoundplayer.h"
#include "platform/screen.h"
#include "signalbridge.h"
#include "store/instanceguard.h"
#include "store/playerstore.h"
#include "store/storedrecords.h"
#include "ui/fonts.h"
#include "ui/titles.h"
#include "windows/platformservices.h"
#include "windows/secondwindows.h"

namespace {

bool haveDisplay() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v != nullptr && *v != '\0';
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

// One line on standard output; a line that did not get there (a full disk)
// is an error, not a success.
int printLine(const std::string& text) {
    const bool written = std::printf("%s\n", text.c_str()) >= 0 && std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
    if (written) return 0;
    std::fprintf(stderr, "slots_zel: could not write to standard output\n");
    return 1;
}

// A box modal to the machine window, without a loop of its own: the program
// goes on and `closed` runs when the player closes it.
void showMessage(QWidget* over, const QString& title, const QString& text, std::function<void()> closed) {
    auto* box = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok, over);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    QObject::connect(box, &QMessageBox::finished, box, [closed = std::move(closed)] {
        if (closed) closed();
    });
    box->open();
}

} // namespace

int main(int argc, char** argv) {
    using namespace slots;
    const app::CommandLine line = app::readCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.action) {
    case app::CommandLine::Action::Help:
        return printLine(app::usageLine());
    case app::CommandLine::Action::Version:
        return printLine(std::string("slots_zel ") + SLOTS_VERSION_TEXT);
    case app::CommandLine::Action::Refuse:
        std::fprintf(stderr, "%s\n", line.message.c_str());
        return 2;
    case app::CommandLine::Action::Play:
        break;
    }
    if (!line.displayGiven && !haveDisplay()) {
        std::fprintf(stderr, "slots_zel: no display found (DISPLAY and WAYLAND_DISPLAY are not set); "
                             "start it from a desktop session or under xvfb-run.\n");
        return 1;
    }
    QApplication app(argc, argv);
    // The name is the class of the window's WM_CLASS (its instance is the
    // program's file name), matched by StartupWMClass in the desktop file.
    // The store and the instance guard live in the generic config folder,
    // which does not depend on it.
    app.setApplicationName(QStringLiteral("slots_zel"));
    app.setApplicationVersion(QStringLiteral(SLOTS_VERSION_TEXT));
    // Wayland's app id and the desktops' grouping of windows by launcher.
    QGuiApplication::setDesktopFileName(QStringLiteral(SLOTS_APP_ID));
    slots_init_assets();
    ui::installFontSubstitutes();

    // One game per settings folder: a second start brings the first to the
    // front and leaves the store alone.
    InstanceGuard guard(storeFolder());
    guard.acquire();
    if (!guard.mayUseStore()) {
        std::fprintf(stderr, "slots_zel: %s\n", qPrintable(guard.message()));
        if (guard.outcome() == InstanceGuard::Outcome::AlreadyRunningUnreachable)
            QMessageBox::information(nullptr, ui::kMessageTitle, guard.message());
        return guard.outcome() == InstanceGuard::Outcome::AlreadyRunning ? 0 : 1;
    }

    machine::QtClock clock;
    SystemRandom random;
    QtSoundPlayer sound;
    PlayerStore playerStore(storeFolder());
    StoredRecords records(playerStore);
    const std::unique_ptr<DisplayModes> displayModes = makeDisplayModes();

    machine::MachineServices services{
        clock,
        random,
        sound,
        records,
        [] { return screenLogicalDpiX(); },
        [&displayModes] { displayModes->restoreNormal(); },
        showMessage,
        [](int status) { QCoreApplication::exit(status); },
    };

    machine::MachineWindow window(services);
    machine::MachineWindowLink link(window);
    DesktopLinkOpener opener;
    // Without RandR (Wayland, offscreen) the screen-size buttons only move the window.
    windows::SecondWindows others(link, windows::platformWindowServices(*displayModes, opener));
    window.setMenuHandlers({[&others] { others.openAbout(); }, [&others] { others.openPayTable(); },
                            [&others] { others.openOptions(); }});

    machine::SignalBridge terminations;
    QObject::connect(&terminations, &machine::SignalBridge::terminationRequested, &window,
                     &machine::MachineWindow::requestClose);
    QObject::connect(&guard, &InstanceGuard::activationRequested, &window, [&window] {
        window.showNormal();
        window.raise();
        window.activateWindow();
    });
    if (window.start()) {
        window.showNotice(records.loadProblem());
        window.showNotice(guard.message());
    }
    // The exit path ends the program; closing the window any other way must
    // not leave it running without its record saved.
    app.setQuitOnLastWindowClosed(false);
    return app.exec();
}
