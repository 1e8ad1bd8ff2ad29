/*
 * Checks that a write the store has acknowledged outlives a SIGKILL of its process. In each of
 * twenty rounds a forked child writes numbered keys to the same file and reports each number
 * through a pipe; the parent kills it after a random count and remembers the last number reported.
 * At the end the parent opens the file and looks for every reported write of every round.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/TempDir.h"

namespace qm {
namespace {

// The child writes keys in a loop and sends the number of every write that the store
// acknowledged; it never stops by itself.
[[noreturn]] void WriteUntilKilled(const std::string& path, int round, int ackFd) {
  KeyValueStore store(path);
  for (int32_t i = 0;; ++i) {
    std::string key = "r" + std::to_string(round) + "_" + std::to_string(i);
    bool ok = store.SetInt(key, i) && store.SetString(key + "_s", std::to_string(i * 7)) &&
              store.SetInt("last_" + std::to_string(round), i);
    if (!ok) _exit(3);
    // Sent only after all three writes returned true, so a number in the pipe vouches for its key,
    // its text and its counter.
    if (write(ackFd, &i, sizeof i) != sizeof i) _exit(4);
  }
}

bool ReadAck(int fd, int32_t& value) {
  size_t got = 0;
  auto* bytes = reinterpret_cast<char*>(&value);
  while (got < sizeof value) {
    ssize_t n = read(fd, bytes + got, sizeof value - got);
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

TEST(KeyValueStoreKill, EveryAcknowledgedWriteSurvivesSigkill) {
  test::TempDir dir;
  const std::string path = dir.File("progress.db");
  std::mt19937 rng(20240611);
  std::vector<int32_t> lastAck;

  for (int round = 0; round < 20; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      WriteUntilKilled(path, round, fds[1]);
    }
    // The parent must drop its own write end: otherwise the pipe would never reach its end after
    // the child dies, and the draining loop would wait for ever.
    close(fds[1]);
    const int32_t killAfter = std::uniform_int_distribution<int32_t>(1, 400)(rng);
    int32_t ack = -1;
    while (ack < killAfter && ReadAck(fds[0], ack)) {
    }
    // A short random pause lands the kill anywhere inside the next write.
    usleep(std::uniform_int_distribution<useconds_t>(0, 2000)(rng));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // A failed write or report makes the child exit with 3 or 4, which is no signal and fails
    // here.
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself in round " << round;
    // Acknowledgements already in the pipe were given before the kill.
    for (int32_t more; ReadAck(fds[0], more);) ack = more;
    close(fds[0]);
    ASSERT_GE(ack, killAfter);
    lastAck.push_back(ack);
  }

  LogCapture log;
  KeyValueStore store(path);
  ASSERT_TRUE(store.isPersistent());
  for (int round = 0; round < 20; ++round) {
    const std::string r = "r" + std::to_string(round) + "_";
    // The kill may fall after a write and before its report, so the store may hold 58 where the
    // last report was 57.
    EXPECT_GE(store.GetInt("last_" + std::to_string(round), -1), lastAck[round]) << "round " << round;
    for (int32_t i = 0; i <= lastAck[round]; ++i) {
      ASSERT_EQ(store.GetInt(r + std::to_string(i), -1), i) << "round " << round << " write " << i;
      ASSERT_EQ(store.GetString(r + std::to_string(i) + "_s", ""), std::to_string(i * 7));
    }
  }
  EXPECT_FALSE(log.Contains("damaged"));
  for (const auto& entry : std::filesystem::directory_iterator(dir.path))
    EXPECT_EQ(entry.path().string().find("damaged"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace qm
