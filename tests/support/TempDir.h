#pragma once
// Folders of a test's own: a fresh temporary folder removed at the end of its
// scope, the working directory put back at the end of one, and both together.

#include <filesystem>
#include <string>

namespace tarvex::testsupport {

// A fresh folder under the system's temporary folder, named "<prefix>-XXXXXX" by
// mkdtemp (so no other test, run or program shares it), removed with everything
// in it at the end of the scope. Throws std::runtime_error when none can be made.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "tarvex-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& inside) const { return path_ / inside; }

private:
    std::filesystem::path path_;
};

// Puts the working directory back as it was at the start of the scope; given a
// folder, it works in that folder until then.
class CwdGuard {
public:
    CwdGuard();
    explicit CwdGuard(const std::filesystem::path& workIn);
    ~CwdGuard();
    CwdGuard(const CwdGuard&) = delete;
    CwdGuard& operator=(const CwdGuard&) = delete;

private:
    std::filesystem::path saved_;
};

// A TempDir that is the working directory while it lives.
class TempWorkDir {
public:
    explicit TempWorkDir(const std::string& prefix = "tarvex-test") : dir_(prefix), cwd_(dir_.path()) {}
    const std::filesystem::path& path() const { return dir_.path(); }

private:
    TempDir dir_;
    CwdGuard cwd_;  // back out before the folder goes
};

}  // namespace tarvex::testsupport
