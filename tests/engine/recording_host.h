#pragma once
// An engine host for tests: keeps every status text in order, counts the
// message pumps and results shown, and lets a test act at those moments
// (press stop, throw) as the user interface would between two steps.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/parallel/engine_host.h"

namespace halvex::testing {

class RecordingHost : public EngineHost {
 public:
  std::vector<std::string> texts;
  int messagePumps = 0;
  int resultsShown = 0;
  ararofdoubleM shownModel;
  arofdoubleM shownCalculated;
  int shownFieldMode = -1;

  std::function<void(std::string_view)> onStatus;
  std::function<void()> onProcessMessages;
  std::function<void()> onShowResult;

  void SetStatusText(std::string_view text) override {
    texts.emplace_back(text);
    if (onStatus) onStatus(text);
  }
  void ProcessMessages() override {
    ++messagePumps;
    if (onProcessMessages) onProcessMessages();
  }
  void ShowInversionResult(const ararofdoubleM& model, const arofdoubleM& calculated,
                           int fieldMode) override {
    ++resultsShown;
    shownModel = model;
    shownCalculated = calculated;
    shownFieldMode = fieldMode;
    if (onShowResult) onShowResult();
  }

  // The texts that start with prefix, in order.
  std::vector<std::string> TextsStartingWith(std::string_view prefix) const {
    std::vector<std::string> found;
    for (const std::string& t : texts) {
      if (std::string_view(t).substr(0, prefix.size()) == prefix) found.push_back(t);
    }
    return found;
  }
  bool Saw(std::string_view text) const {
    for (const std::string& t : texts) {
      if (t == text) return true;
    }
    return false;
  }
};

}  // namespace halvex::testing
