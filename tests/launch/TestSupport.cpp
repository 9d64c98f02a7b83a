/*
 * Writes the on-disk input of the launch tests: a PNG that stops after its first chunk, and the
 * start-up fixture laid out as the program expects it.
 */
#include "TestSupport.h"

#include <fstream>

namespace tarvex::test {

void writePngHeader(const fs::path& file, int width, int height) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    const unsigned char head[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    out.write(reinterpret_cast<const char*>(head), sizeof head);
    for (int v : {width, height}) {
        // PNG stores numbers with the high byte first: a width of 300 becomes 0, 0, 1, 44.
        const unsigned char be[] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                                    static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
        out.write(reinterpret_cast<const char*>(be), sizeof be);
    }
    const unsigned char rest[] = {8, 6, 0, 0, 0, 0, 0, 0, 0};
    out.write(reinterpret_cast<const char*>(rest), sizeof rest);
}

void layOutFixture(const fs::path& root) {
    const fs::path fixture = TARVEX_LAUNCH_FIXTURE;
    // The recursive copies create only the last folder of their target, so the folders above it
    // must exist first.
    fs::create_directories(root / "assets" / "graphics");
    fs::copy(fixture / "data", root / "assets" / "data", fs::copy_options::recursive);
    fs::copy(fixture / "graphics", root / "assets" / "graphics" / "1x", fs::copy_options::recursive);
    fs::copy_file(fixture / "manifest", root / "manifest");
}

}  // namespace tarvex::test
