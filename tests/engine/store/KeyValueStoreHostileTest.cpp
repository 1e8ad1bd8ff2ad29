#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/TempDir.h"

namespace qm {
namespace {
namespace fs = std::filesystem;

// Runs `body` in a child process and returns its exit code (or 100 + the signal that ended it):
// a child may limit itself or change its view of the file system without touching the test.
int InChild(const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

void Save(const std::string& path) {
  KeyValueStore store(path);
  for (int i = 0; i < 200; ++i) store.SetInt("Round_" + std::to_string(i), i);
  store.SetInt("Coin", 4321);
}

bool NothingSetAside(const fs::path& dir) {
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().string().find("damaged") != std::string::npos) return false;
  return true;
}

// The child's checks: the saved progress is there to play with, writes last the session, and
// the message says the file was kept.
int PlaysFromACopy(const std::string& path) {
  LogCapture log;
  KeyValueStore store(path);
  if (store.isPersistent()) return 1;
  if (store.GetInt("Coin", 0) != 4321 || store.GetInt("Round_199", -1) != 199) return 2;
  if (!store.SetInt("Coin", 1)) return 3;
  if (store.GetInt("Coin", 0) != 1) return 4;
  if (log.Contains("damaged") || log.Contains("moved aside")) return 5;
  return 0;
}

TEST(KeyValueStoreHostile, AFullDiskAtStartUpKeepsTheSaveAndPlaysFromACopy) {
  test::TempDir dir;
  const std::string path = dir.File("progress.db");
  Save(path);
  // No file may grow past 1 KiB: SQLite cannot make the journal index, as on a full disk.
  EXPECT_EQ(InChild([&] {
              signal(SIGXFSZ, SIG_IGN);
              rlimit limit{1024, 1024};
              if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 50;
              return PlaysFromACopy(path);
            }),
            0);
  EXPECT_TRUE(NothingSetAside(dir.path));
  KeyValueStore again(path);
  EXPECT_TRUE(again.isPersistent());
  EXPECT_EQ(again.GetInt("Coin", 0), 4321);
}

TEST(KeyValueStoreHostile, AReadOnlyDataFolderKeepsTheSaveAndPlaysFromACopy) {
  test::TempDir dir;
  const std::string path = dir.File("progress.db");
  Save(path);
  // A read-only mount is read-only even to root, unlike a folder's permission bits.
  const int code = InChild([&] {
    if (unshare(CLONE_NEWNS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return 77;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 77;
    const std::string folder = dir.path.string();
    if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) return 77;
    if (mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) return 77;
    return PlaysFromACopy(path);
  });
  if (code == 77) GTEST_SKIP() << "this machine lets no test mount a folder read-only";
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(NothingSetAside(dir.path));
  EXPECT_EQ(KeyValueStore(path).GetInt("Coin", 0), 4321);
}

TEST(KeyValueStoreHostile, ASecondGameOnTheSameSavePlaysFromACopyAndWritesNothing) {
  test::TempDir dir;
  const std::string path = dir.File("progress.db");
  Save(path);
  {
    KeyValueStore first(path);
    ASSERT_TRUE(first.isPersistent());
    EXPECT_EQ(InChild([&] { return PlaysFromACopy(path); }), 0);
    EXPECT_EQ(first.GetInt("Coin", 0), 4321);
    EXPECT_TRUE(first.SetInt("Coin", 4322));
  }
  // Once the first game has gone, the next one owns the file again.
  EXPECT_EQ(InChild([&] {
              KeyValueStore next(path);
              return next.isPersistent() && next.GetInt("Coin", 0) == 4322 ? 0 : 1;
            }),
            0);
}

TEST(KeyValueStoreHostile, ASaveFromALaterVersionKeepsWhatItDoesNotKnow) {
  test::TempDir dir;
  const std::string path = dir.File("progress.db");
  {
    KeyValueStore later(path);
    later.SetString("Coin", "lots");  // a kind this version does not write for the key
    later.SetFloat("TotalUnlockedLevel_Block", 1e30f);
    later.SetString("SomethingNew_v9", "{\"a\":1}");
  }
  KeyValueStore store(path);
  EXPECT_TRUE(store.isPersistent());
  EXPECT_EQ(store.GetInt("Coin", 7), 7);
  EXPECT_EQ(store.GetInt("TotalUnlockedLevel_Block", 0), 2147483647);
  EXPECT_TRUE(store.SetInt("Coin", 8));
  EXPECT_EQ(store.GetString("SomethingNew_v9", ""), "{\"a\":1}");
}

}  // namespace
}  // namespace qm
