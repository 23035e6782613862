#pragma once
// The window's settings as they are kept between runs in the store
// "Halvex2d": the last opened file, the curve and section looks per field
// mode, the inversion settings and the field geometry. The defaults are
// those of a first start.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include <QString>

#include "engine/forward/inversion_style.h"

class QSettings;

namespace halvex {

struct StoredSettings {
  QString LastPath;
  // Settings texts per field mode; empty until the window fills them with
  // the looks of its freshly created components.
  std::array<std::string, 2> ObsLook;
  std::array<std::string, 2> CalcLook;
  std::array<std::string, 2> SectionLook;

  double MinRMS = 0.1;
  bool UseRMS = true;
  std::array<double, 2> Ex{0.1, 0.1};
  std::int32_t IterNumb = 10;
  bool UseIterNumb = true;
  double MinRes = -50.0;
  double MaxRes = 50.0;
  double EMinRes = -50.0;
  double EMaxRes = 50.0;
  bool RobustWeights = true;
  double DampingFac = 0.1;
  double Alfa = 0.1;
  TInversionStyle InversionStyle = TInversionStyle::Smoothness;
  bool ExtEdge = false;
  double FlatnessRatio = 1.0;
  double NormalField = 50000.0;
  std::int32_t Inclination = 90;
  std::int32_t Declination = 0;
  std::int32_t Azimuth = 0;
};

// Typed reads: nothing when the value is missing or does not hold a value
// of the type (an INI store keeps every value as text, so "of the type"
// means "converts to it without loss").
std::optional<double> ReadReal(const QSettings& store, const QString& name);
std::optional<std::int32_t> ReadInteger(const QSettings& store, const QString& name);
std::optional<bool> ReadBoolean(const QSettings& store, const QString& name);
std::optional<QString> ReadText(const QSettings& store, const QString& name);

// Reals are kept as doubles, integers and Booleans as integers (Booleans 0
// or 1), texts as strings.
void WriteReal(QSettings& store, const QString& name, double value);
void WriteInteger(QSettings& store, const QString& name, std::int32_t value);
void WriteBoolean(QSettings& store, const QString& name, bool value);
void WriteText(QSettings& store, const QString& name, const QString& value);

// Replaces the fields of Settings by the values present in Store. The
// inversion group is read only when "minRMS" is present, since the close
// writes the group as a whole; a value of the group that is missing or
// unreadable keeps the field as it was.
void ReadStoredSettings(const QSettings& store, StoredSettings& settings);

// Writes every value, DepthResolution (the engine's, always 0) included.
void WriteStoredSettings(QSettings& store, const StoredSettings& settings,
                         double depthResolution = 0.0);

// The model view's settings line, value "params" of the store "Hvx2d".
std::optional<QString> ReadSectionParams(const QSettings& viewStore);
void WriteSectionParams(QSettings& viewStore, const QString& line);

}  // namespace halvex
