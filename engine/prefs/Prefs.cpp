#include "engine/prefs/Prefs.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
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
using detail::RecordRow;
using detail::Value;

// Two locks: `fileLock` serialises everything that touches the file (commits,
// open, close, deleteAll) and is always taken first; `dataLock` guards the
// in-memory map and is held only briefly, so reads never wait for the disk.
struct State {
  std::mutex fileLock;
  std::optional<PrefsFile> file;
  bool writeFailing = false;  // a failed commit was logged; log again once it works

  std::mutex dataLock;
  Entries entries;
  std::unordered_set<std::string> dirty;  // keys changed since the last commit
  bool clearPending = false;              // deleteAll not yet written
  fs::path path;
  // Record tables read (or begun) this run, and the records changed since the
  // last commit, by table and key.
  std::map<std::string, std::map<std::string, Record>> tables;
  std::set<std::pair<std::string, std::string>> dirtyRecords;
  bool clearedTables = false;  // deleteAll ran: the file's tables are not read again

  // Writes whatever is still pending at exit. Silent: the log may already be gone.
  ~State() {
    std::lock_guard lock(fileLock);
    commitLocked(false);
  }

  // Caller holds fileLock.
  void commitLocked(bool log) {
    Batch batch;
    fs::path where;
    {
      std::lock_guard lock(dataLock);
      if (!file) {
        dirty.clear();
        clearPending = false;
        return;
      }
      batch.clearFirst = clearPending;
      batch.rows.reserve(dirty.size());
      for (const std::string& key : dirty) batch.rows.emplace_back(key, entries.at(key));
      for (const auto& [table, key] : dirtyRecords)
        batch.records.push_back({table, key, tables.at(table).at(key)});
      dirty.clear();
      dirtyRecords.clear();
      clearPending = false;
      where = path;
    }
    if (batch.empty()) return;
    std::string error, skipped;
    if (file->write(batch, error, &skipped)) {
      if (writeFailing && log) logLine("prefs: saving to " + where.string() + " works again");
      writeFailing = false;
      if (!skipped.empty() && log)
        logLine("prefs: " + where.string() + " has a table " + skipped +
                " that is not ours; its records are kept in memory only this run");
      return;
    }
    // Keep the changes pending; the next commit tries again.
    {
      std::lock_guard lock(dataLock);
      clearPending = clearPending || batch.clearFirst;
      for (const auto& row : batch.rows)
        if (entries.count(row.first)) dirty.insert(row.first);
      for (const RecordRow& r : batch.records)
        if (tables.count(r.table) && tables.at(r.table).count(r.key))
          dirtyRecords.insert({r.table, r.key});
    }
    if (!writeFailing && log)
      logLine("prefs: could not save to " + where.string() + " (" + error +
              "); changes are kept in memory and retried every frame");
    writeFailing = true;
  }

  // Caller holds fileLock. Leaves an empty in-memory store.
  void closeLocked() {
    commitLocked(true);
    file.reset();
    writeFailing = false;
    std::lock_guard lock(dataLock);
    entries.clear();
    dirty.clear();
    clearPending = false;
    path.clear();
    tables.clear();
    dirtyRecords.clear();
    clearedTables = false;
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
  if (!added && it->second == v) return;  // unchanged: nothing to write
  it->second = std::move(v);
  s.dirty.insert(key);
}

}  // namespace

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
  if (opened.status == PrefsFile::Status::Corrupt) {
    std::string error;
    const auto moved = PrefsFile::moveAside(db, error);
    if (!moved) {
      logLine("prefs: " + db.string() + " is damaged (" + opened.reason +
              ") and could not be moved aside (" + error + ")" + kInMemory);
      return false;
    }
    logLine("prefs: " + db.string() + " was damaged (" + opened.reason + "); moved it to " +
            moved->string() + " and started a fresh store");
    opened = openWaitingForLocks(db);
  }
  if (opened.status == PrefsFile::Status::Unavailable) {
    // Left where it is: what it holds is played on this run, as far as it reads.
    const bool read = PrefsFile::readSnapshot(db, opened.entries, opened.skippedRows);
    logLine("prefs: cannot open " + db.string() + " (" + opened.reason + "); left it as it is" +
            (read ? " and playing on its contents; changes are kept in memory only this run"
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

void deleteAll() {
  State& s = state();
  std::lock_guard lock(s.fileLock);
  {
    std::lock_guard data(s.dataLock);
    s.entries.clear();
    s.dirty.clear();
    s.clearPending = true;
    // Every table reads as empty from now on, whether it was read yet or not.
    s.tables.clear();
    s.dirtyRecords.clear();
    s.clearedTables = true;
  }
  s.commitLocked(true);
}

void flush() {
  State& s = state();
  std::lock_guard lock(s.fileLock);
  s.commitLocked(true);
}

void commitFrame() {
  flush();
}

bool validTableName(const std::string& table) {
  if (table.empty() || table.size() > 40 || table == "prefs") return false;
  if (table[0] < 'a' || table[0] > 'z') return false;
  for (char c : table)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

namespace {

// The table's records in memory, read from the file on first use. Caller holds
// fileLock and dataLock is free.
std::map<std::string, Record>& tableLocked(State& s, const std::string& table) {
  {
    std::lock_guard lock(s.dataLock);
    auto it = s.tables.find(table);
    if (it != s.tables.end()) return it->second;
  }
  std::vector<std::pair<std::string, Record>> rows;
  std::string error;
  bool readFile = false;
  fs::path where;
  {
    std::lock_guard lock(s.dataLock);
    readFile = s.file.has_value() && !s.clearedTables;
    where = s.path;
  }
  if (readFile && !s.file->readTable(table, rows, error))
    logLine("prefs: cannot read the table " + table + " of " + where.string() + " (" + error +
            "); it reads as empty this run");
  std::lock_guard lock(s.dataLock);
  auto& t = s.tables[table];
  for (auto& [key, record] : rows) t.emplace(key, std::move(record));
  return t;
}

bool checkTable(const std::string& table) {
  if (validTableName(table)) return true;
  logLine("prefs: \"" + table + "\" is not a record table's name");
  return false;
}

}  // namespace

std::optional<Record> getRecord(const std::string& table, const std::string& key) {
  if (!checkTable(table)) return std::nullopt;
  State& s = state();
  std::lock_guard lock(s.fileLock);
  auto& t = tableLocked(s, table);
  std::lock_guard data(s.dataLock);
  auto it = t.find(key);
  if (it == t.end()) return std::nullopt;
  return it->second;
}

void setRecord(const std::string& table, const std::string& key, Record record) {
  if (!checkTable(table)) return;
  State& s = state();
  std::lock_guard lock(s.fileLock);
  auto& t = tableLocked(s, table);
  std::lock_guard data(s.dataLock);
  auto [it, added] = t.try_emplace(key);
  if (!added && it->second == record) return;
  it->second = std::move(record);
  s.dirtyRecords.insert({table, key});
}

std::vector<std::string> recordKeys(const std::string& table) {
  if (!checkTable(table)) return {};
  State& s = state();
  std::lock_guard lock(s.fileLock);
  auto& t = tableLocked(s, table);
  std::lock_guard data(s.dataLock);
  std::vector<std::string> out;
  for (const auto& entry : t) out.push_back(entry.first);
  return out;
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
