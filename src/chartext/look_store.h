#pragma once
// The looks of a chart's axes and series kept in two places: a snapshot in
// each axis and series (what "Default" of the right-click menus brings
// back) and the initialisation file, where a window saves its looks when it
// closes and loads them when it opens. A window takes its snapshots before
// it loads the stored looks, so "Default" means the built-in look.
//
// File layout, for a Name chosen by the caller: section Name + "_axes" with
// the keys "left", "right", "top" and "bottom" (axis settings texts), and
// section Name + "_serie" with one key "ser_" + gallery name per series
// kind (series settings texts). Two series of one kind saved under one
// Name share that key: the one saved last wins.

#include <QLocale>
#include <QString>

#include "chart/chart.h"
#include "chart/chart_axis.h"
#include "chart/series/chart_series.h"
#include "chartext/ini_file.h"

namespace halvex {

void StoreAxisDefaults(TChartAxis& axis, const QLocale& locale = QLocale::system());
// Left, right, top and bottom axis, in this order.
void StoreChartAxisDefaults(TChart& chart, const QLocale& locale = QLocale::system());
void StoreSeriesDefaults(TChartSeries& series);

// The four axis texts, written in one go. A file that cannot be written
// raises IniWriteError.
void SaveAxesToIni(IniFile& ini, const TChart& chart, const QString& name,
                   const QLocale& locale = QLocale::system());

// For each axis in turn: its stored text applied without placement (a
// missing one changes nothing), then the axis made automatic, so the chart
// keeps its own placement and range. A damaged text raises
// SettingsTextError; the axes before it stay loaded.
void LoadAxesFromIni(const IniFile& ini, TChart& chart, const QString& name);

// LoadAxesFromIni for the looks a window starts with: a look that cannot
// be applied (a damaged text, a number beyond its field's range) is
// skipped and that axis goes back to its snapshot AxisDefaults (taken
// before), while the other axes load; a damaged initialisation file never
// stops a window from opening.
void LoadAxesFromIniKeepingDefaults(const IniFile& ini, TChart& chart, const QString& name);

// Nothing for a missing series (the file is not even opened).
void SaveSeriesToIni(IniFile& ini, const QString& name, const TChartSeries* series);
void LoadSeriesFromIni(const IniFile& ini, const QString& name, TChartSeries& series);

// The section and key names of the layout above.
QString AxesSection(const QString& name);
QString SeriesSection(const QString& name);
QString SeriesKey(const TChartSeries& series);

}  // namespace halvex
