/*
 * Models a fetch as a flag; `remote` is read at activation, so edits made in between still count.
 */
#include "engine/platform/services/RecordingAnalytics.h"

namespace qm {

void RecordingAnalytics::FetchConfig(std::function<void(bool)> done) {
  // A failed fetch also cancels an earlier one not yet activated.
  hasFetched = !isFetchFailing;
  done(hasFetched);
}

bool RecordingAnalytics::ActivateFetched() {
  if (!hasFetched) return false;
  active = ConfigValues(remote);
  hasFetched = false;
  return true;
}

}  // namespace qm
