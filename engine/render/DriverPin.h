// Internal to engine/render: keeps the GL driver loaded until the process exits.
//
// The driver (Mesa's EGL and rasteriser libraries) is loaded when the first display
// is opened and unloaded again when the last one closes or at exit. Unloaded, the
// memory it still held at that moment has lost its owner, and the leak checker of
// the sanitizer build reports it as ours. Pinned, its globals stay mapped, that
// memory stays reachable, and a leak report always means a leak of the game's own.
#pragma once

#include <set>
#include <string>

namespace sb::render::detail {

// The shared objects loaded now, by file name.
std::set<std::string> loadedLibraries();
// Pins every shared object loaded since `before` so it is never unloaded.
void pinLibrariesSince(const std::set<std::string>& before);

}  // namespace sb::render::detail
