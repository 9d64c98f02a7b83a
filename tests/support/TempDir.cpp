/*
 * Scope guards for a fresh temporary folder and for the working directory, each undone in its
 * destructor.
 */
#include "TempDir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace tarvex::testsupport {

namespace fs = std::filesystem;

TempDir::TempDir(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the six X's in place, so pattern then holds the real folder name.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder " + pattern + ": " + std::strerror(errno));
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload reports failure without throwing from the destructor.
    fs::remove_all(path_, ec);
}

CwdGuard::CwdGuard() : saved_(fs::current_path()) {}

// Delegating saves the old folder first, and the destructor still runs if the change throws.
CwdGuard::CwdGuard(const fs::path& workIn) : CwdGuard() { fs::current_path(workIn); }

CwdGuard::~CwdGuard() {
    std::error_code ec;
    fs::current_path(saved_, ec);
}

}  // namespace tarvex::testsupport
