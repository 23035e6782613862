#pragma once
// The settings text of a series: 42 common fields joined by "~" (colours,
// brush and pen, the marks with their callout, the gallery name of the
// series kind), then the fields of the kind: the line pen and the symbol
// block of line and point series, the single field "0" for other kinds,
// and last the marks' DrawEvery. A line series text has 55 fields, any
// other kind 44.

#include <QString>

#include "chart/series/chart_series.h"

namespace halvex {

QString SeriesSettingsText(const TChartSeries& series);

// Applies a text written for the same kind of series: its gallery name
// must equal the series' one or occur (ignoring case) in its class name;
// a text of an error-bar kind is never applied. A text that does not fit,
// an empty text or a missing series changes nothing. A word that must be
// an integer and is not raises SettingsTextError with the fields before it
// applied.
void ApplySeriesSettingsText(TChartSeries* series, const QString& text);

}  // namespace halvex
