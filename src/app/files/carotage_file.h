#pragma once
// Borehole logs: the ".crt" list of logs (three lines per log: the log
// file, its caption, and seven numbers X, WidthPercent, Kind, RangeMode,
// Group, Color, LogScale) and the log files (depth, value and optionally a
// colour and a pattern code per line), with the group centring and the
// geometry of the tracks the logs are drawn in.

#include <QString>
#include <QStringList>

#include <atomic>
#include <utility>
#include <vector>

#include "engine/base/arrays.h"

namespace halvex {

class TChartImageTool;
class TLineSeries;

struct carotagedata {
  QString Path;
  int Kind = 0;  // 0 curve, 1 colour stripes, 2 pattern stripes, 3 model colours
  bool LogScale = false;
  double X = 0.0;
  double TrackLeft = 0.0;
  double TrackRight = 0.0;
  double WidthPercent = 0.0;
  arofcomplexM Samples;  // (depth, value), depths ascending
  arofintM ColorCodes;
  arofintM PatternCodes;
  double MinValue = 1e19;
  double MaxValue = -1e19;
  TChartImageTool* Tool = nullptr;  // owned by the chart it is on, or by the log list
  TLineSeries* Series = nullptr;
  QString Caption;
  int RangeMode = 0;  // 0 group range, 1 group centre and range, 2 group centre, else own range
  int Group = 0;
  int Color = 0;
  double Centre = 0.0;
};

// The logs of the list file, their samples read, centred and shifted.
// Every damaged group or log is left out with a line in Problems naming
// the file and the line; the others are kept. Log paths are taken relative
// to the list file's folder. Once Stop is set the read ends early with
// what it has (the caller then drops it).
std::vector<carotagedata> ReadCarotageList(const QString& fileName, QStringList& problems,
                                           const std::atomic<bool>* stop = nullptr);

// Reads the samples of Log from its file; false (with a line in Problems)
// when the log cannot be drawn from them, or when Stop was set.
bool ReadCarotageSamples(carotagedata& log, QStringList& problems, const std::atomic<bool>* stop = nullptr);

// Centre of every log, then the logs of range modes 1 and 2 shifted so that
// each group shares the mean of its centres.
void CentreCarotageGroups(std::vector<carotagedata>& logs);

// Whether the well of Log stands on the profile X1..X2.
bool CarotageOnProfile(const carotagedata& log, double x1, double x2);
// TrackLeft and TrackRight: X -/+ WidthPercent of the profile's length.
void SetCarotageTrack(carotagedata& log, double x1, double x2);
// The value range Log is scaled by: its own, or (range modes 0 and 1) that
// of its whole group on the profile.
std::pair<double, double> CarotageRange(const std::vector<carotagedata>& logs, std::size_t index, double x1,
                                        double x2);
// The horizontal position of Value in the track for the range Lo..Hi.
double CarotageTrackX(const carotagedata& log, double value, double lo, double hi);
// The first sample J with depth[J] <= Depth <= depth[J + 1]; -1 for none.
int CarotageInterval(const arofcomplexM& samples, double depth);

}  // namespace halvex
