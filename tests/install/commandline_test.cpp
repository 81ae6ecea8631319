// The game's command line, on the built program and without a display:
// --help and --version answer on one line, anything else is refused with
// one line and status 2 before the game looks for a display.

#include <QProcess>
#include <gtest/gtest.h>

#include "installkit.h"

namespace slots::test {
namespace {

QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(name));
    return env;
}

struct Case {
    QStringList args;
    int status;
    const char* out;  // standard output, whole
    const char* err;  // a part of the one line on standard error; "" for none
};

TEST(CommandLineTest, AnswersOrRefusesOnOneLineWithoutADisplay)
{
    const QByteArray usage = run(QStringLiteral(SLOTS_ZEL_PROGRAM), {QStringLiteral("--help")}, withoutDisplay()).out;
    ASSERT_TRUE(usage.startsWith("usage: slots_zel ")) << usage.toStdString();
    const Case cases[] = {
        {{"--help"}, 0, usage.constData(), ""},
        {{"--version"}, 0, "slots_zel " SLOTS_VERSION "\n", ""},
        // Qt's options a desktop may pass go with the answer.
        {{"-platform", "xcb", "--help"}, 0, usage.constData(), ""},
        {{"--version", "--session", "1234"}, 0, "slots_zel " SLOTS_VERSION "\n", ""},
        {{"--bogus"}, 2, "", "unknown argument '--bogus'"},
        {{"--help", "extra"}, 2, "", "unknown argument 'extra'"},
        {{"-h"}, 2, "", "unknown argument '-h'"},
        {{"--version=1"}, 2, "", "unknown argument '--version=1'"},
        {{""}, 2, "", "unknown argument ''"},
        {{"-platform"}, 2, "", "-platform needs a value"},
        {{"--help", "--display"}, 2, "", "--display needs a value"},
        // No argument: the game itself, which needs a display.
        {{}, 1, "", "no display found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const Ran r = run(QStringLiteral(SLOTS_ZEL_PROGRAM), c.args, withoutDisplay(), 30000);
        ASSERT_TRUE(r.finished) << r.err.toStdString();
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, QByteArray(c.out));
        if (*c.err == '\0') {
            EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        } else {
            EXPECT_TRUE(r.err.contains(c.err)) << r.err.toStdString();
            EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
            EXPECT_TRUE(r.err.endsWith('\n'));
        }
    }
    EXPECT_EQ(usage.count('\n'), 1);
}

TEST(CommandLineTest, AnswerThatCannotBeWrittenIsAnError)
{
    QProcess p;
    p.setProcessEnvironment(withoutDisplay());
    p.setStandardOutputFile(QStringLiteral("/dev/full"));
    p.start(QStringLiteral(SLOTS_ZEL_PROGRAM), {QStringLiteral("--version")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(p.readAllStandardError().contains("could not write")) << "no word of the lost answer";
}

} // namespace
} // namespace slots::test
