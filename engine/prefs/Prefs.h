// The preference store: integers and text by key, kept in SQLite.
//
// Reads are served from memory; a write is visible to every later read at once.
// Writes are made durable at the end of the frame in which they were made
// (the engine calls commitFrame()), or at once by flush(). All calls are safe from
// any thread. While another program holds the file locked, the end of a frame
// does not wait: what is pending is tried again with the next frame, and close()
// waits a bounded time for it (one line if it still cannot be written).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sb::prefs {

// Opens (or creates) the store at dir/prefs.db. Only a damaged file (or one that is
// not a store of ours, or too short to be one) is moved aside to
// prefs.db.corrupt-<n>, with one log line naming where, and a fresh store started
// with every value that could still be read from it. A read-only file, or one that
// cannot be opened for any other reason (locked past a short retry, an unreadable
// journal beside it, a link to nothing, not a regular file), stays where it is: the
// run plays on what it holds (its write-ahead log applied), in memory, and one line
// says why. Returns whether the store holds the file's contents (false: an
// empty store in memory). Reopening closes the previous store.
bool open(const std::filesystem::path& dir);
// Closes the store, writing anything pending first.
void close();
// In-memory only (tests); nothing is written to disk.
void openInMemory();
// The file the store lives in (empty for in-memory).
std::filesystem::path filePath();

// Absent integer reads 0, absent text reads "". A key holds one kind at a time:
// writing an integer to a text key (or a text to an integer key) replaces it, and
// reading the other kind gives that kind's default. hasKey is true for either kind.
int32_t getInt(const std::string& key);
std::string getString(const std::string& key);
bool hasKey(const std::string& key);
void setInt(const std::string& key, int32_t value);
void setString(const std::string& key, const std::string& value);
// Adds `change` to the integer under `key` (absent or text: 0), holding the sum to
// the 32-bit range, and returns the new value. The addition is made again on what
// the file holds when it is written, inside the write's transaction, so another
// copy of the game on the same folder keeps what it added too (coins paid or
// spent in both add up). A key set in the same frame is written whole.
int32_t addInt(const std::string& key, int64_t change);
// While one lives, no commit (from any thread) takes the writes made so far: the
// writes of a screen's one change to several keys (an unlock's lock key and its
// price) reach the file together or not at all. Held briefly, on one thread; do
// not flush or close while holding one.
class Together {
 public:
  Together();
  ~Together();
  Together(const Together&) = delete;
  Together& operator=(const Together&) = delete;
};
// One stored key and its value, for tools that copy or fingerprint the store.
struct Entry {
  std::string key;
  bool isText = false;
  int32_t value = 0;  // when !isText
  std::string text;   // when isText
};
// Every key, sorted by key.
std::vector<Entry> entries();
// Removes every key (scenario `prefs clear`), durable at once.
void deleteAll();
// Makes every write so far durable now (waiting a moment for a locked file).
void flush();
// Called by the engine at the end of every frame: writes what changed this frame,
// unless the file is locked (then it stays pending for the next frame).
void commitFrame();

// The default data directory: $XDG_DATA_HOME/seabed, else ~/.local/share/seabed.
std::filesystem::path defaultDataDir();

}  // namespace sb::prefs
