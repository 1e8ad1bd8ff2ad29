// A language file as the game reads it from disk, any bytes.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/i18n/LanguageFile.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The process id in the name keeps fuzzers running side by side from overwriting each other's
  // input.
  static const std::string path =
      (std::filesystem::temp_directory_path() / ("qm-fuzz-lang-" + std::to_string(getpid()) + ".json")).string();
  // The stream is a temporary, so the file is flushed and closed when this statement ends, before
  // Load opens it.
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  qm::LanguageFile file = qm::LanguageFile::Load(path);
  qm::fuzz::Require(file.isReadable || !file.errors.empty(), "an unreadable language file says why");
  return 0;
}
