#include "engine/core/Routine.h"

#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace qm {

void Routine::promise_type::unhandled_exception() {
  // A throwing routine ends; the game goes on.
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::Error(std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine ended by an unknown exception");
  }
}

}  // namespace qm
