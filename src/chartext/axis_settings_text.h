#pragma once
// The settings text of an axis: 54 fields joined by "~" (pens and fonts as
// their own texts, reals in the regional format of Locale), ending with the
// title caption whose blanks are written as "*". An axis look moves as this
// one line between axes, views, snapshots and the initialisation file.

#include <QLocale>
#include <QString>

#include "chart/chart_axis.h"

namespace halvex {

QString AxisSettingsText(const TChartAxis& axis, const QLocale& locale = QLocale::system());

// Applies a settings text field by field. The placement (Horizontal,
// OtherSide) only WithPlacement; Visible and the stored limits never. The
// logarithmic switch comes after the label fields and AutoLogFormat, so an
// axis that formats its labels by itself keeps doing so. The caption only
// when the text has exactly 54 words (an empty caption keeps the axis's).
// An empty text changes nothing; a short one applies the fields it has. A
// word that must be an integer, or an increment that is no number, raises
// SettingsTextError with the fields before it applied.
void ApplyAxisSettingsText(TChartAxis& axis, const QString& text, bool withPlacement);

// Gives Dest the look of Source, keeping Dest's placement.
void CopyAxisSettings(const TChartAxis& source, TChartAxis& dest);

}  // namespace halvex
