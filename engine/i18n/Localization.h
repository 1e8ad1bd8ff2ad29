#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace qm {

// A language the game ships: its code ("fr"), its name in that language ("Français") and the
// full path of the font its texts are drawn with.
struct LanguageInfo {
  std::string code;
  std::string name;
  std::string font;
};

// The texts shown to the player, by key path ("/Common/LevelText"), in the current language.
// The languages are listed in <langDir>/languages.json; each has <langDir>/<code>.json with
// nested objects giving the key paths. The game chooses (and saves) the language; switching
// notifies every listener. Main thread only.
class Localization {
 public:
  using ListenerId = uint64_t;

  // Reads the language list and starts in its first language.
  explicit Localization(std::string langDir);
  static Localization& Default();  // over the game's assets/lang
  static void SetDefault(const std::string& langDir);

  const std::vector<LanguageInfo>& languages() const { return available; }
  const std::string& language() const { return current; }
  // The font of the current language; "" when no language could be loaded.
  std::string CurrentFont() const;

  // Switches language and notifies the listeners when it changed. An unknown code or an
  // unreadable file keeps the current language and returns false.
  bool SetLanguage(const std::string& code);

  // The text at `path` (the leading '/' may be left out). A missing key gives the path itself,
  // with one log line per key and language.
  std::string Get(const std::string& path);
  // Get(path) with {0}, {1}, ... replaced by the arguments in order.
  template <class... Args> std::string Format(const std::string& path, const Args&... args) {
    return FormatText(Get(path), {ToText(args)...});
  }
  // Replaces each {N} whose N has an argument; any other brace is kept as it stands.
  static std::string FormatText(const std::string& pattern, const std::vector<std::string>& args);

  // Listeners are called after each language switch, in the order they were added. A listener
  // removed while the switch is being announced is not called.
  ListenerId AddListener(std::function<void()> listener);
  void RemoveListener(ListenerId id);

  // Every problem with the language files in `langDir`, one line each ("fr.json: missing key
  // /Common/LevelText"); empty when all is well.
  static std::vector<std::string> CheckFiles(const std::string& langDir);

 private:
  struct Index {
    std::vector<LanguageInfo> languages;
    std::vector<std::string> errors;
  };
  static Index ReadIndex(const std::string& langDir);
  static std::string NormalisePath(const std::string& path);
  static std::string ToText(const std::string& s) { return s; }
  static std::string ToText(const char* s) { return s; }
  template <class T> static std::string ToText(const T& v) {
    std::ostringstream out;
    if constexpr (std::is_same_v<T, bool>) out << std::boolalpha;
    out << v;
    return out.str();
  }

  std::string dir;
  std::vector<LanguageInfo> available;
  std::string current;
  std::map<std::string, std::string> texts;
  std::set<std::string> reportedMissing;
  std::vector<std::pair<ListenerId, std::function<void()>>> listeners;
  ListenerId nextListenerId = 1;
};

}  // namespace qm
