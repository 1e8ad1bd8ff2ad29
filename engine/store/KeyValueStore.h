#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace qm {

// The player's saved progress: named 32-bit ints, 32-bit floats and strings in one SQLite file
// (WAL journal). Every Set commits before it returns, so a write that returned true survives the
// process being killed at any instant. Nothing here throws: a missing key gives the caller's
// default, a damaged file is moved aside (with a log line) and a fresh store starts.
//
// Reading a key with another kind than it was written with follows one rule: the stored value
// converts. An int read as a float is the nearest float (exact up to 2^24 in magnitude); a float
// read as an int is truncated toward zero and saturates at the int range. A string is never
// parsed: reading it as a number, or a number as a string, gives the default. NaN cannot be
// saved (SetFloat refuses it).
//
// Thread-safe (one lock per store); the game uses it from the main thread.
class KeyValueStore {
 public:
  static constexpr const char* FileName = "progress.db";

  // Opens (creating folders and file as needed) the store at `path`.
  explicit KeyValueStore(std::string path);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  int32_t GetInt(const std::string& key, int32_t def = 0);
  float GetFloat(const std::string& key, float def = 0.0f);
  std::string GetString(const std::string& key, const std::string& def = "");
  // True once the value is committed to the file.
  bool SetInt(const std::string& key, int32_t value);
  bool SetFloat(const std::string& key, float value);
  bool SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key);
  bool DeleteKey(const std::string& key);
  bool DeleteAll();

  const std::string& path() const { return filePath; }
  // Writes asked of this store so far, whatever became of them (a damaged file moved aside
  // counts too): one who keeps what it read need read again only once this has moved.
  uint64_t writeCount() const { return writes.load(std::memory_order_acquire); }
  // False while the store runs from memory because its file could not be opened for writing
  // (a full disk, a read-only folder, another running game holding it): progress then lasts
  // only this run, starting from a copy of the file's values when it can be read.
  bool isPersistent() const { return persistent; }

  // Where saved data lives: `cliDir` (the --data-dir option) if given, else the
  // QUILLMOOR_DATA_DIR environment variable, else SDL's per-user folder for the game.
  static std::string ResolveDataDir(std::optional<std::string> cliDir);
  // The process-wide store the game reads and writes. Opened on first use at
  // ResolveDataDir(nullopt)/progress.db unless SetDefault chose a file first.
  static KeyValueStore& Default();
  // Replaces the process-wide store. Call at start-up (or in a test fixture) before anything
  // holds a reference from Default().
  static void SetDefault(const std::string& path);
  // Told after every committed write. Where the file system itself is not lasting (the browser
  // keeps files in memory), the platform copies the file to lasting storage from here.
  static inline std::function<void()> CommitListener;

 private:
  struct Statements;

  bool Open();
  bool OpenAt(const std::string& where);
  void Close();
  void MoveAside(const std::string& reason);
  void FallBackToMemory();
  void CopyRowsFrom(const std::string& file);
  bool RecoverAfter(int code, const char* what);
  template <class Prepare> bool Execute(const char* what, Prepare&& prepare);
  template <class Read> void Lookup(const std::string& key, Read&& read);

  std::string filePath;
  sqlite3* db = nullptr;
  std::unique_ptr<Statements> statements;
  bool persistent = false;
  int lockFd = -1;
  std::atomic<uint64_t> writes{0};
  std::recursive_mutex mutex;
};

}  // namespace qm
