/*
 * Finds the running program through Linux's /proc link and enters its folder, swallowing failures
 * instead of reporting them.
 */
#include "launch/ProgramFolder.h"

#include <filesystem>
#include <system_error>

namespace tarvex::launch {

std::string programPath() {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
}

void changeToProgramFolder(const std::string& programPath) noexcept {
    try {
        std::filesystem::path folder = std::filesystem::path(programPath).parent_path();
        // A bare "tarvex" has no parent folder; "/opt/game/tarvex" gives "/opt/game".
        if (folder.empty()) return;
        std::error_code ec;
        std::filesystem::current_path(folder, ec);
    } catch (...) {
        // Left as it was.
    }
}

}  // namespace tarvex::launch
