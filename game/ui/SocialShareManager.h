#pragma once
#include <string>

namespace quill {

// Sharing the game with friends through the device's share sheet. The platform's sharing
// needs no sign-in, so a share goes out at the first press.
class SocialShareManager {
 public:
  // The title on its own line, then the description followed by the link.
  static std::string ShareText(const std::string& title, const std::string& description, const std::string& link);
  // False when the device would not take it.
  static bool ShareLink(const std::string& title, const std::string& description, const std::string& link);
};

}  // namespace quill
