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

// The column I with XNodes[I] <= X < XNodes[I + 1]: a position on a
// boundary between two columns takes the column on its right, and the
// model's right edge its last column. -1 outside the model or for no
// number.
int LogColumnAt(const arofdoubleM& XNodes, double X);

// The middle of the column at the middle of the model, the position a
// log is first offered at; 0 without a column.
double MiddleColumnCentre(const arofdoubleM& XNodes);

// The log file of model column Column.
std::string LogText(const ararofdoubleM& Values, const arofdoubleM& ZNodes, int Column);

// The intervals of a log file: its lines of four numbers, in file order;
// blank lines are passed over. The last interval reaches down without end.
// A line that is no four numbers, or a value no cell can hold, is not
// guessed at: nothing is returned, and Problem (when given) names its line
// (counted from 1), its text and what is wrong.
std::vector<LogInterval> ReadLogIntervals(const TextLines& Lines, std::string* Problem = nullptr);

// Per layer of ZNodes, the thickness-weighted harmonic mean of the log's
// values over the layer, each part of an interval counted once; a layer
// inside one interval gets its value. Depths equal within the 15 digits of
// the file are equal, and parts of no thickness are left out.
std::vector<LayerMean> LayerMeans(const std::vector<LogInterval>& Log, const arofdoubleM& ZNodes);

}  // namespace halvex
