/*
 * Reads a project file's text into a ProjectText, builds the ProjectText the window should have
 * written from the main form's project and section view, and compares two of them part by part.
 * ReadProjectText splits the file into lines and finds each block by tag words in lower-cased
 * lines, with Numbers turning each line into values. WrittenBy copies the same parts out of the
 * project and the view. TextDifference checks data, relief, configuration and model in that order
 * and stops at the first mismatch. Model numbers are compared after the expected side passes
 * through the file's short number form; all other numbers use a near-exact relative tolerance.
 */
#include "app/window/project_text.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "app/window/main_form.h"
#include "engine/base/no_value.h"
#include "engine/text/number_text.h"
#include "views/model_section/model_section_2d.h"

namespace halvex::test {
namespace {

// The numbers of a line: words split at blanks and tabs, a comma read as the
// point, words that are no number skipped.
std::vector<double> Numbers(const QString& line) {
  std::vector<double> numbers;
  static const QRegularExpression blanks(QStringLiteral("[ \t]+"));
  // Qt::SkipEmptyParts drops the empty words that leading or trailing blanks would give, so "
  // 1,5\t2 " yields 1.5 and 2.
  for (QString word : line.split(blanks, Qt::SkipEmptyParts)) {
    word.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = word.toDouble(&ok);
    if (ok) numbers.push_back(value);
  }
  return numbers;
}

// A line list searched by tag words; a tag matches as a substring of the lower-cased line, so a
// tag such as "start_d" also matches inside a longer word.
class Lines {
 public:
  explicit Lines(QStringList lines) : lines_(std::move(lines)) {}
  // The index of the first line from From on whose lower-cased text holds
  // every one of Tags; -1 when none does.
  int Find(std::initializer_list<const char*> tags, int from = 0) const {
    for (int i = from; i < lines_.size(); ++i) {
      const QString lower = lines_[i].toLower();
      // Every tag must appear somewhere in the line, in any order: {"start_d", "mag"} matches
      // "START_DATA MAG".
      if (std::all_of(tags.begin(), tags.end(), [&lower](const char* tag) { return lower.contains(QLatin1String(tag)); })) {
        return i;
      }
    }
    return -1;
  }
  // An index past the end gives an empty string, which Numbers turns into no values; ModePart and
  // the model reader rely on this when the file holds fewer lines than the mesh calls for.
  QString At(int i) const { return i < lines_.size() ? lines_[i] : QString(); }
  int size() const { return static_cast<int>(lines_.size()); }

 private:
  QStringList lines_;
};

// Reads the stations between a start line and the next end line holding Kind. When there is no
// start line it returns nullopt. When the end line is missing it sets Failure and reads to the
// last line. Lines with fewer than three numbers are skipped, and a fourth number is the weight,
// else 1. Example: "10 -3,5 200" gives x 10, value -3.5, height 200, weight 1.
std::optional<std::vector<TextStation>> DataBlock(const Lines& lines, const char* kind, QString& failure) {
  const int start = lines.Find({"start_d", kind});
  if (start < 0) return std::nullopt;
  // The end is searched for only after the start, so an earlier end line of the same kind is not
  // taken.
  const int end = lines.Find({"end_d", kind}, start + 1);
  if (end < 0) failure = QStringLiteral("the %1 block has no end").arg(QLatin1String(kind));
  std::vector<TextStation> stations;
  for (int i = start + 1; i < (end < 0 ? lines.size() : end); ++i) {
    const std::vector<double> n = Numbers(lines.At(i));
    if (n.size() < 3) continue;
    stations.push_back({n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.0});
  }
  return stations;
}

// Reads one field mode's part from line At and leaves At on the line after it: one scale line,
// then Columns value lines, then Columns limit lines. Each limit line is read as (minimum,
// maximum) pairs, and an odd last number is dropped, so "0 10 5 20 7" gives (0,10) and (5,20).
TextModePart ModePart(const Lines& lines, int& at, std::size_t columns) {
  TextModePart part;
  part.scale = Numbers(lines.At(at++));
  for (std::size_t c = 0; c < columns; ++c) part.values.push_back(Numbers(lines.At(at++)));
  for (std::size_t c = 0; c < columns; ++c) {
    const std::vector<double> n = Numbers(lines.At(at++));
    std::vector<std::pair<double, double>> pairs;
    for (std::size_t i = 0; i + 1 < n.size(); i += 2) pairs.emplace_back(n[i], n[i + 1]);
    part.limits.push_back(std::move(pairs));
  }
  return part;
}

// The model block's numbers as the file writes them.
double AsModelNumber(double value) {
  // The no-value marker passes through as is. Other values go to text with FloatToStrAuto(2, true,
  // ...) and are read back, so they keep only what that text keeps.
  return IsNoValue(value) ? value : QString::fromStdString(FloatToStrAuto(2, true, value)).toDouble();
}

// Relative comparison with a floor of 1, so at or below magnitude 1 the tolerance is absolute.
// With 1e-9, 1000 and 1000.0000005 differ by 5e-7, which is within 1e-9·1000 = 1e-6, so they
// agree. Two NaNs agree; a NaN never agrees with a number.
bool Same(double a, double b, double tolerance) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) == std::isnan(b);
  return std::abs(a - b) <= tolerance * std::max({1.0, std::abs(a), std::abs(b)});
}

constexpr double kRealTolerance = 1e-13;  // 15 significant digits
constexpr double kModelTolerance = 1e-9;  // both sides in the model block's short form

// Formats values for a failure message: the first eight with 15 significant digits, then the full
// count, so ten values print as eight numbers and "... (10)".
QString Numbers(const std::vector<double>& values) {
  QStringList shown;
  for (std::size_t i = 0; i < values.size() && i < 8; ++i) shown << QString::number(values[i], 'g', 15);
  if (values.size() > 8) shown << QStringLiteral("... (%1)").arg(values.size());
  return shown.join(QLatin1Char(' '));
}

// The file's value comes before the window's, giving the "part: file ..., window ..." form the
// header promises.
QString Differs(const QString& part, const QString& read, const QString& expected) {
  return QStringLiteral("%1: file %2, window %3").arg(part, read, expected);
}

// Only the expected side goes through AsModelNumber, since the read side already came from the
// file's text. A size mismatch fails before any value is compared.
QString ModelNumbers(const QString& part, const std::vector<double>& expected, const std::vector<double>& read) {
  bool same = expected.size() == read.size();
  for (std::size_t i = 0; same && i < read.size(); ++i) same = Same(AsModelNumber(expected[i]), read[i], kModelTolerance);
  return same ? QString() : Differs(part, Numbers(read), Numbers(expected));
}

// Compares the scale, then the value lines, then the limit lines, and returns the first difference
// named after Mode; empty when all agree.
QString PartDifference(const QString& mode, const TextModePart& expected, const TextModePart& read, bool stretch) {
  // The scale line: the entries the window showed (an empty scale: not seen).
  if (!expected.scale.empty()) {
    // Three scale entries are compared, or four when Stretch asks for the relief stretch, but
    // never more than the expected scale has. A read scale with fewer entries is cut shorter and
    // then fails on size. Example: expected {0, 100, 5, 2} and read {0, 100, 5, 3} with stretch
    // false compare only {0, 100, 5}, and they agree.
    const std::size_t count = std::min<std::size_t>(expected.scale.size(), stretch ? 4 : 3);
    std::vector<double> readScale(read.scale.begin(), read.scale.begin() + static_cast<std::ptrdiff_t>(std::min(count, read.scale.size())));
    std::vector<double> shownScale(expected.scale.begin(), expected.scale.begin() + static_cast<std::ptrdiff_t>(count));
    if (QString d = ModelNumbers(mode + QStringLiteral(" colour scale"), shownScale, readScale); !d.isEmpty()) return d;
  }
  // Column counts are checked first, so the per-column loops below can index both sides alike.
  if (expected.values.size() != read.values.size()) {
    return Differs(mode + QStringLiteral(" value lines"), QString::number(read.values.size()),
                   QString::number(expected.values.size()));
  }
  for (std::size_t c = 0; c < read.values.size(); ++c) {
    if (QString d = ModelNumbers(mode + QStringLiteral(" cells of column %1").arg(c), expected.values[c], read.values[c]);
        !d.isEmpty()) {
      return d;
    }
  }
  if (expected.limits.size() != read.limits.size()) {
    return Differs(mode + QStringLiteral(" limit lines"), QString::number(read.limits.size()),
                   QString::number(expected.limits.size()));
  }
  for (std::size_t c = 0; c < read.limits.size(); ++c) {
    std::vector<double> e, r;
    // Each column's (minimum, maximum) pairs are laid out as one flat list so ModelNumbers can
    // compare and print them.
    for (const auto& [lo, hi] : expected.limits[c]) e.insert(e.end(), {lo, hi});
    for (const auto& [lo, hi] : read.limits[c]) r.insert(r.end(), {lo, hi});
    if (QString d = ModelNumbers(mode + QStringLiteral(" limits of column %1").arg(c), e, r); !d.isEmpty()) return d;
  }
  return {};
}

// Copies each column of the engine's array of arrays into a plain vector, keeping the column
// order.
std::vector<std::vector<double>> ColumnsOf(const ararofdoubleM& values) {
  std::vector<std::vector<double>> columns;
  for (int c = 0; c < values.Length(); ++c) columns.push_back(values[c].vector());
  return columns;
}

// Each complex entry holds a cell's limits, with the real part as the first of the pair and the
// imaginary part as the second.
std::vector<std::vector<std::pair<double, double>>> LimitsOf(const ararofcomplexM& limits) {
  std::vector<std::vector<std::pair<double, double>>> columns;
  for (int c = 0; c < limits.Length(); ++c) {
    std::vector<std::pair<double, double>> column;
    for (int r = 0; r < limits[c].Length(); ++r) column.emplace_back(limits[c][r].re, limits[c][r].im);
    columns.push_back(std::move(column));
  }
  return columns;
}

}  // namespace

// Failure keeps only the last problem found, because each block's check overwrites it. Blocks that
// could be read are still returned alongside it.
ProjectTextRead ReadProjectText(const QString& fileName) {
  ProjectTextRead read;
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    read.failure = QStringLiteral("cannot be read");
    return read;
  }
  // Bytes are decoded as Latin-1, so every byte maps to exactly one character before splitting.
  const QString whole = QString::fromLatin1(file.readAll());
  QStringList split = whole.split(QLatin1Char('\n'));
  for (QString& line : split) {
    // Lines ending in CR LF lose the CR, so tags and numbers read the same as with LF alone.
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
  }
  const Lines lines(split);
  ProjectText& text = read.text;
  // Index 0 holds magnetic and 1 gravity, the order TextDifference names them in.
  text.data[0] = DataBlock(lines, "mag", read.failure);
  text.data[1] = DataBlock(lines, "grav", read.failure);
  if (const int start = lines.Find({"start_topo"}); start >= 0) {
    // A '#' on the relief start line marks the heights as relative.
    text.relativeHeights = lines.At(start).contains(QLatin1Char('#'));
    const int end = lines.Find({"end_topo"}, start + 1);
    // Without an end line the relief stays absent, rather than being read to the file's end as a
    // data block is.
    if (end < 0) {
      read.failure = QStringLiteral("the relief block has no end");
    } else {
      std::vector<std::pair<double, double>> points;
      for (int i = start + 1; i < end; ++i) {
        const std::vector<double> n = Numbers(lines.At(i));
        if (n.size() >= 2) points.emplace_back(n[0], n[1]);
      }
      text.relief = std::move(points);
    }
  }
  if (const int start = lines.Find({"start_config"}); start >= 0) {
    const int end = lines.Find({"end_config"}, start + 1);
    // Without an end line End is -1, so the loop reads nothing and the configuration stays absent.
    // Of several lines with four or more numbers, the last one wins.
    for (int i = start + 1; i < end; ++i) {
      const std::vector<double> n = Numbers(lines.At(i));
      if (n.size() >= 4) text.config = std::array<double, 4>{n[0], n[1], n[2], n[3]};
    }
  }
  if (int at = lines.Find({"mdl_descr"}); at >= 0) {
    text.hasModel = true;
    // The model's lines follow the tag line in a fixed order, read by stepping At: x nodes, z
    // nodes, the mode parts, then one fixed-cell line per column.
    ++at;
    text.xNodes = Numbers(lines.At(at++));
    text.zNodes = Numbers(lines.At(at++));
    // Nodes bound the columns, so n x nodes make n-1 columns; 11 nodes give 10 value lines and 10
    // limit lines per part.
    const std::size_t columns = text.xNodes.empty() ? 0 : text.xNodes.size() - 1;
    const bool mag = text.data[0].has_value(), grav = text.data[1].has_value();
    // The magnetic part is read when the file has magnetic data or no data at all, and the gravity
    // part only with gravity data. The order matters, because both calls advance At.
    if (mag || !grav) text.parts[0] = ModePart(lines, at, columns);
    if (grav) text.parts[1] = ModePart(lines, at, columns);
    for (std::size_t c = 0; c < columns; ++c) {
      std::vector<int> flags;
      // Any nonzero number marks a fixed cell, stored as 1.
      for (const double n : Numbers(lines.At(at++))) flags.push_back(n != 0 ? 1 : 0);
      text.fixed.push_back(std::move(flags));
    }
  }
  return read;
}

// Builds what the file should hold from the live project and section view: stations, relief, the
// configuration in every case, and the model when the view has layers.
ProjectText WrittenBy(const TMainForm& form, const std::array<std::vector<double>, 2>& shownScales) {
  const Project& project = form.project;
  const TTModelSection2d& view = *form.TModelSection2d1;
  ProjectText text;
  const bool has[2] = {project.HasMag, project.HasGrav};
  // Each mode value indexes both Has and Data, so the two mode constants serve as array positions.
  for (int mode : {kMagneticMode, kGravityMode}) {
    if (!has[mode]) continue;
    std::vector<TextStation> stations;
    for (const tstation& s : project.ModeData(mode)) stations.push_back({s.X, s.Observed, s.Elev, s.Weight});
    text.data[static_cast<std::size_t>(mode)] = std::move(stations);
  }
  if (project.HasRelief && !project.ReliefPoints.empty()) {
    std::vector<std::pair<double, double>> points;
    for (const TComplexD& p : project.ReliefPoints) points.emplace_back(p.re, p.im);
    text.relief = std::move(points);
    text.relativeHeights = project.RelativeHeights;
  }
  // The configuration is always set, so a file without a configuration block differs.
  text.config = std::array<double, 4>{static_cast<double>(project.Inclination), static_cast<double>(project.Declination),
                                      static_cast<double>(project.Azimuth), project.NormalField};
  // Without layers there is no model block, and the mode parts and fixed cells stay empty.
  if (view.FLayers.empty()) return text;
  text.hasModel = true;
  text.xNodes = view.FXNodes.vector();
  text.zNodes = view.FZNodes.vector();
  const int active = project.FieldMode;
  for (int mode : {kMagneticMode, kGravityMode}) {
    // This follows the reader's rule: a magnetic part with magnetic data or with no data, and a
    // gravity part only with gravity data.
    const bool written = mode == kMagneticMode ? (has[0] || !has[1]) : has[1];
    if (!written) continue;
    TextModePart part;
    // The active mode's model comes from the view's first layer and limits. The other mode's model
    // comes from FOtherValues and FOtherLimits, with the scale the test recorded; that scale is
    // empty if the mode was never shown, which skips the scale check.
    if (mode == active) {
      part.scale = {view.FScaleMin, view.FScaleMax, view.FHalfSpaceValue, view.FReliefStretch};
      part.values = ColumnsOf(view.FLayers[0]);
      part.limits = LimitsOf(view.FLimits);
    } else {
      part.scale = shownScales[static_cast<std::size_t>(mode)];
      part.values = ColumnsOf(view.FOtherValues);
      part.limits = LimitsOf(view.FOtherLimits);
    }
    text.parts[static_cast<std::size_t>(mode)] = std::move(part);
  }
  for (int c = 0; c < view.FFixed.Length(); ++c) {
    std::vector<int> column;
    // Fixed flags become 1 or 0 so they compare with the reader's flags.
    for (int r = 0; r < view.FFixed[c].Length(); ++r) column.push_back(view.FFixed[c][r] ? 1 : 0);
    text.fixed.push_back(std::move(column));
  }
  return text;
}

// Checks the parts in file order and returns the first mismatch as a line for the test's failure
// message.
QString TextDifference(const ProjectText& expected, const ProjectText& read, bool stretch) {
  static const char* const kinds[] = {"magnetic", "gravity"};
  for (std::size_t m = 0; m < 2; ++m) {
    const QString kind = QLatin1String(kinds[m]);
    if (expected.data[m].has_value() != read.data[m].has_value()) {
      return Differs(kind + QStringLiteral(" block"), read.data[m] ? QStringLiteral("present") : QStringLiteral("absent"),
                     expected.data[m] ? QStringLiteral("present") : QStringLiteral("absent"));
    }
    if (!read.data[m]) continue;
    const auto& e = *expected.data[m];
    const auto& r = *read.data[m];
    if (e.size() != r.size()) {
      return Differs(kind + QStringLiteral(" stations"), QString::number(r.size()), QString::number(e.size()));
    }
    for (std::size_t i = 0; i < r.size(); ++i) {
      // A no-value observation in the window matches any value in the file.
      const bool value = IsNoValue(e[i].value) || Same(e[i].value, r[i].value, kRealTolerance);
      if (!Same(e[i].x, r[i].x, kRealTolerance) || !value || !Same(e[i].height, r[i].height, kRealTolerance) ||
          !Same(e[i].weight, r[i].weight, kRealTolerance)) {
        return Differs(kind + QStringLiteral(" station %1").arg(i),
                       Numbers({r[i].x, r[i].value, r[i].height, r[i].weight}),
                       Numbers({e[i].x, e[i].value, e[i].height, e[i].weight}));
      }
    }
  }
  // Presence and the relative-heights flag are checked together, and the flag counts only when
  // relief was read.
  if (expected.relief.has_value() != read.relief.has_value() ||
      (read.relief && expected.relativeHeights != read.relativeHeights)) {
    return Differs(QStringLiteral("relief block"),
                   read.relief ? QStringLiteral("relative %1").arg(read.relativeHeights) : QStringLiteral("absent"),
                   expected.relief ? QStringLiteral("relative %1").arg(expected.relativeHeights) : QStringLiteral("absent"));
  }
  if (read.relief) {
    std::vector<double> e, r;
    for (const auto& [x, z] : *expected.relief) e.insert(e.end(), {x, z});
    for (const auto& [x, z] : *read.relief) r.insert(r.end(), {x, z});
    bool same = e.size() == r.size();
    for (std::size_t i = 0; same && i < r.size(); ++i) same = Same(e[i], r[i], kRealTolerance);
    if (!same) return Differs(QStringLiteral("relief"), Numbers(r), Numbers(e));
  }
  if (expected.config.has_value() != read.config.has_value()) {
    return Differs(QStringLiteral("configuration block"), read.config ? QStringLiteral("present") : QStringLiteral("absent"),
                   expected.config ? QStringLiteral("present") : QStringLiteral("absent"));
  }
  if (read.config) {
    const auto& e = *expected.config;
    const auto& r = *read.config;
    // The angles are whole degrees in the file.
    const bool same = std::round(r[0]) == e[0] && std::round(r[1]) == e[1] && std::round(r[2]) == e[2] &&
                      Same(e[3], r[3], kRealTolerance);
    if (!same) {
      return Differs(QStringLiteral("configuration"), Numbers({r.begin(), r.end()}), Numbers({e.begin(), e.end()}));
    }
  }
  if (expected.hasModel != read.hasModel) {
    return Differs(QStringLiteral("model block"), read.hasModel ? QStringLiteral("present") : QStringLiteral("absent"),
                   expected.hasModel ? QStringLiteral("present") : QStringLiteral("absent"));
  }
  if (!read.hasModel) return {};
  // The node lines are compared in the model block's short form.
  if (QString d = ModelNumbers(QStringLiteral("x nodes"), expected.xNodes, read.xNodes); !d.isEmpty()) return d;
  if (QString d = ModelNumbers(QStringLiteral("z nodes"), expected.zNodes, read.zNodes); !d.isEmpty()) return d;
  for (std::size_t m = 0; m < 2; ++m) {
    const QString kind = QLatin1String(kinds[m]);
    if (expected.parts[m].has_value() != read.parts[m].has_value()) {
      return Differs(kind + QStringLiteral(" model part"), read.parts[m] ? QStringLiteral("present") : QStringLiteral("absent"),
                     expected.parts[m] ? QStringLiteral("present") : QStringLiteral("absent"));
    }
    if (!read.parts[m]) continue;
    // The relief stretch rides on every scale line; the view shows the
    // magnetic line's.
    if (QString d = PartDifference(kind, *expected.parts[m], *read.parts[m], stretch && m == 0); !d.isEmpty()) return d;
  }
  // Any difference in the fixed flags fails, but the message gives only the count of fixed cells
  // and the number of lines on each side.
  if (expected.fixed != read.fixed) {
    int e = 0, r = 0;
    for (const auto& column : expected.fixed) e += static_cast<int>(std::count(column.begin(), column.end(), 1));
    for (const auto& column : read.fixed) r += static_cast<int>(std::count(column.begin(), column.end(), 1));
    return Differs(QStringLiteral("fixed cells"), QStringLiteral("%1 fixed in %2 lines").arg(r).arg(read.fixed.size()),
                   QStringLiteral("%1 fixed in %2 lines").arg(e).arg(expected.fixed.size()));
  }
  return {};
}

}  // namespace halvex::test
