/*
 * Loads the list of languages, holds the texts of the current one and looks them up by key path.
 * The constructor takes the accepted entries from ReadIndex and starts in the first language whose
 * file loads; SetLanguage later swaps the texts and then calls the listeners. Get answers from the
 * loaded map and falls back to the key itself, and FormatText fills in numbered arguments.
 * CheckFiles works apart from any instance: it reads the same files through the same loaders and
 * returns the problems instead of logging them.
 */
#include "engine/i18n/Localization.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/i18n/LanguageFile.h"
#include "engine/reflect/Assets.h"
#include "engine/reflect/JsonText.h"

namespace qm {
namespace fs = std::filesystem;

namespace {
constexpr const char* IndexFile = "languages.json";

// Holds the shared instance behind a function so that both Default, which fills it on first use,
// and SetDefault, which replaces it, reach the same pointer.
std::unique_ptr<Localization>& DefaultLocalization() {
  static std::unique_ptr<Localization> instance;
  return instance;
}

// The placeholder numbers a text uses, for comparing translations of one key.
std::set<int> Placeholders(const std::string& text) {
  std::set<int> found;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{') continue;
    size_t j = i + 1;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
    // Needs at least one digit and a closing brace, so "{}" and "{12" don't count. As a set, "{0}
    // of {1}, {0}" gives 0 and 1 once each.
    if (j > i + 1 && j < text.size() && text[j] == '}') found.insert(std::stoi(text.substr(i + 1, j - i - 1)));
  }
  return found;
}

std::string Describe(const std::set<int>& placeholders) {
  if (placeholders.empty()) return "none";
  std::string s;
  for (int n : placeholders) s += (s.empty() ? "{" : " {") + std::to_string(n) + "}";
  return s;
}
}  // namespace

// ReadIndex refuses empty codes, so an empty `current` means that no language has loaded yet. If
// none loads it stays empty, and Get hands back keys.
Localization::Localization(std::string langDir) : dir(std::move(langDir)) {
  Index index = ReadIndex(dir);
  for (const auto& e : index.errors) Log::Error("i18n: " + e);
  available = std::move(index.languages);
  for (const auto& lang : available)
    if (SetLanguage(lang.code)) break;
}

Localization& Localization::Default() {
  auto& instance = DefaultLocalization();
  if (!instance) instance = std::make_unique<Localization>(Assets::DefaultRoot() + "/lang");
  return *instance;
}

// Destroys the previous instance together with its listeners, so references taken from Default()
// before this call must not be used afterwards.
void Localization::SetDefault(const std::string& langDir) {
  DefaultLocalization() = std::make_unique<Localization>(langDir);
}

Localization::Index Localization::ReadIndex(const std::string& langDir) {
  Index index;
  const std::string path = (fs::path(langDir) / IndexFile).string();
  nlohmann::json doc;
  std::string error;
  if (!JsonText::Load(path, IndexFile, doc, error)) {
    index.errors.push_back(error);
    return index;
  }
  // The order matters: the list is indexed only once the document is known to be an object that
  // contains it.
  if (!doc.is_object() || !doc.contains("languages") || !doc["languages"].is_array()) {
    index.errors.push_back(std::string(IndexFile) + ": expected an object with a \"languages\" list");
    return index;
  }
  const std::string fontDir = doc.value("fontDir", std::string());
  std::set<std::string> seen;
  for (const auto& entry : doc["languages"]) {
    // Gives "" for an entry that isn't an object and for a field that is absent or not a string,
    // so the one emptiness check below covers these cases.
    auto field = [&](const char* name) {
      return entry.is_object() && entry.contains(name) && entry[name].is_string() ? entry[name].get<std::string>()
                                                                                  : std::string();
    };
    LanguageInfo info{field("code"), field("name"), field("font")};
    if (info.code.empty() || info.name.empty() || info.font.empty()) {
      index.errors.push_back(std::string(IndexFile) + ": an entry lacks its code, name or font: " + entry.dump());
      continue;
    }
    // Codes become file names: keep them to plain letters so no entry can point elsewhere.
    if (!std::all_of(info.code.begin(), info.code.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; })) {
      index.errors.push_back(std::string(IndexFile) + ": language code \"" + info.code + "\" is not a plain name");
      continue;
    }
    // The first valid entry of a code wins. An entry refused above never reaches this set, so it
    // doesn't block a later correct one.
    if (!seen.insert(info.code).second) {
      index.errors.push_back(std::string(IndexFile) + ": language " + info.code + " is listed twice");
      continue;
    }
    // With fontDir "fonts", the font "a.ttf" becomes "a.ttf" inside "fonts"; an absolute font path
    // is kept as it is.
    if (!fontDir.empty() && fs::path(info.font).is_relative()) info.font = (fs::path(fontDir) / info.font).string();
    index.languages.push_back(std::move(info));
  }
  return index;
}

std::string Localization::CurrentFont() const {
  for (const auto& lang : available)
    if (lang.code == current) return lang.font;
  return "";
}

bool Localization::SetLanguage(const std::string& code) {
  if (code == current) return true;
  auto it = std::find_if(available.begin(), available.end(), [&](const LanguageInfo& l) { return l.code == code; });
  if (it == available.end()) {
    Log::Warn("i18n: no language \"" + code + "\"; keeping " + (current.empty() ? "none" : current));
    return false;
  }
  // Loaded into a local first, so a file that can't be read leaves the current language and its
  // texts untouched.
  LanguageFile file = LanguageFile::Load((fs::path(dir) / (code + ".json")).string());
  for (const auto& e : file.errors) Log::Error("i18n: " + e);
  if (!file.isReadable) return false;
  // Language and texts are both in place before the first listener runs, so a listener can call
  // Get and receive the new texts.
  current = code;
  texts = std::move(file.texts);
  // Missing keys are logged once per language, so a switch starts the record afresh.
  reportedMissing.clear();
  // A listener may add or remove listeners while it runs, which would upset a loop over the live
  // list. The copy also keeps a function alive that removes itself. Listeners added during the
  // announcement wait for the next switch.
  auto snapshot = listeners;
  for (const auto& [id, fn] : snapshot) {
    // The copy still holds listeners removed since the loop began, so each id is looked up in the
    // live list before its call.
    bool stillThere = std::any_of(listeners.begin(), listeners.end(), [id = id](const auto& l) { return l.first == id; });
    if (stillThere) fn();
  }
  return true;
}

// "Common/LevelText" becomes "/Common/LevelText", the form Flatten stores; an empty path becomes
// "/".
std::string Localization::NormalisePath(const std::string& path) {
  return !path.empty() && path.front() == '/' ? path : "/" + path;
}

std::string Localization::Get(const std::string& path) {
  const std::string key = NormalisePath(path);
  auto it = texts.find(key);
  if (it != texts.end()) return it->second;
  // insert reports whether the key is new, which limits the warning to the first request.
  if (reportedMissing.insert(key).second)
    Log::Warn("i18n: " + (current.empty() ? std::string("no language") : current) + " has no text for " + key);
  return key;
}

// Works in one pass and never rescans inserted text: "{0}-{1}" with the arguments "{1}" and "x"
// gives "{1}-x".
std::string Localization::FormatText(const std::string& pattern, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{') {
      size_t j = i + 1;
      while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j])) && j - i < 6) ++j;
      // The scan above stops after five digits, which keeps the number small enough for stoul; a
      // longer one meets a digit here instead of '}' and stays as text.
      if (j > i + 1 && j < pattern.size() && pattern[j] == '}') {
        size_t n = std::stoul(pattern.substr(i + 1, j - i - 1));
        if (n < args.size()) {
          out += args[n];
          // Moves to the closing brace, which the loop's own increment then steps past.
          i = j;
          continue;
        }
      }
    }
    out += pattern[i];
  }
  return out;
}

Localization::ListenerId Localization::AddListener(std::function<void()> listener) {
  listeners.emplace_back(nextListenerId, std::move(listener));
  // Ids start at 1 and count up without reuse, so removing an old id can't hit a newer listener.
  return nextListenerId++;
}

void Localization::RemoveListener(ListenerId id) {
  std::erase_if(listeners, [id](const auto& l) { return l.first == id; });
}

std::vector<std::string> Localization::CheckFiles(const std::string& langDir) {
  Index index = ReadIndex(langDir);
  std::vector<std::string> problems = index.errors;
  std::vector<std::pair<std::string, LanguageFile>> files;
  std::set<std::string> allKeys;
  for (const auto& lang : index.languages) {
    std::error_code ec;
    if (!fs::is_regular_file(lang.font, ec))
      problems.push_back(std::string(IndexFile) + ": font " + lang.font + " of " + lang.code + " not found");
    LanguageFile file = LanguageFile::Load((fs::path(langDir) / (lang.code + ".json")).string());
    problems.insert(problems.end(), file.errors.begin(), file.errors.end());
    if (!file.isReadable) continue;
    // The keys are gathered before the file is moved away on the next line.
    for (const auto& [key, text] : file.texts) allKeys.insert(key);
    files.emplace_back(lang.code + ".json", std::move(file));
  }
  for (const auto& [name, file] : files)
    for (const auto& key : allKeys)
      if (!file.texts.count(key)) problems.push_back(name + ": missing key " + key);

  // Translations of one text must take the same arguments as the first language's.
  if (!files.empty()) {
    // The reference is the first language whose file could be read, which need not be the first
    // one listed.
    const auto& [refName, ref] = files.front();
    for (size_t i = 1; i < files.size(); ++i)
      for (const auto& [key, text] : files[i].second.texts) {
        auto r = ref.texts.find(key);
        // The missing key has already been reported above.
        if (r == ref.texts.end()) continue;
        // Sets are compared, so a translation may reorder or repeat its arguments: "{1} {0} {0}"
        // matches "{0} {1}".
        auto mine = Placeholders(text), theirs = Placeholders(r->second);
        if (mine != theirs)
          problems.push_back(files[i].first + ": " + key + " has placeholders " + Describe(mine) + " but " + refName +
                             " has " + Describe(theirs));
      }
  }

  std::error_code ec;
  // A directory's order is unspecified; the sorted set gives the messages a steady order.
  std::set<std::string> listed, unlisted;
  // Built from accepted entries, so the file of a language that ReadIndex refused is reported as
  // unlisted too.
  for (const auto& lang : index.languages) listed.insert(lang.code + ".json");
  for (const auto& entry : fs::directory_iterator(langDir, ec)) {
    std::string name = entry.path().filename().string();
    if (entry.path().extension() == ".json" && name != IndexFile && !listed.count(name)) unlisted.insert(name);
  }
  for (const auto& name : unlisted) problems.push_back(name + ": not listed in " + std::string(IndexFile));
  return problems;
}

}  // namespace qm
