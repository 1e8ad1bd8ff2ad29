#pragma once

namespace quill::bench {

// Prints, for each particle count, the step time of the drops-as-bodies path and of the
// particle solver on the same scene, and their ratio.
void RunSolverComparison();

}  // namespace quill::bench
