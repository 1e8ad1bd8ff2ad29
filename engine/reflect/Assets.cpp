#include "engine/reflect/Assets.h"

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "engine/core/Log.h"

namespace qm {
namespace {
std::string& RootDir() {
  static std::string root = [] {
    if (const char* env = std::getenv("QUILLMOOR_ASSETS")) return std::string(env);
    return std::string(QM_ASSETS_DIR);
  }();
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
void Assets::SetRoot(const std::string& dir) {
  std::lock_guard lock(Mutex());
  RootDir() = dir;
  Cache().clear();
}
std::string Assets::FullPath(const std::string& relative) { return RootDir() + "/" + relative; }
bool Assets::Exists(const std::string& relative) {
  std::error_code ec;
  return std::filesystem::is_regular_file(FullPath(relative), ec);
}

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
  std::shared_ptr<void> asset = loader(path);
  if (!asset) Log::Error("asset could not be loaded: " + path);
  std::lock_guard lock(Mutex());
  Cache()[{type, path}] = asset;
  return asset;
}

}  // namespace qm
