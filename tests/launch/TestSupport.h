#pragma once
// Helpers of the launch tests: temporary folders, a working-directory guard,
// captured log lines, small PNG files and the start-up fixture.

#include <filesystem>
#include <string>
#include <vector>

namespace tarvex::test {

namespace fs = std::filesystem;

// A fresh folder, removed with everything in it at the end of the scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Restores the working directory at the end of the scope.
class CwdGuard {
public:
    CwdGuard() : saved_(fs::current_path()) {}
    ~CwdGuard() {
        std::error_code ec;
        fs::current_path(saved_, ec);
    }

private:
    fs::path saved_;
};

// Collects the engine's log lines while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& part) const;

private:
    std::vector<std::string> lines_;
};

// Writes the first bytes of a PNG file of the given size (enough for a reader of the size).
void writePngHeader(const fs::path& file, int width, int height);
void writeText(const fs::path& file, const std::string& text);
std::string readText(const fs::path& file);

// Copies the start-up fixture into `root` as it lies beside the program:
// root/assets/data, root/assets/graphics/1x, root/manifest.
void layOutFixture(const fs::path& root);

}  // namespace tarvex::test
