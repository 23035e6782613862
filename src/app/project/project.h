#pragma once
// The project that the main window owns: both observation sets, the
// relief, a copy of the cell model, limits and colour scale per field mode,
// the field geometry, the inversion settings and the state flags. Widgets
// (curves, the section view) stay with the window; this class holds only
// data, so files, commands and runners without a window share it.

#include <array>
#include <cstdint>
#include <string>

#include <QString>
#include <QStringList>

#include "app/project/station.h"
#include "engine/base/arrays.h"
#include "engine/forward/field_geometry.h"
#include "engine/forward/inversion_style.h"
#include "engine/base/int_pair.h"

namespace halvex {

// Stations closer than this along the profile count as one position.
inline constexpr double kSamePositionTolerance = 1e-8;

class Project {
 public:
  Project();

  // Fills XPositions with the distinct station positions of both sets,
  // ascending.
  void BuildXPositions();

  // Empties observations, relief and positions and drops the computed
  // state; the model copies, the field geometry and all settings stay.
  void ClearProject();

  // Where the next project starts from: ClearProject, and also nothing of
  // the model the old project had (its per-mode copies, colour scales, the
  // file's mesh and fixed cells, the notes on its file) and no imported
  // curve. The field geometry, the sensor heights, the looks and the
  // inversion settings stay, as they are the user's, not the project's.
  void StartAnew();

  // Records the section's working arrays as the stored model of Mode. The
  // stored arrays are independent copies: later edits of the section never
  // show in them.
  void StoreModeModel(int mode, const ararofdoubleM& values, const ararofcomplexM& limits);

  // Records the colour scale the section shows for Mode when that mode is
  // left; the relief stretch is recorded for both modes alike.
  void RecordModeScale(int mode, double scaleMin, double scaleMax, double halfSpace,
                       double reliefStretch);

  // Records the colour scale the section shows for the active mode, as a
  // save writes it; the relief stretch entries stay as recorded.
  void RecordShownScale(int mode, double scaleMin, double scaleMax, double halfSpace);

  // The observation set of a field mode.
  tdata& ModeData(int mode);
  const tdata& ModeData(int mode) const;

  double ReliefMax = 0.0;
  bool RelativeHeights = false;
  arofdoubleM ReliefXs;
  arofdoubleM ReliefZs;
  arofcomplexM ReliefPoints;
  std::array<ararofdoubleM, 2> ModeValues;
  std::array<ararofcomplexM, 2> ModeLimits;
  tdata MagData;
  tdata GravData;
  // Per mode: colour scale minimum, maximum, half-space value, relief stretch.
  std::array<arofdoubleM, 2> ModeScale;
  double MagHeight = 2.0;
  double GravHeight = 0.5;
  double ReliefStretch = 1.0;

  // Settings texts of the curves and the section, per field mode.
  std::array<std::string, 2> CalcLook;
  std::array<std::string, 2> ObsLook;
  std::array<std::string, 2> SectionLook;
  std::array<std::string, 2> CalcDefaultLook;
  std::array<std::string, 2> ObsDefaultLook;
  std::array<std::string, 2> SectionDefaultLook;

  arofdoubleM FileXNodes;
  arofdoubleM FileZNodes;
  ararofboolM FileFixed;
  bool HasGrav = false;
  bool HasMag = false;
  bool ProjectReady = false;
  bool HasObserved = false;
  bool FileHasModel = false;
  // The model block of the last file did not fit its mesh and was padded
  // or cut to fit, so the window can tell the user.
  bool FileModelRepaired = false;
  // What the reader of the last file has to tell the user: blocks cut off
  // before their end tag, a model or a station set too large to hold,
  // stations put below the ground. One sentence each, naming the file.
  QStringList FileNotes;
  bool HasRelief = false;

  double NormalField = 50000.0;
  std::int32_t Inclination = 90;
  std::int32_t Declination = 0;
  std::int32_t Azimuth = 0;
  bool GeometryChanged = true;
  arofcomplexM ImportCurve;
  std::int32_t SectionView = 0;
  bool FileHasConfig = false;

  std::array<double, 2> Ex{0.1, 0.1};
  bool ExtEdge = false;
  TInversionStyle InversionStyle = TInversionStyle::Smoothness;
  bool UseReference = false;
  double MinRMS = 0.1;
  bool UseRMS = true;
  std::int32_t IterNumb = 10;
  std::int32_t FilterKind = 0;
  bool UseIterNumb = true;
  bool RobustWeights = true;
  double MinRes = -50.0;
  double MaxRes = 50.0;
  double EMinRes = -50.0;
  double EMaxRes = 50.0;
  double DampingFac = 0.1;
  double Alfa = 0.1;
  double FlatnessRatio = 1.0;
  Points RowGroups;
  std::int32_t FieldMode = kMagneticMode;

  // Distinct station positions of both sets, ascending.
  arofdoubleM XPositions;
  QString CurrentFile;
  // The observations came from a column data file.
  bool ColumnDataLoaded = false;
};

// Exchanges, cell by cell, the active and the inactive mode's values and
// limits of a section, as a field-mode switch does. The inactive arrays
// must cover every cell of the active ones.
void ExchangeModeCells(ararofdoubleM& values, ararofcomplexM& limits,
                       ararofdoubleM& otherValues, ararofcomplexM& otherLimits);

}  // namespace halvex
