// The two-chart print preview: where each chart lands on the page, the
// button bar, the saved page as a real BMP or PNG picture at its on-screen
// size, a failed write reported, and printing without a printer.

#include <gtest/gtest.h>

#include <QScreen>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolBar>
#include <stdexcept>
#include <QPainter>
#include <QtEndian>

#include "chart/chart.h"
#include "chart/chart_preview.h"
#include "chart/series/custom_series.h"
#include "chartext/chart_image_tool.h"
#include "chartext/two_chart_preview.h"

namespace halvex {
namespace {

struct TwoCharts : ::testing::Test {
  TwoCharts() {
    for (TChart* chart : {&top, &bottom}) {
      chart->resize(500, 200);
      auto* line = chart->Add<TLineSeries>();
      line->AddXY(0, 0);
      line->AddXY(10, 5);
    }
  }
  // Opens the preview and runs Inside while it is shown.
  void Preview(const std::function<void(TChartPreview&)>& inside) {
    PreviewTwoCharts(nullptr, top, bottom, [&](QDialog& dialog) {
      auto& preview = dynamic_cast<TChartPreview&>(dialog);
      preview.AskSaveName = [this](QWidget*, const QString&, int& filterIndex) {
        filterIndex = chosenFilter;
        return chosenName;
      };
      preview.ReportError = [this](QWidget*, const QString& text) { errors << text; };
      inside(preview);
    });
  }
  static QByteArray Read(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  TChart top;
  TChart bottom;
  QTemporaryDir dir;
  QString chosenName;
  int chosenFilter = 1;
  QStringList errors;
};

TEST_F(TwoCharts, TopChartFillsTheUpperBandAndBottomChartTheLowerOne) {
  QStringList buttons;
  QString caption;
  Preview([&](TChartPreview& preview) {
    caption = preview.windowTitle();
    for (QAction* a : preview.ButtonBar()->actions()) buttons << a->text();
    EXPECT_EQ(preview.ChartCount(), 2);
  });
  EXPECT_EQ(caption, QStringLiteral("Print preview"));
  EXPECT_EQ(buttons, (QStringList{QStringLiteral("Setup..."), QStringLiteral("Print"), QStringLiteral("Save"),
                                  QStringLiteral("Close")}));
  // The charts keep the margins and fill them whole.
  const QRect page(0, 0, 1000, 2000);
  EXPECT_EQ(top.PrintTarget(page), QRect(100, 100, 800, 700));
  EXPECT_EQ(bottom.PrintTarget(page), QRect(100, 1200, 800, 700));
}

TEST_F(TwoCharts, SaveWritesThePageAtItsOnScreenSizeAsBmpOrSixteenBitPng) {
  QSize paper;
  chosenName = dir.filePath(QStringLiteral("page"));  // typed without extension, PNG filter chosen
  chosenFilter = 2;
  Preview([&](TChartPreview& preview) {
    paper = preview.PaperRect().size();
    PreviewSaveClick(preview);
    chosenFilter = 1;
    PreviewSaveClick(preview);
  });
  ASSERT_FALSE(paper.isEmpty());
  const QByteArray png = Read(dir.filePath(QStringLiteral("page.png")));
  ASSERT_GT(png.size(), 33);
  EXPECT_EQ(png.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(png.mid(12, 4), QByteArray("IHDR"));
  EXPECT_EQ(qFromBigEndian<quint32>(png.constData() + 16), static_cast<quint32>(paper.width()));
  EXPECT_EQ(qFromBigEndian<quint32>(png.constData() + 20), static_cast<quint32>(paper.height()));
  EXPECT_EQ(png[24], 16);  // bit depth
  EXPECT_EQ(png[25], 2);   // truecolour: red, green, blue, no alpha
  const QByteArray bmp = Read(dir.filePath(QStringLiteral("page.bmp")));
  ASSERT_GT(bmp.size(), 26);
  EXPECT_EQ(bmp.left(2), QByteArray("BM"));
  EXPECT_EQ(qFromLittleEndian<qint32>(bmp.constData() + 18), paper.width());
  EXPECT_TRUE(errors.isEmpty());
}

// A name typed with ".png" or ".bmp" keeps its name and is written in that
// format whichever file type the dialog shows; other names take the file
// type's extension in place of theirs.
TEST_F(TwoCharts, SaveWritesTheFormatTheTypedNameAsksFor) {
  const struct {
    const char* typed;
    int filter;
    const char* written;
    bool png;
  } cases[] = {
      {"pp_section.png", 1, "pp_section.png", true},
      {"pp_section.bmp", 2, "pp_section.bmp", false},
      {"UPPER.PNG", 1, "UPPER.PNG", true},
      {"page.jpg", 1, "page.bmp", false},
      {"page.v2", 2, "page.png", true},
  };
  Preview([&](TChartPreview& preview) {
    for (const auto& c : cases) {
      chosenName = dir.filePath(QString::fromLatin1(c.typed));
      chosenFilter = c.filter;
      PreviewSaveClick(preview);
    }
  });
  EXPECT_TRUE(errors.isEmpty());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const QByteArray file = Read(dir.filePath(QString::fromLatin1(c.written)));
    ASSERT_GT(file.size(), 8);
    EXPECT_EQ(file.left(2) == QByteArray("BM"), !c.png);
    EXPECT_EQ(file.left(8) == QByteArray("\x89PNG\r\n\x1a\n", 8), c.png);
  }
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("pp_section.bmp.png"))));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 5);
}

// The file dialog asked only about the name typed ("keep.v2"): a file
// under the name the picture type gives it is asked about before it is
// written over, and kept on No.
TEST_F(TwoCharts, AFileUnderTheChangedNameIsWrittenOverOnlyWhenTheUserSaysYes) {
  const QString kept = dir.filePath(QStringLiteral("keep.bmp"));
  QFile file(kept);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("the user's own picture");
  file.close();
  QStringList questions;
  bool answer = false;
  Preview([&](TChartPreview& preview) {
    preview.AskYesNo = [&](QWidget*, const QString& text) {
      questions << text;
      return answer;
    };
    chosenName = dir.filePath(QStringLiteral("keep.v2"));
    chosenFilter = 1;
    PreviewSaveClick(preview);
    EXPECT_EQ(Read(kept), QByteArray("the user's own picture"));
    answer = true;
    PreviewSaveClick(preview);
    // A name the user typed as it is written was asked about by the file
    // dialog already.
    chosenName = kept;
    PreviewSaveClick(preview);
  });
  ASSERT_EQ(questions.size(), 2);
  EXPECT_TRUE(questions[0].contains(QStringLiteral("keep.bmp")));
  EXPECT_EQ(Read(kept).left(2), QByteArray("BM"));
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("keep.v2"))));
}

TEST_F(TwoCharts, ALegendPlacedRightOfThePlotStaysThereOnThePage) {
  // The data chart's legend: at its own position, right of the plot in a
  // margin of pixels.
  top.MarginUnits = TMarginUnits::Pixels;
  top.MarginRight = 120;
  top.Series(0)->Title = QStringLiteral("Tobs");
  top.Legend.CustomPosition = true;
  top.Legend.ResizeChart = false;
  top.Legend.Brush.Color = TColor(0x00C000);
  top.LayoutNow();
  top.Legend.Left = top.ChartRect().right() + 15;
  top.Legend.Top = top.ChartRect().top();
  const QColor legendColour(0, 0xC0, 0);

  QImage page;
  QRect band;
  Preview([&](TChartPreview& preview) {
    page = PreviewPageImage(preview);
    band = top.PrintTarget(QRect(QPoint(0, 0), preview.PaperRect().size()));
  });
  ASSERT_FALSE(page.isNull());
  if (const QByteArray path = qgetenv("HALVEX_PREVIEW_PNG"); !path.isEmpty()) {
    page.save(QString::fromLocal8Bit(path));
  }
  QRect legend;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      if (page.pixelColor(x, y) == legendColour) legend |= QRect(x, y, 1, 1);
    }
  }
  ASSERT_FALSE(legend.isEmpty()) << "the legend is on the page";
  EXPECT_TRUE(band.contains(legend)) << "inside the top chart's band";
  EXPECT_GT(legend.left(), band.right() - 120) << "right of the plot, in the margin";
}

TEST_F(TwoCharts, AFailedSaveIsReportedAndACancelledOneWritesNothing) {
  Preview([&](TChartPreview& preview) {
    chosenName = dir.filePath(QStringLiteral("no/such/folder/page.png"));
    chosenFilter = 2;
    PreviewSaveClick(preview);
    chosenName.clear();
    PreviewSaveClick(preview);
  });
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains(QStringLiteral("page.png")));
}

// A picture that fails to render for the page leaves the chart as the
// screen had it: its own resize handler, not one that points into the
// drawing that was given up.
TEST_F(TwoCharts, APictureThatFailsOnThePageLeavesTheScreensHandlers) {
  auto* series = top.Add<TPointSeries>();
  series->AddXY(0, 0);
  series->AddXY(10, 5);
  auto* tool = top.AddTool<TChartImageTool>();
  tool->SetSeries(series);
  tool->Picture.EditBitmap() = QImage(20, 10, QImage::Format_RGB32);
  int screenResizes = 0;
  tool->OnResize = [&screenResizes](TChartImageTool*) { ++screenResizes; };
  bool failing = false;  // the preview's own pages draw first
  tool->RenderForPage = [&failing](const TChartImageTool&) -> QImage {
    if (failing) throw std::runtime_error("no memory for the page");
    return {};
  };
  bool threw = false;
  Preview([&](TChartPreview& preview) {
    failing = true;
    QImage page(800, 1000, QImage::Format_RGB32);
    QPainter painter(&page);
    try {
      preview.DrawChart(top, painter, QRect(0, 0, 800, 400));
    } catch (const std::runtime_error&) {
      threw = true;
    }
    failing = false;
  });
  ASSERT_TRUE(threw);
  ASSERT_TRUE(tool->OnResize);
  const int before = screenResizes;
  tool->OnResize(tool);
  EXPECT_EQ(screenResizes, before + 1);
}

TEST_F(TwoCharts, PrintsThePageWithoutAPrinter) {
  const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
  Preview([&](TChartPreview& preview) {
    preview.Printer().setOutputFormat(QPrinter::PdfFormat);
    preview.Printer().setOutputFileName(pdf);
    EXPECT_TRUE(preview.PrintPage());
  });
  EXPECT_TRUE(Read(pdf).startsWith("%PDF"));
}

// A view previewed alone after the pair fills the page rather than its
// lower band, and keeps the pair's margins for the next two-chart preview;
// every preview stands over the window it belongs to.
TEST_F(TwoCharts, AChartPreviewedAloneFillsThePageAndThePreviewStandsOverItsWindow) {
  Preview([](TChartPreview&) {});
  const QMarginsF pairMargins = bottom.PrintMargins;
  QWidget window;
  window.setGeometry(200, 150, 500, 400);
  window.show();
  bottom.setParent(&window);
  QMarginsF alone;
  QRect placed;
  PreviewChart(&bottom, bottom, [&](QDialog& dialog) {
    alone = bottom.PrintMargins;
    placed = dialog.geometry();
  });
  EXPECT_LT(alone.top(), 20) << "the chart fills the page from near its top";
  EXPECT_EQ(alone.top(), alone.bottom());
  EXPECT_EQ(bottom.PrintMargins, pairMargins);
  // Over the window (as near its centre as the screen allows), not in the
  // screen's corner.
  EXPECT_TRUE(placed.contains(window.frameGeometry().center())) << placed.x() << "," << placed.y();
  const QRect screen = window.screen()->availableGeometry();
  if (screen.width() >= 1200 && screen.height() >= 1000) {
    EXPECT_LE((placed.center() - window.frameGeometry().center()).manhattanLength(), 4);
  }
  bottom.setParent(nullptr);
}

}  // namespace
}  // namespace halvex
