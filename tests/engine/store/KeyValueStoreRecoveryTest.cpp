/*
 * Damages a store file in several ways and checks what opening it does: a damaged file is renamed
 * with the time and a fresh store takes its place, while a header that the journal still holds
 * leaves the saved values readable. A fake clock fixes the time in the new name, and captured log
 * lines tell whether damage was reported.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/TempDir.h"

namespace qm {
namespace {
namespace fs = std::filesystem;

// Opening for both reading and writing keeps the rest of the file, where writing alone would empty
// it. The seed makes the noise the same on every run.
void Overwrite(const std::string& path, std::streamoff offset, size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(offset);
  for (size_t i = 0; i < count; ++i) f.put(static_cast<char>(rng()));
}

// The 400 values of 100 characters make 40,000 bytes, so the page overwritten at offset 12288 lies
// inside the file. Coin tells later whether the old data is still there.
void FillStore(const std::string& path) {
  KeyValueStore store(path);
  for (int i = 0; i < 400; ++i) store.SetString("Stats_" + std::to_string(i) + "_Block", std::string(100, 'a' + i % 26));
  store.SetInt("Coin", 30);
}

struct DamageCase {
  const char* name;
  std::function<void(const std::string& path)> damage;
};

const DamageCase DamageCases[] = {
    {"garbage_over_the_header", [](const std::string& p) { FillStore(p); Overwrite(p, 0, 100, 1); }},
    {"garbage_over_an_inner_page", [](const std::string& p) { FillStore(p); Overwrite(p, 4096 * 3, 4096, 2); }},
    {"a_file_of_noise",
     [](const std::string& p) {
       std::ofstream(p, std::ios::binary) << std::string(5000, '\x17');
       Overwrite(p, 0, 5000, 3);
     }},
    {"a_folder_where_the_file_should_be", [](const std::string& p) { fs::create_directories(p + "/junk"); }},
};

class KeyValueStoreRecovery : public ::testing::TestWithParam<DamageCase> {};

TEST_P(KeyValueStoreRecovery, SetsTheDamagedFileAsideAndStartsFresh) {
  test::TempDir dir;
  const std::string path = dir.File("progress.db");
  GetParam().damage(path);
  // Set before the store opens, because the name of the file set aside carries the clock's time
  // down to the second.
  FakeClock clock(DateTime::Make(2026, 12, 23, 14, 40, 10));
  {
    LogCapture log;
    KeyValueStore store(path);
    EXPECT_TRUE(store.isPersistent());
    EXPECT_TRUE(log.Contains("moved aside to " + path + ".damaged-20261223-144010")) << log.Lines().size();
    EXPECT_FALSE(store.HasKey("Coin"));
    EXPECT_TRUE(store.SetInt("Coin", 5));
  }
  EXPECT_TRUE(fs::exists(path + ".damaged-20261223-144010"));
  LogCapture log;
  KeyValueStore reopened(path);
  EXPECT_EQ(reopened.GetInt("Coin", 0), 5);
  EXPECT_FALSE(log.Contains("damaged"));
}

INSTANTIATE_TEST_SUITE_P(Damage, KeyValueStoreRecovery, ::testing::ValuesIn(DamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyValueStoreRecovery, TwoDamagedFilesInOneSecondAreBothKept) {
  test::TempDir dir;
  const std::string path = dir.File("progress.db");
  FakeClock clock(DateTime::Make(2026, 1, 2, 3, 4, 5));
  LogCapture log;
  // The second pass refills the fresh store left by the first; at the same clock time its damaged
  // file gets the suffix -2 and does not replace the first.
  for (int i = 0; i < 2; ++i) {
    FillStore(path);
    Overwrite(path, 0, 100, 10 + i);
    KeyValueStore store(path);
    EXPECT_FALSE(store.HasKey("Coin"));
  }
  EXPECT_TRUE(fs::exists(path + ".damaged-20260102-030405"));
  EXPECT_TRUE(fs::exists(path + ".damaged-20260102-030405-2"));
}

TEST(KeyValueStoreRecovery, AHeaderStillWholeInTheJournalIsNotDamage) {
  test::TempDir dir;
  const std::string path = dir.File("progress.db");
  FillStore(path);
  {
    // The journal a killed process leaves holds the newest copy of the first page.
    KeyValueStore store(path);
    for (int i = 0; i < 50; ++i) store.SetString("Round_" + std::to_string(i) + "_0", std::string(300, 'r'));
    // Copied while the store is open, because SQLite folds the journal into the database and
    // removes it when the last connection closes.
    fs::copy_file(path + "-wal", dir.File("saved-wal"));
  }
  fs::copy_file(dir.File("saved-wal"), path + "-wal", fs::copy_options::overwrite_existing);
  Overwrite(path, 0, 100, 4);
  LogCapture log;
  KeyValueStore store(path);
  EXPECT_FALSE(log.Contains("damaged"));
  EXPECT_EQ(store.GetInt("Coin", 0), 30);
  EXPECT_EQ(store.GetString("Round_49_0", ""), std::string(300, 'r'));
}

}  // namespace
}  // namespace qm
