#pragma once
// Test kit: what a test's code under test writes to standard error.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace slots::test {

// Everything written to standard error while it lives (Qt's log goes there,
// and so would anything the sound library printed).
class StderrCapture {
public:
    StderrCapture()
    {
        std::fflush(stderr);
        saved_ = ::dup(2);
        if (::pipe2(pipe_, O_NONBLOCK | O_CLOEXEC) == 0) ::dup2(pipe_[1], 2);
    }
    ~StderrCapture() { restore(); }
    // Restores standard error and returns what was written.
    std::string finish()
    {
        restore();
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = ::read(pipe_[0], buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
        return text;
    }

private:
    void restore()
    {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        ::close(pipe_[1]);
        saved_ = -1;
    }
    int saved_ = -1;
    int pipe_[2] = {-1, -1};
};

} // namespace slots::test
