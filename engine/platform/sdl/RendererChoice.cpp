/*
 * Answers three separate questions for the choice of renderer: one test looks into the device
 * folder, one weighs the window's request, the environment and the device in that order, and one
 * searches the GL renderer's name.
 */
#include "engine/platform/sdl/RendererChoice.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace tarvex {

bool hasGraphicsDevice(const std::filesystem::path& devices) {
    std::error_code ec;
    if (std::filesystem::exists(devices / "nvidiactl", ec)) return true;
    // With the error code passed in, a missing dri folder gives an empty iteration instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(devices / "dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    return false;
}

std::optional<std::string> softwareBeforeTrying(bool hardwareAsked, const char* libglAlwaysSoftware,
                                                bool graphicsDevice) {
    if (!hardwareAsked) return "the window asks for no hardware drawing";
    // Unset, empty, "0" and "false" leave acceleration possible; another value, such as "1", means
    // software.
    if (libglAlwaysSoftware && *libglAlwaysSoftware && std::string_view(libglAlwaysSoftware) != "0" &&
        std::string_view(libglAlwaysSoftware) != "false")
        return "LIBGL_ALWAYS_SOFTWARE is set";
    if (!graphicsDevice) return "no graphics device for an accelerated driver";
    return std::nullopt;
}

bool isSoftwareRasteriser(std::string_view glRenderer) {
    std::string lower(glRenderer);
    // std::tolower needs a value in the range of unsigned char, and a plain char can be negative.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

}  // namespace tarvex
