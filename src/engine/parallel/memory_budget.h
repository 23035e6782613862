#pragma once
// What the dense work of a survey and a mesh needs in memory, against what
// the machine has: the program takes at most half of the memory it may use
// for its matrices, and leaves the rest to the system and other programs.
// The window refuses a forward problem or an inversion, and the reader a
// set of stations, whose matrices would not fit, with a message that says
// how much they need and how much there is; a run refuses a solve that
// would not fit, with the same message, before it allocates anything.
//
// The estimates count every large block a phase holds at its peak, and
// what each thread keeps beside it; the memory benchmark
// (bench/memory_bench.cpp) checks them against measured peaks.

#include <cstdint>
#include <string>

namespace halvex {

// The memory the program may count on, in bytes: the machine's physical
// memory, or the limit of the container or control group it runs in
// where that is lower (a modest 8 GB when the system says neither).
std::uint64_t PhysicalMemoryBytes();

// The lowest memory limit of the control groups this process belongs to
// and their parents, read from /sys/fs/cgroup-like files under root for a
// /proc/self/cgroup-like text: version 2's memory.max and version 1's
// memory.limit_in_bytes; 0 when none is set.
std::uint64_t ControlGroupLimitBytes(const std::string& root, const std::string& procSelfCgroup);

// The share of that memory the program takes for its matrices.
inline std::uint64_t MemoryBudgetBytes(std::uint64_t physical) { return physical / 2; }

// The forward problem: its kernel, one double per station-cell pair, and
// per cell its body, its place in the outline graph and the work space of
// each of threads threads (0: every core the process may run on).
double ForwardBytes(double stations, double cells, int threads = 0);

// The two matrices of order N of the solves in the space of the data.
double DataSpaceBytes(double stations);

// An inversion's sensitivities: one double per station-parameter pair.
double SensitivityBytes(double stations, double parameters);

// The single-precision normal matrix of the conjugate gradients.
double ConjugateGradientBytes(double parameters);
// The double-precision normal matrix and factor of the direct solves, with
// the weighted sensitivities it is made from.
double DirectSolveBytes(double stations, double parameters);
// The solves in the space of the parameters: the conjugate gradients'
// matrix, then the direct solves' beside it.
double ParameterSpaceBytes(double stations, double parameters);

// A mesh inversion of a mesh of columns x rows cells, as many parameters
// as cells: the forward problem; then the kernel, the parameters and their
// links, the sensitivities and the dense matrices of its solves: those in
// the space of the data when there are fewer data than parameters (with the
// band factor of the regularisation, as wide as the mesh's shorter side),
// else those in the space of the parameters, with what the threads of the
// system's BLAS keep beside them.
double InversionBytes(double stations, double columns, double rows, int threads = 0);

// The same inversion when some smoothing factors are solved in the space
// of the parameters as well: by conjugate gradients alone, and with the
// direct solves that follow where those do not converge.
double InversionWithConjugateGradientsBytes(double stations, double columns, double rows, int threads = 0);
double InversionWithFallbackBytes(double stations, double columns, double rows, int threads = 0);

// The most stations of one set whose inversion's matrices in the space of
// the data fit the budget of this much memory.
long long MaxStationsFor(std::uint64_t physical);

// Hands the pages of freed blocks back to the system (the allocator keeps
// them for reuse otherwise: thousands of freed rows of a few kilobytes each
// would stay resident).
void ReturnFreedMemory();

// Keeps every thread's allocations in the one heap that ReturnFreedMemory
// can give back whole. The C library otherwise gives each thread that
// allocates a heap of its own, in blocks of 64 MB, and never returns the
// free end of such a block: after a few runs each worker thread kept a
// block resident, hundreds of MB in all. Takes effect for threads that have
// not allocated yet; called once as the program loads and again before the
// worker threads start.
void KeepAllocationsInOneHeap();

// Bytes as whole megabytes, e.g. "2304 MB".
std::string MegabytesText(double bytes);

// The message that refuses work (e.g. "The inversion") of so many stations
// and cells that needs more than the program's share of this much memory;
// purpose, when given, says for what (e.g. "for ...") after the amount.
std::string MemoryRefusalText(const std::string& work, long long stations, long long cells, double needed,
                              std::uint64_t physical, const std::string& purpose = {});

}  // namespace halvex
