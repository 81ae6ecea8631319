// assetgen: draws every picture and synthesizes every sound of the game.
//
//   assetgen --out DIR        writes DIR/pictures/..., DIR/sounds/... and DIR/assets.qrc
//   assetgen --sheet FILE.png writes all pictures on one page
//   assetgen --icons DIR      writes the desktop icon: DIR/NxN.png for each
//                             hicolor size and DIR/scalable.svg
//
// Runs headless: QT_QPA_PLATFORM=offscreen.

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>

#include "art.h"
#include "icons.h"
#include "pictures.h"
#include "sounds.h"

namespace {

bool writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

bool writePicture(const QString& path, const QImage& img) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  // Pictures without a see-through pixel are stored as RGB: smaller files.
  bool opaque = true;
  const QImage argb = img.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height() && opaque; ++y)
    for (int x = 0; x < argb.width() && opaque; ++x) opaque = qAlpha(argb.pixel(x, y)) == 255;
  const QImage out = opaque ? argb.convertToFormat(QImage::Format_RGB32) : argb;
  if (!out.save(path, "PNG", 9)) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QCommandLineParser cli;
  cli.setApplicationDescription(QStringLiteral("Draws the pictures and synthesizes the sounds of the slot machine."));
  cli.addHelpOption();
  cli.addOption({QStringLiteral("out"), QStringLiteral("Write every asset under <dir>."), QStringLiteral("dir")});
  cli.addOption({QStringLiteral("sheet"), QStringLiteral("Write a contact sheet of all pictures."),
                 QStringLiteral("file")});
  cli.addOption({QStringLiteral("icons"), QStringLiteral("Write the desktop icon's sizes and SVG under <dir>."),
                 QStringLiteral("dir")});
  cli.process(app);
  if (!cli.isSet(QStringLiteral("out")) && !cli.isSet(QStringLiteral("sheet")) && !cli.isSet(QStringLiteral("icons")))
    cli.showHelp(2);

  if (!assetgen::loadFonts()) return 1;
  const auto pictures = assetgen::makePictures();
  bool ok = true;

  if (cli.isSet(QStringLiteral("out"))) {
    const QDir out(cli.value(QStringLiteral("out")));
    QStringList listed;
    for (const auto& pic : pictures) {
      ok = writePicture(out.filePath(pic.path), pic.image) && ok;
      listed << pic.path;
    }
    for (const auto& snd : assetgen::makeSounds()) {
      ok = writeFile(out.filePath(snd.path), snd.wav) && ok;
      listed << snd.path;
    }
    QByteArray qrc;
    QTextStream qs(&qrc);
    qs << "<!DOCTYPE RCC>\n<!-- Written by tools/assetgen; do not edit. -->\n<RCC version=\"1.0\">\n"
       << "  <qresource prefix=\"/\">\n";
    for (const QString& f : listed) {
      // Pictures and sounds are already compressed or compress poorly.
      qs << "    <file" << (f.endsWith(QLatin1String(".png")) ? " compress-algo=\"none\"" : "") << ">" << f
         << "</file>\n";
    }
    qs << "  </qresource>\n</RCC>\n";
    qs.flush();
    ok = writeFile(out.filePath(QStringLiteral("assets.qrc")), qrc) && ok;
  }

  if (cli.isSet(QStringLiteral("icons"))) {
    const QDir out(cli.value(QStringLiteral("icons")));
    for (int size : assetgen::kIconSizes)
      ok = writePicture(out.filePath(QStringLiteral("%1x%1.png").arg(size)), assetgen::iconImage(size)) && ok;
    const QByteArray svg = assetgen::iconSvg();
    ok = !svg.isEmpty() && writeFile(out.filePath(QStringLiteral("scalable.svg")), svg) && ok;
  }

  if (cli.isSet(QStringLiteral("sheet"))) {
    const QString file = cli.value(QStringLiteral("sheet"));
    const QImage sheet = assetgen::contactSheet(pictures);
    ok = writePicture(file, sheet) && ok;
  }
  return ok ? 0 : 1;
}
