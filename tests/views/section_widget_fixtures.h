#pragma once
// Model sections on the widget, for the tests that draw them.

#include <QImage>

#include <cmath>

#include "views/model_section/model_section_2d.h"

namespace halvex::test {

// Lays the widget out and draws it once, so the picture tool knows its
// rectangle and the model bitmap has its size; returns the chart picture.
inline QImage RenderSection(TTModelSection2d& section) {
  return section.RenderImage(section.size());
}

// A profile of 40 columns of 100 m and 12 rows thickening with depth,
// under a hill; a background of 0.001, a dipping dyke of 0.05 and a
// flat-lying sill of 0.02, on a linear scale 0..0.06.
inline void InstallSurveySection(TTModelSection2d& section) {
  arofdoubleM x;
  for (int i = 0; i <= 40; ++i) x.push_back(100.0 * i);
  arofdoubleM z{0.0};
  double thickness = 40.0;
  for (int j = 0; j < 12; ++j) {
    z.push_back(z.back() + thickness);
    thickness *= 1.15;
  }
  const arofcomplexM relief{{0, 120}, {800, 160}, {1600, 230}, {2400, 190}, {3200, 140}, {4000, 125}};
  section.InitModel(x, z, 0.001, relief);
  section.SetScale(1, 0.0, 0.06, 0.0);
  for (int i = 0; i < 40; ++i) {
    for (int j = 0; j < 12; ++j) {
      double v = 0.001;
      if (std::abs(i - 14 - j * 0.6) < 1.6 && j >= 2) v = 0.05;
      if (j >= 7 && j <= 8 && i >= 22 && i <= 33) v = 0.02;
      section.FLayers[0][i][j] = v;
    }
  }
  for (int i = 25; i <= 29; ++i) section.FSelected[i][7] = 1;
  for (int j = 4; j <= 6; ++j) section.FFixed[5][j] = 1;
  section.FFixed[27][8] = 1;
  section.FSelected[27][8] = 1;
  section.FCursorValue = 0.03;
}

}  // namespace halvex::test
