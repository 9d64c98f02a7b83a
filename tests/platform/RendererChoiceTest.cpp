// Which renderer draws the window: the accelerated one only where a graphics
// device runs it and GL is not itself a software rasteriser; SDL's software
// renderer on the window surface otherwise, said in one log line.

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "Fixture.h"
#include "engine/platform/sdl/RendererChoice.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace tarvex::testing {
namespace {

using testsupport::LogCapture;
using testsupport::TempDir;

// Checks the decision between accelerated and software drawing in its parts and then on a real
// window. Three tests feed tables to the separate questions: whether a GL renderer name means
// software, whether there is a reason to skip the accelerated attempt, and whether a device folder
// holds a graphics device. The last one creates windows and compares the renderer SDL reports with
// the line written to the log.
TEST(RendererChoice, SoftwareRasterisersAreKnownByTheirGlRendererName) {
    struct Case {
        const char* gl;
        bool software;
    };
    // Words shared by both kinds must not decide: \"LLVM\" stands in the llvmpipe name and in the
    // AMD one, and \"Mesa\" in swrast and in the Intel one.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI swrast", true},
        {"Software Rasterizer", true},
        {"Google SwiftShader", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1080/PCIe/SSE2", false},
        {"", false},  // no GL name to go by: the renderer SDL made stays
    };
    for (const Case& c : cases) EXPECT_EQ(isSoftwareRasteriser(c.gl), c.software) << c.gl;
}

TEST(RendererChoice, SoftwareBeforeAnyRendererWithoutHardwareAskedOrAGraphicsDevice) {
    struct Case {
        const char* name;
        bool hardware;
        const char* libglAlwaysSoftware;
        bool device;
        // Empty when nothing speaks against trying the accelerated renderer; otherwise the reason
        // that is given.
        std::optional<std::string> why;
    };
    // Each row departs from the first in one input only. A variable that is missing, empty or
    // \"0\" counts as not set.
    const Case cases[] = {
        {"all there", true, nullptr, true, std::nullopt},
        {"no hardware asked for", false, nullptr, true, "the window asks for no hardware drawing"},
        {"GL told to draw in software", true, "1", true, "LIBGL_ALWAYS_SOFTWARE is set"},
        {"GL told not to", true, "0", true, std::nullopt},
        {"the variable empty", true, "", true, std::nullopt},
        {"no graphics device", true, nullptr, false, "no graphics device for an accelerated driver"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(softwareBeforeTrying(c.hardware, c.libglAlwaysSoftware, c.device), c.why) << c.name;
}

TEST(RendererChoice, AGraphicsDeviceIsADrmNodeOrNvidiasControlNode) {
    struct Case {
        const char* name;
        std::vector<const char*> nodes;
        bool device;
    };
    // Only entries directly in the dri folder count. The links case has that folder too, but with
    // nothing except a subfolder in it, so the folder alone proves nothing.
    const Case cases[] = {
        {"nothing", {}, false},
        {"a card", {"dri/card0"}, true},
        {"a render node", {"dri/renderD128"}, true},
        {"NVIDIA's control node", {"nvidiactl"}, true},
        {"only the folder's links", {"dri/by-path/x"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that a node made for one is not found by the next.
        TempDir devices("tarvex-devices");
        for (const char* node : c.nodes) {
            std::filesystem::path p = devices.path() / node;
            std::filesystem::create_directories(p.parent_path());
            // An ordinary file is enough, as the check goes by name. The temporary stream closes
            // at the end of the statement, so the file exists before the check.
            std::ofstream(p).put('\n');
        }
        EXPECT_EQ(hasGraphicsDevice(devices.path()), c.device);
    }
}

// SDL's dummy display has no GL: the window draws in software on its surface,
// whatever it asks for, and says so once.
TEST(RendererChoice, AWindowWithoutAcceleratedDrawingDrawsInSoftwareAndSaysWhy) {
    for (unsigned flags : {0x98u, 0x00u}) {
        SCOPED_TRACE(flags);
        // Must be in place before createWindow(), which writes the line being looked for.
        LogCapture log;
        SdlPlatform platform(SdlPlatform::Options{false, false});
        WindowRequest request;
        request.flags = flags;
        ASSERT_TRUE(platform.createWindow(request));
        SDL_RendererInfo info{};
        ASSERT_EQ(SDL_GetRendererInfo(SDL_GetRenderer(platform.window()), &info), 0);
        EXPECT_TRUE(info.flags & SDL_RENDERER_SOFTWARE);
        int said = 0;
        for (const std::string& line : log.lines())
            said += line.find("Drawing with SDL's software renderer on the window: ") != std::string::npos;
        EXPECT_EQ(said, 1) << (log.lines().empty() ? "" : log.lines().front());
        // Only a window without flags has a reason known beforehand; with the other flags it
        // depends on the machine, so just the common start of the line is checked.
        if (flags == 0) {
            EXPECT_TRUE(log.contains("the window asks for no hardware drawing"));
        }
    }
}

}  // namespace
}  // namespace tarvex::testing
