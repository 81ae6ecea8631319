// Link opening (openlink): only web addresses reach the desktop.

#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <gtest/gtest.h>
#include <vector>

#include "guiapp.h"
#include "platform/linkopener.h"

namespace slots::test {
namespace {

// Stands in for the browser: QDesktopServices hands it the URLs of the schemes
// it is registered for, so no real program starts.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> caught;
public Q_SLOTS:
    void handle(const QUrl& url) { caught.push_back(url); }
};

TEST(LinkOpener, RecognisesWebAddresses)
{
    for (const char* good : {"http://example.org", "https://example.org/", "HTTPS://Example.org/a?b=c#d",
                             "http://127.0.0.1:8080/x", "  https://example.org  "}) {
        EXPECT_TRUE(isWebAddress(QString::fromUtf8(good))) << good;
    }
    for (const char* bad : {"", "example.org", "www.example.org", "/etc/passwd", "file:///etc/passwd",
                            "mailto:a@example.org", "javascript:alert(1)", "ftp://example.org", "http://",
                            "https:///path", "data:text/html,hi", "smb://host/share", "http:example.org"}) {
        EXPECT_FALSE(isWebAddress(QString::fromUtf8(bad))) << bad;
    }
}

TEST(LinkOpener, OpensOnlyWebAddresses)
{
    guiApp();
    UrlCatcher catcher;
    for (const char* scheme : {"http", "https", "file", "mailto", "javascript", "ftp", "data", "smb"}) {
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "handle");
    }
    DesktopLinkOpener opener;
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    EXPECT_FALSE(opener.open("mailto:a@example.org"));
    EXPECT_FALSE(opener.open("javascript:alert(1)"));
    EXPECT_FALSE(opener.open("ftp://example.org/"));
    EXPECT_FALSE(opener.open("/usr/bin/xterm"));
    EXPECT_TRUE(catcher.caught.empty());

    EXPECT_TRUE(opener.open("https://www.example.org/didez"));
    EXPECT_TRUE(opener.open("http://example.org"));
    ASSERT_EQ(catcher.caught.size(), 2u);
    EXPECT_EQ(catcher.caught[0], QUrl("https://www.example.org/didez"));
    EXPECT_EQ(catcher.caught[1], QUrl("http://example.org"));

    for (const char* scheme : {"http", "https", "file", "mailto", "javascript", "ftp", "data", "smb"}) {
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
}

TEST(LinkOpener, RecordingDoubleRecordsAndAnswers)
{
    RecordingLinkOpener opener;
    LinkOpener& asOpener = opener;
    EXPECT_TRUE(asOpener.open("https://example.org"));
    opener.setResult(false);
    EXPECT_FALSE(asOpener.open("not a link"));
    EXPECT_EQ(opener.opened(), (std::vector<QString>{"https://example.org", "not a link"}));
}

} // namespace
} // namespace slots::test

#include "linkopener_test.moc"
