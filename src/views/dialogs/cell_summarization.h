#pragma once
// Two whole-model simplifications for interpretation, worked in the value
// space of the colour scale: block summarization (cells of one value class
// that touch through an edge become one block holding their mean) and one
// smoothing pass (each cell averaged with its edge neighbours). Both read
// layer 0 of a section and write a separate array of the same size.

#include "engine/base/arrays.h"

namespace halvex {

class ModelSectionData;

// Value spaces of the simplifications.
namespace ValueSpace {
inline constexpr int Linear = 0;
inline constexpr int Logarithmic = 1;
inline constexpr int SignedLogarithmic = 2;
}  // namespace ValueSpace

// T and its inverse U for Mode; C is the signed logarithm's threshold.
double ForwardTransform(int Mode, double V, double C);
double InverseTransform(int Mode, double T, double C);
double SmoothTransform(int Mode, double V, double C);
double SmoothInverseTransform(int Mode, double T, double C);

// Factor value classes across ValueMin .. ValueMax (the smallest and
// largest value of the model, not equal); rows above StartLayer keep their
// values but still count in the means of the blocks they belong to.
void SummarizeCells(int Mode, const ModelSectionData& Source, double Factor, double ValueMin,
                    double ValueMax, double C, int StartLayer, ararofdoubleM& Result);

// One smoothing pass over the rows above EndLayer; later rows keep their
// values. Passes repeat by calling again with the result as the source.
void SmoothCells(int EndLayer, int Mode, double C, const ModelSectionData& Source,
                 ararofdoubleM& Result);
void SmoothCells(int EndLayer, int Mode, double C, const ararofdoubleM& Source,
                 ararofdoubleM& Result);

}  // namespace halvex
