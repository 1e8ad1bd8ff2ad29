#pragma once
#include <string>

namespace qm {

// The application store's page of a game, by its package id ("com.example.game"). Main thread
// only.
class IStorePage {
 public:
  virtual ~IStorePage() = default;
  virtual bool Open(const std::string& packageId) = 0;
};

}  // namespace qm
