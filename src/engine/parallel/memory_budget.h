#pragma once
// What the dense work of a survey and a mesh needs in memory, against what
// the machine has: the program takes at most half of the physical memory
// for its matrices, and leaves the rest to the system and other programs.
// The window refuses a forward problem or an inversion, and the reader a
// set of stations, whose matrices would not fit, with a message that says
// how much they need and how much there is.

#include <cstdint>
#include <string>

namespace halvex {

// The machine's physical memory in bytes (a modest 8 GB when the system
// does not say).
std::uint64_t PhysicalMemoryBytes();

// The share of physical memory the program takes for its matrices.
inline std::uint64_t MemoryBudgetBytes(std::uint64_t physical) { return physical / 2; }

// The forward problem: its kernel, one double per station-cell pair.
double ForwardBytes(double stations, double cells);

// The two matrices of order N of the solves in the space of the data.
double DataSpaceBytes(double stations);

// A mesh inversion of as many parameters as cells: the kernel, the
// sensitivities (one double per station-parameter pair) and the dense
// matrices of its solves: two of order N in the space of the data when
// there are fewer data than parameters, else the single- and
// double-precision normal matrices of order P.
double InversionBytes(double stations, double cells);

// The most stations of one set whose inversion's matrices in the space of
// the data fit the budget of this much physical memory.
long long MaxStationsFor(std::uint64_t physical);

// Bytes as whole megabytes, e.g. "2304 MB".
std::string MegabytesText(double bytes);

}  // namespace halvex
