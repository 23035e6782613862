// The data chart's parts that the window's looks, margins and shared
// bottom axis reach.

#include "app/widgets/data_chart.h"
#include "app/window/main_form.h"

namespace halvex {

TChart* TMainForm::UpperChart() const { return Chart1; }

TChartSeries* TMainForm::ObservedCurve() const { return Chart1->ObsSeries(); }

TChartSeries* TMainForm::CalculatedCurve() const { return Chart1->CalcSeries(); }

void TMainForm::RefreshUpperChart() { RefreshDataChart(); }

}  // namespace halvex
