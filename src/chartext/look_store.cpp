/*
 * Keeps the looks of a chart's four axes and of single series as settings texts, both in each
 * element's own snapshot and in IniFile sections named after a caller's Name. Every axis step
 * walks KeyedAxes, so saving and loading use the same keys in the same order. Loading applies a
 * stored text and then makes each axis automatic.
 */
#include "chartext/look_store.h"

#include <array>
#include <exception>
#include <utility>

#include "chartext/axis_settings_text.h"
#include "chartext/series_settings_text.h"

namespace halvex {

namespace {

// The axes with their keys, in the order they are stored and loaded.
template <class Chart>
auto KeyedAxes(Chart& chart) {
  // A template, so one list serves both the const chart of SaveAxesToIni and the changeable chart
  // of the loaders.
  return std::array{std::pair{&chart.LeftAxis(), QStringLiteral("left")},
                    std::pair{&chart.RightAxis(), QStringLiteral("right")},
                    std::pair{&chart.TopAxis(), QStringLiteral("top")},
                    std::pair{&chart.BottomAxis(), QStringLiteral("bottom")}};
}

}  // namespace

// For the Name "main", the sections are "main_axes" and "main_serie".
QString AxesSection(const QString& name) { return name + QStringLiteral("_axes"); }
QString SeriesSection(const QString& name) { return name + QStringLiteral("_serie"); }
QString SeriesKey(const TChartSeries& series) { return QStringLiteral("ser_") + series.GalleryName(); }

void StoreAxisDefaults(TChartAxis& axis, const QLocale& locale) {
  axis.AxisDefaults = AxisSettingsText(axis, locale);
}

void StoreChartAxisDefaults(TChart& chart, const QLocale& locale) {
  for (const auto& [axis, key] : KeyedAxes(chart)) StoreAxisDefaults(*axis, locale);
}

void StoreSeriesDefaults(TChartSeries& series) { series.SeriesDefaults = SeriesSettingsText(series); }

void SaveAxesToIni(IniFile& ini, const TChart& chart, const QString& name, const QLocale& locale) {
  IniFile::KeyValues values;
  // All four texts go to one WriteStrings call, so the file is read and replaced once, not four
  // times.
  for (const auto& [axis, key] : KeyedAxes(chart)) values.emplace_back(key, AxisSettingsText(*axis, locale));
  ini.WriteStrings(AxesSection(name), values);
}

void LoadAxesFromIni(const IniFile& ini, TChart& chart, const QString& name) {
  for (const auto& [axis, key] : KeyedAxes(chart)) {
    // A missing key reads as an empty text; false applies the look without the axis' side and
    // orientation.
    ApplyAxisSettingsText(*axis, ini.ReadString(AxesSection(name), key), false);
    axis->SetAutomatic(true);
  }
}

void LoadAxesFromIniKeepingDefaults(const IniFile& ini, TChart& chart, const QString& name) {
  for (const auto& [axis, key] : KeyedAxes(chart)) {
    try {
      ApplyAxisSettingsText(*axis, ini.ReadString(AxesSection(name), key), false);
    } catch (const std::exception&) {
      // The snapshot was written by this program and always applies.
      ApplyAxisSettingsText(*axis, axis->AxisDefaults, false);
    }
    // The axis is made automatic whether its stored text or its snapshot was applied.
    axis->SetAutomatic(true);
  }
}

void SaveSeriesToIni(IniFile& ini, const QString& name, const TChartSeries* series) {
  if (series == nullptr) return;
  ini.WriteString(SeriesSection(name), SeriesKey(*series), SeriesSettingsText(*series));
}

void LoadSeriesFromIni(const IniFile& ini, const QString& name, TChartSeries& series) {
  // A missing key reads as an empty text.
  ApplySeriesSettingsText(&series, ini.ReadString(SeriesSection(name), SeriesKey(series)));
}

}  // namespace halvex
