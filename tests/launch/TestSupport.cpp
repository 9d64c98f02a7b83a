#include "TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/Log.h"

namespace tarvex::test {

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "tarvex-launch-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

LogCapture::LogCapture() {
    Log::setSink([this](const std::string& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { Log::setSink({}); }

bool LogCapture::contains(const std::string& part) const {
    for (const auto& l : lines_)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

void writePngHeader(const fs::path& file, int width, int height) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    const unsigned char head[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    out.write(reinterpret_cast<const char*>(head), sizeof head);
    for (int v : {width, height}) {
        const unsigned char be[] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                                    static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
        out.write(reinterpret_cast<const char*>(be), sizeof be);
    }
    const unsigned char rest[] = {8, 6, 0, 0, 0, 0, 0, 0, 0};
    out.write(reinterpret_cast<const char*>(rest), sizeof rest);
}

void writeText(const fs::path& file, const std::string& text) {
    if (file.has_parent_path()) fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void layOutFixture(const fs::path& root) {
    const fs::path fixture = TARVEX_LAUNCH_FIXTURE;
    fs::create_directories(root / "assets" / "graphics");
    fs::copy(fixture / "data", root / "assets" / "data", fs::copy_options::recursive);
    fs::copy(fixture / "graphics", root / "assets" / "graphics" / "1x", fs::copy_options::recursive);
    fs::copy_file(fixture / "manifest", root / "manifest");
}

}  // namespace tarvex::test
