/*
 * Accepts an address by its lower-case scheme, first host character and lack of forbidden bytes.
 */
#include "engine/platform/services/WebUrl.h"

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
  // Unsigned, so UTF-8 bytes from 0x80 up pass; as negative chars they would fail the 0x20 test.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

}  // namespace qm
