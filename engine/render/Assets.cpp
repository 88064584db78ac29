// Finding the asset folder at run time, so a build runs from its build tree, from
// the source tree it came from, and installed anywhere.
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/render/Render.h"

namespace sb::render {
namespace {

namespace fs = std::filesystem;

bool holdsAssets(const fs::path& dir) {
  std::error_code ec;
  return fs::is_directory(dir / "shaders", ec);
}

fs::path executableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

}  // namespace

fs::path findAssets(const fs::path& exeDir) {
  if (!exeDir.empty()) {
    if (holdsAssets(exeDir / "assets")) return exeDir / "assets";
    // A build tree inside (or beside) its source tree: build/dev/app/seabed.
    std::error_code ec;
    for (fs::path up = exeDir; !up.empty(); up = up.parent_path()) {
      if (fs::exists(up / "CMakeLists.txt", ec) && holdsAssets(up / "assets")) return up / "assets";
      if (up == up.parent_path()) break;
    }
    const fs::path installed = exeDir.parent_path() / "share" / "seabed" / "assets";
    if (holdsAssets(installed)) return installed;
  }
  return "assets";
}

fs::path assetsDir() {
  if (const char* env = std::getenv("SEABED_ASSETS"); env && *env) return env;
  static const fs::path found = findAssets(executableDir());
  return found;
}

}  // namespace sb::render
