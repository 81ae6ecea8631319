#include "nullsink.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace slots::test {

namespace {

// Finds `name` on PATH; empty when it is not installed.
std::string findProgram(const char* name)
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::string candidate = dir + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// The environment of this process with `set` added or replaced.
std::vector<std::string> environmentWith(const std::vector<std::pair<std::string, std::string>>& set)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        bool replaced = false;
        for (const auto& [key, value] : set) replaced = replaced || entry.rfind(key + "=", 0) == 0;
        if (!replaced) env.push_back(entry);
    }
    for (const auto& [key, value] : set) env.push_back(key + "=" + value);
    return env;
}

// fork + exec that kills the child with this thread (PR_SET_PDEATHSIG). The
// child's stdout goes to `outFd` (or /dev/null), stderr to `errPath`.
pid_t spawn(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env,
            int outFd, const std::string& errPath)
{
    std::vector<char*> argv, envp;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const int errFd = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int nullFd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here to exec.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);
        ::dup2(nullFd, 0);
        ::dup2(outFd >= 0 ? outFd : nullFd, 1);
        ::dup2(errFd >= 0 ? errFd : nullFd, 2);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    if (errFd >= 0) ::close(errFd);
    if (nullFd >= 0) ::close(nullFd);
    return pid;
}

void killAndReap(pid_t& pid)
{
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

std::string lastLine(const std::string& path)
{
    std::ifstream in(path);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last;
}

bool canConnect(const std::string& socketPath)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

} // namespace

NullSinkServer::NullSinkServer()
{
    char tmpl[] = "/tmp/slots-pulse-XXXXXX";
    if (!::mkdtemp(tmpl)) {
        why_ = "cannot make a temporary folder";
        return;
    }
    dir_ = tmpl;
    socket_ = dir_ + "/native";
    start();
}

NullSinkServer::~NullSinkServer()
{
    killAndReap(pid_);
    if (!dir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
}

bool NullSinkServer::start()
{
    if (pid_ > 0 || dir_.empty()) return pid_ > 0;
    const std::string program = findProgram("pulseaudio");
    if (program.empty()) {
        why_ = "pulseaudio is not installed (Debian: pulseaudio)";
        return false;
    }
    std::filesystem::create_directories(dir_ + "/run");
    std::filesystem::permissions(dir_ + "/run", std::filesystem::perms::owner_all);
    ::unlink(socket_.c_str());
    const std::vector<std::string> args{
        "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--system=no",
        "--log-target=stderr",
        std::string("--load=") + kSinkModule,
        "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket_};
    const auto env = environmentWith({{"HOME", dir_}, {"XDG_RUNTIME_DIR", dir_ + "/run"}, {"XDG_CONFIG_HOME", dir_}});
    const std::string log = dir_ + "/pulseaudio.log";
    pid_ = spawn(program, args, env, -1, log);
    if (pid_ <= 0) {
        why_ = "cannot start pulseaudio";
        pid_ = -1;
        return false;
    }
    for (int waited = 0; waited < 5000; waited += 10) {
        if (canConnect(socket_)) return true;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            why_ = "pulseaudio did not start: " + lastLine(log);
            return false;
        }
        ::usleep(10000);
    }
    killAndReap(pid_);
    why_ = "pulseaudio did not open its socket within 5 s";
    return false;
}

void NullSinkServer::kill() { killAndReap(pid_); }

bool NullSinkServer::control(const std::string& args, std::string& said) const
{
    said.clear();
    const std::string program = findProgram("pactl");
    if (program.empty()) {
        said = "pactl is not installed (Debian: pulseaudio-utils)";
        return false;
    }
    const std::string command = "PULSE_SERVER='" + address() + "' '" + program + "' " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return false;
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) said.append(buffer, n);
    return ::pclose(pipe) == 0;
}

double NullSinkServer::cpuSeconds() const
{
    if (pid_ <= 0) return 0;
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int k = 3; k <= 15 && fields >> field; ++k) {
        if (k == 14) utime = std::stoull(field);
        if (k == 15) stime = std::stoull(field);
    }
    return double(utime + stime) / double(::sysconf(_SC_CLK_TCK));
}

MonitorRecorder::MonitorRecorder(const NullSinkServer& server)
{
    const std::string program = findProgram("parec");
    if (program.empty()) {
        why_ = "parec is not installed (Debian: pulseaudio-utils)";
        return;
    }
    if (!server.running()) {
        why_ = "no server to record";
        return;
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        why_ = "cannot make a pipe";
        return;
    }
    const std::vector<std::string> args{"--device=nullsink.monitor", "--raw", "--format=s16le", "--rate=44100",
                                        "--channels=1", "--latency-msec=2"};
    const auto env = environmentWith({{"PULSE_SERVER", server.address()}});
    pid_ = spawn(program, args, env, fds[1], "/dev/null");
    ::close(fds[1]);
    if (pid_ <= 0) {
        ::close(fds[0]);
        why_ = "cannot start parec";
        pid_ = -1;
        return;
    }
    fd_ = fds[0];
    reader_ = std::thread([this] { readLoop(fd_); });
}

MonitorRecorder::~MonitorRecorder() { stop(); }

void MonitorRecorder::stop()
{
    killAndReap(pid_);  // parec's end closes the pipe, which ends the reader
    quit_.store(true);
    if (reader_.joinable()) reader_.join();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void MonitorRecorder::readLoop(int fd)
{
    std::uint8_t buffer[4096];
    while (!quit_.load()) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        const SteadyTime now = std::chrono::steady_clock::now();
        if (n <= 0) break;
        std::lock_guard lock(mutex_);
        for (ssize_t i = 0; i < n; ++i) {
            if (!haveOdd_) {
                odd_ = buffer[i];
                haveOdd_ = true;
            } else {
                samples_.push_back(std::int16_t(std::uint16_t(odd_ | buffer[i] << 8)));
                haveOdd_ = false;
            }
        }
        pieces_.push_back({samples_.size(), now});
    }
}

bool MonitorRecorder::waitForData(std::chrono::milliseconds timeout)
{
    const SteadyTime end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (size() > 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (why_.empty()) why_ = "parec recorded nothing";
    return false;
}

std::vector<std::int16_t> MonitorRecorder::samples() const
{
    std::lock_guard lock(mutex_);
    return samples_;
}

std::size_t MonitorRecorder::size() const
{
    std::lock_guard lock(mutex_);
    return samples_.size();
}

SteadyTime MonitorRecorder::arrival(std::size_t i) const
{
    std::lock_guard lock(mutex_);
    const auto it = std::upper_bound(pieces_.begin(), pieces_.end(), i,
                                     [](std::size_t index, const Piece& piece) { return index < piece.end; });
    return it == pieces_.end() ? SteadyTime::max() : it->at;
}

double similarity(std::span<const std::int16_t> a, std::span<const std::int16_t> b)
{
    double ab = 0, aa = 0, bb = 0;
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        ab += double(a[i]) * b[i];
        aa += double(a[i]) * a[i];
        bb += double(b[i]) * b[i];
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

SoundMatch findSound(std::span<const std::int16_t> recording, std::span<const std::int16_t> sound,
                     std::size_t from, std::size_t to)
{
    SoundMatch best;
    if (sound.empty() || recording.size() < sound.size()) return best;
    to = std::min(to, recording.size() - sound.size() + 1);
    for (std::size_t at = from; at < to; ++at) {
        const double score = similarity(recording.subspan(at, sound.size()), sound);
        if (score > best.score) best = {at, score};
    }
    return best;
}

} // namespace slots::test

namespace slots::test {

std::size_t MonitorRecorder::firstArrivingAfter(SteadyTime t) const
{
    std::size_t lo = 0, hi = size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (arrival(mid) < t) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo;
}

} // namespace slots::test
