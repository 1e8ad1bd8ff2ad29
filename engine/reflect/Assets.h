#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>

namespace qm {

// Loaded assets (sprites, clips, fonts, skeletons…) by path under the assets folder, one
// loader per asset type, each asset loaded once.
//
// Every loader finds its files through the two folders below, so a game run from a checkout,
// an installed copy and a test all read the same way. The data folder is QUILLMOOR_ASSETS
// when set, else <prefix>/share/quillmoor beside an installed binary, else the source tree's
// assets/ this binary was built from. The build-made files (rasterised art, synthesised sounds)
// sit inside the data folder of an installed game and in the build tree otherwise;
// QUILLMOOR_GENERATED_ASSETS names another folder for them.
class Assets {
 public:
  static std::string Root();
  // The data folder found as above, whatever SetRoot has chosen since.
  static std::string DefaultRoot();
  static void SetRoot(const std::string& dir);
  static std::string FullPath(const std::string& relative);
  static bool Exists(const std::string& relative);
  static std::string GeneratedRoot();
  static std::string GeneratedPath(const std::string& relative);

  template <class T> using Loader = std::function<std::shared_ptr<T>(const std::string& relativePath)>;
  template <class T> static void RegisterLoader(Loader<T> loader) {
    std::lock_guard lock(Mutex());
    Loaders()[typeid(T)] = [loader](const std::string& p) -> std::shared_ptr<void> { return loader(p); };
  }
  template <class T> static std::shared_ptr<T> Load(const std::string& relativePath) {
    return std::static_pointer_cast<T>(LoadErased(typeid(T), relativePath));
  }
  static void ClearCache();

 private:
  static std::shared_ptr<void> LoadErased(std::type_index type, const std::string& path);
  static std::mutex& Mutex();
  static std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>>& Loaders();
};

// A field that names an asset by its path; loads it on first use.
template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  explicit AssetRef(std::string p) : path(std::move(p)) {}
  const std::string& Path() const { return path; }
  void SetPath(std::string p) { path = std::move(p); cache.reset(); }
  std::shared_ptr<T> get() const {
    if (!cache && !path.empty()) cache = Assets::Load<T>(path);
    return cache;
  }
  T* operator->() const { return get().get(); }
  explicit operator bool() const { return !path.empty(); }
  bool operator==(const AssetRef& o) const { return path == o.path; }

 private:
  std::string path;
  mutable std::shared_ptr<T> cache;
};

}  // namespace qm
