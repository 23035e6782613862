#pragma once
// Direction and strength of the normal magnetic field as the forward problem
// receives it: inclination, declination and profile azimuth in degrees, then
// the normal field in nT. Kept as four indexed reals because every caller
// fills it in that order.

#include <array>

namespace halvex {

using TFieldGeometry = std::array<double, 4>;

inline constexpr int kInclination = 0;
inline constexpr int kDeclination = 1;
inline constexpr int kProfileAzimuth = 2;
inline constexpr int kNormalField = 3;

// Field modes of the engine and of the project.
inline constexpr int kMagneticMode = 0;
inline constexpr int kGravityMode = 1;

}  // namespace halvex
