#include "engine/prefs/Prefs.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsFile.h"

namespace sb::prefs {
namespace {

namespace fs = std::filesystem;
using detail::Batch;
using detail::Entries;
using detail::PrefsFile;
using detail::Value;

// How long a commit waits for another program's write lock. The end of a frame
// only tries (a locked file must not stall the game: what is pending waits for the
// next frame); an explicit flush, made off the frame or rarely, waits a moment; the
// last commit before the store closes waits longest, and says so if it fails.
constexpr int kFrameWaitMs = 0;
constexpr int kFlushWaitMs = 250;
constexpr int kCloseWaitMs = 2000;

// Three locks, always taken in this order: `fileLock` serialises everything that
// touches the file (commits, open, close, deleteAll); `togetherLock` is held by a
// Together while its writes are made, and by a commit while it takes what is
// pending; `dataLock` guards the in-memory map and is held only briefly, so reads
// never wait for the disk.
struct State {
  std::mutex fileLock;
  std::mutex togetherLock;
  std::optional<PrefsFile> file;
  bool writeFailing = false;  // a failed commit was logged; log again once it works

  std::mutex dataLock;
  Entries entries;
  std::unordered_set<std::string> dirty;          // keys set since the last commit
  std::unordered_map<std::string, int64_t> adds;  // additions since, to keys not in dirty
  bool clearPending = false;                      // deleteAll not yet written
  uint64_t clears = 0;                            // deleteAll calls so far
  fs::path path;

  // Writes whatever is still pending at exit. Silent: the log may already be gone.
  ~State() {
    std::lock_guard lock(fileLock);
    std::string error;
    commitLocked(kCloseWaitMs, error);
  }

  size_t pendingLocked() const { return dirty.size() + adds.size() + (clearPending ? 1 : 0); }

  // Caller holds dataLock: takes what is pending into a batch.
  Batch takeLocked() {
    Batch batch;
    batch.clearFirst = clearPending;
    batch.rows.reserve(dirty.size());
    for (const std::string& key : dirty) batch.rows.emplace_back(key, entries.at(key));
    batch.adds.assign(adds.begin(), adds.end());
    dirty.clear();
    adds.clear();
    clearPending = false;
    return batch;
  }

  // Caller holds dataLock. The file's sums become the values, with whatever was
  // added since on top; a key set or cleared since keeps its newer value.
  void settleLocked(const Batch& batch, const detail::Sums& sums, uint64_t clearsBefore) {
    if (clears != clearsBefore) return;
    for (size_t i = 0; i < batch.adds.size(); ++i) {
      const std::string& key = batch.adds[i].first;
      if (dirty.count(key)) continue;
      auto later = adds.find(key);
      entries[key] = Value{Value::Kind::Int,
                           detail::addSaturated(sums[i], later == adds.end() ? 0 : later->second),
                           {}};
    }
  }

  // Caller holds dataLock: a failed batch is pending again, but for what was set
  // or cleared since.
  void restoreLocked(const Batch& batch, uint64_t clearsBefore) {
    if (clears != clearsBefore) return;
    clearPending = clearPending || batch.clearFirst;
    for (const auto& row : batch.rows)
      if (entries.count(row.first)) dirty.insert(row.first);
    for (const auto& [key, change] : batch.adds)
      if (!dirty.count(key)) adds[key] += change;
  }

  // Caller holds fileLock. Writes what is pending, waiting up to waitMs for the
  // file's lock; false (with `error`) when it stays pending.
  bool commitLocked(int waitMs, std::string& error) {
    Batch batch;
    uint64_t clearsBefore = 0;
    {
      std::lock_guard together(togetherLock);
      std::lock_guard lock(dataLock);
      if (!file) {
        dirty.clear();
        adds.clear();
        clearPending = false;
        return true;
      }
      batch = takeLocked();
      clearsBefore = clears;
    }
    if (batch.empty()) return true;
    detail::Sums sums;
    const bool written = file->write(batch, waitMs, sums, error);
    std::lock_guard lock(dataLock);
    if (written)
      settleLocked(batch, sums, clearsBefore);
    else
      restoreLocked(batch, clearsBefore);
#ifdef __EMSCRIPTEN__
    // The page copies the store's folder to IndexedDB (app/web/seabed.html).
    if (written) EM_ASM(if (Module.seabedStoreWritten) Module.seabedStoreWritten(););
#endif
    return written;
  }

  // Caller holds fileLock. A commit during the run: one line when saving starts
  // failing (it is retried every frame) and one when it works again.
  void commitLogged(int waitMs) {
    std::string error;
    const bool written = commitLocked(waitMs, error);
    if (written && writeFailing) logLine("prefs: saving to " + path.string() + " works again");
    if (!written && !writeFailing)
      logLine("prefs: could not save to " + path.string() + " (" + error +
              "); changes are kept in memory and retried every frame");
    writeFailing = !written;
  }

  // Caller holds fileLock. Leaves an empty in-memory store.
  void closeLocked() {
    std::string error;
    if (!commitLocked(kCloseWaitMs, error)) {
      size_t lost = 0;
      {
        std::lock_guard lock(dataLock);
        lost = pendingLocked();
      }
      logLine("prefs: could not save " + std::to_string(lost) + " change(s) to " + path.string() +
              " before closing (" + error + "); they are lost");
    }
    file.reset();
    writeFailing = false;
    std::lock_guard lock(dataLock);
    entries.clear();
    dirty.clear();
    adds.clear();
    clearPending = false;
    path.clear();
  }

  // Caller holds fileLock; the store is closed.
  void install(std::optional<PrefsFile> f, Entries loaded, const fs::path& p) {
    file = std::move(f);
    std::lock_guard lock(dataLock);
    entries = std::move(loaded);
    path = file ? p : fs::path();
  }
};

State& state() {
  static State s;
  return s;
}

const char* const kInMemory = "; preferences are kept in memory only this run";

// Another program (a second copy of the game, a backup tool) may hold the file
// locked for a moment at start-up: try again for this long before giving up.
constexpr auto kLockedRetry = std::chrono::seconds(2);
constexpr auto kLockedPause = std::chrono::milliseconds(100);

detail::OpenedFile openWaitingForLocks(const fs::path& db) {
  const auto giveUp = std::chrono::steady_clock::now() + kLockedRetry;
  detail::OpenedFile opened = PrefsFile::open(db);
  while (opened.status == PrefsFile::Status::Unavailable && opened.busy &&
         std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(kLockedPause);
    opened = PrefsFile::open(db);
  }
  return opened;
}

void setValue(const std::string& key, Value v) {
  State& s = state();
  std::lock_guard lock(s.dataLock);
  auto [it, added] = s.entries.try_emplace(key);
  if (!added && it->second == v && !s.adds.count(key)) return;  // unchanged: nothing to write
  it->second = std::move(v);
  s.adds.erase(key);
  s.dirty.insert(key);
}

}  // namespace

Together::Together() {
  state().togetherLock.lock();
}

Together::~Together() {
  state().togetherLock.unlock();
}

std::vector<Entry> entries() {
  State& s = state();
  std::vector<Entry> out;
  {
    std::lock_guard lock(s.dataLock);
    out.reserve(s.entries.size());
    for (const auto& [key, v] : s.entries)
      out.push_back({key, v.kind == Value::Kind::Text, v.i, v.s});
  }
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return out;
}

namespace {

// A damaged file is moved aside, and what could still be read of it goes into the
// fresh store. False (with one line) when it cannot be moved.
bool replaceDamaged(const fs::path& db, detail::OpenedFile& opened) {
  const std::string why = opened.reason;
  Entries salvaged;
  size_t unreadable = 0;
  std::string note;
  PrefsFile::readSnapshot(db, salvaged, unreadable, note);
  std::string error;
  const auto moved = PrefsFile::moveAside(db, error);
  if (!moved) {
    logLine("prefs: " + db.string() + " is damaged (" + why + ") and could not be moved aside (" +
            error + ")" + kInMemory);
    return false;
  }
  opened = openWaitingForLocks(db);
  const size_t carried = salvaged.size();
  std::string saved;
  if (opened.status == PrefsFile::Status::Ok && carried > 0) {
    Batch batch;
    batch.rows.assign(salvaged.begin(), salvaged.end());
    detail::Sums sums;
    if (opened.file->write(batch, kFlushWaitMs, sums, error))
      opened.entries = std::move(salvaged);
    else
      saved = " (they could not be written to it: " + error + ")";
  }
  logLine("prefs: " + db.string() + " was damaged (" + why + "); moved it to " + moved->string() +
          " and started a fresh store" +
          (carried > 0
               ? " with the " + std::to_string(carried) + " value(s) it could still read" + saved
               : std::string()));
  return true;
}

}  // namespace

bool open(const fs::path& dir) {
  State& s = state();
  std::lock_guard lock(s.fileLock);
  s.closeLocked();
  const fs::path db = dir / "prefs.db";
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    logLine("prefs: cannot create " + dir.string() + " (" + ec.message() + ")" + kInMemory);
    return false;
  }
  detail::OpenedFile opened = openWaitingForLocks(db);
  if (opened.status == PrefsFile::Status::Corrupt && !replaceDamaged(db, opened)) return false;
  if (opened.status == PrefsFile::Status::Unavailable) {
    // Left where it is: what it holds is played on this run, as far as it reads.
    std::string note;
    const bool read = PrefsFile::readSnapshot(db, opened.entries, opened.skippedRows, note);
    logLine("prefs: cannot open " + db.string() + " (" + opened.reason + "); left it as it is" +
            (read ? " and playing on its contents" + (note.empty() ? "" : " (" + note + ")") +
                        "; changes are kept in memory only this run"
                  : kInMemory));
  } else if (opened.status == PrefsFile::Status::ReadOnly) {
    logLine("prefs: " + db.string() +
            " is read-only; playing on its contents, changes are kept in memory only this run");
  }
  if (opened.skippedRows > 0)
    logLine("prefs: ignored " + std::to_string(opened.skippedRows) + " malformed row(s) in " +
            db.string());
  if (opened.status != PrefsFile::Status::Ok) {
    const bool held = !opened.entries.empty();
    s.install(std::nullopt, std::move(opened.entries), db);
    return held || opened.status == PrefsFile::Status::ReadOnly;
  }
  s.install(std::move(opened.file), std::move(opened.entries), db);
  return true;
}

void close() {
  State& s = state();
  std::lock_guard lock(s.fileLock);
  s.closeLocked();
}

void openInMemory() {
  close();
}

fs::path filePath() {
  State& s = state();
  std::lock_guard lock(s.dataLock);
  return s.path;
}

int32_t getInt(const std::string& key) {
  State& s = state();
  std::lock_guard lock(s.dataLock);
  auto it = s.entries.find(key);
  return it != s.entries.end() && it->second.kind == Value::Kind::Int ? it->second.i : 0;
}

std::string getString(const std::string& key) {
  State& s = state();
  std::lock_guard lock(s.dataLock);
  auto it = s.entries.find(key);
  return it != s.entries.end() && it->second.kind == Value::Kind::Text ? it->second.s
                                                                       : std::string();
}

bool hasKey(const std::string& key) {
  State& s = state();
  std::lock_guard lock(s.dataLock);
  return s.entries.count(key) > 0;
}

void setInt(const std::string& key, int32_t value) {
  setValue(key, Value{Value::Kind::Int, value, {}});
}

void setString(const std::string& key, const std::string& value) {
  setValue(key, Value{Value::Kind::Text, 0, value});
}

int32_t addInt(const std::string& key, int64_t change) {
  State& s = state();
  std::lock_guard lock(s.dataLock);
  Value& v = s.entries[key];  // an absent key is an integer 0
  if (v.kind != Value::Kind::Int) v = Value{};
  v.i = detail::addSaturated(v.i, change);
  // A key already set this frame is written whole; otherwise the addition is made
  // again on what the file holds when it is written.
  if (!s.dirty.count(key)) s.adds[key] += change;
  return v.i;
}

void deleteAll() {
  State& s = state();
  std::lock_guard lock(s.fileLock);
  {
    std::lock_guard data(s.dataLock);
    s.entries.clear();
    s.dirty.clear();
    s.adds.clear();
    s.clearPending = true;
    ++s.clears;
  }
  s.commitLogged(kFlushWaitMs);
}

void flush() {
  State& s = state();
  std::lock_guard lock(s.fileLock);
  s.commitLogged(kFlushWaitMs);
}

void commitFrame() {
  // Another thread's flush may be waiting on the file: this frame's changes go
  // with it or with the next frame, and the frame does not wait.
  State& s = state();
  std::unique_lock lock(s.fileLock, std::try_to_lock);
  if (lock.owns_lock()) s.commitLogged(kFrameWaitMs);
}

fs::path defaultDataDir() {
  // Relative values are ignored, as the XDG base directory rules ask.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "seabed";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local/share/seabed";
  // No HOME: ask the user database.
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
      *found->pw_dir)
    return fs::path(found->pw_dir) / ".local/share/seabed";
  return fs::path("seabed-data");
}

}  // namespace sb::prefs
