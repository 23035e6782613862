#include "app/overlays/carotage_stripe_tool.h"

#include <QFont>
#include <QFontMetrics>

#include "chart/chart.h"

namespace halvex {

void CarotageStripeTool::AfterDraw(QPainter& painter) {
  if (Caption.isEmpty() || Picture.IsEmpty() || PictureRect.isEmpty()) return;
  painter.save();
  // Kept to the plot as the curves' marks are.
  if (const TChart* chart = ParentChart(); chart && chart->ClipPoints) painter.setClipRect(chart->SeriesClipRect());
  QFont font(QStringLiteral("Small fonts"));
  font.setPointSize(7);
  painter.setFont(font);
  const QFontMetrics metrics(font, painter.device());
  const QRect text(PictureRect.topLeft() + QPoint(1, 1),
                   QSize(metrics.horizontalAdvance(Caption) + 2, metrics.height()));
  painter.fillRect(text, Qt::yellow);
  painter.setPen(Qt::blue);
  painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, Caption);
  painter.restore();
}

}  // namespace halvex
