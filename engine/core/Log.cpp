/*
 * Sends log lines to standard error, a file, and the captures and watches that exist at that
 * moment. logLine() and logError() both go through writeLine(), which delivers under one mutex, so
 * lines from several threads arrive whole and in one order. A LogCapture or ErrorWatch object
 * holds just an id; its lines sit in the shared state, where the constructor adds a list and the
 * destructor removes it.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <utility>

namespace sb {
namespace {

struct LogState {
  std::mutex mutex;
  bool toStderr = true;
  std::ofstream file;
  size_t nextCapture = 1;
  std::map<size_t, std::vector<std::string>> captures;
  std::map<size_t, std::vector<std::string>> errorWatches;
};

LogState& state() {
  static LogState s;
  return s;
}

void writeLine(const std::string& text, bool error) {
  // One call, one line: a line break inside (an exception text, a name from outside)
  // must not start a line of its own in the log.
  std::string line = text;
  for (char& ch : line)
    if (ch == '\n' || ch == '\r') ch = ' ';
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  if (error)
    for (auto& [id, lines] : s.errorWatches) lines.push_back(line);
  if (s.toStderr) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
  }
  if (s.file.is_open()) {
    s.file << line << '\n';
    // Flushed at once, so a crash soon after does not lose the line in the buffer.
    s.file.flush();
  }
  for (auto& [id, lines] : s.captures) lines.push_back(line);
}

}  // namespace

void logLine(const std::string& line) {
  writeLine(line, false);
}

void logError(const std::string& line) {
  writeLine(line, true);
}

void setLogFile(const std::filesystem::path& file) {
  bool failed = false;
  {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    if (!file.empty()) {
      s.file.open(file, std::ios::app);
      failed = !s.file.is_open();
    }
  }
  // Logged after the lock is released: logLine() takes the same mutex, which one thread must not
  // lock twice.
  if (failed) logLine("cannot open the log file " + file.string());
}

void setLogToStderr(bool on) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.toStderr = on;
}

LogCapture::LogCapture() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  id_ = s.nextCapture++;
  // Indexing adds the empty list, and writeLine() appends just to lists that exist, so capturing
  // starts here.
  s.captures[id_];
}

LogCapture::~LogCapture() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.captures.erase(id_);
}

std::vector<std::string> LogCapture::lines() const {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  return s.captures[id_];
}

bool LogCapture::contains(const std::string& fragment) const {
  return count(fragment) > 0;
}

bool LogCapture::has(const std::string& line) const {
  for (const auto& l : lines())
    if (l == line) return true;
  return false;
}

size_t LogCapture::count(const std::string& fragment) const {
  size_t n = 0;
  // Counts lines, not matches: a line with the fragment in it twice adds 1, and an empty fragment
  // matches each line.
  for (const auto& l : lines())
    if (l.find(fragment) != std::string::npos) ++n;
  return n;
}

void LogCapture::clear() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.captures[id_].clear();
}

ErrorWatch::ErrorWatch() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  id_ = s.nextCapture++;
  s.errorWatches[id_];
}

ErrorWatch::~ErrorWatch() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.errorWatches.erase(id_);
}

std::vector<std::string> ErrorWatch::take() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  // Read and emptied under one lock, so a line logged meanwhile on another thread is kept for the
  // next take.
  return std::exchange(s.errorWatches[id_], {});
}

}  // namespace sb
