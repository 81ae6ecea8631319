// Shows one of the three windows on its own, over a stand-in for the machine
// window, so that they can be looked at without playing:
//   slots_windows_show --show-window options|paytable|about [--quit-after MS]

#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "assets/assets.h"
#include "game/engine.h"
#include "store/storedrecords.h"
#include "ui/fonts.h"
#include "windows/enginelink.h"
#include "windows/platformservices.h"
#include "windows/secondwindows.h"

namespace {

using namespace slots;
using namespace slots::windows;

// Stands in for the machine window: a plain window whose caption and credit
// show what the options window asked for, over an engine on the real store.
class StandInMachine final : public EngineLink {
public:
    StandInMachine() : EngineLink(machineEngine_)
    {
        window_.setWindowTitle(QStringLiteral("Slots_ZEL"));
        window_.resize(400, 120);
        credit_ = new QLabel(&window_);
        credit_->setGeometry(10, 10, 380, 30);
        machineEngine_.start();
        showCredit();
    }
    void hideNoMoneyPanel() override {}
    void showCredit() override { credit_->setText(QString::fromStdString(dollarText(machineEngine_.record().bank))); }
    void clearCredit() override { credit_->clear(); }
    void setCaption(const QString& caption) override { window_.setWindowTitle(caption); }
    void hideHighlightBoxes() override {}
    void showMachine() override { window_.show(); }
    void moveMachine(int x, int y) override { window_.move(x, y); }
    void playSound(Sound) override {}
    QWidget* machineWidget() override { return &window_; }

protected:
    void changed() override { window_.setEnabled(machineEngine_.phase() != Phase::WindowOpen); }

private:
    StoredRecords store_{defaultPlayerStore(), false};
    SystemRandom random_;
    MachineEngine machineEngine_{store_, random_};
    QWidget window_;
    QLabel* credit_ = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("slots_windows_show"));
    slots_init_assets();
    ui::installFontSubstitutes();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows one of the options, pay-table and about windows."));
    parser.addHelpOption();
    const QCommandLineOption which(QStringLiteral("show-window"), QStringLiteral("options, paytable or about"),
                                   QStringLiteral("window"));
    const QCommandLineOption quitAfter(QStringLiteral("quit-after"), QStringLiteral("Ends after MS milliseconds."),
                                       QStringLiteral("ms"));
    parser.addOption(which);
    parser.addOption(quitAfter);
    parser.process(app);

    const QString name = parser.value(which);
    if (name != QLatin1String("options") && name != QLatin1String("paytable") && name != QLatin1String("about")) {
        std::fprintf(stderr, "slots_windows_show: --show-window takes options, paytable or about\n");
        return 2;
    }
    bool ok = true;
    const int ms = parser.isSet(quitAfter) ? parser.value(quitAfter).toInt(&ok) : 0;
    if (!ok || ms < 0) {
        std::fprintf(stderr, "slots_windows_show: --quit-after takes a number of milliseconds\n");
        return 2;
    }

    StandInMachine machine;
    machine.showMachine();
    const std::unique_ptr<DisplayModes> modes = makeDisplayModes();
    DesktopLinkOpener opener;
    const WindowServices services = platformWindowServices(*modes, opener);
    SecondWindows windows(machine, services);
    if (name == QLatin1String("options")) windows.openOptions();
    else if (name == QLatin1String("paytable")) windows.openPayTable();
    else windows.openAbout();

    if (ms > 0) QTimer::singleShot(ms, &app, &QCoreApplication::quit);
    const int code = app.exec();
    modes->restoreNormal();
    return code;
}
