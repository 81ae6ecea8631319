// The Debian package CPack builds: the install's files under /usr, control
// fields with the libraries dpkg-shlibdeps found, and a clean install and
// purge under a private root.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "installkit.h"

namespace slots::test {
namespace {

class DebPackageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        for (const char* needed : {"dpkg-deb", "dpkg-shlibdeps", "dpkg"})
            if (tool(needed).isEmpty()) missing_ += QString::fromLatin1(needed) + QLatin1Char(' ');
        if (!missing_.isEmpty()) return;
        out_ = std::make_unique<QTemporaryDir>();
        const Ran r = run(QStringLiteral(SLOTS_CPACK),
                          {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                           QStringLiteral(SLOTS_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), out_->path()},
                          QProcessEnvironment::systemEnvironment(), 240000);
        log_ = QString::fromLocal8Bit(r.out + r.err);
        const QStringList debs = QDir(out_->path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
        if (r.finished && r.status == 0 && debs.size() == 1) deb_ = out_->filePath(debs.front());
    }
    static void TearDownTestSuite() { out_.reset(); }

    void SetUp() override
    {
        if (!missing_.isEmpty())
            GTEST_SKIP() << "not installed: " << missing_.toStdString() << "(Debian: dpkg, dpkg-dev)";
        // cpack first builds every target of the build folder (its preinstall
        // step): in a folder built only in part that can take long.
        ASSERT_FALSE(deb_.isEmpty()) << "cpack made no single .deb (the whole build folder must be built "
                                        "first):\n"
                                     << log_.toStdString();
    }

    static QString field(const char* name)
    {
        return QString::fromUtf8(run(tool("dpkg-deb"), {QStringLiteral("-f"), deb_, QString::fromLatin1(name)}).out)
            .trimmed();
    }

    // dpkg with its database and log under `root`, as any user may run it.
    static Ran dpkg(const QString& root, QStringList args)
    {
        args = QStringList{QStringLiteral("--root=") + root,
                           QStringLiteral("--admindir=") + root + QStringLiteral("/var/lib/dpkg"),
                           QStringLiteral("--log=") + root + QStringLiteral("/dpkg.log"),
                           QStringLiteral("--force-not-root"), QStringLiteral("--force-script-chrootless")} +
               args;
        return run(tool("dpkg"), args);
    }

    static std::unique_ptr<QTemporaryDir> out_;
    static QString deb_, log_, missing_;
};

std::unique_ptr<QTemporaryDir> DebPackageTest::out_;
QString DebPackageTest::deb_;
QString DebPackageTest::log_;
QString DebPackageTest::missing_;

QStringList underUsr(const QStringList& files)
{
    QStringList out;
    for (const QString& f : files) out << QStringLiteral("usr/") + f;
    return out;
}

TEST_F(DebPackageTest, HoldsTheInstallUnderUsr)
{
    const Ran contents = run(tool("dpkg-deb"), {QStringLiteral("-c"), deb_});
    ASSERT_EQ(contents.status, 0);
    QStringList files;
    for (const QString& line : QString::fromUtf8(contents.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString entry = line.section(QLatin1Char(' '), -1);
        if (!entry.endsWith(QLatin1Char('/'))) files << entry.mid(2);  // "./usr/..." -> "usr/..."
        // Owned by root, whoever built it.
        EXPECT_TRUE(line.contains(QStringLiteral(" root/root "))) << line.toStdString();
    }
    files.sort();
    EXPECT_EQ(files, underUsr(expectedFiles()));
}

TEST_F(DebPackageTest, ControlFieldsAndTheLibrariesShlibdepsFound)
{
    EXPECT_EQ(field("Package"), "slots-zel");
    EXPECT_EQ(field("Version"), SLOTS_VERSION);
    EXPECT_EQ(field("Section"), "games");
    EXPECT_EQ(field("Maintainer"), "Slots developers <slots@localhost>");
    EXPECT_EQ(field("Architecture"),
              QString::fromUtf8(run(tool("dpkg"), {QStringLiteral("--print-architecture")}).out).trimmed());
    EXPECT_TRUE(field("Description").contains(QStringLiteral("play money only")));
    QStringList depends;
    for (const QString& d : field("Depends").split(QLatin1Char(',')))
        depends << d.trimmed().section(QLatin1Char(' '), 0, 0);
    // The Qt libraries and the sound library the programs link, found by
    // dpkg-shlibdeps, and the fonts the windows ask for by name.
    for (const char* package : {"libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6network6",
                                "libpulse0", "libx11-6", "libxrandr2", "fonts-comic-neue", "fonts-liberation2"})
        EXPECT_TRUE(depends.contains(QString::fromLatin1(package))) << package << " not in " << field("Depends").toStdString();
}

TEST_F(DebPackageTest, InstallsAndPurgesCleanlyUnderAPrivateRoot)
{
    QTemporaryDir rootDir;
    const QString root = rootDir.path();
    for (const char* d : {"var/lib/dpkg/info", "var/lib/dpkg/updates", "var/lib/dpkg/triggers"})
        ASSERT_TRUE(QDir(root).mkpath(QString::fromLatin1(d)));
    for (const char* f : {"var/lib/dpkg/status", "var/lib/dpkg/available"}) {
        QFile file(root + QLatin1Char('/') + QString::fromLatin1(f));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The private root has none of the packages it depends on.
    const Ran installed = dpkg(root, {QStringLiteral("--force-depends"), QStringLiteral("-i"), deb_});
    if (installed.status != 0 && installed.err.contains("ermission"))
        GTEST_SKIP() << "dpkg cannot install under a private root here: " << installed.err.toStdString();
    ASSERT_EQ(installed.status, 0) << installed.err.toStdString();
    EXPECT_EQ(filesUnder(root + QStringLiteral("/usr")), expectedFiles());

    const Ran purged = dpkg(root, {QStringLiteral("--purge"), QStringLiteral("slots-zel")});
    ASSERT_EQ(purged.status, 0) << purged.err.toStdString();
    EXPECT_FALSE(QDir(root + QStringLiteral("/usr")).exists()) << filesUnder(root).join(QLatin1Char(' ')).toStdString();
    // Only dpkg's own records stay.
    for (const QString& f : filesUnder(root))
        EXPECT_TRUE(f.startsWith(QStringLiteral("var/lib/dpkg/")) || f == QStringLiteral("dpkg.log")) << f.toStdString();
}

} // namespace
} // namespace slots::test
