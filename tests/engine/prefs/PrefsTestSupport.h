// Helpers for the preference store tests: a scratch directory per test and a
// second, independent SQLite connection to look at what really reached the file.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"

namespace sb::prefs::testing {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "seabed-prefs-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

inline std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A connection of its own to a database file, for checking and for building fixtures.
class RawDb {
 public:
  explicit RawDb(const fs::path& file, bool readOnly = false) {
    sqlite3* raw = nullptr;
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errstr(rc);
  }
  // Runs fixed SQL written by the test itself.
  void exec(const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << (err ? err : "?");
      sqlite3_free(err);
    }
  }
  // The first column of every row of a query with one bound text parameter (or none).
  std::vector<std::optional<std::string>> column(const std::string& sql,
                                                 const std::optional<std::string>& arg = {}) {
    std::vector<std::optional<std::string>> out;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_.get());
      return out;
    }
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    if (arg) sqlite3_bind_text64(raw, 1, arg->data(), arg->size(), SQLITE_STATIC, SQLITE_UTF8);
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
      if (text)
        out.emplace_back(std::string(text, static_cast<size_t>(sqlite3_column_bytes(raw, 0))));
      else
        out.emplace_back(std::nullopt);
    }
    if (rc != SQLITE_DONE) ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_.get());
    return out;
  }
  std::optional<std::string> scalar(const std::string& sql,
                                    const std::optional<std::string>& arg = {}) {
    auto rows = column(sql, arg);
    return rows.empty() ? std::nullopt : rows.front();
  }

 private:
  struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
  };
  std::unique_ptr<sqlite3, Closer> db_;
};

// What the file holds for a key, read by a separate connection: nothing when absent.
inline std::optional<std::string> onDisk(const fs::path& file, const std::string& key) {
  RawDb db(file, true);
  return db.scalar("SELECT coalesce(ival, sval) FROM prefs WHERE key = ?1", key);
}

// Each test gets a fresh directory with the store open in it.
class PrefsFixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(open(dir_.path())); }
  void TearDown() override { close(); }
  fs::path dbFile() const { return dir_.path() / "prefs.db"; }
  void reopen() {
    close();
    ASSERT_TRUE(open(dir_.path()));
  }

  TempDir dir_;
};

}  // namespace sb::prefs::testing
