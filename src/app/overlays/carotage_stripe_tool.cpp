#include "app/overlays/carotage_stripe_tool.h"

#include <QFont>
#include <QFontMetrics>

#include <algorithm>

#include "chart/chart.h"

namespace halvex {

void CarotageStripeTool::AfterDraw(QPainter& painter) {
  if (Caption.isEmpty() || Picture.IsEmpty() || PictureRect.isEmpty()) return;
  painter.save();
  QFont font(QStringLiteral("Small fonts"));
  font.setPointSize(7);
  painter.setFont(font);
  const QFontMetrics metrics(font, painter.device());
  QRect text(PictureRect.topLeft() + QPoint(1, 1), QSize(metrics.horizontalAdvance(Caption) + 2, metrics.height()));
  // Kept to the plot as the curves' marks are, and whole: a log near the
  // plot's edge has its name moved in along its top rather than cut.
  if (const TChart* chart = ParentChart(); chart && chart->ClipPoints) {
    const QRect plot = chart->SeriesClipRect();
    if (!plot.intersects(PictureRect)) {
      painter.restore();
      return;
    }
    text.moveLeft(std::max(plot.left(), std::min(text.left(), plot.right() - text.width())));
    text.moveTop(std::max(plot.top(), std::min(text.top(), plot.bottom() - text.height())));
    painter.setClipRect(plot);
  }
  painter.fillRect(text, Qt::yellow);
  painter.setPen(Qt::blue);
  painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, Caption);
  painter.restore();
}

}  // namespace halvex
