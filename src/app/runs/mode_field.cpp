#include "app/runs/mode_field.h"

#include <chrono>
#include <exception>

#include "app/runs/forward_command.h"
#include "engine/base/errors.h"
#include "engine/base/no_value.h"
#include "engine/forward/forward.h"
#include "engine/parallel/keep_alive.h"

namespace halvex {

namespace {

// The inactive mode's values, which must cover the mesh cell for cell as
// the active mode's do.
const ararofdoubleM& OtherModeCells(const ModelSectionData& section, const Forward& engine) {
  const ararofdoubleM& cells = section.FOtherValues;
  const int columns = engine.Model.Length();
  if (cells.Length() != columns) throw IndexError(columns - 1, cells.Length());
  for (int c = 0; c < columns; ++c) {
    const int rows = engine.Model[c].Length();
    if (cells[c].Length() != rows) throw IndexError(rows - 1, cells[c].Length());
  }
  return cells;
}

arofdoubleM FieldOf(const Project& project, const ModelSectionData& section, const tbodies* objects,
                    int mode, const ModeFieldContext& context) {
  // The forward inputs are those of a project whose active mode is Mode.
  Project inMode = project;
  inMode.FieldMode = mode;
  RequireKernelWithinBound(inMode, section, context.PhysicalMemory, context.ResidentBytes);
  if (context.ShowStatus) {
    context.ShowStatus(mode == kMagneticMode ? "Calculating the magnetic field" : "Calculating the gravity field");
  }
  if (context.ProcessEvents) context.ProcessEvents();
  Forward engine;
  if (context.ProcessEvents) {
    using Clock = std::chrono::steady_clock;
    engine.KernelKeepAlive = [&context, last = Clock::now()]() mutable {
      if (std::chrono::duration<double>(Clock::now() - last).count() >= kSliceSeconds) {
        context.ProcessEvents();
        last = Clock::now();
      }
      return true;  // a save computes its fields to the end
    };
  }
  FillForwardInputs(inMode, section, engine);
  if (mode != project.FieldMode) engine.Model = OtherModeCells(section, engine);
  if (FitsObjects(project.InversionStyle)) {
    engine.Bodies = objects != nullptr ? *objects : tbodies{};
  }
  arofdoubleM field;
  engine.CalcForward(true, field);
  return field;
}

}  // namespace

ModeField ComputeModeField(const Project& project, const ModelSectionData& section,
                           const tbodies* objects, int mode, const ModeFieldContext& context) {
  const int stations = project.ModeData(mode).Length();
  try {
    return {FieldOf(project, section, objects, mode, context), {}};
  } catch (const std::exception& error) {
    // The save goes on with the no-value mark for this mode: a field that
    // was not computed must not read as one.
    return {arofdoubleM(static_cast<std::size_t>(stations), NoValue), error.what()};
  }
}

}  // namespace halvex
