#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace qm {

// Runs a checker's pieces of work (one recorded replay each) each in a fresh process forked
// from the caller, several at once, and hands back what each piece reported in the pieces' own
// order. A replay then starts from the same state as `quillmoor --replay` does, whatever ran
// before it and however many run at once, so the output is the same for any number of
// workers. A piece that crashes its process comes back unfinished; the others still run.
class ReplayPool {
 public:
  struct Outcome {
    bool isPassed = false;
    std::string text;
  };
  struct Piece {
    std::vector<Outcome> outcomes;
    bool isFinished = false;
  };
  using Report = std::function<void(const Outcome&)>;
  using Work = std::function<void(size_t piece, const Report& report)>;

  // Calls work(i, report) once for every i < count, at most `workers` (at least 1) at a time.
  // Must be called while the process runs no other thread.
  static std::vector<Piece> Run(size_t count, int workers, const Work& work);
};

}  // namespace qm
