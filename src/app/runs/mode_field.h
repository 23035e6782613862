#pragma once
// The calculated field of either field mode for the model the section holds
// for it, computed apart from the window's forward runs: a file of
// calculated values must hold, for both modes, the field of the model it is
// saved with, and the inactive mode's records hold no field until the
// window switches to that mode.

#include <cstdint>
#include <functional>
#include <string>

#include "app/project/project.h"
#include "engine/forward/body.h"
#include "engine/base/arrays.h"
#include "engine/parallel/memory_budget.h"
#include "views/section_data/model_section_data.h"

namespace halvex {

struct ModeField {
  // One value per station of the mode, NoValue throughout when no field
  // could be computed.
  arofdoubleM Values;
  // Why no field could be computed; empty when it was.
  std::string Failure;
};

// What the computation counts on beside the project and the section.
struct ModeFieldContext {
  // Bytes the program holds already and keeps while the field is computed
  // (the window's own kernel, an inversion's matrices): the new kernel
  // must fit beside them.
  double ResidentBytes = 0.0;
  std::uint64_t PhysicalMemory = PhysicalMemoryBytes();
  // The phase's text as the computation starts ("Calculating the gravity
  // field"), and a turn for the window's events between slices of the
  // kernel's build; either may be empty.
  std::function<void(const std::string&)> ShowStatus;
  std::function<void()> ProcessEvents;
};

// The field of Mode at its stations: the active mode's model is the
// section's cells as the forward command reads them, the inactive mode's the
// values the section keeps beside them; in the "Objects" style the drawn
// Objects are the bodies, as in a forward run. The engine is one of its
// own, so the window's kernel and an inversion in progress are left as they
// are; its kernel goes when the field is computed. A model whose kernel
// would not fit the memory beside what is resident, or whose arrays do
// not fit the mesh, gives NoValue and the reason.
ModeField ComputeModeField(const Project& project, const ModelSectionData& section,
                           const tbodies* objects, int mode, const ModeFieldContext& context = {});

}  // namespace halvex
