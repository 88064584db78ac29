// Internal to engine/prefs: the SQLite file behind the preference store.
//
// Layout: one table, prefs(key TEXT PRIMARY KEY, kind INTEGER, ival INTEGER, sval TEXT).
// kind 0 is an integer held in ival, kind 1 is a text held in sval. A key holds one
// kind at a time. Every statement uses bound parameters; no key or value ever
// becomes part of SQL text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace sb::prefs::detail {

struct Value {
  enum class Kind : int { Int = 0, Text = 1 };
  Kind kind = Kind::Int;
  int32_t i = 0;
  std::string s;
  bool operator==(const Value&) const = default;
};

using Entries = std::unordered_map<std::string, Value>;

// What one commit writes: optionally wipe everything first, then these rows, then
// these additions to integers (made on the value the file holds at that moment,
// inside the same transaction, so another program's additions are kept). A key is
// in `rows` or in `adds`, never both.
struct Batch {
  bool clearFirst = false;
  std::vector<std::pair<std::string, Value>> rows;
  std::vector<std::pair<std::string, int64_t>> adds;
  bool empty() const { return !clearFirst && rows.empty() && adds.empty(); }
};

// The sums the additions of a batch came to in the file, in the order of `adds`.
using Sums = std::vector<int32_t>;

// `value` + `change`, held to the 32-bit range instead of wrapping round.
int32_t addSaturated(int32_t value, int64_t change);

struct OpenedFile;

class PrefsFile {
 public:
  enum class Status {
    Ok,           // opened, checked and loaded
    Corrupt,      // the file is damaged or not a store of ours; it may be moved aside
    ReadOnly,     // loaded, but nothing can be written back
    Unavailable,  // could not be used for a reason that says nothing about the file
  };

  // Reads every row of `file` that can still be read, its write-ahead log applied,
  // without taking locks or writing anything beside it: the file and its journals
  // are copied to a scratch folder and read there. For a store that cannot be
  // opened the normal way, and for a damaged one before it is moved aside (rows
  // past the damage are lost, the ones before it are kept). False when nothing
  // could be read; `note` then says why, or says that the log could not be read.
  static bool readSnapshot(const std::filesystem::path& file, Entries& entries, size_t& skipped,
                           std::string& note);

  // Opens or creates the store at `file`, checks it and loads every row.
  static OpenedFile open(const std::filesystem::path& file);

  // Renames `file` (and its journal files) to `file`.corrupt-<n>, the first free n
  // from 1. Returns the new path, or nothing with `error` set.
  static std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file,
                                                        std::string& error);

  // Writes the batch in one transaction, waiting up to `waitMs` for another
  // program's write lock (0: one try). On failure nothing is changed.
  bool write(const Batch& batch, int waitMs, Sums& sums, std::string& error);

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
