// Plays saved inputs through a fuzz target without libFuzzer: fuzz_replay_<target> FILE|DIR...
// Every file under a folder is one input; the run fails (aborts) on the first that crashes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/fuzz/FuzzInput.h"

namespace {
int Play(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  int played = 0;
  for (int i = 1; i < argc; ++i) {
    std::error_code ec;
    if (std::filesystem::is_directory(argv[i], ec)) {
      for (const auto& e : std::filesystem::recursive_directory_iterator(argv[i]))
        if (e.is_regular_file()) played += Play(e.path());
    } else if (std::filesystem::exists(argv[i], ec)) {
      played += Play(argv[i]);
    }
  }
  std::printf("replayed %d inputs\n", played);
  return 0;
}
