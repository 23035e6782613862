// The manual's pages as a PDF gets them: a recording device takes every
// run of text the pages draw, with its place and font. A PDF keeps text that
// the page's clip hides, so text drawn beyond a page's edge is text a reader
// or a search finds twice.

#include <gtest/gtest.h>

#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

#include <map>
#include <vector>

#include "manual_pdf.h"

namespace halvex {
namespace {

struct DrawnText {
  int page;
  QString text;
  QPointF at;  // device pixels, on the baseline
  double pointSize;
};

class TextRecorder : public QPaintEngine {
 public:
  TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState& state) override {
    if (state.state() & QPaintEngine::DirtyTransform) transform_ = state.transform();
  }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    texts.push_back({page, item.text(), transform_.map(p), item.font().pointSizeF()});
  }
  Type type() const override { return QPaintEngine::User; }

  int page = 0;
  std::vector<DrawnText> texts;

 private:
  QTransform transform_;
};

// A page of the text block's shape at 300 pixels an inch.
class PageRecorder : public QPaintDevice {
 public:
  static constexpr double kDotsPerMm = 300 / 25.4;
  static constexpr int kWidth = static_cast<int>(kManualTextWidthMm * kDotsPerMm);
  static constexpr double kTextHeight = kManualTextHeightMm * kDotsPerMm;

  QPaintEngine* paintEngine() const override { return &engine; }
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: return kWidth;
      case PdmHeight: return static_cast<int>((kManualTextHeightMm + kManualFooterMm) * kDotsPerMm);
      case PdmWidthMM: return static_cast<int>(kManualTextWidthMm);
      case PdmHeightMM: return static_cast<int>(kManualTextHeightMm + kManualFooterMm);
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 300;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      case PdmNumColors: return 1 << 24;
      case PdmDepth: return 32;
      default: return 0;
    }
  }

  mutable TextRecorder engine;
};

std::vector<DrawnText> DrawPages(const QString& markdown) {
  PageRecorder device;
  DrawManualPages(markdown, {}, QDir(), device, [&device] { ++device.engine.page; });
  return device.engine.texts;
}

// Paragraphs of a few lines each, every line its own words, enough for
// several pages.
QString Paragraphs(int count) {
  QString markdown;
  for (int i = 0; i < count; ++i) {
    for (int j = 0; j < 12; ++j) markdown += QStringLiteral("p%1w%2 ").arg(i).arg(j).repeated(8);
    markdown += QStringLiteral("\n\n");
  }
  return markdown;
}

bool IsPageNumber(const DrawnText& text) { return text.text == QString::number(text.page + 1); }

TEST(ManualPages, EveryLineIsDrawnOnceInsideItsOwnPage) {
  const std::vector<DrawnText> texts = DrawPages(Paragraphs(60));
  ASSERT_FALSE(texts.empty());
  ASSERT_GE(texts.back().page, 2) << "the text fills several pages";
  std::map<QString, int> drawn;
  for (const DrawnText& text : texts) {
    if (IsPageNumber(text)) continue;
    EXPECT_GT(text.at.y(), 0) << "page " << text.page << ": " << text.text.toStdString();
    EXPECT_LE(text.at.y(), PageRecorder::kTextHeight) << "page " << text.page << ": " << text.text.toStdString();
    ++drawn[text.text];
  }
  for (const auto& [text, times] : drawn) EXPECT_EQ(times, 1) << text.toStdString();
}

TEST(ManualPages, CodeIsAsLargeAsItsWidestLineAllowsOnOneLine) {
  const QString number = QStringLiteral(" 1.00000000000000E+0000");
  const QString wide = QStringLiteral("%1 %1 %1 %1").arg(number);
  const std::vector<DrawnText> texts =
      DrawPages(QStringLiteral("Text.\n\n```\nstart_topo\nend_topo\n```\n\nMore text.\n\n```\n") + wide +
                QStringLiteral("\nend\n```\n"));
  double shortSample = 0;
  double wideSample = 0;
  for (const DrawnText& text : texts) {
    if (text.text.contains(QStringLiteral("topo"))) shortSample = text.pointSize;
    if (text.text.contains(QStringLiteral("E+0000"))) {
      wideSample = text.pointSize;
      EXPECT_TRUE(text.text.contains(wide.trimmed())) << "one line, not wrapped: " << text.text.toStdString();
    }
  }
  EXPECT_GE(shortSample, 9.0) << "a short sample reads as the text does";
  EXPECT_GE(wideSample, 7.5);
  EXPECT_LT(wideSample, shortSample);
}

// A command in the text is read as typed: wherever the paragraph wraps, no
// option is split after its hyphens ("--" at a line's end, "iterations 10"
// on the next).
TEST(ManualPages, ACommandInTheTextIsNeverSplitInsideAnOption) {
  QString markdown;
  for (int i = 0; i < 40; ++i) {
    markdown += QStringLiteral("w").repeated(i % 13 + 1) +
                QStringLiteral(" runs `build/bench/profile_run examples/demo.igm --mode mag --style N --iterations 10` "
                               "and more words follow here. ");
  }
  const std::vector<DrawnText> texts = DrawPages(markdown);
  int commands = 0;
  for (const DrawnText& text : texts) {
    const QString run = text.text.trimmed();
    if (run.contains(QStringLiteral("--iterations 10"))) ++commands;
    EXPECT_FALSE(run.endsWith(QLatin1Char('-'))) << run.toStdString();
    EXPECT_FALSE(run.startsWith(QStringLiteral("iterations"))) << run.toStdString();
  }
  EXPECT_EQ(commands, 40) << "every command on one line";
}

// A heading after a code sample stands as far below it as below a
// paragraph.
TEST(ManualPages, AHeadingAfterACodeSampleKeepsItsGap) {
  const auto gapAbove = [](const QString& before) {
    const std::vector<DrawnText> texts = DrawPages(before + QStringLiteral("\n\n## Heading\n\nText.\n"));
    double last = 0, heading = 0;
    for (const DrawnText& text : texts) {
      if (text.text.contains(QStringLiteral("lastline"))) last = text.at.y();
      if (text.text.contains(QStringLiteral("Heading"))) heading = text.at.y();
    }
    return heading - last;
  };
  const double afterParagraph = gapAbove(QStringLiteral("Some text lastline"));
  const double afterCode = gapAbove(QStringLiteral("```\nstart_topo\nlastline\n```"));
  EXPECT_GT(afterParagraph, 0);
  EXPECT_GE(afterCode, afterParagraph - 1);
}

}  // namespace
}  // namespace halvex
