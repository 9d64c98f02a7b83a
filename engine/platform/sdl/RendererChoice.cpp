/*
 * Judges from plain values whether the accelerated renderer is worth trying and words the reasons
 * for the log or the user. The device check feeds the decision made before any renderer exists;
 * the name check serves once a GL renderer can be asked what it is.
 */
#include "engine/platform/sdl/RendererChoice.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace tarvex {

bool hasGraphicsDevice(const std::filesystem::path& devices) {
    std::error_code ec;
    if (std::filesystem::exists(devices / "nvidiactl", ec)) return true;
    // With the error code passed in, a missing dri folder gives an empty loop instead of an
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
    // Unset, empty, "0" and "false" count as off. The comparison minds case, so "False" counts as
    // set.
    if (libglAlwaysSoftware && *libglAlwaysSoftware && std::string_view(libglAlwaysSoftware) != "0" &&
        std::string_view(libglAlwaysSoftware) != "false")
        return "LIBGL_ALWAYS_SOFTWARE is set";
    if (!graphicsDevice) return "no graphics device for an accelerated driver";
    return std::nullopt;
}

bool isSoftwareRasteriser(std::string_view glRenderer) {
    std::string lower(glRenderer);
    // The unsigned parameter matters: tolower is undefined for negative char values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

std::string namedRendererProblem(std::string_view named, const std::vector<std::string>& available) {
    auto same = [&](const std::string& name) {
        // Sizes are compared first because this form of std::equal reads as many characters from
        // the second range as the first one has.
        return name.size() == named.size() && std::equal(name.begin(), name.end(), named.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    };
    const std::string asks = "SDL_RENDER_DRIVER asks for \"" + std::string(named) + "\"";
    if (std::any_of(available.begin(), available.end(), same)) return asks + ", which could not be made";
    std::string list;
    for (const std::string& name : available) list += (list.empty() ? "" : ", ") + name;
    return asks + ", which is not one of SDL's renderers (" + (list.empty() ? "none" : list) + ")";
}

}  // namespace tarvex
