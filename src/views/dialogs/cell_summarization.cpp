/*
 * Simplifies the values of a section's first layer in linear, natural-logarithm or
 * signed-logarithm space. SummarizeCells transforms every value and rounds it to a class of width
 * step, so that Factor classes span ValueMin .. ValueMax. It then floods each edge-connected run
 * of one class and gives all its cells the back-transformed mean of their transformed values.
 * SmoothCells transforms, replaces each cell above EndLayer with the mean of itself and its
 * in-grid edge neighbours, and transforms back. Both build their output in a fresh array of the
 * source's shape.
 */
#include "views/dialogs/cell_summarization.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/round_half_even.h"
#include "engine/numerics/sym_log.h"
#include "views/section_data/model_section_data.h"

namespace halvex {
namespace {

struct Cell {
  int column;
  int row;
};

const ararofdoubleM& LayerZero(const ModelSectionData& source) { return source.FLayers[0]; }

int Columns(const ararofdoubleM& grid) { return grid.Length(); }

// Zero-filled array with the same number of columns as Grid; each column keeps its own row count.
ararofdoubleM SameShape(const ararofdoubleM& grid) {
  ararofdoubleM shape(grid.size());
  for (int i = 0; i < Columns(grid); ++i) shape[i] = arofdoubleM(grid[i].size(), 0.0);
  return shape;
}

// The class of every cell, shifted so the smallest is 0. The classes span
// about Factor values, so the shift cannot overflow; a value that is no
// number (a logarithm of a non-positive value) raises the overflow error.
DynArray<DynArray<long long>> ClassGrid(const ararofdoubleM& t, double step) {
  DynArray<DynArray<long long>> classes(t.size());
  long long smallest = 0;
  bool first = true;
  for (int i = 0; i < Columns(t); ++i) {
    classes[i] = DynArray<long long>(t[i].size(), 0);
    for (int j = 0; j < t[i].Length(); ++j) {
      // Ties round to even: with step 5, a value of 12.5 gives class 2 and 17.5 gives class 4.
      const long long k = RoundHalfEven(t[i][j] / step);
      classes[i][j] = k;
      // The minimum starts from the first cell rather than 0, so negative classes (linear values
      // below zero) are shifted up too.
      smallest = first ? k : std::min(smallest, k);
      first = false;
    }
  }
  // After the shift every class is 0 or more, which lets SummarizeCells use labels above the
  // largest class as block marks.
  for (auto& column : classes) {
    for (long long& k : column) k -= smallest;
  }
  return classes;
}

long long LargestClass(const DynArray<DynArray<long long>>& classes) {
  long long largest = 0;
  for (const auto& column : classes) {
    for (long long k : column) largest = std::max(largest, k);
  }
  return largest;
}

// Relabels the cells 4-connected to Seed that hold Seed's class as Label
// and returns them. An explicit stack keeps deep regions off the call stack.
std::vector<Cell> FloodRegion(DynArray<DynArray<long long>>& labels, Cell seed, long long label) {
  const long long target = labels[seed.column][seed.row];
  std::vector<Cell> region;
  std::vector<Cell> pending{seed};
  labels[seed.column][seed.row] = label;
  const int columns = labels.Length();
  // The row count is taken from column 0, so every column is taken to have column 0's length.
  const int rows = columns == 0 ? 0 : labels[0].Length();
  while (!pending.empty()) {
    const Cell c = pending.back();
    pending.pop_back();
    region.push_back(c);
    const Cell neighbours[] = {{c.column - 1, c.row}, {c.column + 1, c.row},
                               {c.column, c.row - 1}, {c.column, c.row + 1}};
    for (const Cell& n : neighbours) {
      if (n.column < 0 || n.column >= columns || n.row < 0 || n.row >= rows) continue;
      // Block labels always exceed every class, so a relabelled cell never matches Target again
      // and enters Pending at most once.
      if (labels[n.column][n.row] != target) continue;
      labels[n.column][n.row] = label;
      pending.push_back(n);
    }
  }
  return region;
}

}  // namespace

// Logarithmic is the natural logarithm, defined only for positive V; SignedLogarithmic uses
// threshold C; any other Mode returns V unchanged.
double ForwardTransform(int Mode, double V, double C) {
  switch (Mode) {
    case ValueSpace::Logarithmic: return std::log(V);
    case ValueSpace::SignedLogarithmic: return SymLog(V, C);
    default: return V;
  }
}

double InverseTransform(int Mode, double T, double C) {
  switch (Mode) {
    case ValueSpace::Logarithmic: return std::exp(T);
    case ValueSpace::SignedLogarithmic: return SymLogInverse(T, C);
    default: return T;
  }
}

double SmoothTransform(int Mode, double V, double C) { return ForwardTransform(Mode, V, C); }

double SmoothInverseTransform(int Mode, double T, double C) { return InverseTransform(Mode, T, C); }

void SummarizeCells(int Mode, const ModelSectionData& Source, double Factor, double ValueMin,
                    double ValueMax, double C, int StartLayer, ararofdoubleM& Result) {
  const ararofdoubleM& values = LayerZero(Source);
  // Step is the transformed span divided by Factor: linear 0 .. 100 with Factor 20 gives 5;
  // logarithmic 1 .. e^4 with Factor 20 gives 0.2.
  const double step = (ForwardTransform(Mode, ValueMax, C) - ForwardTransform(Mode, ValueMin, C)) / Factor;
  ararofdoubleM t = SameShape(values);
  for (int i = 0; i < Columns(values); ++i) {
    for (int j = 0; j < values[i].Length(); ++j) t[i][j] = ForwardTransform(Mode, values[i][j], C);
  }
  DynArray<DynArray<long long>> labels = ClassGrid(t, step);
  long long label = LargestClass(labels);
  Result = SameShape(values);
  // Labels above the largest class mark cells already in a block.
  const long long largestClass = label;
  for (int i = 0; i < Columns(values); ++i) {
    for (int j = 0; j < values[i].Length(); ++j) {
      if (labels[i][j] > largestClass) continue;
      // Each cell not yet in a block seeds a new one, so labels run upward from largestClass + 1.
      ++label;
      const std::vector<Cell> region = FloodRegion(labels, {i, j}, label);
      double sum = 0.0;
      for (const Cell& c : region) sum += t[c.column][c.row];
      // The mean is taken in transformed space: in Logarithmic mode a block of 10 and 1000 gets
      // exp((ln 10 + ln 1000) / 2) = 100, not 505.
      const double mean = InverseTransform(Mode, sum / static_cast<double>(region.size()), C);
      for (const Cell& c : region) Result[c.column][c.row] = mean;
    }
  }
  for (int i = 0; i < Columns(values); ++i) {
    // The min keeps a StartLayer larger than a column's length from indexing past its end.
    for (int j = 0; j < std::min(StartLayer, values[i].Length()); ++j) Result[i][j] = values[i][j];
  }
}

void SmoothCells(int EndLayer, int Mode, double C, const ModelSectionData& Source,
                 ararofdoubleM& Result) {
  SmoothCells(EndLayer, Mode, C, LayerZero(Source), Result);
}

void SmoothCells(int EndLayer, int Mode, double C, const ararofdoubleM& Source,
                 ararofdoubleM& Result) {
  ararofdoubleM t = SameShape(Source);
  for (int i = 0; i < Columns(Source); ++i) {
    for (int j = 0; j < Source[i].Length(); ++j) t[i][j] = SmoothTransform(Mode, Source[i][j], C);
  }
  ararofdoubleM smoothed = SameShape(Source);
  const int columns = Columns(t);
  for (int i = 0; i < columns; ++i) {
    const int rows = t[i].Length();
    for (int j = 0; j < rows; ++j) {
      double mean = t[i][j];
      // Rows at EndLayer and below pass through unchanged, apart from the rounding of the forward
      // and inverse transforms.
      if (j < EndLayer) {
        double sum = t[i][j];
        int count = 1;
        // An interior cell averages five values, an edge cell four and a corner cell three,
        // because neighbours outside the grid are skipped.
        const Cell neighbours[] = {{i - 1, j}, {i + 1, j}, {i, j - 1}, {i, j + 1}};
        for (const Cell& n : neighbours) {
          if (n.column < 0 || n.column >= columns || n.row < 0 || n.row >= t[n.column].Length()) continue;
          // Neighbours are read from t, never from smoothed, so the result of a pass does not
          // depend on the order in which cells are visited.
          sum += t[n.column][n.row];
          ++count;
        }
        mean = sum / count;
      }
      smoothed[i][j] = SmoothInverseTransform(Mode, mean, C);
    }
  }
  // Result is assigned only after Source has been read in full, so the dialog can pass one array
  // as both Source and Result.
  Result = std::move(smoothed);
}

}  // namespace halvex
