#include "engine/platform/services/DesktopStorePage.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace qm {

std::optional<std::string> DesktopStorePage::PageUrl(const std::string& prefix, const std::string& packageId) {
  // Package ids reach us from the remote configuration; anything beyond the id alphabet could
  // change the address's meaning.
  bool isPlain = !packageId.empty() && std::all_of(packageId.begin(), packageId.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '_';
  });
  if (!isPlain || prefix.empty()) return std::nullopt;
  return prefix + packageId;
}

bool DesktopStorePage::Open(const std::string& packageId) {
  auto url = PageUrl(prefix, packageId);
  if (!url) {
    Log::Warn("store page: no page for \"" + packageId + "\"");
    return false;
  }
  return share->OpenUrl(*url);
}

}  // namespace qm
