#pragma once
// The LinLog transform of a logarithmic axis that must also show zero and
// negative values: a signed logarithm of |x| / c + 1, linear near zero and
// one unit per decade far from it. Pure functions, no axis or widget.

namespace halvex {

// 1 for X >= 0 (zero counts as positive), else -1.
int LinLogSign(double x);

// LinLogSign(X) * log10(|X| / C + 1).
double ValueToLinLog(double x, double c);

// LinLogSign(Y) * (10^|Y| - 1) * C, the exact inverse of ValueToLinLog.
double LinLogToValue(double y, double c);

// Moves X by D LinLog units (0 snaps only, +1 / -1 go to the next label
// upwards / downwards) and snaps the result to a signed power of ten;
// magnitudes below 6 C become 0, so with C = d / 9 the labels run
// ..., -10d, -d, 0, d, 10d, ...
double RoundLinLog(double x, double d, double c);

// The nearest integer when X lies within 1e-10 of it, else the next
// integer above (TolerantUp) or below (TolerantDown); so a limit that is
// already round is not pushed out by a rounding error of log10.
double TolerantUp(double x);
double TolerantDown(double x);

}  // namespace halvex
