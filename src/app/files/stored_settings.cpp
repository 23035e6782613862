/*
 * Reads and writes StoredSettings in a QSettings store through typed helpers that refuse a value
 * rather than guess at it. Present tells a missing key from a present one. WholeNumber and
 * ReadInteger accept only whole values within the int32 range, and ReadBoolean builds on
 * ReadInteger. ReadInto assigns only when something was read, so a missing or unreadable key keeps
 * the default or earlier value. ReadStoredSettings always reads the path and the looks, but reads
 * the inversion group only once minRMS is found. WriteStoredSettings writes every key, and also
 * DepthResolution, which the reader never reads back.
 */
#include "app/files/stored_settings.h"

#include <QSettings>

#include <cmath>
#include <limits>

namespace halvex {
namespace {

std::optional<QVariant> Present(const QSettings& store, const QString& name) {
  // The key is checked first because value() of a missing key comes back as an empty variant,
  // which would read as a conversion failure instead of an absence.
  if (!store.contains(name)) return std::nullopt;
  return store.value(name);
}

// A whole number held as text (as every value of a file store is) or as a
// number. The variant's own conversion would round "2.5" to 3; a value
// that is not whole is not an integer of the store.
std::optional<qlonglong> WholeNumber(const QVariant& value) {
  bool ok = false;
  // File stores return text, parsed here directly as an integer after trimming: " 42 " gives 42,
  // while "2.5" or "abc" gives nothing.
  if (value.typeId() == QMetaType::QString) {
    const qlonglong integer = value.toString().trimmed().toLongLong(&ok);
    return ok ? std::optional<qlonglong>(integer) : std::nullopt;
  }
  const double real = value.toDouble(&ok);
  // Other stores may return a number. It must be finite and whole and no larger than 9.0e15 in
  // size, below 2^53, where a double holds every integer exactly and the cast cannot overflow: 3.0
  // gives 3, 2.5 gives nothing.
  if (!ok || !std::isfinite(real) || real != std::floor(real) || std::fabs(real) > 9.0e15) {
    return std::nullopt;
  }
  return static_cast<qlonglong>(real);
}

template <typename T>
void ReadInto(std::optional<T> value, T& field) {
  if (value) field = *value;
}

void ReadLook(const QSettings& store, const QString& name, std::string& look) {
  // A look is replaced only when a text is present, converted to UTF-8 through toStdString.
  if (const std::optional<QString> text = ReadText(store, name)) look = text->toStdString();
}

void ReadInversionGroup(const QSettings& store, StoredSettings& s) {
  ReadInto(ReadBoolean(store, QStringLiteral("useRms")), s.UseRMS);
  ReadInto(ReadReal(store, QStringLiteral("ex0")), s.Ex[0]);
  ReadInto(ReadReal(store, QStringLiteral("ex1")), s.Ex[1]);
  ReadInto(ReadInteger(store, QStringLiteral("IterNumb")), s.IterNumb);
  ReadInto(ReadBoolean(store, QStringLiteral("UseIterNumb")), s.UseIterNumb);
  ReadInto(ReadReal(store, QStringLiteral("minres")), s.MinRes);
  ReadInto(ReadReal(store, QStringLiteral("maxres")), s.MaxRes);
  ReadInto(ReadReal(store, QStringLiteral("eminres")), s.EMinRes);
  ReadInto(ReadReal(store, QStringLiteral("emaxres")), s.EMaxRes);
  ReadInto(ReadBoolean(store, QStringLiteral("robustweights")), s.RobustWeights);
  ReadInto(ReadReal(store, QStringLiteral("DampingFac")), s.DampingFac);
  ReadInto(ReadReal(store, QStringLiteral("alfa")), s.Alfa);
  // A number that names no style is refused like one that is no integer.
  if (const std::optional<std::int32_t> style = ReadInteger(store, QStringLiteral("inversionstyle"))) {
    ReadInto(InversionStyleFromNumber(*style), s.InversionStyle);
  }
  ReadInto(ReadBoolean(store, QStringLiteral("extedge")), s.ExtEdge);
  ReadInto(ReadReal(store, QStringLiteral("FlatnessRatio")), s.FlatnessRatio);
  ReadInto(ReadReal(store, QStringLiteral("nfield")), s.NormalField);
  // The angles are integers, so a stored value such as 45.5 is refused and the field keeps its
  // value.
  ReadInto(ReadInteger(store, QStringLiteral("incl")), s.Inclination);
  ReadInto(ReadInteger(store, QStringLiteral("decl")), s.Declination);
  ReadInto(ReadInteger(store, QStringLiteral("azim")), s.Azimuth);
}

QString Text(const std::string& look) { return QString::fromStdString(look); }

}  // namespace

std::optional<double> ReadReal(const QSettings& store, const QString& name) {
  const std::optional<QVariant> value = Present(store, name);
  if (!value) return std::nullopt;
  bool ok = false;
  const double real = value->toDouble(&ok);
  if (!ok) return std::nullopt;
  return real;
}

std::optional<std::int32_t> ReadInteger(const QSettings& store, const QString& name) {
  const std::optional<QVariant> value = Present(store, name);
  if (!value) return std::nullopt;
  const std::optional<qlonglong> integer = WholeNumber(*value);
  // Out-of-range values are refused instead of wrapped: 3000000000 gives nothing, not a negative
  // number.
  if (!integer || *integer < std::numeric_limits<std::int32_t>::min() ||
      *integer > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(*integer);
}

std::optional<bool> ReadBoolean(const QSettings& store, const QString& name) {
  const std::optional<std::int32_t> value = ReadInteger(store, name);
  if (!value) return std::nullopt;
  // Any non-zero integer counts as true, so 2 reads as true, while a text such as "true" is no
  // integer and gives nothing.
  return *value != 0;
}

std::optional<QString> ReadText(const QSettings& store, const QString& name) {
  const std::optional<QVariant> value = Present(store, name);
  // A variant that QVariant cannot turn into text gives nothing.
  if (!value || !value->canConvert<QString>()) return std::nullopt;
  return value->toString();
}

void WriteReal(QSettings& store, const QString& name, double value) {
  store.setValue(name, value);
}

void WriteInteger(QSettings& store, const QString& name, std::int32_t value) {
  // Written as int so that ReadInteger reads it back through either path of WholeNumber.
  store.setValue(name, static_cast<int>(value));
}

void WriteBoolean(QSettings& store, const QString& name, bool value) {
  // Booleans are kept as 1 or 0, the integers ReadBoolean expects.
  WriteInteger(store, name, value ? 1 : 0);
}

void WriteText(QSettings& store, const QString& name, const QString& value) {
  store.setValue(name, value);
}

void ReadStoredSettings(const QSettings& store, StoredSettings& s) {
  ReadInto(ReadText(store, QStringLiteral("LastPath")), s.LastPath);
  ReadLook(store, QStringLiteral("osersettings0"), s.ObsLook[0]);
  ReadLook(store, QStringLiteral("osersettings1"), s.ObsLook[1]);
  ReadLook(store, QStringLiteral("tsersettings0"), s.CalcLook[0]);
  ReadLook(store, QStringLiteral("tsersettings1"), s.CalcLook[1]);
  ReadLook(store, QStringLiteral("modelsetting0"), s.SectionLook[0]);
  ReadLook(store, QStringLiteral("modelsetting1"), s.SectionLook[1]);
  const std::optional<double> minRms = ReadReal(store, QStringLiteral("minRMS"));
  // Without minRMS the function returns before the group, so every inversion field keeps its value
  // even if other keys of the group are present.
  if (!minRms) return;
  s.MinRMS = *minRms;
  ReadInversionGroup(store, s);
}

void WriteStoredSettings(QSettings& store, const StoredSettings& s, double depthResolution) {
  WriteText(store, QStringLiteral("LastPath"), s.LastPath);
  WriteText(store, QStringLiteral("osersettings0"), Text(s.ObsLook[0]));
  WriteText(store, QStringLiteral("osersettings1"), Text(s.ObsLook[1]));
  WriteText(store, QStringLiteral("tsersettings0"), Text(s.CalcLook[0]));
  WriteText(store, QStringLiteral("tsersettings1"), Text(s.CalcLook[1]));
  WriteText(store, QStringLiteral("modelsetting0"), Text(s.SectionLook[0]));
  WriteText(store, QStringLiteral("modelsetting1"), Text(s.SectionLook[1]));
  // minRMS is always written, so a store written here has its inversion group read at the next
  // start.
  WriteReal(store, QStringLiteral("minRMS"), s.MinRMS);
  WriteBoolean(store, QStringLiteral("useRms"), s.UseRMS);
  WriteReal(store, QStringLiteral("ex0"), s.Ex[0]);
  WriteReal(store, QStringLiteral("ex1"), s.Ex[1]);
  WriteInteger(store, QStringLiteral("IterNumb"), s.IterNumb);
  WriteBoolean(store, QStringLiteral("UseIterNumb"), s.UseIterNumb);
  WriteReal(store, QStringLiteral("minres"), s.MinRes);
  WriteReal(store, QStringLiteral("maxres"), s.MaxRes);
  WriteReal(store, QStringLiteral("eminres"), s.EMinRes);
  WriteReal(store, QStringLiteral("emaxres"), s.EMaxRes);
  WriteBoolean(store, QStringLiteral("robustweights"), s.RobustWeights);
  // DepthResolution is written with the group, but ReadStoredSettings never reads it.
  WriteReal(store, QStringLiteral("DepthResolution"), depthResolution);
  WriteReal(store, QStringLiteral("DampingFac"), s.DampingFac);
  WriteReal(store, QStringLiteral("alfa"), s.Alfa);
  // The stored number must be one that InversionStyleFromNumber accepts, or the next read keeps
  // the style as it was.
  WriteInteger(store, QStringLiteral("inversionstyle"), StyleNumber(s.InversionStyle));
  WriteBoolean(store, QStringLiteral("extedge"), s.ExtEdge);
  WriteReal(store, QStringLiteral("FlatnessRatio"), s.FlatnessRatio);
  WriteReal(store, QStringLiteral("nfield"), s.NormalField);
  WriteInteger(store, QStringLiteral("incl"), s.Inclination);
  WriteInteger(store, QStringLiteral("decl"), s.Declination);
  WriteInteger(store, QStringLiteral("azim"), s.Azimuth);
}

// The key "params" of the view store; nothing when it is missing or cannot be read as text.
std::optional<QString> ReadSectionParams(const QSettings& viewStore) {
  return ReadText(viewStore, QStringLiteral("params"));
}

void WriteSectionParams(QSettings& viewStore, const QString& line) {
  WriteText(viewStore, QStringLiteral("params"), line);
}

}  // namespace halvex
