#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/services/IStorePage.h"
#include "engine/platform/services/IShare.h"

namespace qm {

// The store page as a web page: `pageUrlPrefix` (from settings) followed by the package id,
// opened through the share service's browser opener.
class DesktopStorePage : public IStorePage {
 public:
  DesktopStorePage(std::string pageUrlPrefix, std::shared_ptr<IShare> opener)
      : prefix(std::move(pageUrlPrefix)), share(std::move(opener)) {}
  bool Open(const std::string& packageId) override;
  // The page address, or nothing when the id is not a package id (letters, digits, '.', '_').
  static std::optional<std::string> PageUrl(const std::string& prefix, const std::string& packageId);

 private:
  std::string prefix;
  std::shared_ptr<IShare> share;
};

}  // namespace qm
