#include "engine/platform/services/WebUrl.h"

#include <cctype>

namespace qm {

bool WebUrl::IsWebUrl(const std::string& url) {
  size_t hostStart;
  if (url.rfind("http://", 0) == 0)
    hostStart = 7;
  else if (url.rfind("https://", 0) == 0)
    hostStart = 8;
  else
    return false;
  if (hostStart >= url.size() || url[hostStart] == '/' || url[hostStart] == ':') return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

std::string WebUrl::Encode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace qm
