#include "app/window/cut_texts.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QStatusBar>
#include <QStringList>
#include <QWidget>

#include "app/window/main_form.h"
#include "app/widgets/status_panel.h"
#include "app/widgets/data_chart.h"
#include "views/contour_section/pseudo_section_2d.h"
#include "views/model_section/model_section_2d.h"

namespace halvex::test {
namespace {

// Ink this close to the edge of its room is taken as inside: the rounding
// of glyph outlines, not a cut a person sees.
constexpr double kInkTolerance = 0.5;

struct DrawnText {
  QString text;
  QRectF ink;       // device pixels
  QRectF clip;      // device pixels; empty when drawn without a clip
  bool clipped = false;
};

// Keeps every text drawn, with the painter's transform and clip, and draws
// nothing.
class TextRecorderEngine : public QPaintEngine {
 public:
  explicit TextRecorderEngine(const QPaintDevice& metrics) : QPaintEngine(AllFeatures), metrics_(metrics) {}

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  Type type() const override { return User; }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
  void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
  void drawPath(const QPainterPath&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
  void drawLines(const QLineF*, int) override {}
  void drawLines(const QLine*, int) override {}
  void drawRects(const QRectF*, int) override {}
  void drawRects(const QRect*, int) override {}
  void drawEllipse(const QRectF&) override {}
  void drawPoints(const QPointF*, int) override {}

  void drawTextItem(const QPointF& at, const QTextItem& item) override {
    const QString text = item.text();
    if (text.trimmed().isEmpty()) return;
    const QFontMetricsF metrics(item.font(), &metrics_);
    const QRectF ink = metrics.tightBoundingRect(text).translated(at);
    if (ink.isEmpty()) return;
    QPainter* p = painter();
    const QTransform toDevice = p->combinedTransform();
    DrawnText drawn{text, toDevice.mapRect(ink), {}, p->hasClipping()};
    if (drawn.clipped) drawn.clip = toDevice.mapRect(p->clipBoundingRect());
    texts.push_back(drawn);
  }

  std::vector<DrawnText> texts;

 private:
  const QPaintDevice& metrics_;
};

// A device of the widget's size and resolution whose engine records texts.
class TextRecorder : public QPaintDevice {
 public:
  explicit TextRecorder(QWidget& widget) : widget_(widget), engine_(widget) {}
  ~TextRecorder() override = default;
  QPaintEngine* paintEngine() const override { return &engine_; }
  std::vector<DrawnText>& texts() { return engine_.texts; }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: return widget_.width();
      case PdmHeight: return widget_.height();
      case PdmWidthMM: return widget_.widthMM();
      case PdmHeightMM: return widget_.heightMM();
      case PdmNumColors: return static_cast<int>(widget_.colorCount());
      case PdmDepth: return widget_.depth();
      case PdmDpiX: return widget_.logicalDpiX();
      case PdmDpiY: return widget_.logicalDpiY();
      case PdmPhysicalDpiX: return widget_.physicalDpiX();
      case PdmPhysicalDpiY: return widget_.physicalDpiY();
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
      default: return 0;
    }
  }

 private:
  QWidget& widget_;
  mutable TextRecorderEngine engine_;
};

bool Inside(const QRectF& ink, const QRectF& room) {
  return ink.left() >= room.left() - kInkTolerance && ink.top() >= room.top() - kInkTolerance &&
         ink.right() <= room.right() + kInkTolerance && ink.bottom() <= room.bottom() + kInkTolerance;
}

QString RectText(const QRectF& r) {
  return QStringLiteral("%1..%2 x %3..%4")
      .arg(r.left(), 0, 'f', 1)
      .arg(r.right(), 0, 'f', 1)
      .arg(r.top(), 0, 'f', 1)
      .arg(r.bottom(), 0, 'f', 1);
}

std::vector<DrawnText> DrawnBy(QWidget& widget) {
  if (widget.width() <= 0 || widget.height() <= 0) return {};
  TextRecorder recorder(widget);
  widget.render(&recorder, QPoint(), QRegion(), QWidget::RenderFlags());
  return std::move(recorder.texts());
}

}  // namespace

QStringList TextsDrawnBy(QWidget& widget) {
  QStringList texts;
  for (const DrawnText& drawn : DrawnBy(widget)) texts << drawn.text;
  return texts;
}

std::vector<CutText> CutTextsOf(QWidget& widget) {
  std::vector<CutText> cut;
  const QRectF whole(QPointF(0, 0), QSizeF(widget.size()));
  for (const DrawnText& drawn : DrawnBy(widget)) {
    QRectF room = whole;
    if (drawn.clipped) {
      // Wholly outside its clip a text is not drawn at all (a mark beyond
      // the plot): nothing to read, nothing cut.
      if (!drawn.clip.intersects(drawn.ink)) continue;
      room = drawn.clip.intersected(whole);
    }
    if (!Inside(drawn.ink, room)) cut.push_back({widget.objectName(), drawn.text, drawn.ink, room});
  }
  return cut;
}

std::vector<CutText> CutTextsOf(TMainForm& form) {
  std::vector<CutText> cut;
  const auto add = [&cut](QWidget* widget) {
    if (widget == nullptr || !widget->isVisible()) return;
    for (CutText& c : CutTextsOf(*widget)) cut.push_back(std::move(c));
  };
  add(form.Chart1);
  add(form.TModelSection2d1);
  add(form.PseudoSection2d1);
  for (StatusPanel* panel : form.statusBar()->findChildren<StatusPanel*>()) add(panel);
  return cut;
}

QString Describe(const std::vector<CutText>& cut) {
  QStringList lines;
  for (const CutText& c : cut) {
    lines << QStringLiteral("%1: '%2' at %3, room %4").arg(c.widget, c.text, RectText(c.ink), RectText(c.room));
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace halvex::test
