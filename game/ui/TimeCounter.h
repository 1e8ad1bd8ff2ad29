#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace quill {

// The countdown to the new year on the seasonal decorations: days, hours, minutes and seconds,
// two digits each, refreshed once a second.
class TimeCounter : public qm::Component {
 public:
  qm::ObjectRef<qm::Text> dayText, hourText, minuteText, secondText;
  qm::DateTime newYear;
  float timer = 0;

  void Start() override;
  void Update() override;
  void Refresh();
  static std::string TwoDigits(long long n);
};

}  // namespace quill
