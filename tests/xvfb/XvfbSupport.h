#pragma once
// Helpers of the tests that run the real program under an X server of its own:
// child processes that never outlive the test, a private Xvfb, the X tools the
// tests drive it with (xdotool, xwd and netpbm), and pictures read from PNM files.
// Their temporary folders and files are the ones all the suites share.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace tarvex::xvfb {

namespace fs = std::filesystem;
using Ms = std::chrono::milliseconds;

using testsupport::readText;
using testsupport::TempDir;

// What a child process is started with. Its environment is the test's, less
// `unset`, with `set` ("NAME=value") laid over it.
struct Command {
    std::vector<std::string> argv;
    std::vector<std::string> set;
    std::vector<std::string> unset;
    fs::path cwd;                // empty: the test's
    fs::path stdinFrom;          // empty: /dev/null
    fs::path stdoutTo, stderrTo;  // empty: captured by run(), or /dev/null for a Child
    int passFd = -1;             // this descriptor is handed on as descriptor 3
};

// A running child process. It is ended (SIGTERM, then SIGKILL) and reaped when
// the object goes, and it is killed by the kernel if the test process dies first.
class Child {
public:
    Child() = default;
    explicit Child(const Command& command);  // throws std::runtime_error when it cannot start
    ~Child() { stop(); }
    Child(Child&& other) noexcept;
    Child& operator=(Child&& other) noexcept;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // The exit code (128 + signal for a killed one), or nothing when it is still
    // running after `timeout`.
    std::optional<int> waitFor(Ms timeout);
    // Asks it to end, kills it after `grace`, and returns its exit code.
    int stop(Ms grace = Ms(3000));

private:
    void reap(int status);
    pid_t pid_ = -1;
    std::optional<int> exitCode_;
};

struct RunResult {
    int exitCode = -1;  // -1: did not end in time (it was killed)
    std::string out, err;
};

// Runs a short command to its end, killed after `timeout`.
RunResult run(const Command& command, Ms timeout = Ms(5000));

// The built game as a player starts it: `program` from `cwd` in the X server
// `display`, silent, its records under `dataHome` (XDG_DATA_HOME), its output in
// `logFolder`/<logName>.out and .err. `environment` ("NAME=value") is laid over.
// In the checked build the GL drivers stay loaded to the end (KeepGlDriver.c),
// ahead of the sanitizers.
Command gameCommand(const fs::path& program, const fs::path& cwd, const std::string& display,
                    const fs::path& dataHome, const fs::path& logFolder, const std::string& logName,
                    const std::vector<std::string>& environment = {});

// What a program started by gameCommand wrote, both streams.
std::string programLog(const fs::path& logFolder, const std::string& logName);

// The program on the PATH, or an empty path.
fs::path findProgram(const std::string& name);

// A private X server: Xvfb picks a free display itself (-displayfd) and tells
// which once it accepts connections.
class XServer {
public:
    // Nothing on success, else why the server could not start. `fontFolder`, when
    // given, is a folder of core fonts (with its fonts.dir) the server serves
    // besides its built-in ones.
    std::optional<std::string> start(int width, int height, Ms timeout = Ms(10000), const fs::path& fontFolder = {});
    ~XServer() { child_.stop(); }
    const std::string& display() const { return display_; }  // ":N"
    int width() const { return width_; }
    int height() const { return height_; }

private:
    Child child_;
    std::string display_;
    int width_ = 0, height_ = 0;
};

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

// An RGB picture, rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    Rgb at(int x, int y) const {
        const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

// Reads a binary PNM file (P6, or P5 grey), one or two bytes a sample; throws
// std::runtime_error with the reason when it cannot.
Picture readPnm(const fs::path& file);

}  // namespace tarvex::xvfb
