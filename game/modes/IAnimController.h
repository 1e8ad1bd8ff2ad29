#pragma once
#include <string>

namespace quill {

// A character of a riddle scene whose skeleton the scene's clips drive through their events.
class IAnimController {
 public:
  virtual ~IAnimController() = default;
  virtual void PlayAnim(const std::string& ani, bool loop) = 0;
  virtual void AddAnim(const std::string& ani, bool loop) = 0;
};

}  // namespace quill
