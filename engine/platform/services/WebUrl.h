#pragma once
#include <string>

namespace qm {

// Checks on addresses that come from settings or from the remote configuration before they
// reach a web request or the system's URL opener.
class WebUrl {
 public:
  // An http:// or https:// address with a host and no spaces or control characters.
  static bool IsWebUrl(const std::string& url);
};

}  // namespace qm
