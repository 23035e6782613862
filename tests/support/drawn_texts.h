#pragma once
// Every text a chart draws, with where its ink lies: the chart is drawn
// into a recorder of its own size and resolution that keeps each text with
// its font, and draws nothing. A text is measured with the font it is drawn
// in, so the checks hold with whatever fonts the machine has.

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QTextItem>
#include <QWidget>

#include <vector>

#include "chart/chart.h"

namespace halvex::test {

struct DrawnText {
  QString text;
  QRectF ink;   // device pixels
  QRectF clip;  // device pixels; empty when drawn without a clip
  bool clipped = false;
};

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
    const QRectF ink = QFontMetricsF(item.font(), &metrics_).tightBoundingRect(text).translated(at);
    if (ink.isEmpty()) return;
    const QPainter* p = painter();
    const QTransform toDevice = p->combinedTransform();
    const bool clipped = p->hasClipping();
    texts.push_back({text, toDevice.mapRect(ink), clipped ? toDevice.mapRect(p->clipBoundingRect()) : QRectF(), clipped});
  }

  std::vector<DrawnText> texts;

 private:
  const QPaintDevice& metrics_;
};

class TextRecorder : public QPaintDevice {
 public:
  explicit TextRecorder(QWidget& widget) : widget_(widget), engine_(widget) {}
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

// The texts Chart draws at its own size, as on screen.
inline std::vector<DrawnText> TextsDrawnBy(TChart& chart) {
  TextRecorder recorder(chart);
  QPainter painter(&recorder);
  chart.Draw(painter, chart.rect());
  painter.end();
  return std::move(recorder.texts());
}

}  // namespace halvex::test
