#pragma once
// Opening a web address in the user's browser (openlink).

#include <QString>
#include <vector>

namespace slots {

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // Hands `url` to the desktop's browser. False when it was refused or failed.
    virtual bool open(const QString& url) = 0;
};

// Whether `url` is an absolute http or https address with a host: the only
// addresses the program opens (a file, mailto or script address never is).
bool isWebAddress(const QString& url);

// The real opener: QDesktopServices::openUrl, for web addresses only; anything
// else is refused without being opened. Needs a QGuiApplication.
class DesktopLinkOpener final : public LinkOpener {
public:
    bool open(const QString& url) override;
};

// Test double: records every address asked for and answers `result`.
class RecordingLinkOpener final : public LinkOpener {
public:
    explicit RecordingLinkOpener(bool result = true) : result_(result) {}
    bool open(const QString& url) override
    {
        opened_.push_back(url);
        return result_;
    }
    const std::vector<QString>& opened() const { return opened_; }
    void setResult(bool result) { result_ = result; }

private:
    bool result_;
    std::vector<QString> opened_;
};

} // namespace slots
