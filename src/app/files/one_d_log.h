#pragma once
// One-dimensional logs: a model column written as one interval per layer
// (mid depth, value, top, bottom), and logs read back as layer means. Depths
// are the model's z nodes, below the ground at the column.

#include <string>
#include <vector>

#include "app/files/text_file.h"
#include "engine/base/arrays.h"

namespace halvex {

struct LogInterval {
  double Mid = 0.0;
  double Value = 0.0;
  double Top = 0.0;
  double Bottom = 0.0;
};

// The mean of a log over one layer and the range of the values it met.
struct LayerMean {
  double Mean = 0.0;
  double Low = 1e19;
  double High = -1e19;
  // False when no interval reached the layer or the mean is no number.
  bool Defined = false;
};

// The column I with XNodes[I] < X < XNodes[I + 1], strictly; -1 for none
// (X on a node, outside the model or no number).
int LogColumnAt(const arofdoubleM& XNodes, double X);

// The log file of model column Column.
std::string LogText(const ararofdoubleM& Values, const arofdoubleM& ZNodes, int Column);

// The intervals of a log file: the lines of exactly four numbers, in file
// order. The last interval reaches down without end.
std::vector<LogInterval> ReadLogIntervals(const TextLines& Lines);

// Per layer of ZNodes, the thickness-weighted harmonic mean of the log's
// values over the layer, each part of an interval counted once; a layer
// inside one interval gets its value. Depths equal within the 15 digits of
// the file are equal, and parts of no thickness are left out.
std::vector<LayerMean> LayerMeans(const std::vector<LogInterval>& Log, const arofdoubleM& ZNodes);

}  // namespace halvex
