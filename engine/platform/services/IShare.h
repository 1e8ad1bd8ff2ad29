#pragma once
#include <string>

namespace qm {

// Sharing a link with other apps. Main thread only.
class IShare {
 public:
  virtual ~IShare() = default;
  // Hands the text to the system's share sheet (on desktop: the clipboard).
  virtual bool ShareText(const std::string& text) = 0;
  // Opens an http(s) address in the browser; any other address is refused.
  virtual bool OpenUrl(const std::string& url) = 0;
};

}  // namespace qm
