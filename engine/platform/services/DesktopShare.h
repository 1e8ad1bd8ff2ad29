#pragma once
#include "engine/platform/services/IShare.h"

namespace qm {

// Sharing on desktop: the text goes to the clipboard (SDL's video must be up), addresses open
// in the default browser.
class DesktopShare : public IShare {
 public:
  bool ShareText(const std::string& text) override;
  bool OpenUrl(const std::string& url) override;
};

}  // namespace qm
