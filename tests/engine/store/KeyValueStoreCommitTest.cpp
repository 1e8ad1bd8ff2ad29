// The commit listener is how the browser build copies the saves to lasting storage: it must
// hear of every write that reached the file, and only of those, by the time the file holds it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/TempDir.h"

namespace qm {
namespace {

// What a second reader of the file sees for `key` (-1: nothing): the copy the listener starts
// reads the file, not the store's own connection.
int ReadFromFile(const std::string& path, const std::string& key) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?", -1, &stmt, nullptr);
  sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  int v = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return v;
}

class CommitListener : public ::testing::Test {
 protected:
  void TearDown() override { KeyValueStore::CommitListener = nullptr; }
  test::TempDir dir;
};

TEST_F(CommitListener, HearsEachCommittedWriteOnceTheFileHoldsIt) {
  std::string path = dir.File("p.db");
  KeyValueStore store(path);
  std::vector<int> seenInFile;
  KeyValueStore::CommitListener = [&] { seenInFile.push_back(ReadFromFile(path, "Coin")); };
  EXPECT_TRUE(store.SetInt("Coin", 5));
  EXPECT_TRUE(store.SetInt("Coin", 9));
  EXPECT_TRUE(store.DeleteKey("Coin"));
  EXPECT_EQ(seenInFile, (std::vector<int>{5, 9, -1}));
}

TEST_F(CommitListener, HearsNothingOfReadsOrOfAWriteThatDidNotReachTheFile) {
  std::string path = dir.File("p.db");
  KeyValueStore store(path);
  store.SetInt("Coin", 1);
  int told = 0;
  KeyValueStore::CommitListener = [&] { ++told; };
  store.GetInt("Coin");
  store.HasKey("Gem");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    LogCapture log;
    EXPECT_FALSE(store.SetInt("Coin", 2));
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(told, 0);
}

}  // namespace
}  // namespace qm
