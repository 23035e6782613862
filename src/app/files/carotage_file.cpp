// Reading of the borehole log list and log files, centring and tracks.
#include "app/files/carotage_file.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

#include "app/files/text_file.h"
#include "engine/base/array_utils.h"
#include "engine/text/line_parsers.h"
#include "engine/base/no_value.h"
#include "engine/base/round_half_even.h"

namespace halvex {

namespace {

QString Where(const QString& fileName, std::size_t line) {
  return QStringLiteral("%1, line %2: ").arg(QDir::toNativeSeparators(fileName)).arg(line + 1);
}

QString Local8Bit(std::string_view text) {
  return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

bool IsWholeInt(double v) { return std::isfinite(v) && std::fabs(v) < 2147483647.0; }

// A track wider than twice the profile, or a depth beyond the earth's
// radius, is a unit or column mistake: drawn as it stands it would only
// hide the section.
constexpr double kMaxWidthPercent = 100.0;
constexpr double kMaxDepth = 1e7;

// The seven numbers of a group's third line; false when they are not there.
bool ReadLogSettings(std::string_view line, carotagedata& log) {
  const arofdoubleM n = LeadingNumbers(line, 7);
  if (n.Length() < 7) return false;
  for (int i = 2; i < 7; ++i) {
    if (!IsWholeInt(n[i])) return false;
  }
  log.X = n[0];
  log.WidthPercent = n[1];
  log.Kind = RoundHalfEvenInt(n[2]);
  log.RangeMode = RoundHalfEvenInt(n[3]);
  log.Group = RoundHalfEvenInt(n[4]);
  log.Color = RoundHalfEvenInt(n[5]);
  log.LogScale = RoundHalfEvenInt(n[6]) != 0;
  return std::isfinite(log.X) && std::isfinite(log.WidthPercent);
}

bool Stopped(const std::atomic<bool>* stop) { return stop != nullptr && stop->load(std::memory_order_relaxed); }

// A few milliseconds of parsing between two looks at the stop flag.
constexpr std::size_t kLinesBetweenStopChecks = 4096;

bool WidthInBounds(double widthPercent) { return std::fabs(widthPercent) <= kMaxWidthPercent; }

// Why FileName cannot be read, in words that follow its name; empty when
// it can. A pipe or a device is refused before it is opened: opening a pipe
// waits for a writer, and the read would never end.
QString UnreadableReason(const QString& fileName) {
  const QFileInfo info(fileName);
  if (!info.exists()) return QStringLiteral("does not exist.");
  if (info.isDir()) return QStringLiteral("is a folder, not a file.");
  if (!info.isFile()) return QStringLiteral("is not a plain file (a pipe or a device), so it cannot be read.");
  if (!info.isReadable()) return QStringLiteral("cannot be read: no permission.");
  return {};
}

QString ResolveLogPath(const QString& listFile, std::string_view line) {
  const QString path = Local8Bit(line).trimmed();
  if (path.isEmpty() || QFileInfo(path).isAbsolute()) return path;
  return QFileInfo(listFile).absoluteDir().filePath(path);
}

}  // namespace

std::vector<carotagedata> ReadCarotageList(const QString& fileName, QStringList& problems,
                                           const std::atomic<bool>* stop) {
  std::vector<carotagedata> logs;
  if (const QString why = UnreadableReason(fileName); !why.isEmpty()) {
    problems << QStringLiteral("%1: the file %2").arg(QDir::toNativeSeparators(fileName), why);
    return logs;
  }
  TextLines lines = ReadTextLines(fileName);
  // Blank lines at the end are no further log.
  while (!lines.empty() && Local8Bit(lines.back()).trimmed().isEmpty()) lines.pop_back();
  for (std::size_t first = 0; first < lines.size(); first += 3) {
    if (Stopped(stop)) return logs;
    carotagedata log;
    log.Path = ResolveLogPath(fileName, lines[first]);
    if (first + 2 >= lines.size()) {
      problems << Where(fileName, first) + QStringLiteral("the log has no caption and settings lines.");
      break;
    }
    log.Caption = Local8Bit(lines[first + 1]);
    if (!ReadLogSettings(lines[first + 2], log)) {
      problems << Where(fileName, first + 2) +
                      QStringLiteral("seven numbers are expected: X, width %, kind, range mode, group, colour, log scale.");
      continue;
    }
    if (!WidthInBounds(log.WidthPercent)) {
      problems << Where(fileName, first + 2) +
                      QStringLiteral("the width of %1 % is beyond %2 % of the profile.")
                          .arg(log.WidthPercent)
                          .arg(kMaxWidthPercent);
      continue;
    }
    if (const QString why = UnreadableReason(log.Path); !why.isEmpty()) {
      problems << Where(fileName, first) +
                      QStringLiteral("the log file %1 %2").arg(QDir::toNativeSeparators(log.Path), why);
      continue;
    }
    if (ReadCarotageSamples(log, problems, stop)) logs.push_back(std::move(log));
  }
  if (Stopped(stop)) return logs;
  CentreCarotageGroups(logs);
  return logs;
}

bool ReadCarotageSamples(carotagedata& log, QStringList& problems, const std::atomic<bool>* stop) {
  QString reason;
  const TextLines lines = ReadTextLines(log.Path, reason);
  if (lines.empty() && !reason.isEmpty()) {
    problems << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(log.Path), reason);
    return false;
  }
  int color = -1;
  int pattern = -1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i % kLinesBetweenStopChecks == 0 && Stopped(stop)) return false;
    // Depth, value, colour and pattern: what follows is not read.
    const arofdoubleM n = LeadingNumbers(lines[i], 4);
    // Headers, blank lines and notes with a single number hold no sample.
    if (n.Length() < 2) continue;
    const auto fail = [&](const QString& what) {
      problems << Where(log.Path, i) + what;
      return false;
    };
    double depth = n[0];
    double value = n[1];
    if (IsNoValue(depth) || IsNoValue(value)) return fail(QStringLiteral("the depth or the value is missing."));
    if (!(std::fabs(depth) <= kMaxDepth)) {
      return fail(QStringLiteral("the depth %1 is beyond %2 m.").arg(depth).arg(kMaxDepth));
    }
    if (log.Samples.Length() > 0 && depth < log.Samples.back().re) {
      return fail(QStringLiteral("the depths must not decrease."));
    }
    if (n.Length() >= 3) {
      if (!IsWholeInt(n[2])) return fail(QStringLiteral("the colour code is not a colour."));
      color = RoundHalfEvenInt(n[2]);
    }
    if (n.Length() >= 4) {
      if (!IsWholeInt(n[3])) return fail(QStringLiteral("the pattern code is not a pattern."));
      pattern = RoundHalfEvenInt(n[3]);
    }
    if (log.LogScale) {
      if (value <= 0) return fail(QStringLiteral("a logarithmic log needs values above zero."));
    }
    log.MinValue = std::min(log.MinValue, value);
    log.MaxValue = std::max(log.MaxValue, value);
    if (log.LogScale) value = std::log(value);
    log.Samples.push_back(TComplexD{depth, value});
    log.ColorCodes.push_back(color);
    log.PatternCodes.push_back(pattern);
  }
  if (log.Samples.Length() == 0) {
    problems << QStringLiteral("%1: the log holds no samples.").arg(QDir::toNativeSeparators(log.Path));
    return false;
  }
  if (log.LogScale) {
    log.MinValue = std::log(log.MinValue);
    log.MaxValue = std::log(log.MaxValue);
  }
  // Curves and colour stripes are scaled by the value range; a log whose
  // values are all equal has none.
  if ((log.Kind == 0 || log.Kind == 1) && !(log.MaxValue > log.MinValue)) {
    problems << QStringLiteral("%1: all values are equal, so the log cannot be scaled.").arg(QDir::toNativeSeparators(log.Path));
    return false;
  }
  return true;
}

void CentreCarotageGroups(std::vector<carotagedata>& logs) {
  for (carotagedata& log : logs) {
    arofdoubleM values;
    values.reserve(log.Samples.size());
    for (const TComplexD& s : log.Samples) values.push_back(s.im);
    log.Centre = RobustCentre(values);
  }
  std::vector<double> shifts(logs.size(), 0.0);
  for (std::size_t i = 0; i < logs.size(); ++i) {
    if (logs[i].RangeMode != 1 && logs[i].RangeMode != 2) continue;
    double sum = 0.0;
    int count = 0;
    for (const carotagedata& other : logs) {
      if (other.Group != logs[i].Group || IsNoValue(other.Centre)) continue;
      sum += other.Centre;
      ++count;
    }
    // A log without a centre is never moved by the marker value.
    if (count > 0 && !IsNoValue(logs[i].Centre)) shifts[i] = logs[i].Centre - sum / count;
  }
  for (std::size_t i = 0; i < logs.size(); ++i) {
    if (shifts[i] == 0.0) continue;
    for (TComplexD& s : logs[i].Samples) s.im -= shifts[i];
    logs[i].MinValue -= shifts[i];
    logs[i].MaxValue -= shifts[i];
  }
}

bool CarotageOnProfile(const carotagedata& log, double x1, double x2) { return x1 <= log.X && log.X <= x2; }

void SetCarotageTrack(carotagedata& log, double x1, double x2) {
  const double w = std::fabs(x2 - x1) * log.WidthPercent / 100;
  log.TrackLeft = log.X - w;
  log.TrackRight = log.X + w;
}

std::pair<double, double> CarotageRange(const std::vector<carotagedata>& logs, std::size_t index, double x1,
                                        double x2) {
  const carotagedata& log = logs.at(index);
  double lo = log.MinValue;
  double hi = log.MaxValue;
  if (log.RangeMode != 0 && log.RangeMode != 1) return {lo, hi};
  for (std::size_t k = 0; k < logs.size(); ++k) {
    if (k == index || logs[k].Group != log.Group || !CarotageOnProfile(logs[k], x1, x2)) continue;
    lo = std::min(lo, logs[k].MinValue);
    hi = std::max(hi, logs[k].MaxValue);
  }
  return {lo, hi};
}

double CarotageTrackX(const carotagedata& log, double value, double lo, double hi) {
  // An empty range (kept out when reading) would divide by zero: the middle.
  if (!(hi > lo)) return (log.TrackLeft + log.TrackRight) / 2;
  double share = (value - lo) / (hi - lo);
  // Values near the largest numbers overflow the differences; halved they
  // do not.
  if (!std::isfinite(share)) share = (value / 2 - lo / 2) / (hi / 2 - lo / 2);
  return log.TrackLeft + share * (log.TrackRight - log.TrackLeft);
}

int CarotageInterval(const arofcomplexM& samples, double depth) {
  // The depths ascend: the first sample at or below Depth is found by
  // bisection, and the interval is the one that ends there.
  const int n = samples.Length();
  if (n < 2 || !(depth >= samples[0].re) || !(depth <= samples[n - 1].re)) return -1;
  int low = 0;
  int high = n - 1;  // samples[high].re >= depth
  while (low < high) {
    const int mid = low + (high - low) / 2;
    if (samples[mid].re < depth) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return std::max(0, low - 1);
}

}  // namespace halvex
