#pragma once
#include <string>
#include <vector>

#include "engine/platform/services/IStorePage.h"

namespace qm {

// Records the package ids whose store page the game asked for.
class RecordingStorePage : public IStorePage {
 public:
  bool Open(const std::string& packageId) override {
    openedPages.push_back(packageId);
    return true;
  }
  std::vector<std::string> openedPages;
};

}  // namespace qm
