#include "engine/store/KeyValueStore.h"

#include <SDL.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace qm {
namespace fs = std::filesystem;

struct KeyValueStore::Statements {
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* set = nullptr;
  sqlite3_stmt* has = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;

  ~Statements() {
    for (sqlite3_stmt* s : {get, set, has, remove, removeAll}) sqlite3_finalize(s);
  }
};

namespace {
// A busy or locked file belongs to another live process: it is not damaged and must not be
// moved aside.
bool IsContention(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool IsDamage(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Runs a pragma or statement that yields one text row and returns that text ("" on none).
int QueryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    out = text ? reinterpret_cast<const char*>(text) : "";
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    out.clear();
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return rc;
}

int32_t Saturate(double v) {
  if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);  // truncates toward zero
}

std::string AsideName(const std::string& path) {
  DateTime now = Clock::Now();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.Year(), now.Month(), now.Day(), now.Hour(),
                now.Minute(), now.Second());
  std::string base = path + ".damaged-" + stamp;
  std::string name = base;
  std::error_code ec;
  for (int n = 2; fs::exists(name, ec); ++n) name = base + "-" + std::to_string(n);
  return name;
}

std::mutex& DefaultMutex() {
  static std::mutex m;
  return m;
}
std::unique_ptr<KeyValueStore>& DefaultStore() {
  static std::unique_ptr<KeyValueStore> store;
  return store;
}
}  // namespace

KeyValueStore::KeyValueStore(std::string path) : filePath(std::move(path)) {
  std::lock_guard lock(mutex);
  if (!Open()) FallBackToMemory();
}

KeyValueStore::~KeyValueStore() {
  std::lock_guard lock(mutex);
  Close();
  if (lockFd >= 0) close(lockFd);
}

void KeyValueStore::Close() {
  statements.reset();
  if (db) sqlite3_close(db);
  db = nullptr;
}

bool KeyValueStore::Open() {
  std::error_code ec;
  fs::path parent = fs::path(filePath).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  // SQLite would let two games write one save in turns, each undoing the other's progress: the
  // second to start gets a copy to play with instead. A folder where no lock file can be made
  // cannot take the save's writes either, and OpenAt finds that out.
  lockFd = open((filePath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lockFd >= 0 && flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
    Log::Error("store: " + filePath + " is in use by another running game; this run plays from a copy");
    close(lockFd);
    lockFd = -1;
    return false;
  }
  if (OpenAt(filePath)) {
    persistent = true;
    return true;
  }
  return false;
}

// Opens `where` and checks it; on a damaged file moves it aside and opens a fresh one.
bool KeyValueStore::OpenAt(const std::string& where) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    Close();
    int rc = sqlite3_open_v2(where.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    std::string problem;
    std::string text;
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(db, 2000);
      rc = QueryText(db, "PRAGMA journal_mode=WAL", text);
      if (rc == SQLITE_OK && text != "wal" && where != ":memory:") problem = "journal mode is " + text;
    }
    // NORMAL in WAL mode: a commit is in the WAL file before the call returns, which is what a
    // killed process needs; only a power cut can take back the last commits, never corrupt.
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && problem.empty()) {
      rc = QueryText(db, "PRAGMA quick_check", text);
      if (rc == SQLITE_OK && text != "ok") problem = "integrity check: " + text;
    }
    if (rc == SQLITE_OK && problem.empty())
      rc = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                        nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && problem.empty()) {
      statements = std::make_unique<Statements>();
      const std::pair<const char*, sqlite3_stmt**> sql[] = {
          {"SELECT value FROM kv WHERE key = ?1", &statements->get},
          {"INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)", &statements->set},
          {"SELECT 1 FROM kv WHERE key = ?1", &statements->has},
          {"DELETE FROM kv WHERE key = ?1", &statements->remove},
          {"DELETE FROM kv", &statements->removeAll},
      };
      for (const auto& [text, slot] : sql) {
        rc = sqlite3_prepare_v3(db, text, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
        if (rc != SQLITE_OK) break;
      }
    }
    if (rc == SQLITE_OK && problem.empty()) return true;

    // Only what SQLite itself calls damage (or a folder squatting on the name) is set aside: a full
    // disk, a read-only folder or an I/O error says nothing about the file, which must stay as it is.
    const bool isDamaged = IsDamage(rc) || (rc == SQLITE_OK && problem.rfind("integrity check", 0) == 0);
    if (problem.empty()) problem = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (IsContention(rc)) {
      Log::Error("store: " + where + " is held by another process (" + problem + ")");
      Close();
      return false;
    }
    std::error_code ec;
    const bool isFolder = fs::is_directory(where, ec);
    if (where == ":memory:" || attempt == 1 || !fs::exists(where, ec) || !(isDamaged || isFolder)) {
      Log::Error("store: cannot open " + where + " (" + problem + ")");
      Close();
      return false;
    }
    MoveAside(problem);
  }
  return false;
}

void KeyValueStore::MoveAside(const std::string& reason) {
  writes.fetch_add(1, std::memory_order_acq_rel);
  Close();
  std::string aside = AsideName(filePath);
  std::error_code ec;
  fs::rename(filePath, aside, ec);
  if (ec) {
    Log::Error("store: " + filePath + " is damaged (" + reason + ") and could not be moved aside: " + ec.message());
    return;
  }
  // The journal files belong to the damaged file; left in place they would be replayed into
  // the fresh one.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ignored;
    if (fs::exists(filePath + suffix, ignored)) fs::rename(filePath + suffix, aside + suffix, ignored);
  }
  Log::Error("store: " + filePath + " is damaged (" + reason + "); moved aside to " + aside +
             ", starting a fresh store");
}

void KeyValueStore::FallBackToMemory() {
  persistent = false;
  Log::Error("store: keeping progress in memory for this run only; " + filePath + " is left as it is");
  if (!OpenAt(":memory:")) return;
  std::error_code ec;
  if (fs::is_regular_file(filePath, ec)) CopyRowsFrom(filePath);
}

// The saved progress, read without writing anything beside the file: a read-only folder or a
// full disk cannot hold the journal's index, and another running game owns the file.
void KeyValueStore::CopyRowsFrom(const std::string& file) {
  std::error_code ec;
  const bool hasJournal = fs::exists(file + "-wal", ec) && fs::file_size(file + "-wal", ec) > 0;
  std::string uri = "file:";
  for (char c : file) {
    if (c == '%' || c == '?' || c == '#') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
      uri += hex;
    } else {
      uri += c;
    }
  }
  // Without a journal the main file is all there is, and can be read as unchanging.
  std::vector<std::string> tries = {uri + "?mode=ro"};
  if (!hasJournal) tries.push_back(uri + "?mode=ro&immutable=1");
  for (const std::string& name : tries) {
    sqlite3* saved = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &saved, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* rows = nullptr;
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(saved, 2000);
      rc = sqlite3_prepare_v2(saved, "SELECT key, value FROM kv", -1, &rows, nullptr);
    }
    int copied = 0;
    while (rc == SQLITE_OK && (rc = sqlite3_step(rows)) == SQLITE_ROW) {
      sqlite3_stmt* set = statements->set;
      sqlite3_bind_value(set, 1, sqlite3_column_value(rows, 0));
      sqlite3_bind_value(set, 2, sqlite3_column_value(rows, 1));
      sqlite3_step(set);
      sqlite3_reset(set);
      sqlite3_clear_bindings(set);
      ++copied;
      rc = SQLITE_OK;
    }
    sqlite3_finalize(rows);
    sqlite3_close(saved);
    if (rc == SQLITE_DONE) {
      Log::Info("store: read " + std::to_string(copied) + " saved values from " + file);
      return;
    }
    sqlite3_exec(db, "DELETE FROM kv", nullptr, nullptr, nullptr);
  }
  Log::Error("store: cannot read the saved progress in " + file + "; starting from defaults");
}

// Called after a statement failed; a file found damaged while running is set aside and the
// store reopened, so the caller can retry once.
bool KeyValueStore::RecoverAfter(int code, const char* what) {
  Log::Error(std::string("store: ") + what + " failed: " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code)));
  if (!IsDamage(code) || !persistent) return false;
  MoveAside(sqlite3_errstr(code));
  if (OpenAt(filePath)) return true;
  FallBackToMemory();
  return statements != nullptr;
}

template <class Prepare> bool KeyValueStore::Execute(const char* what, Prepare&& prepare) {
  std::lock_guard lock(mutex);
  writes.fetch_add(1, std::memory_order_acq_rel);
  for (int attempt = 0; attempt < 2 && statements; ++attempt) {
    sqlite3_stmt* stmt = prepare(*statements);
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE) {
      if (CommitListener) CommitListener();
      return true;
    }
    if (!RecoverAfter(rc, what)) return false;
  }
  return false;
}

template <class Read> void KeyValueStore::Lookup(const std::string& key, Read&& read) {
  std::lock_guard lock(mutex);
  for (int attempt = 0; attempt < 2 && statements; ++attempt) {
    sqlite3_stmt* stmt = statements->get;
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) read(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) return;
    if (!RecoverAfter(rc, "read")) return;
  }
}

namespace {
sqlite3_stmt* WithKey(sqlite3_stmt* stmt, const std::string& key) {
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  return stmt;
}
}  // namespace

int32_t KeyValueStore::GetInt(const std::string& key, int32_t def) {
  int32_t result = def;
  Lookup(key, [&](sqlite3_stmt* stmt) {
    switch (sqlite3_column_type(stmt, 0)) {
      case SQLITE_INTEGER: result = Saturate(static_cast<double>(sqlite3_column_int64(stmt, 0))); break;
      case SQLITE_FLOAT: result = Saturate(sqlite3_column_double(stmt, 0)); break;
      default: break;
    }
  });
  return result;
}

float KeyValueStore::GetFloat(const std::string& key, float def) {
  float result = def;
  Lookup(key, [&](sqlite3_stmt* stmt) {
    switch (sqlite3_column_type(stmt, 0)) {
      case SQLITE_INTEGER: result = static_cast<float>(sqlite3_column_int64(stmt, 0)); break;
      case SQLITE_FLOAT: result = static_cast<float>(sqlite3_column_double(stmt, 0)); break;
      default: break;
    }
  });
  return result;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& def) {
  std::string result = def;
  Lookup(key, [&](sqlite3_stmt* stmt) {
    if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) return;
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    result.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
  });
  return result;
}

bool KeyValueStore::SetInt(const std::string& key, int32_t value) {
  return Execute("write", [&](Statements& s) {
    sqlite3_bind_int64(WithKey(s.set, key), 2, value);
    return s.set;
  });
}

bool KeyValueStore::SetFloat(const std::string& key, float value) {
  // SQLite would store NaN as NULL, which reads back as "missing": refuse it instead.
  if (std::isnan(value)) {
    Log::Warn("store: refusing to save NaN under " + key);
    return false;
  }
  return Execute("write", [&](Statements& s) {
    sqlite3_bind_double(WithKey(s.set, key), 2, static_cast<double>(value));
    return s.set;
  });
}

bool KeyValueStore::SetString(const std::string& key, const std::string& value) {
  return Execute("write", [&](Statements& s) {
    sqlite3_bind_text(WithKey(s.set, key), 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return s.set;
  });
}

bool KeyValueStore::HasKey(const std::string& key) {
  bool found = false;
  Lookup(key, [&](sqlite3_stmt* stmt) { found = sqlite3_column_type(stmt, 0) != SQLITE_NULL; });
  return found;
}

bool KeyValueStore::DeleteKey(const std::string& key) {
  return Execute("delete", [&](Statements& s) { return WithKey(s.remove, key); });
}

bool KeyValueStore::DeleteAll() {
  return Execute("delete all", [](Statements& s) { return s.removeAll; });
}

std::string KeyValueStore::ResolveDataDir(std::optional<std::string> cliDir) {
  if (cliDir && !cliDir->empty()) return *cliDir;
  if (const char* env = std::getenv("QUILLMOOR_DATA_DIR"); env && *env) return env;
  if (char* pref = SDL_GetPrefPath("Quillmoor", "Quillmoor")) {
    std::string dir = pref;
    SDL_free(pref);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
  }
  // No per-user folder (no HOME, for example): keep progress beside the working directory
  // rather than not at all.
  Log::Warn(std::string("store: no per-user data folder (") + SDL_GetError() + "); using ./quillmoor-data");
  return "quillmoor-data";
}

KeyValueStore& KeyValueStore::Default() {
  std::lock_guard lock(DefaultMutex());
  auto& store = DefaultStore();
  if (!store) store = std::make_unique<KeyValueStore>(ResolveDataDir(std::nullopt) + "/" + FileName);
  return *store;
}

void KeyValueStore::SetDefault(const std::string& path) {
  std::lock_guard lock(DefaultMutex());
  auto& store = DefaultStore();
  store.reset();
  store = std::make_unique<KeyValueStore>(path);
}

}  // namespace qm
