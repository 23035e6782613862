// The data chart's parts that the window's looks, margins and shared
// bottom axis reach. The upper pane holds no chart yet: every caller takes
// "none" as "nothing to keep in step".

#include "app/main_form.h"

namespace halvex {

TChart* TMainForm::UpperChart() const { return nullptr; }

TChartSeries* TMainForm::ObservedCurve() const { return nullptr; }

TChartSeries* TMainForm::CalculatedCurve() const { return nullptr; }

void TMainForm::RefreshUpperChart() {}

}  // namespace halvex
