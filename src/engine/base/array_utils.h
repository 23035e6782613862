#pragma once
// Small routines over the array types: pairs to flat lists and back, fills,
// independent copies, deletions, counts, extremes, a robust centre, swaps.
// NoValue (and NaN, which counts as NoValue) is skipped by the counting,
// extreme and centre routines.

#include "engine/base/arrays.h"

namespace halvex {

// Floor(length / 2) pairs (Flat[2i], Flat[2i+1]).
arofcomplexM FlatToPoints(const arofdoubleM& flat);
// re0, im0, re1, im1, ...
arofdoubleM PointsToFlat(const arofcomplexM& points);

// Set every element (of every column) to V; the lengths stay.
void FillDouble(arofdoubleM& a, double v);
void FillDouble2D(ararofdoubleM& a, double v);
void FillBool(arofboolM& a, BoolByte v);
void FillComplex(arofcomplexM& a, TComplexD v);

// Independent copies: a later change of the copy never shows in the source
// (two-dimensional ones are deep, column by column).
arofdoubleM CopyDoubles(const arofdoubleM& src);
arofintM CopyInts(const arofintM& src);
arofboolM CopyBools(const arofboolM& src);
arofcomplexM CopyComplex(const arofcomplexM& src);
ararofdoubleM CopyDoubles2D(const ararofdoubleM& src);
ararofboolM CopyBools2D(const ararofboolM& src);
ararofcomplexM CopyComplex2D(const ararofcomplexM& src);

// A copy of Src without element Index; an Index past the end removes the
// last element. An empty Src or a negative Index raises IndexError.
arofdoubleM DeleteDoubleAt(const arofdoubleM& src, int index);
arofboolM DeleteBoolAt(const arofboolM& src, int index);

// The number of elements other than NoValue.
int CountValues(const arofdoubleM& values);

// The largest (smallest) element other than NoValue; -1e20 (+1e20) when
// there is none. Element 0 is taken as it is even beyond the sentinel.
// Mode 0 is the only mode there is; other modes act as 0.
double MaxOfArray(const arofdoubleM& values, int mode = 0);
double MinOfArray(const arofdoubleM& values, int mode = 0);
// The extreme over all columns; a column without values counts as the
// sentinel.
double MaxOfArray2D(const ararofdoubleM& values, int mode = 0);
double MinOfArray2D(const ararofdoubleM& values, int mode = 0);

// A mean that ignores outliers: passes average the values in use and drop
// the one farthest from the mean, until a pass finds nothing to drop or
// (Count - 1) / 2 values are gone, so a majority of the values always
// stays. The mean of the last pass; NoValue when there is no value.
double RobustCentre(const arofdoubleM& values);

void SwapDouble(double& a, double& b);
void SwapInt(int& a, int& b);
void SwapComplex(TComplexD& a, TComplexD& b);

// e raised to each element; a large element gives infinity.
arofdoubleM ExpArray(const arofdoubleM& src);

}  // namespace halvex
