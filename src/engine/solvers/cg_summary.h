#pragma once
// How a solve of the regularised normal equations ended: the summary every
// solve path of the inversion returns, whichever of them did the work.

namespace halvex {

// Why a conjugate-gradient solve ended.
enum class CGEnd {
  ZeroRightHandSide,   // B = 0: X left as it was
  NotANumberStart,     // the first residual was not a number: X = 0
  NotANumberResidual,  // a residual became not a number: X holds that step
  Converged,           // residual ratio at or below the tolerance
  IterationLimit,
  Stopped,             // a stop request ended a batched solve: X holds the last iterate
  Stalled,             // a batched solve made no headway for its stall window: X holds the last iterate
  OverBudget,          // a batched solve used up its iteration budget unconverged: X holds the last iterate
  NotNeeded,           // the system was solved directly before any iteration (data-space solve)
  Skipped,             // not tried: the conjugate gradients of an earlier search of the run gave up
  PrecisionLimit,      // a data-space solve refined as far as its precision goes, short of what its
                       // system needs: the sample has no step and is left out of its search
};

struct CGSummary {
  CGEnd End = CGEnd::ZeroRightHandSide;
  int Iterations = 0;
  double ResidualRatio = 0.0;  // |r|^2 / |b|^2 after the last step
  // The conjugate gradients did not converge (End above says how they
  // ended) and the system was solved by a direct factorisation instead.
  bool SolvedDirectly = false;
};

// Whether a solve that ended so is no solution of its system.
inline bool NeedsDirectSolve(const CGSummary& s) {
  return s.End == CGEnd::IterationLimit || s.End == CGEnd::Stalled || s.End == CGEnd::OverBudget ||
         s.End == CGEnd::NotANumberResidual || s.End == CGEnd::Skipped;
}

}  // namespace halvex
