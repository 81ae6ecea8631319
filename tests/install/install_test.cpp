// `cmake --install` into a temporary prefix: exactly the expected files, a
// desktop file and AppStream metadata that validate and name what was
// installed, manual pages that render cleanly and cover every option, and an
// SVG icon that draws the same picture as the PNGs.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "installkit.h"

namespace slots::test {
namespace {

class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        prefix_ = std::make_unique<QTemporaryDir>();
        const Ran r = run(QStringLiteral(SLOTS_CMAKE),
                          {QStringLiteral("--install"), QStringLiteral(SLOTS_BUILD_DIR), QStringLiteral("--prefix"),
                           prefix_->path()});
        installed_ = r.finished && r.status == 0;
        installLog_ = QString::fromLocal8Bit(r.out + r.err);
    }
    static void TearDownTestSuite() { prefix_.reset(); }

    void SetUp() override { ASSERT_TRUE(installed_) << installLog_.toStdString(); }

    static QString path(const QString& relative) { return prefix_->filePath(relative); }
    static QByteArray read(const QString& relative)
    {
        QFile f(path(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QString id() { return QStringLiteral(SLOTS_APP_ID); }
    static QString desktopFile() { return QStringLiteral("share/applications/%1.desktop").arg(id()); }
    static QString metainfoFile() { return QStringLiteral("share/metainfo/%1.metainfo.xml").arg(id()); }

    static std::unique_ptr<QTemporaryDir> prefix_;
    static bool installed_;
    static QString installLog_;
};

std::unique_ptr<QTemporaryDir> InstallTest::prefix_;
bool InstallTest::installed_ = false;
QString InstallTest::installLog_;

TEST_F(InstallTest, PutsExactlyTheExpectedFiles)
{
    EXPECT_EQ(filesUnder(prefix_->path()), expectedFiles());
    for (const char* program : {"bin/slots_zel", "bin/slots-math"})
        EXPECT_TRUE(QFileInfo(path(QString::fromLatin1(program))).isExecutable()) << program;
    // The installed game runs from its new place.
    const Ran version = run(path(QStringLiteral("bin/slots_zel")), {QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, QByteArray("slots_zel " SLOTS_VERSION "\n"));
}

TEST_F(InstallTest, DesktopFileNamesTheInstalledProgramAndIcon)
{
    const QByteArray desktop = read(desktopFile());
    ASSERT_FALSE(desktop.isEmpty());
    for (const char* key : {"Exec", "TryExec"})
        EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("bin/") + desktopValue(desktop, QString::fromLatin1(key)))))
            << key << "=" << desktopValue(desktop, QString::fromLatin1(key)).toStdString();
    const QString icon = desktopValue(desktop, QStringLiteral("Icon"));
    for (const QString& size : {QStringLiteral("16x16"), QStringLiteral("48x48"), QStringLiteral("256x256")})
        EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("share/icons/hicolor/%1/apps/%2.png").arg(size, icon))))
            << "Icon=" << icon.toStdString() << " at " << size.toStdString();
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(icon))));
    // Desktops group the window under this entry by the desktop file's name
    // (setDesktopFileName) and by its class (install_x11_tests reads it).
    EXPECT_EQ(QFileInfo(desktopFile()).completeBaseName(), id());
    EXPECT_EQ(desktopValue(desktop, QStringLiteral("StartupWMClass")), "slots_zel");
}

TEST_F(InstallTest, DesktopFileValidates)
{
    const QString validator = tool("desktop-file-validate");
    if (validator.isEmpty()) GTEST_SKIP() << "desktop-file-validate is not installed (Debian: desktop-file-utils)";
    const Ran r = run(validator, {path(desktopFile())});
    EXPECT_EQ(r.status, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.trimmed().isEmpty()) << r.out.toStdString();
}

// What the metadata says about the files beside it.
struct Metainfo {
    QString id, launchable, screenshot;
    int width = 0, height = 0;
    QString gambling;
};

Metainfo readMetainfo(const QByteArray& xml)
{
    Metainfo m;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement) continue;
        const auto name = r.name();
        if (name == QLatin1String("id")) m.id = r.readElementText();
        else if (name == QLatin1String("launchable")) m.launchable = r.readElementText();
        else if (name == QLatin1String("image")) {
            m.width = r.attributes().value(QLatin1String("width")).toInt();
            m.height = r.attributes().value(QLatin1String("height")).toInt();
            m.screenshot = r.readElementText();
        } else if (name == QLatin1String("content_attribute") &&
                   r.attributes().value(QLatin1String("id")) == QLatin1String("money-gambling"))
            m.gambling = r.readElementText();
    }
    return m;
}

TEST_F(InstallTest, MetadataNamesTheDesktopFileAndTheInstalledScreenshot)
{
    const Metainfo m = readMetainfo(read(metainfoFile()));
    EXPECT_EQ(m.id, id());
    EXPECT_EQ(m.launchable, QFileInfo(desktopFile()).fileName());
    // The screenshot is a web address (AppStream wants one); the file it
    // names is installed with the game, of the size the metadata gives.
    const QUrl url(m.screenshot);
    EXPECT_EQ(url.scheme(), "https") << m.screenshot.toStdString();
    const QImage shot(path(QStringLiteral("share/slots_zel/screenshots/") + url.fileName()));
    ASSERT_FALSE(shot.isNull()) << url.fileName().toStdString();
    EXPECT_EQ(shot.size(), QSize(m.width, m.height));
    // Simulated gambling with play money, as OARS grades it.
    EXPECT_EQ(m.gambling, "moderate");
}

TEST_F(InstallTest, MetadataValidates)
{
    const QString appstreamcli = tool("appstreamcli");
    if (appstreamcli.isEmpty()) GTEST_SKIP() << "appstreamcli is not installed (Debian: appstream)";
    const Ran r = run(appstreamcli, {QStringLiteral("validate"), QStringLiteral("--no-net"), path(metainfoFile())});
    EXPECT_EQ(r.status, 0) << r.out.toStdString() << r.err.toStdString();
}

// A manual page and the program it tells of.
struct ManPage {
    const char* file;
    const char* section;
    const char* program;
};

TEST_F(InstallTest, ManPagesRenderWithoutWarningsAndListEveryOptionOfTheirProgram)
{
    const QString man = tool("man");
    const QString gzip = tool("gzip");
    if (man.isEmpty() || gzip.isEmpty()) GTEST_SKIP() << "man or gzip is not installed (Debian: man-db, gzip)";
    const ManPage pages[] = {
        {"share/man/man6/slots_zel.6.gz", "6", SLOTS_ZEL_PROGRAM},
        {"share/man/man1/slots-math.1.gz", "1", SLOTS_MATH_PROGRAM},
    };
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    for (const ManPage& page : pages) {
        SCOPED_TRACE(page.file);
        const QString file = path(QString::fromLatin1(page.file));
        const Ran rendered = run(man, {QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("UTF-8"),
                                       QStringLiteral("-l"), file},
                                 env);
        EXPECT_EQ(rendered.status, 0);
        EXPECT_TRUE(rendered.err.isEmpty()) << rendered.err.toStdString();
        EXPECT_TRUE(rendered.out.contains("NAME") && rendered.out.contains("SYNOPSIS"));

        const Ran source = run(gzip, {QStringLiteral("-dc"), file});
        ASSERT_EQ(source.status, 0);
        // roff writes a dash as "\-".
        const QString roff = QString::fromUtf8(source.out).replace(QStringLiteral("\\-"), QStringLiteral("-"));
        EXPECT_TRUE(roff.contains(QRegularExpression(QStringLiteral("^\\.TH \\S+ %1 ").arg(QLatin1String(page.section)),
                                                     QRegularExpression::MultilineOption)))
            << "the page's section is not that of its folder";
        // Every option the program's --help names is told of.
        const Ran help = run(QString::fromLatin1(page.program), {QStringLiteral("--help")});
        ASSERT_EQ(help.status, 0);
        QStringList options;
        for (const auto& m : QRegularExpression(QStringLiteral("(?<![\\w-])--?[a-z]+")).globalMatch(QString::fromUtf8(help.out)))
            options << m.captured();
        options.removeDuplicates();
        ASSERT_GE(options.size(), 2) << help.out.toStdString();
        for (const QString& option : options)
            EXPECT_TRUE(roff.contains(QRegularExpression(QStringLiteral("(?<![\\w-])%1(?![\\w-])").arg(option))))
                << option.toStdString() << " is not in the manual page";
    }
}

TEST_F(InstallTest, IconsHaveTheirSizesAndTheSvgDrawsThePngsPicture)
{
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QImage png(path(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(id())));
        EXPECT_EQ(png.size(), QSize(size, size)) << size;
    }
    const QString rsvg = tool("rsvg-convert");
    if (rsvg.isEmpty()) GTEST_SKIP() << "rsvg-convert is not installed (Debian: librsvg2-bin): the SVG was not drawn";
    QTemporaryDir out;
    const QString drawn = out.filePath(QStringLiteral("svg.png"));
    const Ran r = run(rsvg, {QStringLiteral("-w"), QStringLiteral("256"), QStringLiteral("-h"), QStringLiteral("256"),
                             QStringLiteral("-o"), drawn,
                             path(QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(id()))});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QImage svg = QImage(drawn).convertToFormat(QImage::Format_ARGB32);
    const QImage png = QImage(path(QStringLiteral("share/icons/hicolor/256x256/apps/%1.png").arg(id())))
                           .convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(svg.size(), png.size());
    // Two renderers differ a little at the edges; another picture differs a lot.
    double sum = 0;
    int far = 0;
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x) {
            const QRgb a = png.pixel(x, y), b = svg.pixel(x, y);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            sum += d;
            far += d > 32;
        }
    const double pixels = png.width() * png.height();
    EXPECT_LT(sum / pixels, 2.0) << "mean difference per pixel, of 255";
    EXPECT_LT(far / pixels, 0.005) << far << " pixels differ by more than 32";
}

} // namespace
} // namespace slots::test
