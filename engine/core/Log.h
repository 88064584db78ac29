// The engine log: single plain lines to standard error, and to a file when one is
// set (--log FILE). Tests capture lines with LogCapture.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sb {

// Writes one line (no trailing newline needed). Safe from any thread.
void logLine(const std::string& line);

// Writes one error line: a fault of the game's code or content that the frame
// survives (an exception in a hook or posted work, an unknown operation, a button
// wired to nothing, an unknown scene). Logged like any line; error watches see it
// too, so a scenario run fails on it.
void logError(const std::string& line);

// Also append every line to this file from now on (empty path: stop).
void setLogFile(const std::filesystem::path& file);
// Silence standard error (tests, benchmarks); lines still reach captures and the file.
void setLogToStderr(bool on);

// Every line written since the capture was made, in order. Captures nest.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const;
  bool contains(const std::string& fragment) const;  // some line contains fragment
  bool has(const std::string& line) const;           // some line equals line
  size_t count(const std::string& fragment) const;   // lines containing fragment
  void clear();

 private:
  size_t id_;
};

// Every error line (logError) written since the watch was made or last taken.
class ErrorWatch {
 public:
  ErrorWatch();
  ~ErrorWatch();
  ErrorWatch(const ErrorWatch&) = delete;
  ErrorWatch& operator=(const ErrorWatch&) = delete;

  std::vector<std::string> take();  // the lines so far; the watch starts empty again

 private:
  size_t id_;
};

}  // namespace sb
