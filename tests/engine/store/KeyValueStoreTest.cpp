/*
 * Covers the everyday contract of the store: what each getter returns for each kind of stored
 * value, what deletion leaves, where the data folder comes from, and when a write counts. A table
 * of cases runs each value through a live store and then through a second store on the same file,
 * so an answer that lived only in memory would fail. The other tests use temporary folders of
 * their own, and several reopen the file for the same reason.
 */
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace qm {
namespace {

constexpr int32_t IntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t IntMin = std::numeric_limits<int32_t>::min();

// One row of the table: a write, and what the four readers must then return for the key k. The
// defaults passed in, -1, -1.5 and def, match no value that a row stores, so a returned default
// can be told from stored data.
struct TypedCase {
  const char* name;
  // Null writes nothing, which leaves the key missing.
  std::function<void(KeyValueStore&)> write;
  bool wantHas;
  int32_t wantInt;      // read with default -1
  float wantFloat;      // read with default -1.5
  std::string wantText; // read with default "def"
};

// Numbers cross between int and float, text does not cross at all. A float holds 24 significant
// bits, so 2147483647 reads as 2147483648 and 16777217 as 16777216. Going to int, the fraction is
// dropped toward zero (-2.75 gives -2, not -3) and values outside the range stop at its ends (1e20
// gives 2147483647).
const TypedCase TypedCases[] = {
    {"missing key gives every default", nullptr, false, -1, -1.5f, "def"},
    {"int", [](KeyValueStore& s) { s.SetInt("k", 42); }, true, 42, 42.0f, "def"},
    {"negative int", [](KeyValueStore& s) { s.SetInt("k", -7); }, true, -7, -7.0f, "def"},
    {"int zero is a value, not a default", [](KeyValueStore& s) { s.SetInt("k", 0); }, true, 0, 0.0f, "def"},
    {"largest int", [](KeyValueStore& s) { s.SetInt("k", IntMax); }, true, IntMax, 2147483648.0f, "def"},
    {"int above 2^24 reads as the nearest float", [](KeyValueStore& s) { s.SetInt("k", 16777217); }, true, 16777217,
     16777216.0f, "def"},
    {"float keeps every bit", [](KeyValueStore& s) { s.SetFloat("k", 0.1f); }, true, 0, 0.1f, "def"},
    {"float as int truncates toward zero", [](KeyValueStore& s) { s.SetFloat("k", 2.75f); }, true, 2, 2.75f, "def"},
    {"negative float as int truncates toward zero", [](KeyValueStore& s) { s.SetFloat("k", -2.75f); }, true, -2,
     -2.75f, "def"},
    {"huge float as int saturates", [](KeyValueStore& s) { s.SetFloat("k", 1e20f); }, true, IntMax, 1e20f, "def"},
    {"huge negative float as int saturates", [](KeyValueStore& s) { s.SetFloat("k", -1e20f); }, true, IntMin, -1e20f,
     "def"},
    {"numeric text is not parsed", [](KeyValueStore& s) { s.SetString("k", "12"); }, true, -1, -1.5f, "12"},
    {"empty text is a value", [](KeyValueStore& s) { s.SetString("k", ""); }, true, -1, -1.5f, ""},
    {"text with quotes and NUL-free unicode", [](KeyValueStore& s) { s.SetString("k", "l'été \"3\" ⏰"); }, true, -1,
     -1.5f, "l'été \"3\" ⏰"},
    {"text overwrites int", [](KeyValueStore& s) { s.SetInt("k", 5); s.SetString("k", "x"); }, true, -1, -1.5f, "x"},
    {"float overwrites text", [](KeyValueStore& s) { s.SetString("k", "x"); s.SetFloat("k", 3.5f); }, true, 3, 3.5f,
     "def"},
    {"int overwrites int", [](KeyValueStore& s) { s.SetInt("k", 5); s.SetInt("k", 6); }, true, 6, 6.0f, "def"},
    {"deleted key gives defaults", [](KeyValueStore& s) { s.SetInt("k", 5); s.DeleteKey("k"); }, false, -1, -1.5f,
     "def"},
    {"NaN is refused and the old value stays",
     [](KeyValueStore& s) { s.SetFloat("k", 1.25f); EXPECT_FALSE(s.SetFloat("k", std::nanf(""))); }, true, 1, 1.25f,
     "def"},
};

class KeyValueStoreTyped : public ::testing::TestWithParam<TypedCase> {};

TEST_P(KeyValueStoreTyped, ReadsBackByTheDocumentedRule) {
  const TypedCase& c = GetParam();
  test::TempDir dir;
  {
    KeyValueStore store(dir.File("p.db"));
    if (c.write) c.write(store);
    EXPECT_EQ(store.HasKey("k"), c.wantHas);
    EXPECT_EQ(store.GetInt("k", -1), c.wantInt);
    // Compared exactly, with no tolerance: 0.1f must come back as the same float.
    EXPECT_EQ(store.GetFloat("k", -1.5f), c.wantFloat);
    EXPECT_EQ(store.GetString("k", "def"), c.wantText);
  }
  // The same answers from a new process's view of the file.
  KeyValueStore reopened(dir.File("p.db"));
  EXPECT_EQ(reopened.HasKey("k"), c.wantHas);
  EXPECT_EQ(reopened.GetInt("k", -1), c.wantInt);
  EXPECT_EQ(reopened.GetFloat("k", -1.5f), c.wantFloat);
  EXPECT_EQ(reopened.GetString("k", "def"), c.wantText);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyValueStoreTyped, ::testing::ValuesIn(TypedCases),
                         [](const auto& info) {
                           std::string n;
                           // GoogleTest takes only letters, digits and underscores in these names,
                           // so "int above 2^24" becomes "int_above_2_24". Two names that differ
                           // only in other characters would clash.
                           for (const char* p = info.param.name; *p; ++p)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

TEST(KeyValueStore, ReadingADefaultNeverWritesIt) {
  test::TempDir dir;
  KeyValueStore store(dir.File("p.db"));
  EXPECT_EQ(store.GetInt("Heart", 5), 5);
  EXPECT_FALSE(store.HasKey("Heart"));
  // Had the first read stored its 5, this one would return 5 and not 3.
  EXPECT_EQ(store.GetInt("Heart", 3), 3);
}

TEST(KeyValueStore, KeysThatLookLikeSqlAreJustKeys) {
  test::TempDir dir;
  KeyValueStore store(dir.File("p.db"));
  store.SetInt("Coin", 30);
  // Pasted into the SQL text, this key would close the quote and empty the table; Coin keeping its
  // 30 shows that the key is handled as data.
  const std::string evil = "x'); DELETE FROM kv; --";
  EXPECT_TRUE(store.SetInt(evil, 1));
  EXPECT_EQ(store.GetInt(evil, 0), 1);
  EXPECT_EQ(store.GetInt("Coin", 0), 30);
  EXPECT_TRUE(store.DeleteKey(evil));
  EXPECT_EQ(store.GetInt("Coin", 0), 30);
}

TEST(KeyValueStore, DeleteAllEmptiesTheFileForGood) {
  test::TempDir dir;
  {
    KeyValueStore store(dir.File("p.db"));
    store.SetInt("Coin", 30);
    store.SetString("Language", "fr");
    EXPECT_TRUE(store.DeleteAll());
    EXPECT_FALSE(store.HasKey("Coin"));
    // Written after the wipe, to show that the store still takes writes and that only the older
    // values are gone.
    store.SetInt("Key", 2);
  }
  KeyValueStore reopened(dir.File("p.db"));
  EXPECT_FALSE(reopened.HasKey("Coin"));
  EXPECT_FALSE(reopened.HasKey("Language"));
  EXPECT_EQ(reopened.GetInt("Key", 0), 2);
}

TEST(KeyValueStore, AFolderThatCannotBeCreatedKeepsProgressInMemory) {
  test::TempDir dir;
  // A plain file takes the name the folder needs, so creating the folder fails whatever rights the
  // test runs with.
  std::FILE* f = std::fopen(dir.File("not-a-folder").c_str(), "w");
  std::fclose(f);
  LogCapture log;
  KeyValueStore store(dir.File("not-a-folder") + "/p.db");
  EXPECT_FALSE(store.isPersistent());
  EXPECT_TRUE(log.Contains("in memory"));
  // In memory a write still returns true, so true alone does not mean that the value is on disk;
  // isPersistent tells that.
  EXPECT_TRUE(store.SetInt("Coin", 9));
  EXPECT_EQ(store.GetInt("Coin", 0), 9);
}

TEST(KeyValueStore, AWriteBlockedByAnotherProcessIsNotReportedAsSaved) {
  test::TempDir dir;
  KeyValueStore store(dir.File("p.db"));
  store.SetInt("Coin", 1);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dir.File("p.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    LogCapture log;
    EXPECT_FALSE(store.SetInt("Coin", 2));
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // The refused 2 must not linger in the store either: the read still gives 1, and writes work
  // again once the lock is gone.
  EXPECT_EQ(store.GetInt("Coin", 0), 1);
  EXPECT_TRUE(store.SetInt("Coin", 3));
  EXPECT_TRUE(std::filesystem::exists(dir.File("p.db")));
  EXPECT_EQ(KeyValueStore(dir.File("p.db")).GetInt("Coin", 0), 3);
}

TEST(KeyValueStore, DataDirPrefersTheOptionThenTheEnvironmentThenThePerUserFolder) {
  test::TempDir home;
  const char* oldEnv = std::getenv("QUILLMOOR_DATA_DIR");
  // Copied, because a later setenv or unsetenv may change the text that getenv pointed to.
  std::string saved = oldEnv ? oldEnv : "";
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  std::string savedXdg = oldXdg ? oldXdg : "";
  setenv("XDG_DATA_HOME", home.path.c_str(), 1);

  setenv("QUILLMOOR_DATA_DIR", "/from/env", 1);
  EXPECT_EQ(KeyValueStore::ResolveDataDir(std::string("/from/cli")), "/from/cli");
  EXPECT_EQ(KeyValueStore::ResolveDataDir(std::nullopt), "/from/env");
  // An empty option counts as none given.
  EXPECT_EQ(KeyValueStore::ResolveDataDir(std::string("")), "/from/env");
  unsetenv("QUILLMOOR_DATA_DIR");
  EXPECT_EQ(KeyValueStore::ResolveDataDir(std::nullopt), (home.path / "Quillmoor" / "Quillmoor").string());

  // No else branch is needed: if the variable was unset at the start, the unsetenv above has
  // already left it so.
  if (oldEnv) setenv("QUILLMOOR_DATA_DIR", saved.c_str(), 1);
  if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1); else unsetenv("XDG_DATA_HOME");
}

TEST(KeyValueStore, TheDefaultStoreIsTheFileChosenAtStartUp) {
  test::TempDir dir;
  KeyValueStore::SetDefault(dir.File("default.db"));
  KeyValueStore::Default().SetInt("Coin", 12);
  EXPECT_EQ(KeyValueStore::Default().path(), dir.File("default.db"));
  KeyValueStore::SetDefault(dir.File("other.db"));
  EXPECT_FALSE(KeyValueStore::Default().HasKey("Coin"));
  // Going back to the first path finds 12 again, so the value came from the file and not from a
  // store still in memory.
  KeyValueStore::SetDefault(dir.File("default.db"));
  EXPECT_EQ(KeyValueStore::Default().GetInt("Coin", 0), 12);
}

TEST(KeyValueStore, TheWriteCountMovesWithEveryWriteAndNeverWithAReadOrARefusal) {
  test::TempDir dir;
  KeyValueStore store(dir.File("p.db"));
  const uint64_t start = store.writeCount();
  store.GetInt("Coin", 0);
  store.GetString("Name");
  store.HasKey("Coin");
  EXPECT_EQ(store.writeCount(), start) << "reads";
  store.SetInt("Coin", 1);
  store.SetInt("Coin", 1);  // the same value again is still a write
  store.SetString("Name", "Ada");
  store.DeleteKey("Name");
  store.DeleteAll();
  // Two SetInt, one SetString, one DeleteKey and one DeleteAll make five.
  EXPECT_EQ(store.writeCount(), start + 5);
  EXPECT_FALSE(store.SetFloat("Speed", std::numeric_limits<float>::quiet_NaN()));
  EXPECT_EQ(store.writeCount(), start + 5) << "a refused NaN leaves the file as it was";
}

}  // namespace
}  // namespace qm
