/*
 * Moves whole files through binary streams, so line endings and zero bytes come back unchanged.
 */
#include "Files.h"

#include <fstream>
#include <sstream>

namespace tarvex::testsupport {

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const std::filesystem::path& file, const std::string& text) {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the text is flushed before
    // returning.
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace tarvex::testsupport
