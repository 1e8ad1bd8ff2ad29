/*
 * Locates the data and generated folders once per process and serves assets from a cache keyed by
 * type and relative path. On a miss, LoadErased calls the loader registered for the type and
 * stores its result. One mutex guards the cache and the loader table. Clearing the cache drops
 * only its own pointers, so assets still held elsewhere stay alive.
 */
#include "engine/reflect/Assets.h"

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "engine/core/Log.h"

namespace qm {
namespace {
namespace fs = std::filesystem;

struct Folders {
  std::string data;
  std::string generated;
};

// An installed game keeps its binary in <prefix>/bin and everything it reads, the build-made
// art and sounds included, in <prefix>/share/quillmoor.
std::string InstalledDataDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  // Two parents up from the binary is the prefix: /opt/game/bin/run leads to /opt/game/share.
  const fs::path dir = exe.parent_path().parent_path() / "share" / "quillmoor";
  return fs::is_directory(dir, ec) ? dir.string() : "";
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// A variable that is set but empty counts as unset. The first match supplies both folders, and the
// second variable can then move the generated one alone.
Folders Locate() {
  Folders f;
  if (std::string env = Environment("QUILLMOOR_ASSETS"); !env.empty())
    f.data = f.generated = env;
  else if (std::string installed = InstalledDataDir(); !installed.empty())
    f.data = f.generated = installed;
  else
    f = {QM_ASSETS_DIR, QM_GENERATED_ASSETS_DIR};  // a binary run from its build tree
  if (std::string env = Environment("QUILLMOOR_GENERATED_ASSETS"); !env.empty()) f.generated = env;
  return f;
}

// Computed on first use and then fixed, so later changes to the environment have no effect.
const Folders& Located() {
  static const Folders folders = Locate();
  return folders;
}

std::string& RootDir() {
  static std::string root = Located().data;
  return root;
}
std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>>& Cache() {
  static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
  return cache;
}
}  // namespace

std::mutex& Assets::Mutex() {
  static std::mutex m;
  return m;
}

std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>>& Assets::Loaders() {
  static std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>> loaders;
  return loaders;
}

std::string Assets::Root() { return RootDir(); }
std::string Assets::DefaultRoot() { return Located().data; }
void Assets::SetRoot(const std::string& dir) {
  std::lock_guard lock(Mutex());
  RootDir() = dir;
  // Keys hold relative paths, so without this the same path would still return the asset from the
  // previous folder.
  Cache().clear();
}
std::string Assets::FullPath(const std::string& relative) { return RootDir() + "/" + relative; }
bool Assets::Exists(const std::string& relative) {
  // With an error code, a missing or unreadable path gives false instead of an exception.
  std::error_code ec;
  return std::filesystem::is_regular_file(FullPath(relative), ec);
}
std::string Assets::GeneratedRoot() { return Located().generated; }
std::string Assets::GeneratedPath(const std::string& relative) { return GeneratedRoot() + "/" + relative; }

void Assets::ClearCache() {
  std::lock_guard lock(Mutex());
  Cache().clear();
}

std::shared_ptr<void> Assets::LoadErased(std::type_index type, const std::string& path) {
  std::function<std::shared_ptr<void>(const std::string&)> loader;
  {
    std::lock_guard lock(Mutex());
    auto it = Cache().find({type, path});
    if (it != Cache().end()) return it->second;
    auto l = Loaders().find(type);
    if (l == Loaders().end()) {
      Log::Error(std::string("no loader for assets of type ") + type.name() + " ('" + path + "')");
      return nullptr;
    }
    loader = l->second;
  }
  // Called without the lock, because a loader may itself load other assets and the mutex is not
  // recursive.
  std::shared_ptr<void> asset = loader(path);
  if (!asset) Log::Error("asset could not be loaded: " + path);
  std::lock_guard lock(Mutex());
  // A null result is cached too, so a failed load is not tried again until the cache is cleared.
  Cache()[{type, path}] = asset;
  return asset;
}

}  // namespace qm
