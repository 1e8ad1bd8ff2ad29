/*
 * Prints the broken rule to stderr, then aborts so the run stops there.
 */
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/FuzzInput.h"

namespace qm::fuzz {

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz: broken rule: %s\n", what);
  std::abort();
}

}  // namespace qm::fuzz
