/*
 * Starts child processes by fork and exec, waits for them under a deadline, and reads the pictures
 * they leave behind. Child and run both go through spawn, which returns once the exec has
 * succeeded or throws why it did not; Child then keeps the pid until the process is reaped, while
 * run collects the output and reaps in one call. XServer::start builds on Child and learns the
 * display number through a pipe passed as descriptor 3. That display goes into gameCommand, whose
 * log files programLog reads back. Descriptors are opened close-on-exec, so a program gets just
 * the ones placed for it.
 */
#include "tests/xvfb/XvfbSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace tarvex::xvfb {

namespace {

using Clock = std::chrono::steady_clock;

// An entry without '=' comes back whole, because substr then gets npos as its length; "A=b=c"
// gives "A".
std::string nameOf(const std::string& assignment) { return assignment.substr(0, assignment.find('=')); }

// A descriptor closed at the end of the scope.
struct Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int f) : fd(f) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    // May be called more than once: -1 marks an empty holder, so the destructor does not close a
    // number that has since been reused.
    void reset() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

int openOrThrow(const fs::path& path, int flags) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot open " + path.string() + ": " + std::strerror(errno));
    return fd;
}

// Starts `c` with standard output and error on the given descriptors. Everything
// the child needs is made before the fork; a failed exec is reported back
// through a pipe that the exec closes.
pid_t spawn(const Command& c, int outFd, int errFd) {
    if (c.argv.empty()) throw std::runtime_error("no program to start");
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        std::string name = nameOf(entry);
        // Inherited variables that `set` also names are left out, so the child does not see two
        // values: with DISPLAY=:5 in `set`, an inherited DISPLAY=:0 goes. `unset` filters only the
        // inherited entries, so a name in both lists still reaches the child with the value from
        // `set`.
        bool dropped = std::find(c.unset.begin(), c.unset.end(), name) != c.unset.end() ||
                       std::any_of(c.set.begin(), c.set.end(), [&](const std::string& s) { return nameOf(s) == name; });
        if (!dropped) env.push_back(entry);
    }
    env.insert(env.end(), c.set.begin(), c.set.end());
    // These hold bare pointers into c.argv and env, so neither may change between here and the
    // exec.
    std::vector<char*> argv, envp;
    for (const auto& a : c.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    Fd in(openOrThrow(c.stdinFrom.empty() ? fs::path("/dev/null") : c.stdinFrom, O_RDONLY));
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    Fd reportRead(report[0]), reportWrite(report[1]);
    const pid_t parent = ::getpid();
    const std::string cwd = c.cwd.string();

    pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal will come; the changed
        // parent pid reveals that case and the child quits.
        if (::getppid() != parent) ::_exit(127);
        int failure = 0;
        // The copies made by dup2 lack the close-on-exec flag, which is why 0, 1 and 2 outlast the
        // exec while the originals do not.
        if (::dup2(in.fd, 0) < 0 || ::dup2(outFd, 1) < 0 || ::dup2(errFd, 2) < 0) failure = errno;
        if (!failure && c.passFd >= 0) {
            // dup2 of 3 onto itself would do nothing and leave close-on-exec set, so the flag is
            // cleared by hand.
            if (c.passFd == 3) ::fcntl(3, F_SETFD, 0);
            else if (::dup2(c.passFd, 3) < 0) failure = errno;
        }
        // The redirect files were opened by the parent, so their relative paths count from the
        // test's folder; a relative argv[0] with a slash is resolved after this chdir, from `cwd`.
        if (!failure && !cwd.empty() && ::chdir(cwd.c_str()) != 0) failure = errno;
        if (!failure) {
            ::execvpe(argv[0], argv.data(), envp.data());
            failure = errno;
        }
        ssize_t ignored = ::write(reportWrite.fd, &failure, sizeof failure);
        (void)ignored;
        ::_exit(127);
    }
    // The parent's own write end has to go first, or the read below would not see end of file
    // after a successful exec.
    reportWrite.reset();
    int failure = 0;
    ssize_t n;
    while ((n = ::read(reportRead.fd, &failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    // A whole int means the child failed before or at the exec and is exiting; it is reaped here
    // because no caller will get its pid. End of file gives n == 0, and the pid is returned.
    if (n == static_cast<ssize_t>(sizeof failure)) {
        int status;
        ::waitpid(pid, &status, 0);
        throw std::runtime_error("cannot start " + c.argv[0] + ": " + std::strerror(failure));
    }
    return pid;
}

// Exit status 3 stays 3; death by SIGKILL (9) gives 137, as in a shell.
int exitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

// --- child processes -------------------------------------------------------------------------------

Child::Child(const Command& command) {
    auto sink = [](const fs::path& p) {
        return p.empty() ? openOrThrow("/dev/null", O_WRONLY) : openOrThrow(p, O_WRONLY | O_CREAT | O_TRUNC);
    };
    // Both descriptors close when the constructor ends; the child holds its own copies.
    Fd out(sink(command.stdoutTo)), err(sink(command.stderrTo));
    pid_ = spawn(command, out.fd, err.fd);
}

// Clearing other.pid_ hands over ownership, so the destructor of the moved-from object does not
// stop the process.
Child::Child(Child&& other) noexcept : pid_(other.pid_), exitCode_(other.exitCode_) { other.pid_ = -1; }

Child& Child::operator=(Child&& other) noexcept {
    if (this != &other) {
        // The process held so far is ended first, which can take the full default grace of stop.
        stop();
        pid_ = other.pid_;
        exitCode_ = other.exitCode_;
        other.pid_ = -1;
    }
    return *this;
}

void Child::reap(int status) {
    exitCode_ = exitCodeOf(status);
    // Once reaped, the pid may be given to another process, so it must not be signalled or waited
    // for again.
    pid_ = -1;
}

// Also does the reaping: the first call after the process ends stores its exit code, and later
// calls return false without a system call.
bool Child::running() {
    if (pid_ < 0) return false;
    int status;
    pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) reap(status);
    return pid_ >= 0;
}

// Checks before looking at the clock, so a zero timeout still yields the code of a process that
// has ended. A Child that was not started gives nothing at once.
std::optional<int> Child::waitFor(Ms timeout) {
    const auto end = Clock::now() + timeout;
    while (running()) {
        if (Clock::now() >= end) return std::nullopt;
        std::this_thread::sleep_for(Ms(10));
    }
    return exitCode_;
}

// Can be repeated: after the process is reaped it just returns the stored code, or -1 when nothing
// was ever started.
int Child::stop(Ms grace) {
    if (running()) {
        ::kill(pid_, SIGTERM);
        if (!waitFor(grace)) {
            ::kill(pid_, SIGKILL);
            int status;
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
            reap(status);
        }
    }
    return exitCode_.value_or(-1);
}

RunResult run(const Command& command, Ms timeout) {
    int outPipe[2], errPipe[2];
    if (::pipe2(outPipe, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    Fd outRead(outPipe[0]), outWrite(outPipe[1]);
    if (::pipe2(errPipe, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    Fd errRead(errPipe[0]), errWrite(errPipe[1]);
    Fd outFile, errFile;
    if (!command.stdoutTo.empty()) outFile.fd = openOrThrow(command.stdoutTo, O_WRONLY | O_CREAT | O_TRUNC);
    if (!command.stderrTo.empty()) errFile.fd = openOrThrow(command.stderrTo, O_WRONLY | O_CREAT | O_TRUNC);
    // A stream sent to a file leaves its pipe without a writer, so that pipe reports end of file
    // at once and the matching text stays empty.
    pid_t pid = spawn(command, outFile.fd >= 0 ? outFile.fd : outWrite.fd, errFile.fd >= 0 ? errFile.fd : errWrite.fd);
    // With these still open here, the reads below would not reach end of file when the child ends.
    outWrite.reset();
    errWrite.reset();

    RunResult result;
    const auto end = Clock::now() + timeout;
    bool timedOut = false;
    pollfd fds[2] = {{outRead.fd, POLLIN, 0}, {errRead.fd, POLLIN, 0}};
    std::string* texts[2] = {&result.out, &result.err};
    int open = 2;
    // Both pipes are drained together, so a child that fills one while the other is quiet does not
    // block. The loop lasts until both reach end of file, so a descendant that keeps one open
    // holds it until the deadline.
    while (open > 0) {
        auto left = std::chrono::duration_cast<Ms>(end - Clock::now()).count();
        // The cast drops fractions, so less than 1 ms left counts as timed out.
        if (left <= 0) {
            timedOut = true;
            break;
        }
        int r = ::poll(fds, 2, static_cast<int>(left));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            // A hang-up must lead to a read too: data may still be waiting, and only a read of 0
            // bytes shows the end.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) texts[i]->append(buffer, static_cast<std::size_t>(n));
            else if (n == 0 || errno != EINTR) {
                // poll skips negative descriptors; outRead and errRead still own the real ones and
                // close them.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    // Closed output does not prove that the process has ended, so its exit is awaited separately
    // under the same deadline.
    while (!timedOut) {
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) break;
        if (Clock::now() >= end) timedOut = true;
        else std::this_thread::sleep_for(Ms(2));
    }
    if (timedOut) {
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // The code is -1 rather than 137 for the SIGKILL sent here, and the text read so far is
        // kept.
        result.exitCode = -1;
    } else {
        result.exitCode = exitCodeOf(status);
    }
    return result;
}

Command gameCommand(const fs::path& program, const fs::path& cwd, const std::string& display,
                    const fs::path& dataHome, const fs::path& logFolder, const std::string& logName,
                    const std::vector<std::string>& environment) {
    Command c;
    c.argv = {program.string()};
    c.cwd = cwd;
    c.set = {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
             "XDG_DATA_HOME=" + dataHome.string()};
    c.set.insert(c.set.end(), environment.begin(), environment.end());
    c.unset = {"TARVEX_PLATFORM", "TARVEX_FRAMES", "XAUTHORITY", "WAYLAND_DISPLAY"};
#ifdef TARVEX_PROGRAM_PRELOAD
    const char* asan = std::getenv("ASAN_OPTIONS");
    c.set.push_back(std::string("LD_PRELOAD=") + TARVEX_PROGRAM_PRELOAD);
    // An inherited value stays in front: "detect_leaks=0" becomes
    // "detect_leaks=0:verify_asan_link_order=0". The added option turns off the check that would
    // refuse a library loaded ahead of the sanitizer runtime.
    c.set.push_back("ASAN_OPTIONS=" + (asan ? std::string(asan) + ":" : std::string()) + "verify_asan_link_order=0");
#endif
    c.stdoutTo = logFolder / (logName + ".out");
    c.stderrTo = logFolder / (logName + ".err");
    return c;
}

std::string programLog(const fs::path& logFolder, const std::string& logName) {
    std::string text;
    for (const char* part : {".out", ".err"}) text += readText(logFolder / (logName + part));
    return text.empty() ? "(the program wrote nothing)" : text;
}

fs::path findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t colon = dirs.find(':', start);
        std::string dir = dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        // Empty entries, as in "/usr/bin::/bin", are skipped instead of standing for the current
        // folder.
        if (!dir.empty()) {
            fs::path candidate = fs::path(dir) / name;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return {};
}

// --- the X server ------------------------------------------------------------------------------------

std::optional<std::string> XServer::start(int width, int height, Ms timeout, const fs::path& fontFolder) {
    if (findProgram("Xvfb").empty()) return "Xvfb is not installed (Debian package xvfb)";
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return std::string("pipe: ") + std::strerror(errno);
    Fd readyRead(ready[0]), readyWrite(ready[1]);
    Command c;
    // The "3" must match the descriptor number that spawn gives to passFd. A size of 1280 by 720
    // gives "1280x720x24"; -noreset keeps the server from resetting when its last client leaves.
    c.argv = {"Xvfb", "-displayfd", "3", "-screen", "0", std::to_string(width) + "x" + std::to_string(height) + "x24",
              "-nolisten", "tcp", "-noreset"};
    if (!fontFolder.empty()) c.argv.insert(c.argv.end(), {"-fp", fontFolder.string() + ",built-ins"});
    c.passFd = readyWrite.fd;
    try {
        // The move assignment stops a server from an earlier start before the new one takes its
        // place.
        child_ = Child(c);
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
    // Only Xvfb may hold the write end now, so its death shows up as end of file instead of a wait
    // to the deadline.
    readyWrite.reset();

    std::string text;
    const auto end = Clock::now() + timeout;
    // The number may arrive in pieces; stopping at "1" before "2\n" came would name display 1
    // instead of 12.
    while (text.find('\n') == std::string::npos) {
        auto left = std::chrono::duration_cast<Ms>(end - Clock::now()).count();
        if (left <= 0) {
            child_.stop();
            return "Xvfb did not report a display within " + std::to_string(timeout.count()) + " ms";
        }
        pollfd p{readyRead.fd, POLLIN, 0};
        int r = ::poll(&p, 1, static_cast<int>(left));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) continue;
        char buffer[32];
        ssize_t n = ::read(readyRead.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int code = child_.stop(Ms(500));
            return "Xvfb ended before it reported a display (exit code " + std::to_string(code) + ")";
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    char* after = nullptr;
    long number = std::strtol(text.c_str(), &after, 10);
    if (after == text.c_str() || number < 0) {
        child_.stop();
        return "Xvfb reported no display number: \"" + text + "\"";
    }
    // Set only on success, so a failed start leaves the earlier display and size as they were.
    display_ = ":" + std::to_string(number);
    width_ = width;
    height_ = height;
    return std::nullopt;
}

// --- pictures ------------------------------------------------------------------------------------------

Picture readPnm(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t pos = 0;
    // Reads the next header number, skipping blanks and '#' comments, and moves pos just past its
    // digits; -1 means no digit was there.
    auto field = [&]() -> long {
        while (pos < bytes.size()) {
            if (bytes[pos] == '#') {
                while (pos < bytes.size() && bytes[pos] != '\n') ++pos;
            } else if (std::isspace(static_cast<unsigned char>(bytes[pos]))) {
                ++pos;
            } else {
                break;
            }
        }
        long v = 0;
        bool any = false;
        while (pos < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[pos]))) {
            v = v * 10 + (bytes[pos++] - '0');
            any = true;
            // Stops long digit runs before they overflow; a value this large fails the range check
            // below in any of the three places.
            if (v > 1000000) break;
        }
        return any ? v : -1;
    };
    if (bytes.size() < 2 || bytes[0] != 'P' || (bytes[1] != '6' && bytes[1] != '5'))
        throw std::runtime_error(file.string() + " is not a binary PPM or PGM picture");
    const bool grey = bytes[1] == '5';
    pos = 2;
    long w = field(), h = field(), max = field();
    // These limits also bound the size sum: 16384 * 16384 * 3 * 2 is 1610612736 bytes, which fits
    // in size_t.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384 || max <= 0 || max > 65535)
        throw std::runtime_error(file.string() + " has an unusable header");
    ++pos;  // the one blank after the header
    const std::size_t channels = grey ? 1 : 3;
    const std::size_t sampleBytes = max > 255 ? 2 : 1;  // two bytes: most significant first
    const std::size_t need = static_cast<std::size_t>(w) * h * channels * sampleBytes;
    if (bytes.size() < pos + need) throw std::runtime_error(file.string() + " is cut short");
    Picture p;
    p.width = static_cast<int>(w);
    p.height = static_cast<int>(h);
    p.rgb.resize(static_cast<std::size_t>(w) * h * 3);
    const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes.data()) + pos;
    for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i)
        for (std::size_t ch = 0; ch < 3; ++ch) {
            // For grey, the same sample is read for all three channels.
            const unsigned char* s = data + (i * channels + (grey ? 0 : ch)) * sampleBytes;
            unsigned long v = sampleBytes == 2 ? (s[0] << 8 | s[1]) : s[0];
            // Scales to 0..255, with max / 2 added to round: for max 1023, 512 gives (130560 +
            // 511) / 1023 = 128, where plain division gives 127. A sample above max is held at 255
            // instead of wrapping in the byte.
            p.rgb[i * 3 + ch] = static_cast<std::uint8_t>(std::min<unsigned long>(255, (v * 255 + max / 2) / max));
        }
    return p;
}

}  // namespace tarvex::xvfb
