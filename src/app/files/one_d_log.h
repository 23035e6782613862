#pragma once
// One-dimensional logs: a model column written as one interval per layer
// (mid depth, value, top, bottom), and logs read back as layer means. Depths
// are the model's z nodes, below the ground at the column.

#include <cstddef>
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

// What the reading of a log file found.
struct LogReading {
  // Its lines of exactly four numbers, in file order; the last one reaches
  // down without end. Empty when Problem is said.
  std::vector<LogInterval> Intervals;
  // Lines that are not four numbers (a header, a note, a short line),
  // passed over; blank lines are not counted.
  std::size_t PassedOver = 0;
  // The first of them: its number, counted from 1, and its text as a
  // message quotes it.
  std::size_t FirstPassedOverLine = 0;
  std::string FirstPassedOverText;
  // Why nothing was read: a line of four numbers with a value no cell
  // holds, which is not guessed at; it names the line.
  std::string Problem;
};

// Reads the intervals of a log file: only lines of exactly four numbers
// are intervals, so a header or a line with a word among its numbers is
// passed over rather than read in part.
LogReading ReadLog(const TextLines& Lines);

// The intervals of ReadLog, none when it found a problem.
std::vector<LogInterval> ReadLogIntervals(const TextLines& Lines);

// Per layer of ZNodes, the thickness-weighted harmonic mean of the log's
// values over the layer, each part of an interval counted once; a layer
// inside one interval gets its value. Depths equal within the 15 digits of
// the file are equal, and parts of no thickness are left out.
std::vector<LayerMean> LayerMeans(const std::vector<LogInterval>& Log, const arofdoubleM& ZNodes);

}  // namespace halvex
