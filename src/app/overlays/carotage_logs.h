#pragma once
// The borehole logs on the section: loaded from a ".crt" list, each drawn
// in its track on the visible view, as a curve (kind 0) or as a picture of
// horizontal stripes (kinds 1 to 3) that the model view's palette, colour
// scale and relief serve. The logs' series and pictures sit on the view
// they were last drawn on; the list keeps them while they are on none.

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

#include "app/files/carotage_file.h"

namespace halvex {

class TChart;
class TTModelSection2d;

class CarotageLogs : public QObject {
  Q_OBJECT

 public:
  CarotageLogs(TTModelSection2d& modelView, QObject* parent = nullptr);
  ~CarotageLogs() override;

  // The loaded logs, empty at start.
  std::vector<carotagedata> Carotage;

  // Replaces every log by those of the list file; returns what was wrong
  // with it (each damaged log is left out, the others kept).
  QStringList LoadCarotageFile(const QString& FileName);
  // Replaces every log by Logs (read by ReadCarotageList).
  void InstallCarotage(std::vector<carotagedata> Logs);
  // The series and picture of every log.
  void CreateCarotageSeries();
  // Shows every log whose well lies in X1..X2 on Section.
  void DrawCarotage(TChart& Section, double X1, double X2);

  // The stripe picture of a log of kind 1..3, Width x Height pixels, for
  // the value range Lo..Hi.
  QImage StripePicture(const carotagedata& log, int width, int height, double lo, double hi) const;
  // The same for the depths Z0..Z1 of the log (below its ground) only.
  QImage StripePicture(const carotagedata& log, int width, int height, double lo, double hi, double z0,
                       double z1) const;
  // Depth of the ground at the well: the model view's relief shift at X.
  double GroundDepth(double x) const;

 private:
  struct Drawing {
    std::unique_ptr<TLineSeries> series;  // held here while on no chart
    std::unique_ptr<TChartImageTool> tool;
    QPointer<TChart> host;
  };
  void FreeDrawings();
  void MoveOnto(std::size_t index, TChart& chart);
  void DrawCurve(carotagedata& log, double lo, double hi);
  void DrawPicture(carotagedata& log, TChart& chart, double lo, double hi);

  TTModelSection2d& view_;
  std::vector<Drawing> drawings_;
};

}  // namespace halvex
