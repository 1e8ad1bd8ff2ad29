#pragma once
#include <string>
#include <vector>

#include "engine/platform/services/IShare.h"
#include "engine/platform/services/WebUrl.h"

namespace qm {

// Records what would have been shared or opened, refusing what the desktop service refuses.
class RecordingShare : public IShare {
 public:
  bool ShareText(const std::string& text) override {
    sharedTexts.push_back(text);
    return true;
  }
  bool OpenUrl(const std::string& url) override {
    if (!WebUrl::IsWebUrl(url)) return false;
    openedUrls.push_back(url);
    return true;
  }
  std::vector<std::string> sharedTexts;
  std::vector<std::string> openedUrls;
};

}  // namespace qm
