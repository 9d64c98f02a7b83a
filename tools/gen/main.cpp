// tarvex_assetgen: the build step that draws the game's pictures, renders its
// bitmap fonts and synthesizes its sounds from assets/data/resources.xml.
//
//   tarvex_assetgen --resources FILE --root DIR [--assets DIR] [--manifest FILE]
//                   [--fonts DIR] [--sheet FILE.png [--sheet-scale N]] [--threads N]
//                   [--stamp FILE [--depfile FILE]]
//
// --depfile writes the data files it read as the stamp's dependencies (make
// syntax), so the build runs it again when a level scene the previews draw changes.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "Generator.h"
#include "Text.h"

int main(int argc, char** argv) {
    tarvex::gen::Options opt;
    std::string stamp, depfile;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "tarvex_assetgen: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--resources") opt.resources = value();
        else if (a == "--root") opt.root = value();
        else if (a == "--assets") opt.assets = value();
        else if (a == "--manifest") opt.manifest = value();
        else if (a == "--fonts") opt.fontDir = value();
        else if (a == "--sheet") opt.sheet = value();
        else if (a == "--sheet-scale") opt.sheetScale = std::atoi(value().c_str());
        else if (a == "--threads") opt.threads = std::atoi(value().c_str());
        else if (a == "--stamp") stamp = value();
        else if (a == "--depfile") depfile = value();
        else {
            std::fprintf(stderr, "tarvex_assetgen: unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    if (opt.resources.empty()) {
        std::fprintf(stderr, "tarvex_assetgen: --resources is required\n");
        return 2;
    }

    const auto t0 = std::chrono::steady_clock::now();
    const tarvex::gen::Result r = tarvex::gen::generate(opt);
    tarvex::gen::quitText();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();

    if (r.skipped) {
        std::printf("tarvex_assetgen: skipped: %s\n", r.message.c_str());
    } else if (!r.ok()) {
        std::fprintf(stderr, "tarvex_assetgen: error: %s\n", r.message.c_str());
        return 1;
    } else {
        std::printf("tarvex_assetgen: %zu files in %.0f ms\n", r.files.size(), ms);
    }
    if (!stamp.empty()) std::ofstream(stamp) << (r.skipped ? "skipped\n" : "generated\n");
    if (!stamp.empty() && !depfile.empty()) {
        const auto escaped = [](const std::string& path) {
            std::string out;
            for (const char c : path) {
                if (c == ' ' || c == '#') out += '\\';
                if (c == '$') out += '$';
                out += c;
            }
            return out;
        };
        std::ofstream out(depfile);
        out << escaped(std::filesystem::absolute(stamp).lexically_normal().string()) << ":";
        for (const auto& f : r.inputs) out << " \\\n  " << escaped(std::filesystem::absolute(f).lexically_normal().string());
        out << "\n";
    }
    return 0;
}
