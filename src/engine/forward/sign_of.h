#pragma once
// The two sign rules of the polygon edge terms. They differ only at 0, which
// decides from which side a station lying exactly on an edge sees the body.

namespace halvex {

// +1 for zero and positive values, -1 otherwise (not-a-number included).
inline int SignOf(double x) { return x >= 0.0 ? 1 : -1; }

// +1 only for positive values; zero and not-a-number give -1.
inline int StrictSignOf(double x) { return x > 0.0 ? 1 : -1; }

}  // namespace halvex
