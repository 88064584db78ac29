#include "engine/prefs/PrefsFile.h"

#include <sqlite3.h>

#include <stdlib.h>

#include <algorithm>
#include <limits>
#include <system_error>

namespace sb::prefs::detail {
namespace {

namespace fs = std::filesystem;

// How long opening waits for another connection's lock before giving up (the
// caller tries again for a while). Commits say for themselves how long they wait.
constexpr int kBusyTimeoutMs = 250;

// A file shorter than the header SQLite writes first is no store, though SQLite
// would take it for an empty one and write over it.
constexpr std::uintmax_t kHeaderBytes = 100;

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// A failed SQLite call, with its result code.
struct SqlError {
  int rc;
  std::string message;
};
// The file opened but is not a store we can use.
struct BadFile {
  std::string reason;
};

[[noreturn]] void fail(sqlite3* db, int rc) {
  throw SqlError{rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
}

void check(sqlite3* db, int rc) {
  if (rc != SQLITE_OK) fail(db, rc);
}

Stmt prepare(sqlite3* db, const char* sql, unsigned flags = 0) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v3(db, sql, -1, flags, &raw, nullptr);
  Stmt stmt(raw);
  check(db, rc);
  return stmt;
}

// Steps once: true while a row is ready, false when done.
bool step(sqlite3* db, sqlite3_stmt* stmt) {
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  fail(db, rc);
}

// Runs a statement that returns no rows of interest, then readies it for the next run.
void runOnce(sqlite3* db, sqlite3_stmt* stmt) {
  while (step(db, stmt)) {
  }
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
}

void exec(sqlite3* db, const char* sql) {
  Stmt stmt = prepare(db, sql);
  runOnce(db, stmt.get());
}

std::string columnText(sqlite3_stmt* stmt, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
  if (!text) return {};
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, col)));
}

void bindText(sqlite3* db, sqlite3_stmt* stmt, int index, const std::string& text) {
  // SQLITE_STATIC: the caller keeps the string alive until the statement has run.
  check(db, sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8));
}

// Anything at the path, even a dangling link.
bool present(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

fs::path withSuffix(const fs::path& p, const std::string& suffix) {
  fs::path out = p;
  out += suffix;
  return out;
}

// Only these say the file itself is damaged. Every other error (a lock, a full
// disk, a file or journal that cannot be opened or read, a read-only place) says
// nothing about the contents, and the file must stay where it is.
bool isDamage(int rc) {
  return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

bool isBusy(int rc) {
  return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

void checkIntegrity(sqlite3* db) {
  Stmt stmt = prepare(db, "PRAGMA integrity_check");
  std::string first;
  int rows = 0;
  while (step(db, stmt.get())) {
    if (rows++ == 0) first = columnText(stmt.get(), 0);
  }
  if (rows != 1 || first != "ok") throw BadFile{"integrity check failed: " + first};
}

struct Column {
  const char* name;
  const char* type;
  int pk;
};
constexpr Column kColumns[] = {
    {"key", "TEXT", 1}, {"kind", "INTEGER", 0}, {"ival", "INTEGER", 0}, {"sval", "TEXT", 0}};
constexpr int kColumnCount = sizeof(kColumns) / sizeof(kColumns[0]);

// True when the prefs table is there with our columns, false when the database is
// empty. Anything else is not our file.
bool hasPrefsTable(sqlite3* db) {
  Stmt info = prepare(db, "PRAGMA table_info(prefs)");
  int n = 0;
  bool shaped = true;
  while (step(db, info.get())) {
    if (n < kColumnCount) {
      const Column& want = kColumns[n];
      shaped = shaped && columnText(info.get(), 1) == want.name &&
               sqlite3_stricmp(columnText(info.get(), 2).c_str(), want.type) == 0 &&
               sqlite3_column_int(info.get(), 5) == want.pk;
    }
    ++n;
  }
  if (n > 0) {
    if (!shaped || n != kColumnCount) throw BadFile{"its prefs table has the wrong columns"};
    return true;
  }
  Stmt count = prepare(db, "SELECT count(*) FROM sqlite_master");
  if (step(db, count.get()) && sqlite3_column_int64(count.get(), 0) != 0)
    throw BadFile{"it holds other tables and no prefs table"};
  return false;
}

// Reads every row; rows that hold no valid value are counted and left alone.
void load(sqlite3* db, Entries& entries, size_t& skipped) {
  Stmt q = prepare(db, "SELECT key, kind, ival, sval FROM prefs");
  sqlite3_stmt* s = q.get();
  while (step(db, s)) {
    if (sqlite3_column_type(s, 0) != SQLITE_TEXT || sqlite3_column_type(s, 1) != SQLITE_INTEGER) {
      ++skipped;
      continue;
    }
    const sqlite3_int64 kind = sqlite3_column_int64(s, 1);
    Value v;
    if (kind == static_cast<int>(Value::Kind::Int) && sqlite3_column_type(s, 2) == SQLITE_INTEGER) {
      const sqlite3_int64 i = sqlite3_column_int64(s, 2);
      if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) {
        ++skipped;
        continue;
      }
      v.kind = Value::Kind::Int;
      v.i = static_cast<int32_t>(i);
    } else if (kind == static_cast<int>(Value::Kind::Text) &&
               sqlite3_column_type(s, 3) == SQLITE_TEXT) {
      v.kind = Value::Kind::Text;
      v.s = columnText(s, 3);
    } else {
      ++skipped;
      continue;
    }
    entries.insert_or_assign(columnText(s, 0), std::move(v));
  }
}

// Why `file` cannot be a store before SQLite is asked (which would follow a
// dangling link and create its target, block on a pipe, or write over a file too
// short to be one), or empty when it may be opened. `damaged` says whether the
// reason is damage (the file may be moved aside) or only in the way.
std::string unusable(const fs::path& file, bool& damaged) {
  std::error_code ec;
  damaged = false;
  const fs::file_status link = fs::symlink_status(file, ec);
  if (link.type() == fs::file_type::not_found) return {};
  const fs::file_status target = fs::status(file, ec);
  if (fs::is_symlink(link) && target.type() == fs::file_type::not_found)
    return "it is a link to " + fs::read_symlink(file, ec).string() + ", which does not exist";
  if (target.type() == fs::file_type::directory) return {};  // SQLite says why
  if (target.type() != fs::file_type::regular) return "it is not a regular file";
  const std::uintmax_t size = fs::file_size(file, ec);
  if (!ec && size > 0 && size < kHeaderBytes) {
    damaged = true;
    return "it is only " + std::to_string(size) + " byte(s) long";
  }
  return {};
}

// A folder of its own under the temporary directory, removed with everything in it.
class Scratch {
 public:
  Scratch() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "seabed-prefs-read-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~Scratch() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

bool copyRegular(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  return fs::is_regular_file(from, ec) &&
         fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec) && !ec;
}

}  // namespace

int32_t addSaturated(int32_t value, int64_t change) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{value} + change,
                                                  std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

struct PrefsFile::Impl {
  Db db;  // declared first so the statements are finalized before it closes
  Stmt upsert;
  Stmt clear;
  Stmt current;  // the integer a key holds, for additions
};

PrefsFile::PrefsFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PrefsFile::PrefsFile(PrefsFile&&) noexcept = default;
PrefsFile& PrefsFile::operator=(PrefsFile&&) noexcept = default;
PrefsFile::~PrefsFile() = default;

OpenedFile PrefsFile::open(const fs::path& file) {
  OpenedFile out;
  const bool existed = present(file);
  bool damaged = false;
  out.reason = unusable(file, damaged);
  if (!out.reason.empty()) {
    out.status = damaged ? Status::Corrupt : Status::Unavailable;
    return out;
  }
  sqlite3* raw = nullptr;
  const int rc =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto impl = std::make_unique<Impl>();
  impl->db.reset(raw);
  sqlite3* db = raw;
  try {
    check(db, rc);
    // Until the file has proved sound, closing must not fold the write-ahead log
    // into it and delete it: a file moved aside keeps its log beside it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    checkIntegrity(db);
    if (sqlite3_db_readonly(db, "main") == 1) {
      // Keep what it holds for this run; nothing can be written back.
      if (hasPrefsTable(db)) load(db, out.entries, out.skippedRows);
      out.status = Status::ReadOnly;
      out.reason = "the file is read-only";
      return out;
    }
    // Looked at and made under the write lock: another copy of the game starting
    // at the same moment must not see a table half made, or make it twice.
    exec(db, "BEGIN IMMEDIATE");
    if (!hasPrefsTable(db)) {
      exec(db,
           "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, "
           "ival INTEGER, sval TEXT)");
    }
    exec(db, "COMMIT");
    // Write-ahead log: one sync per commit. Where the file system cannot do it the
    // store stays in the default journal mode, which is just as safe. In a page the
    // store's folder is copied to the browser's IndexedDB after each commit: one
    // file with no log beside it is what that copy keeps whole.
#ifndef __EMSCRIPTEN__
    try {
      exec(db, "PRAGMA journal_mode=WAL");
    } catch (const SqlError&) {
    }
#endif
    exec(db, "PRAGMA synchronous=FULL");
    load(db, out.entries, out.skippedRows);
    impl->upsert =
        prepare(db, "INSERT OR REPLACE INTO prefs(key, kind, ival, sval) VALUES(?1, ?2, ?3, ?4)",
                SQLITE_PREPARE_PERSISTENT);
    impl->clear = prepare(db, "DELETE FROM prefs", SQLITE_PREPARE_PERSISTENT);
    impl->current =
        prepare(db, "SELECT kind, ival FROM prefs WHERE key = ?1", SQLITE_PREPARE_PERSISTENT);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  } catch (const SqlError& e) {
    out.status = existed && isDamage(e.rc) ? Status::Corrupt : Status::Unavailable;
    out.busy = isBusy(e.rc);
    out.reason = e.message;
    out.entries.clear();
    out.skippedRows = 0;
    return out;
  } catch (const BadFile& e) {
    out.status = Status::Corrupt;
    out.reason = e.reason;
    out.entries.clear();
    out.skippedRows = 0;
    return out;
  }
  out.status = Status::Ok;
  out.file.emplace(PrefsFile(std::move(impl)));
  return out;
}

bool PrefsFile::readSnapshot(const fs::path& file, Entries& entries, size_t& skipped,
                             std::string& note) {
  Scratch scratch;
  const fs::path copy = scratch.path() / "prefs.db";
  if (scratch.path().empty() || !copyRegular(file, copy)) {
    note = "it could not be read";
    return false;
  }
  // The journals hold the latest commits (a log) or undo a half-made one (a
  // rollback journal): the copy is opened with them, as the file would be.
  bool journalsRead = true;
  for (const char* j : {"-wal", "-journal"})
    if (present(withSuffix(file, j)))
      journalsRead = copyRegular(withSuffix(file, j), withSuffix(copy, j)) && journalsRead;
  if (!journalsRead) note = "its journal could not be read, so the latest changes may be missing";
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(copy.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  Db db(raw);
  Entries read;
  size_t bad = 0;
  try {
    check(db.get(), rc);
    sqlite3_extended_result_codes(db.get(), 1);
    if (hasPrefsTable(db.get())) load(db.get(), read, bad);
  } catch (const SqlError&) {
    // Damage part-way through the table: what was read before it is kept.
    if (read.empty()) {
      if (note.empty()) note = "none of it could be read";
      return false;
    }
  } catch (const BadFile& e) {
    note = e.reason;
    return false;
  }
  entries = std::move(read);
  skipped = bad;
  return true;
}

namespace {

// The integer `key` holds in the file, 0 when absent or a text.
int32_t storedInt(sqlite3* db, sqlite3_stmt* current, const std::string& key) {
  bindText(db, current, 1, key);
  int64_t value = 0;
  if (step(db, current) && sqlite3_column_int64(current, 0) == static_cast<int>(Value::Kind::Int))
    value = sqlite3_column_int64(current, 1);
  sqlite3_reset(current);
  sqlite3_clear_bindings(current);
  return addSaturated(0, value);
}

void bindRow(sqlite3* db, sqlite3_stmt* s, const std::string& key, const Value& value) {
  bindText(db, s, 1, key);
  check(db, sqlite3_bind_int(s, 2, static_cast<int>(value.kind)));
  if (value.kind == Value::Kind::Int) {
    check(db, sqlite3_bind_int(s, 3, value.i));
    check(db, sqlite3_bind_null(s, 4));
  } else {
    check(db, sqlite3_bind_null(s, 3));
    bindText(db, s, 4, value.s);
  }
}

}  // namespace

bool PrefsFile::write(const Batch& batch, int waitMs, Sums& sums, std::string& error) {
  sqlite3* db = impl_->db.get();
  sqlite3_busy_timeout(db, std::max(0, waitMs));
  try {
    exec(db, "BEGIN IMMEDIATE");
  } catch (const SqlError& e) {
    error = e.message;
    return false;
  }
  Sums made;
  try {
    if (batch.clearFirst) runOnce(db, impl_->clear.get());
    sqlite3_stmt* s = impl_->upsert.get();
    for (const auto& [key, value] : batch.rows) {
      bindRow(db, s, key, value);
      runOnce(db, s);
    }
    // Read and written under the one write lock: nobody else's addition between.
    for (const auto& [key, change] : batch.adds) {
      const Value sum{
          Value::Kind::Int, addSaturated(storedInt(db, impl_->current.get(), key), change), {}};
      bindRow(db, s, key, sum);
      runOnce(db, s);
      made.push_back(sum.i);
    }
    exec(db, "COMMIT");
    sums = std::move(made);
    return true;
  } catch (const SqlError& e) {
    error = e.message;
    sqlite3_reset(impl_->upsert.get());
    sqlite3_clear_bindings(impl_->upsert.get());
    sqlite3_reset(impl_->clear.get());
    sqlite3_reset(impl_->current.get());
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
}

std::optional<fs::path> PrefsFile::moveAside(const fs::path& file, std::string& error) {
  static const char* const kJournals[] = {"-wal", "-journal"};
  fs::path target;
  for (unsigned n = 1;; ++n) {
    if (n > 100000) {
      error = "no free name next to it";
      return std::nullopt;
    }
    target = withSuffix(file, ".corrupt-" + std::to_string(n));
    bool taken = present(target);
    for (const char* j : kJournals) taken = taken || present(withSuffix(target, j));
    if (!taken) break;
  }
  std::error_code ec;
  fs::rename(file, target, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  // The journals belong to the old file and go with it: left here, SQLite would
  // replay them into the fresh store.
  for (const char* j : kJournals) {
    const fs::path journal = withSuffix(file, j);
    if (!present(journal)) continue;
    fs::rename(journal, withSuffix(target, j), ec);
    if (ec) fs::remove(journal, ec);
    if (ec) {
      error = "moved it to " + target.string() + " but could not move " + journal.string() + ": " +
              ec.message();
      return std::nullopt;
    }
  }
  // The shared-memory index is rebuilt from the log on demand.
  fs::remove(withSuffix(file, "-shm"), ec);
  return target;
}

}  // namespace sb::prefs::detail
