#pragma once
// What the engine needs of the program around it while an inversion runs:
// the main window in the program, a silent stand-in in tests and
// benchmarks. The engine runs on the user-interface thread; between its
// steps it lets pending events run (ProcessMessages), which is where the
// window repaints and where a second press of the run button sets the
// engine's StopRequested flag.

#include <string_view>

#include "engine/base/arrays.h"

namespace halvex {

class EngineHost {
 public:
  virtual ~EngineHost() = default;

  // Panel 5 of the main window's status bar.
  virtual void SetStatusText(std::string_view text) = 0;
  // Runs the events waiting in the queue, then returns.
  virtual void ProcessMessages() = 0;
  // After each iteration: model (cell values, [column][row]) into layer 0
  // of the model section, calculated (one value per station) into the
  // Calculated field of the observation records of fieldMode, then the
  // refreshes of the model view and the data chart. Both arrays are the
  // engine's own and change in the next step: the host copies what it keeps.
  virtual void ShowInversionResult(const ararofdoubleM& model, const arofdoubleM& calculated,
                                   int fieldMode) = 0;
};

// A host that shows nothing and has no events: the engine runs straight
// through, as in tests and benchmarks.
class NullEngineHost final : public EngineHost {
 public:
  void SetStatusText(std::string_view) override {}
  void ProcessMessages() override {}
  void ShowInversionResult(const ararofdoubleM&, const arofdoubleM&, int) override {}
};

}  // namespace halvex
