// kvwriter write FILE: writes an increasing counter and keys beside it through KeyValueStore,
//   resuming after the counter already saved, and prints each number once every write for it
//   has returned true. It never stops by itself; the kill loop ends it with SIGKILL.
// kvwriter check FILE FROM ACKED: exits 0 when the store opens on its file (not set aside, not
//   in memory) and holds every write acknowledged for FROM..ACKED; 3 when the file did not open
//   as it was, 1 when an acknowledged write is missing, printing what is wrong.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {

std::string Text(int32_t i) { return "text " + std::to_string(i * 7); }
std::string FloatKey(int32_t i) { return "Float_" + std::to_string(i % 50); }

[[noreturn]] void Write(const std::string& file) {
  qm::KeyValueStore store(file);
  if (!store.isPersistent()) {
    std::fprintf(stderr, "kvwriter: %s did not open\n", file.c_str());
    _exit(3);
  }
  for (int32_t i = store.GetInt("Counter", 0) + 1;; ++i) {
    const bool ok = store.SetString("Key_" + std::to_string(i), Text(i)) &&
                    store.SetFloat(FloatKey(i), static_cast<float>(i)) && store.SetInt("Counter", i);
    if (!ok) _exit(4);
    // One write() per acknowledgement: a kill can cut a line short but never reorder them.
    const std::string line = std::to_string(i) + "\n";
    if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(5);
  }
}

int Check(const std::string& file, int32_t from, int32_t acked) {
  bool isDamaged = false;
  qm::Log::SetSink([&](qm::Log::Level level, const std::string& line) {
    if (level == qm::Log::Level::Error) {
      isDamaged = true;
      std::fprintf(stderr, "kvwriter: %s\n", line.c_str());
    }
  });
  qm::KeyValueStore store(file);
  int problems = 0;
  auto fail = [&](const std::string& what) {
    if (++problems <= 5) std::fprintf(stderr, "kvwriter: %s\n", what.c_str());
  };
  const bool isUnreadable = !store.isPersistent() || isDamaged;
  if (isUnreadable) fail(file + " did not open as it was");
  const int32_t counter = store.GetInt("Counter", 0);
  if (counter < acked) fail("Counter is " + std::to_string(counter) + ", acknowledged " + std::to_string(acked));
  for (int32_t i = from; i <= acked; ++i)
    if (store.GetString("Key_" + std::to_string(i), "") != Text(i)) fail("Key_" + std::to_string(i) + " lost");
  // Later writes to the same float key may have landed before the kill; none may be older.
  if (acked > 0) {
    const float f = store.GetFloat(FloatKey(acked), -1);
    if (f < static_cast<float>(acked) || static_cast<int32_t>(f) % 50 != acked % 50)
      fail(FloatKey(acked) + " is " + std::to_string(f) + ", acknowledged " + std::to_string(acked));
  }
  qm::Log::SetSink(nullptr);
  return isUnreadable ? 3 : problems == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 2 ? argv[1] : "";
  if (mode == "write" && argc == 3) Write(argv[2]);
  if (mode == "check" && argc == 5) return Check(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  std::fprintf(stderr, "usage: kvwriter write FILE | kvwriter check FILE FROM ACKED\n");
  return 2;
}
