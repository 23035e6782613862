// The print preview's page of the real window with an imported curve on
// the data chart's right axis: the legend covers none of that axis's
// labels and none of the curves' points.

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>

#include "app/dialogs/observation_setup_form.h"
#include "app/start/main_form_factory.h"
#include "app/widgets/data_chart.h"
#include "app/window/main_form.h"
#include "chart/chart_preview.h"
#include "chart/series/chart_series.h"
#include "views/dialogs/mod_constr.h"
#include "app/window_answers.h"

namespace halvex {
namespace {

// The picture is saved only when HALVEX_RENDER_DIR is set, as name.png in that folder. Otherwise
// this does nothing.
void KeepPicture(const QImage& image, const QString& name) {
  if (const char* dir = std::getenv("HALVEX_RENDER_DIR")) {
    image.save(QString::fromLocal8Bit(dir) + QStringLiteral("/") + name + QStringLiteral(".png"));
  }
}

// Fields are in page pixels. axisLine is the right axis's x position, and labelsEnd is that plus
// the reach of its labels. points are the computed and imported series' values mapped to
// positions.
struct PageLayout {
  QImage page;
  QRect legend;
  int axisLine = 0;
  int labelsEnd = 0;
  QRect plot;
  std::vector<QPoint> points;  // the curves' points inside the plot
};

class PrintPreviewLegendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TMainForm::Environment environment;
    environment.settings = SettingsLocation::InFolder(dir_.path());
    environment.registerFileType = false;
    window_ = CreateMainForm(environment);
    Answers(*window_).errors = [this](const QString& text) { errors_ << text; };
    // Messages count as errors too, so TearDown fails the test if any message or error appeared.
    Answers(*window_).messages = [this](const QString& text) { errors_ << text; };
    Answers(*window_).confirmation = [](QWidget*, const QString&) { return false; };
    // Dialogs are answered in place. The two set-up dialogs get abcPicBtn3 clicked, and the chart
    // preview is handed to onPreview_.
    Answers(*window_).modal = [this](QDialog& dialog) {
      if (auto* observation = qobject_cast<TFMsetup*>(&dialog)) observation->abcPicBtn3->click();
      if (auto* mesh = qobject_cast<TModConstr*>(&dialog)) mesh->abcPicBtn3->click();
      if (auto* preview = qobject_cast<TChartPreview*>(&dialog)) onPreview_(*preview);
    };
    // A fixed size and a shown window give the chart a real layout to work from.
    window_->resize(1000, 700);
    window_->show();
    // "User model": a synthetic survey 0..1000 with the mesh offered.
    window_->SpeedButton1->trigger();
    // An automatic left axis rescales to whatever data is on the chart.
    window_->Chart1->LeftAxis().Automatic = true;
  }

  void TearDown() override { EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString(); }

  void Import(const QByteArray& lines) {
    const QString file = QDir(dir_.path()).filePath(QStringLiteral("curve.dat"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(lines);
    out.close();
    // The import seam returns the file just written instead of asking the user. After the import,
    // an import series must exist.
    Answers(*window_).importFile = [file](QWidget*, const QString&) { return file; };
    window_->findChild<QAction*>(QStringLiteral("Importdata1"))->trigger();
    ASSERT_NE(window_->ImportSeries(), nullptr);
  }

  // The page as the preview draws it, and where the data chart's legend,
  // right axis and points lay on it.
  PageLayout PreviewPage() {
    PageLayout layout;
    onPreview_ = [&layout, this](TChartPreview& preview) {
      const QRect paper = preview.PaperRect();
      layout.page = QImage(paper.size(), QImage::Format_RGB32);
      layout.page.fill(Qt::white);
      QPainter painter(&layout.page);
      // The data chart alone, so its layout is that of the page afterwards.
      preview.DrawChart(*window_->Chart1, painter, QRect(QPoint(0, 0), paper.size()));
      DataChart& chart = *window_->Chart1;
      layout.legend = chart.Legend.Rect;
      // The geometry is read right after drawing the data chart alone, so it matches that chart's
      // layout at page size.
      layout.axisLine = chart.RightAxis().PosAxis();
      // The label reach is measured with the page image as paint device, so the font metrics match
      // the drawing.
      layout.labelsEnd = layout.axisLine + chart.RightAxis().LabelsReach(&layout.page);
      layout.plot = chart.ChartRect();
      // Points come from both the computed series and the imported series.
      for (TChartSeries* s : {static_cast<TChartSeries*>(chart.CalcSeries()), window_->ImportSeries()}) {
        for (int i = 0; i < s->Count(); ++i) layout.points.emplace_back(s->CalcXPos(s->XValue(i)), s->CalcYPos(s->YValue(i)));
      }
      painter.end();
      // The whole page is drawn afresh and replaces the image. The geometry read above is kept.
      QImage whole(paper.size(), QImage::Format_RGB32);
      whole.fill(Qt::white);
      QPainter all(&whole);
      preview.DrawPage(all, QRect(QPoint(0, 0), paper.size()));
      all.end();
      layout.page = whole;
    };
    window_->findChild<QAction*>(QStringLiteral("Printpreview1"))->trigger();
    return layout;
  }

  QTemporaryDir dir_;
  QStringList errors_;
  std::unique_ptr<TMainForm> window_;
  std::function<void(TChartPreview&)> onPreview_ = [](TChartPreview&) {};
};

TEST_F(PrintPreviewLegendTest, TheLegendCoversNoLabelAndNoPointOfAnImportedCurve) {
  const struct {
    const char* name;
    double start, step;  // the curve's value at 0 and its rise per metre
  } curves[] = {{"flat", 1234.5, 0.0}, {"ramp", 0.0, 1.0}};
  for (const auto& c : curves) {
    QByteArray lines;
    // This writes 21 lines from 0 to 1000 in steps of 50, for example "50 50" for the ramp.
    for (int x = 0; x <= 1000; x += 50) lines += QByteArray::number(x) + ' ' + QByteArray::number(c.start + c.step * x) + '\n';
    Import(lines);
    const PageLayout page = PreviewPage();
    ASSERT_FALSE(page.page.isNull()) << c.name;
    KeepPicture(page.page, QStringLiteral("print_preview_legend_%1").arg(QLatin1String(c.name)));
    // The legend must lie wholly left of the right axis line or wholly right of its labels' end.
    EXPECT_TRUE(page.legend.right() < page.axisLine || page.legend.left() > page.labelsEnd)
        << c.name << ": legend " << page.legend.left() << ".." << page.legend.right() << " over the labels at "
        << page.axisLine << ".." << page.labelsEnd;
    for (const QPoint& p : page.points) {
      // Only points inside the plot rectangle are checked against the legend.
      if (page.plot.contains(p)) {
        EXPECT_FALSE(page.legend.contains(p)) << c.name << ": point " << p.x() << "," << p.y();
      }
    }
  }
}

}  // namespace
}  // namespace halvex
