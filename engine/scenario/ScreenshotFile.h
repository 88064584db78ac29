// Internal to engine/scenario: where a script's `screenshot FILE.png` may write.
//
// A script may come from anywhere (a recording made on another machine, one that
// was edited), so its screenshots write only what a screenshot should: a new
// ".png" file, or one this run wrote itself. Another file is never overwritten, a
// link at the file's place is never followed, and folders are made only below the
// working folder (a relative path without "..").
#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace sb::scenario::detail {

class ScreenshotFiles {
 public:
  // Writes the image to `name` through `write` (which writes a PNG to the path it
  // is given). Returns an empty string, or why nothing was written.
  std::string take(const std::string& name,
                   const std::function<bool(const std::filesystem::path&)>& write);

 private:
  std::set<std::filesystem::path> made_;  // what this run wrote, to write again
};

}  // namespace sb::scenario::detail
