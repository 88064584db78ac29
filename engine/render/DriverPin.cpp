#include "engine/render/DriverPin.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <link.h>
#endif

namespace sb::render::detail {

#ifdef __EMSCRIPTEN__
// A page loads no GL driver of its own: the browser's WebGL stays.
std::set<std::string> loadedLibraries() {
  return {};
}
void pinLibrariesSince(const std::set<std::string>&) {}
#else

std::set<std::string> loadedLibraries() {
  std::set<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name && *info->dlpi_name)
          static_cast<std::set<std::string>*>(out)->insert(info->dlpi_name);
        return 0;
      },
      &names);
  return names;
}

void pinLibrariesSince(const std::set<std::string>& before) {
  for (const std::string& name : loadedLibraries()) {
    if (before.count(name)) continue;
    // RTLD_NOLOAD: only a library already loaded; NODELETE: never unmapped. The
    // handle is an extra reference that is deliberately kept.
    dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  }
}

#endif
}  // namespace sb::render::detail
