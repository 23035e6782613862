#include "app/files/one_d_log.h"

#include <algorithm>
#include <cmath>

#include "engine/line_parsers.h"
#include "engine/no_value.h"
#include "engine/real_text.h"

namespace halvex {
namespace {

// Where a log ends, its last value goes on downwards.
constexpr double kEndlessBottom = 1e19;

struct Layer {
  double top;
  double bottom;
};

void Widen(LayerMean& m, double value) {
  m.Low = std::min(m.Low, value);
  m.High = std::max(m.High, value);
}

// Interval r ends inside the layer: the parts of r and of the interval
// after it that lie in the layer, each weighted by its thickness.
void AddCrossing(const LogInterval& r, const LogInterval& next, Layer layer, double& h, double& d,
                 LayerMean& m) {
  if (!(layer.top < r.Bottom && r.Bottom < layer.bottom)) return;
  const double t = r.Bottom - std::max(r.Top, layer.top);
  d += t;
  h += t / r.Value;
  const double tNext = std::min(next.Bottom, layer.bottom) - next.Top;
  d += tNext;
  h += tNext / next.Value;
  Widen(m, r.Value);
  Widen(m, next.Value);
}

// The interval covers the whole layer: the layer takes its value.
void TakeCovering(const LogInterval& r, Layer layer, double& h, double& d, LayerMean& m) {
  if (!(r.Top <= layer.top && r.Bottom >= layer.bottom)) return;
  Widen(m, r.Value);
  h = 1.0 / r.Value;
  d = 1.0;
}

}  // namespace

int LogColumnAt(const arofdoubleM& XNodes, double X) {
  if (IsNoValue(X)) return -1;
  for (int i = 0; i + 1 < XNodes.Length(); ++i) {
    if (XNodes[i] < X && X < XNodes[i + 1]) return i;
  }
  return -1;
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

std::vector<LogInterval> ReadLogIntervals(const TextLines& Lines) {
  std::vector<LogInterval> log;
  for (std::string_view line : Lines) {
    // Four numbers exactly: a fifth is enough to pass the line over.
    const arofdoubleM n = LeadingNumbers(line, 5);
    if (n.size() != 4) continue;
    log.push_back({n[0], n[1], n[2], n[3]});
  }
  if (!log.empty()) log.back().Bottom = kEndlessBottom;
  return log;
}

std::vector<LayerMean> LayerMeans(const std::vector<LogInterval>& Log, const arofdoubleM& ZNodes) {
  std::vector<LayerMean> means;
  for (int j = 0; j + 1 < ZNodes.Length(); ++j) {
    const Layer layer{ZNodes[j], ZNodes[j + 1]};
    LayerMean m;
    double h = 0.0;
    double d = 0.0;
    for (std::size_t r = 0; r + 1 < Log.size(); ++r) {
      AddCrossing(Log[r], Log[r + 1], layer, h, d, m);
      TakeCovering(Log[r], layer, h, d, m);
      TakeCovering(Log[r + 1], layer, h, d, m);
    }
    // A log of one interval covers every layer below its top.
    if (Log.size() == 1) TakeCovering(Log[0], layer, h, d, m);
    m.Mean = d / h;
    m.Defined = std::isfinite(m.Mean);
    means.push_back(m);
  }
  return means;
}

}  // namespace halvex
