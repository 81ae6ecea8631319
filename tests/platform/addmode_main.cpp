// slots-xrandr-addmode WxH [WxH ...]: adds the modes to the X display in
// $DISPLAY (e.g. an Xvfb, which offers only its start size) and keeps them
// until its standard input closes. For trying the 800 x 600 switch by hand:
//   xvfb-run -s '-screen 0 1024x768x24 -dpi 96' sh -c 'slots-xrandr-addmode 800x600 & ./run'

#include <QCoreApplication>
#include <QString>
#include <cstdio>
#include <iostream>
#include <string>

#include "xvfbserver.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s WxH [WxH ...]\n", argv[0]);
        return 2;
    }
    slots::test::X11ModeAdder adder(qEnvironmentVariable("DISPLAY"));
    if (!adder.connected()) {
        std::fprintf(stderr, "cannot open display %s\n", qPrintable(qEnvironmentVariable("DISPLAY")));
        return 1;
    }
    for (int i = 1; i < argc; ++i) {
        const QStringList parts = QString::fromLocal8Bit(argv[i]).split(QLatin1Char('x'));
        bool okW = false, okH = false;
        const int w = parts.value(0).toInt(&okW);
        const int h = parts.value(1).toInt(&okH);
        if (parts.size() != 2 || !okW || !okH || !adder.addMode(w, h)) {
            std::fprintf(stderr, "could not add mode %s\n", argv[i]);
            return 1;
        }
    }
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}
