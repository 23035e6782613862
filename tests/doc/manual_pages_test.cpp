// The manual's pages as a PDF gets them: a recording device takes every
// run of text the pages draw, with its place and font. A PDF keeps text that
// the page's clip hides, so text drawn beyond a page's edge is text a reader
// or a search finds twice.

#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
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
  QFont font;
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
    texts.push_back({page, item.text(), transform_.map(p), item.font().pointSizeF(), item.font()});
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

// Paragraphs of about Lines lines each, no word twice, so no two lines
// alike: those of a few lines fill several pages, one of a hundred lines
// runs over three.
QString Paragraphs(int count, int lines = 12) {
  QString markdown;
  for (int i = 0; i < count; ++i) {
    for (int j = 0; j < 8 * lines; ++j) markdown += QStringLiteral("p%1w%2 ").arg(i).arg(j);
    markdown += QStringLiteral("\n\n");
  }
  return markdown;
}

bool IsPageNumber(const DrawnText& text) { return text.text == QString::number(text.page + 1); }

// Whatever the paragraphs' lengths and line heights, each line is drawn on
// one page only and inside its text block: a PDF keeps text the clip
// hides, and a search would find it twice.
TEST(ManualPages, EveryLineIsDrawnOnceInsideItsOwnPage) {
  const struct {
    const char* what;
    QString markdown;
  } cases[] = {
      {"paragraphs of a few lines", Paragraphs(60)},
      {"paragraphs longer than a page", Paragraphs(3, 100)},
      {"a heading before a paragraph longer than a page", QStringLiteral("## Heading\n\n") + Paragraphs(1, 250)},
      {"a list item longer than a page", QStringLiteral("- ") + Paragraphs(1, 250) + QStringLiteral("- short\n")},
      {"large type", QStringLiteral("# ") + Paragraphs(1, 60).replace(QStringLiteral("\n\n"), QStringLiteral("\n\n# "))},
  };
  for (const auto& [what, markdown] : cases) {
    SCOPED_TRACE(what);
    const std::vector<DrawnText> texts = DrawPages(markdown);
    ASSERT_FALSE(texts.empty());
    EXPECT_GE(texts.back().page, 2) << "the text fills several pages";
    std::map<QString, int> drawn;
    for (const DrawnText& text : texts) {
      if (IsPageNumber(text)) continue;
      EXPECT_GT(text.at.y(), 0) << "page " << text.page << ": " << text.text.toStdString();
      EXPECT_LE(text.at.y(), PageRecorder::kTextHeight) << "page " << text.page << ": " << text.text.toStdString();
      ++drawn[text.text];
    }
    for (const auto& [text, times] : drawn) EXPECT_EQ(times, 1) << text.toStdString();
  }
}

// The manual itself, whose lines may repeat (table cells): nothing of it
// is drawn outside a page's text block.
TEST(ManualPages, TheManualsTextStaysInsideItsPages) {
  QFile file(QStringLiteral(HALVEX_MANUAL_SOURCE));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const std::vector<DrawnText> texts = DrawPages(QString::fromUtf8(file.readAll()));
  ASSERT_GE(texts.size(), 100u);
  for (const DrawnText& text : texts) {
    EXPECT_GT(text.at.y(), 0) << "page " << text.page << ": " << text.text.toStdString();
    if (!IsPageNumber(text)) {
      EXPECT_LE(text.at.y(), PageRecorder::kTextHeight) << "page " << text.page << ": " << text.text.toStdString();
    }
  }
}

// The pages are the same on every machine: the text and the code are set
// in the typefaces the manual names, which the build installs, not in
// whatever default and fixed fonts the machine has.
TEST(ManualPages, TextAndCodeAreSetInTheNamedTypefaces) {
  const std::vector<DrawnText> texts =
      DrawPages(QStringLiteral("# Heading\n\nSome *text* with `a command` in it.\n\n| a | b |\n|---|---|\n| "
                               "cell | `code` |\n\n```\nstart_topo\n```\n"));
  ASSERT_FALSE(texts.empty());
  for (const DrawnText& text : texts) {
    const bool code = text.text.contains(QStringLiteral("command")) || text.text.contains(QStringLiteral("code")) ||
                      text.text.contains(QStringLiteral("topo"));
    const QString family = QString::fromLatin1(code ? kManualCodeFamily : kManualTextFamily);
    EXPECT_EQ(text.font.family(), family) << text.text.toStdString();
    EXPECT_EQ(QFontInfo(text.font).family(), family) << "installed with the build: " << text.text.toStdString();
  }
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
