/*
 * Builds one text from a title, a description and a link and hands it to the platform's share
 * service.
 */
#include "game/ui/SocialShareManager.h"

#include "engine/platform/services/Services.h"

namespace quill {

std::string SocialShareManager::ShareText(const std::string& title, const std::string& description,
                                          const std::string& link) {
  // No separator goes before the link, so the description must bring its own.
  return title + "\n" + description + link;
}

bool SocialShareManager::ShareLink(const std::string& title, const std::string& description, const std::string& link) {
  return qm::Services::Share().ShareText(ShareText(title, description, link));
}

}  // namespace quill
