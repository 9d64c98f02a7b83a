#pragma once
// Which renderer draws the game's window. The accelerated one (GL) when the
// window asks for hardware drawing and a graphics device can run it; SDL's
// software renderer on the window surface otherwise: where GL would itself be a
// software rasteriser (Mesa's llvmpipe, softpipe or swrast), it costs ten times
// the processor time a frame, a slow start and the rasteriser's memory for the
// same picture.
//
// The choice is made in two steps: before any renderer is made, from what the
// machine shows (no graphics device, or GL told to draw in software), so a
// machine without one never loads GL at all; and after the accelerated renderer
// is made, from the GL renderer's own name.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex {

// Whether the device folder (normally /dev) holds a node of a graphics driver:
// a DRM card or render node (dri/card*, dri/renderD*) or NVIDIA's control node.
bool hasGraphicsDevice(const std::filesystem::path& devices = "/dev");

// Why the window is drawn in software before any renderer is tried, or nothing
// when the accelerated renderer is worth trying. `libglAlwaysSoftware` is the
// environment variable of that name (nothing when unset).
std::optional<std::string> softwareBeforeTrying(bool hardwareAsked, const char* libglAlwaysSoftware,
                                                bool graphicsDevice);

// Whether a GL renderer string names a software rasteriser.
bool isSoftwareRasteriser(std::string_view glRenderer);

// Why SDL did not make the renderer SDL_RENDER_DRIVER names (`named`): it is not
// one of SDL's renderers (`available`, compared without case, as SDL does), or
// it could not be made here. SDL then makes the first of its own that it can.
std::string namedRendererProblem(std::string_view named, const std::vector<std::string>& available);

}  // namespace tarvex
