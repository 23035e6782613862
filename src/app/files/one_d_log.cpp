#include "app/files/one_d_log.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/files/cell_value_problem.h"
#include "engine/text/line_parsers.h"
#include "engine/base/no_value.h"
#include "engine/text/number_text.h"
#include "engine/text/real_text.h"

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

// The four numbers of a line that holds exactly four numbers and nothing
// else, or none.
std::optional<LogInterval> FourNumbers(std::string_view line) {
  double n[4] = {};
  std::size_t count = 0;
  bool onlyNumbers = true;
  ForEachToken(line, [&](std::string_view token) {
    const std::optional<double> value = ReadNumberText(token);
    onlyNumbers = value.has_value() && count < 4;
    if (onlyNumbers) n[count++] = *value;
    return onlyNumbers;
  });
  if (!onlyNumbers || count != 4) return std::nullopt;
  return LogInterval{n[0], n[1], n[2], n[3]};
}

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t\r\n") == std::string_view::npos; }

}  // namespace

LogReading ReadLog(const TextLines& Lines) {
  LogReading reading;
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    const std::string_view line = Lines[i];
    if (IsBlank(line)) continue;
    const std::optional<LogInterval> interval = FourNumbers(line);
    if (!interval) {
      if (reading.PassedOver++ == 0) {
        reading.FirstPassedOverLine = i + 1;
        reading.FirstPassedOverText = LineAsQuoted(line);
      }
      continue;
    }
    const std::string why = CellValueProblem(interval->Value);
    if (!why.empty()) {
      reading.Problem = "line " + std::to_string(i + 1) + " \"" + LineAsQuoted(line) + "\": " + why;
      reading.Intervals.clear();
      return reading;
    }
    reading.Intervals.push_back(*interval);
  }
  if (!reading.Intervals.empty()) reading.Intervals.back().Bottom = kEndlessBottom;
  return reading;
}

std::vector<LogInterval> ReadLogIntervals(const TextLines& Lines) { return ReadLog(Lines).Intervals; }

std::vector<LayerMean> LayerMeans(const std::vector<LogInterval>& Log, const arofdoubleM& ZNodes) {
  std::vector<LayerMean> means;
  for (int j = 0; j + 1 < ZNodes.Length(); ++j) {
    means.push_back(MeanOverLayer(Log, Layer{ZNodes[j], ZNodes[j + 1]}));
  }
  return means;
}

}  // namespace halvex
