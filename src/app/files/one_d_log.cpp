#include "app/files/one_d_log.h"

#include <algorithm>
#include <cmath>

#include "engine/text/line_parsers.h"
#include "engine/base/no_value.h"
#include "engine/text/number_text.h"
#include "engine/text/real_text.h"
#include "views/section_data/model_section_data.h"

namespace halvex {
namespace {

// Where a log ends, its last value goes on downwards.
constexpr double kEndlessBottom = 1e19;

struct Layer {
  double top;
  double bottom;
};

// The file keeps 15 significant digits, so a node that is not exact in 15
// digits comes back a hair off: depths closer than this, relative to the
// layer's depth, are one depth, and a part of no more thickness is none.
constexpr double kDepthPrecision = 1e-12;

double Tolerance(Layer layer) {
  return kDepthPrecision * std::max({std::abs(layer.top), std::abs(layer.bottom), 1.0});
}

// The first value sets the range: the start values 1e19 and -1e19 are no
// bound, and a larger value must not be cut down to them.
void Widen(LayerMean& m, double value, bool first) {
  m.Low = first ? value : std::min(m.Low, value);
  m.High = first ? value : std::max(m.High, value);
}

// A layer of no thickness (a zero-height row) takes the value of the log at
// its depth: an interval of no thickness at that very depth first, then
// one that holds the depth, the upper one where two meet.
const LogInterval* IntervalAtDepth(const std::vector<LogInterval>& log, double depth, double tol) {
  for (const LogInterval& r : log) {
    if (std::abs(r.Top - depth) <= tol && std::abs(r.Bottom - depth) <= tol) return &r;
  }
  for (const LogInterval& r : log) {
    if (r.Top - tol <= depth && depth <= r.Bottom + tol && r.Bottom - r.Top > tol) return &r;
  }
  return nullptr;
}

// The thickness-weighted harmonic mean of the parts of the intervals that
// lie in the layer, each part counted once. Where every part holds one
// value the layer takes that value exactly.
LayerMean MeanOverLayer(const std::vector<LogInterval>& log, Layer layer) {
  LayerMean m;
  const double tol = Tolerance(layer);
  if (layer.bottom - layer.top <= tol) {
    if (const LogInterval* r = IntervalAtDepth(log, layer.top, tol)) {
      Widen(m, r->Value, true);
      m.Mean = r->Value;
      m.Defined = std::isfinite(m.Mean);
    }
    return m;
  }
  double harmonic = 0.0;
  double thickness = 0.0;
  bool oneValue = true;
  for (const LogInterval& r : log) {
    const double part = std::min(r.Bottom, layer.bottom) - std::max(r.Top, layer.top);
    if (!(part > tol)) continue;
    if (thickness > 0.0 && r.Value != m.Low) oneValue = false;
    Widen(m, r.Value, thickness == 0.0);
    thickness += part;
    harmonic += part / r.Value;
  }
  if (thickness <= 0.0) return m;
  m.Mean = oneValue ? m.Low : thickness / harmonic;
  m.Defined = std::isfinite(m.Mean);
  return m;
}

}  // namespace

int LogColumnAt(const arofdoubleM& XNodes, double X) {
  if (IsNoValue(X) || !std::isfinite(X)) return -1;
  const int columns = XNodes.Length() - 1;
  for (int i = 0; i < columns; ++i) {
    if (XNodes[i] <= X && X < XNodes[i + 1]) return i;
  }
  // The right edge belongs to the last column of any width.
  for (int i = columns - 1; i >= 0; --i) {
    if (XNodes[i] < XNodes[i + 1]) return X == XNodes[i + 1] ? i : -1;
  }
  return -1;
}

double MiddleColumnCentre(const arofdoubleM& XNodes) {
  if (XNodes.Length() < 2) return 0.0;
  const int middle = (XNodes.Length() - 2) / 2;
  return (XNodes[middle] + XNodes[middle + 1]) / 2.0;
}

std::string LogText(const ararofdoubleM& Values, const arofdoubleM& ZNodes, int Column) {
  std::string text;
  for (int j = 0; j + 1 < ZNodes.Length(); ++j) {
    const double top = ZNodes[j];
    const double bottom = ZNodes[j + 1];
    text += FormatReal23((top + bottom) / 2.0) + ' ' + FormatReal23(Values[Column][j]) + ' ' +
            FormatReal23(top) + ' ' + FormatReal23(bottom) + kLineEnd;
  }
  return text;
}

namespace {

// The line as the message shows it: without its line end, and cut short.
std::string ShownLine(std::string_view line) {
  constexpr std::size_t kShown = 60;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  const std::size_t first = std::min(line.find_first_not_of(" \t"), line.size());
  line.remove_prefix(first);
  std::string shown(line.substr(0, std::min(line.size(), kShown)));
  if (shown.size() < line.size()) shown += "...";
  return shown;
}

// Why Line is no interval; empty when it is one (then in Interval).
std::string ReadInterval(std::string_view line, LogInterval& interval) {
  double n[4] = {};
  std::size_t count = 0;
  std::string bad;
  ForEachToken(line, [&](std::string_view token) {
    const std::optional<double> value = ReadNumberText(token);
    if (!value || !std::isfinite(*value)) {
      bad = std::string(token);
      return false;
    }
    if (count < 4) n[count] = *value;
    ++count;
    return true;
  });
  const std::string layout = " (a log line holds four numbers: mid depth, value, top and bottom)";
  if (!bad.empty()) return "\"" + bad + "\" is not a number" + layout;
  if (count != 4) return std::to_string(count) + (count == 1 ? " number" : " numbers") + " instead of four" + layout;
  if (n[1] < ModelSectionData::kMinValue || n[1] > ModelSectionData::kMaxValue) {
    return "the value " + FloatToStrAuto(6, true, n[1]) + " lies outside what a cell holds (" +
           FloatToStrAuto(6, true, ModelSectionData::kMinValue) + " to " +
           FloatToStrAuto(6, true, ModelSectionData::kMaxValue) + ")";
  }
  interval = {n[0], n[1], n[2], n[3]};
  return {};
}

}  // namespace

std::vector<LogInterval> ReadLogIntervals(const TextLines& Lines, std::string* Problem) {
  if (Problem != nullptr) Problem->clear();
  std::vector<LogInterval> log;
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    const std::string_view line = Lines[i];
    if (line.find_first_not_of(" \t\r\n") == std::string_view::npos) continue;
    LogInterval interval;
    const std::string why = ReadInterval(line, interval);
    if (!why.empty()) {
      if (Problem != nullptr) {
        *Problem = "line " + std::to_string(i + 1) + " \"" + ShownLine(line) + "\": " + why;
      }
      return {};
    }
    log.push_back(interval);
  }
  if (!log.empty()) log.back().Bottom = kEndlessBottom;
  return log;
}

std::vector<LayerMean> LayerMeans(const std::vector<LogInterval>& Log, const arofdoubleM& ZNodes) {
  std::vector<LayerMean> means;
  for (int j = 0; j + 1 < ZNodes.Length(); ++j) {
    means.push_back(MeanOverLayer(Log, Layer{ZNodes[j], ZNodes[j + 1]}));
  }
  return means;
}

}  // namespace halvex
