#include "engine/scenario/ScreenshotFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace sb::scenario::detail {
namespace {

namespace fs = std::filesystem;

bool endsInPng(const std::string& name) {
  if (name.size() < 5) return false;
  std::string ext = name.substr(name.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".png";
}

bool below(const fs::path& p) {
  if (p.is_absolute()) return false;
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

}  // namespace

std::string ScreenshotFiles::take(const std::string& name,
                                  const std::function<bool(const fs::path&)>& write) {
  if (!endsInPng(name) || fs::path(name).filename().string().size() < 5)
    return "a screenshot is a file whose name ends in .png";
  const fs::path file(name);
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  std::error_code ec;
  if (below(file)) fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) return "no folder " + folder.string() + " to write it in";
  const fs::path key = fs::absolute(file, ec).lexically_normal();
  const bool ours = made_.count(key) > 0;
  if (!ours && fs::symlink_status(file, ec).type() != fs::file_type::not_found)
    return file.string() + " is there already and this run did not make it: not overwritten";

  // The image goes to a file of its own first, made new here (never through a
  // link), then takes the name: linked in where nothing is, or renamed over the
  // run's own earlier image (a rename replaces a link, it does not follow it).
  fs::path tmp = folder / ("." + file.stem().string() + "." + std::to_string(::getpid()) + ".png");
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot write in " + folder.string() + ": " + std::strerror(errno);
  ::close(fd);
  if (!write(tmp)) {
    fs::remove(tmp, ec);
    return "the image could not be written";
  }
  const int placed = ours ? ::rename(tmp.c_str(), file.c_str()) : ::link(tmp.c_str(), file.c_str());
  const int err = errno;
  if (!ours) fs::remove(tmp, ec);
  if (placed != 0) {
    fs::remove(tmp, ec);
    return err == EEXIST
               ? file.string() + " is there already and this run did not make it: not overwritten"
               : "cannot write " + file.string() + ": " + std::strerror(err);
  }
  made_.insert(key);
  return {};
}

}  // namespace sb::scenario::detail
