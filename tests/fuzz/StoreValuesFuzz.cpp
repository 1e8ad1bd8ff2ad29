// The save store's conversions between kinds: the input is a list of writes and reads of a few
// keys, and every read must follow the store's documented rule whatever was written before.
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "engine/store/KeyValueStore.h"
#include "tests/fuzz/FuzzInput.h"

namespace {
using qm::fuzz::Require;

// One store serves the whole process, opened on the first call. Inputs share it, so the entry
// point empties it before each one; otherwise a saved input could behave differently when replayed
// alone.
qm::KeyValueStore& Store() {
  static std::unique_ptr<qm::KeyValueStore> store = [] {
    const auto dir = std::filesystem::temp_directory_path() / ("qm-fuzz-store-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return std::make_unique<qm::KeyValueStore>((dir / "progress.db").string());
  }();
  return *store;
}

// Copies the next bytes into a T and moves `at` past them. When fewer than sizeof(T) are left, the
// missing ones stay zero: an int32_t taken from the last two bytes 01 02 is 513 on a little-endian
// machine. `at` must not be past `end`.
template <class T> T Take(const uint8_t*& at, const uint8_t* end) {
  T v{};
  const size_t n = std::min<size_t>(sizeof v, static_cast<size_t>(end - at));
  std::memcpy(&v, at, n);
  at += n;
  return v;
}

// What reading a stored int as an int, a float and a string must give.
void CheckInt(qm::KeyValueStore& s, const std::string& key, int32_t v) {
  Require(s.GetInt(key, 7) == v, "an int reads back as itself");
  Require(s.GetFloat(key, 7) == static_cast<float>(v), "an int reads as the nearest float");
  Require(s.GetString(key, "def") == "def", "an int never reads as text");
}

void CheckFloat(qm::KeyValueStore& s, const std::string& key, float v) {
  Require(s.GetFloat(key, 7) == v, "a float reads back as itself");
  const double t = std::trunc(static_cast<double>(v));
  // The limits are tested before the cast because casting an out-of-range double to int32_t is
  // undefined. So -2.7 gives -2, while 3e9 and infinity give 2147483647. NaN would slip past both
  // tests, so callers must keep it out.
  const int32_t want = t >= 2147483647.0 ? std::numeric_limits<int32_t>::max()
                       : t <= -2147483648.0 ? std::numeric_limits<int32_t>::min()
                                            : static_cast<int32_t>(t);
  Require(s.GetInt(key, 7) == want, "a float reads as an int truncated and saturated");
  Require(s.GetString(key, "def") == "def", "a float never reads as text");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qm::KeyValueStore& s = Store();
  s.DeleteAll();
  const uint8_t* at = data;
  const uint8_t* end = data + size;
  while (at < end) {
    const uint8_t op = Take<uint8_t>(at, end);
    // Bits 4 and 5 pick the key and the two lowest bits the operation: 0x21 writes a float to k2.
    // With four keys, writes of different kinds soon land on the same one.
    const std::string key = "k" + std::to_string(op >> 4 & 3);
    switch (op & 3) {
      case 0: {
        const int32_t v = Take<int32_t>(at, end);
        Require(s.SetInt(key, v), "an int is saved");
        CheckInt(s, key, v);
        break;
      }
      case 1: {
        const float v = Take<float>(at, end);
        const bool saved = s.SetFloat(key, v);
        Require(saved != std::isnan(v), "every float but NaN is saved");
        if (saved) CheckFloat(s, key, v);
        break;
      }
      case 2: {
        const size_t n = std::min<size_t>(Take<uint8_t>(at, end), static_cast<size_t>(end - at));
        const std::string v(reinterpret_cast<const char*>(at), n);
        at += n;
        Require(s.SetString(key, v), "a text is saved");
        Require(s.GetString(key, "") == v, "a text reads back byte for byte");
        Require(s.GetInt(key, 7) == 7 && s.GetFloat(key, 7) == 7, "a text never reads as a number");
        break;
      }
      default:
        // Deleting must succeed for a key that was never written too, since an input may begin
        // with this operation.
        Require(s.DeleteKey(key), "a key is deleted");
        Require(!s.HasKey(key) && s.GetInt(key, 9) == 9, "a deleted key reads as the default");
        break;
    }
  }
  return 0;
}
