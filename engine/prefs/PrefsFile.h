// Internal to engine/prefs: the SQLite file behind the preference store.
//
// Layout: the keys in prefs(key TEXT PRIMARY KEY, kind INTEGER, ival INTEGER, sval
// TEXT). kind 0 is an integer held in ival, kind 1 is a text held in sval. A key
// holds one kind at a time. Record tables beside it (made on their first write)
// are <name>(key TEXT PRIMARY KEY, version INTEGER, value INTEGER, data BLOB).
// Every statement uses bound parameters; no key or value ever becomes part of SQL
// text, and a table name only after validTableName() has passed it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/prefs/Prefs.h"

namespace sb::prefs::detail {

struct Value {
  enum class Kind : int { Int = 0, Text = 1 };
  Kind kind = Kind::Int;
  int32_t i = 0;
  std::string s;
  bool operator==(const Value&) const = default;
};

using Entries = std::unordered_map<std::string, Value>;

struct RecordRow {
  std::string table;
  std::string key;
  Record record;
};

// What one commit writes: optionally wipe everything first (the keys and every
// record table), then these rows and records.
struct Batch {
  bool clearFirst = false;
  std::vector<std::pair<std::string, Value>> rows;
  std::vector<RecordRow> records;
  bool empty() const { return !clearFirst && rows.empty() && records.empty(); }
};

struct OpenedFile;

class PrefsFile {
 public:
  enum class Status {
    Ok,           // opened, checked and loaded
    Corrupt,      // the file is damaged or not a store of ours; it may be moved aside
    ReadOnly,     // loaded, but nothing can be written back
    Unavailable,  // could not be used for a reason that says nothing about the file
  };

  // Reads every row of `file` as it stands on disk, without locks, journals or
  // writing anything (for a store that cannot be opened the normal way). False
  // when even that fails.
  static bool readSnapshot(const std::filesystem::path& file, Entries& entries, size_t& skipped);

  // Opens or creates the store at `file`, checks it and loads every row.
  static OpenedFile open(const std::filesystem::path& file);

  // Renames `file` (and its journal files) to `file`.corrupt-<n>, the first free n
  // from 1. Returns the new path, or nothing with `error` set.
  static std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file,
                                                        std::string& error);

  // Writes the batch in one transaction. On failure nothing is changed. Records
  // of a table that is there in another shape are left out (the rest is written)
  // and named in `skipped`.
  bool write(const Batch& batch, std::string& error, std::string* skipped = nullptr);

  // Every row of a record table (none when it is not there). False, with `error`
  // set, when it cannot be read or is not a record table.
  bool readTable(const std::string& table, std::vector<std::pair<std::string, Record>>& rows,
                 std::string& error);

  PrefsFile(PrefsFile&&) noexcept;
  PrefsFile& operator=(PrefsFile&&) noexcept;
  ~PrefsFile();

 private:
  struct Impl;
  explicit PrefsFile(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

struct OpenedFile {
  PrefsFile::Status status = PrefsFile::Status::Unavailable;
  std::string reason;  // why it is not Ok
  bool busy = false;   // Unavailable because another program holds the file locked
  std::optional<PrefsFile> file;
  Entries entries;         // filled when Ok or ReadOnly
  size_t skippedRows = 0;  // rows of the right table that held no valid value
};

}  // namespace sb::prefs::detail
