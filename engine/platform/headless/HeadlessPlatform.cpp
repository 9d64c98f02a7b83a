/*
 * Keeps what the engine asks of its devices in memory instead of acting on it. A picture yields
 * only its width and height, waiting for a frame moves a simulated clock on without sleeping, and
 * a drawn frame is the list of commands the drawing listeners issued.
 */
#include "engine/platform/headless/HeadlessPlatform.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace tarvex {

std::shared_ptr<Image> PngSizeLoader::loadImage(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::once("Missing asset: " + path);
        return nullptr;
    }
    unsigned char h[24] = {};
    // The 24 bytes are the signature, the first chunk's length and name, then width at 16 and
    // height at 20. A shorter file fails the count check below.
    in.read(reinterpret_cast<char*>(h), sizeof h);
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (in.gcount() != sizeof h || !std::equal(sig, sig + 8, h) || h[12] != 'I' || h[13] != 'H' || h[14] != 'D' ||
        h[15] != 'R') {
        Log::once("Not a PNG picture: " + path);
        return nullptr;
    }
    // PNG stores numbers with the high byte first: 00 00 03 40 gives 832.
    auto be32 = [&](int at) {
        return static_cast<int>((h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]);
    };
    auto img = std::make_shared<Image>();
    img->width = be32(16);
    img->height = be32(20);
    return img;
}

bool HeadlessPlatform::createWindow(const WindowRequest& request) {
    window = request;
    windowOpen = true;
    return true;
}

void HeadlessPlatform::waitForNextFrame(double frameRate) {
    // A rate of 65 adds about 15.38 ms; zero or less leaves the clock still.
    clockMs += frameRate > 0 ? 1000.0 / frameRate : 0;
}

void HeadlessPlatform::drawFrame(Engine& engine) {
    lastDrawing.clearCommands();
    engine.runDrawingListeners(lastDrawing);
    ++framesDrawn;
}

void HeadlessPlatform::showFatalError(const std::string& title, const std::string& text, int /*exitStatus*/) {
    fatalErrors.emplace_back(title, text);
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

}  // namespace tarvex
