/*
 * Paints the tool bar's pictures with QPainter instead of loading image files. DrawnIcon renders
 * one ToolIcon at six pixel sizes into a single QIcon. Render clears a transparent pixmap, turns
 * on antialiasing and scales the painter so the 32-unit drawing fills the pixmap, and Draw picks
 * the drawing for the icon. The drawings share a few colours, a round-capped pen and a bell-shaped
 * curve, and each sets its own pen before it paints.
 */
#include "app/widgets/tool_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <numbers>

namespace halvex {
namespace {

// Every picture is drawn on a 32 x 32 grid and rendered at two sizes, so
// the tool bar looks sharp on ordinary and on high-density screens.
constexpr int kGrid = 32;

const QColor kInk(0x30, 0x3a, 0x48);
const QColor kCurve(0x1f, 0x6f, 0xc5);
const QColor kObserved(0xd0, 0x3b, 0x2f);
const QColor kRock(0x8c, 0x6a, 0x43);
const QColor kRockLight(0xd9, 0xb9, 0x7c);

// Every stroke but the magnet's uses this pen; the magnet's thick arms need flat ends.
QPen Pen(const QColor& color, double width) {
  return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// An anomaly curve over the profile: a bell over [x0, x1] with its top at Top.
QPainterPath Bell(double x0, double x1, double base, double top) {
  QPainterPath path;
  // u runs from -2.5 to 2.5, so exp(-u * u) is about 0.002 at both ends and 1 in the middle. For
  // Bell(2, 30, 16, 4), point 0 lies at (2, about 15.98) and point 12 at (16, 4). Screen y grows
  // downward, so a Top smaller than Base draws the bell upward.
  const int steps = 24;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    const double u = (t - 0.5) * 5.0;
    const QPointF p(x0 + t * (x1 - x0), base - (base - top) * std::exp(-u * u));
    if (i == 0) {
      path.moveTo(p);
    } else {
      path.lineTo(p);
    }
  }
  return path;
}

void DrawBody(QPainter& p, const QRectF& r) {
  p.setPen(Pen(kRock, 1.2));
  p.setBrush(kRockLight);
  p.drawRect(r);
}

void DrawUserModel(QPainter& p) {
  p.setPen(Pen(kInk, 1.5));
  p.drawLine(QPointF(3, 12), QPointF(29, 12));
  p.setBrush(kCurve);
  p.setPen(Qt::NoPen);
  for (const double x : {6.0, 12.0, 18.0, 24.0}) {
    p.drawPolygon(QPolygonF({QPointF(x - 2.5, 11), QPointF(x + 2.5, 11), QPointF(x, 6.5)}));
  }
  DrawBody(p, QRectF(10, 18, 12, 8));
}

void DrawProgramSetup(QPainter& p) {
  QPainterPath gear;
  const QPointF c(16, 16);
  const int teeth = 8;
  // There are 16 arcs of pi / 8 each, with the radius switching between 13 (tooth) and 10 (gap).
  // Each pair of lineTo calls adds a radial step between the two radii and then the outer edge of
  // that arc.
  for (int i = 0; i < teeth * 2; ++i) {
    const double a0 = (i - 0.5) * std::numbers::pi / teeth;
    const double a1 = (i + 0.5) * std::numbers::pi / teeth;
    const double radius = i % 2 == 0 ? 13.0 : 10.0;
    const QPointF p0 = c + QPointF(std::cos(a0), std::sin(a0)) * radius;
    const QPointF p1 = c + QPointF(std::cos(a1), std::sin(a1)) * radius;
    if (i == 0) gear.moveTo(p0);
    gear.lineTo(p0);
    gear.lineTo(p1);
  }
  gear.closeSubpath();
  gear.addEllipse(c, 4.5, 4.5);
  // With odd-even filling, the hub circle inside the outline is left unfilled and shows as a hole.
  gear.setFillRule(Qt::OddEvenFill);
  p.setPen(Pen(kInk, 1.2));
  p.setBrush(QColor(0x9a, 0xa8, 0xb8));
  p.drawPath(gear);
}

void DrawForwardProblem(QPainter& p) {
  DrawBody(p, QRectF(11, 21, 10, 7));
  p.setPen(Pen(kCurve, 2.2));
  p.setBrush(Qt::NoBrush);
  p.drawPath(Bell(2, 30, 16, 4));
}

void DrawInversion(QPainter& p, bool running) {
  p.setPen(Pen(kCurve, 2.0));
  p.setBrush(Qt::NoBrush);
  p.drawPath(Bell(2, 30, 22, 8));
  p.setPen(Qt::NoPen);
  p.setBrush(kObserved);
  for (const QPointF& point : {QPointF(8, 20), QPointF(13, 12.5), QPointF(19, 11.5), QPointF(24, 19)}) {
    p.drawEllipse(point, 1.8, 1.8);
  }
  // The running icon swaps the triangle for a rounded square in the same lower right corner.
  if (running) {
    p.setBrush(QColor(0xc6, 0x28, 0x28));
    p.drawRoundedRect(QRectF(19, 19, 11, 11), 2, 2);
  } else {
    p.setBrush(QColor(0x2e, 0x9d, 0x4a));
    p.drawPolygon(QPolygonF({QPointF(20, 18), QPointF(30, 24), QPointF(20, 30)}));
  }
}

void DrawUndo(QPainter& p) {
  QPainterPath arc;
  arc.moveTo(9, 13);
  arc.cubicTo(QPointF(14, 6), QPointF(28, 8), QPointF(26, 19));
  arc.cubicTo(QPointF(25, 24), QPointF(20, 26), QPointF(15, 26));
  p.setPen(Pen(kCurve, 3.0));
  p.setBrush(Qt::NoBrush);
  p.drawPath(arc);
  p.setPen(Qt::NoPen);
  p.setBrush(kCurve);
  p.drawPolygon(QPolygonF({QPointF(3, 7), QPointF(14, 9), QPointF(6, 17)}));
}

void DrawMagnet(QPainter& p) {
  QPainterPath horseshoe;
  horseshoe.moveTo(6, 4);
  horseshoe.lineTo(6, 17);
  // The arc starts at 180 degrees, the left point (6, 17), where the straight arm already ends, so
  // no extra segment appears. It sweeps 180 degrees through the bottom (16, 27) to (26, 17).
  horseshoe.arcTo(QRectF(6, 7, 20, 20), 180, 180);
  horseshoe.lineTo(26, 4);
  p.setPen(QPen(QColor(0xc6, 0x28, 0x28), 6, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(horseshoe);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xb0, 0xb8, 0xc2));
  // These rectangles cover the top 5 units of each 6-unit-wide arm, from x 3 to 9 and from x 23 to
  // 29.
  p.drawRect(QRectF(3, 3, 6, 5));
  p.drawRect(QRectF(23, 3, 6, 5));
}

void DrawGravity(QPainter& p) {
  p.setPen(Pen(kRock, 2.0));
  p.drawLine(QPointF(3, 28), QPointF(29, 28));
  p.setPen(Pen(kInk, 1.2));
  p.setBrush(QColor(0x2e, 0x7d, 0x32));
  p.drawEllipse(QPointF(16, 9), 6, 6);
  p.setPen(Pen(kCurve, 2.4));
  p.drawLine(QPointF(16, 16), QPointF(16, 24));
  p.setPen(Qt::NoPen);
  p.setBrush(kCurve);
  p.drawPolygon(QPolygonF({QPointF(11.5, 21), QPointF(20.5, 21), QPointF(16, 27)}));
}

void DrawProgram(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xf4, 0xf6, 0xf9));
  p.drawRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
  const QColor cells[3][4] = {
      {QColor(0x3b, 0x6f, 0xd8), QColor(0x5d, 0xc4, 0xe0), QColor(0x9a, 0xd9, 0x6a), QColor(0x3b, 0x6f, 0xd8)},
      {QColor(0x5d, 0xc4, 0xe0), QColor(0xf2, 0xc1, 0x4e), QColor(0xe0, 0x5a, 0x3a), QColor(0x5d, 0xc4, 0xe0)},
      {QColor(0x3b, 0x6f, 0xd8), QColor(0x9a, 0xd9, 0x6a), QColor(0xf2, 0xc1, 0x4e), QColor(0x3b, 0x6f, 0xd8)},
  };
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 4; ++col) {
      p.setBrush(cells[row][col]);
      // The four 6-wide columns span x 4 to 28 and the three 4-high rows span y 16 to 28, below
      // the curve drawn next.
      p.drawRect(QRectF(4 + col * 6, 16 + row * 4, 6, 4));
    }
  }
  p.setPen(Pen(kObserved, 2.0));
  p.setBrush(Qt::NoBrush);
  p.drawPath(Bell(3, 29, 13, 3));
}

void Draw(QPainter& p, ToolIcon icon) {
  switch (icon) {
    case ToolIcon::UserModel: return DrawUserModel(p);
    case ToolIcon::ProgramSetup: return DrawProgramSetup(p);
    case ToolIcon::ForwardProblem: return DrawForwardProblem(p);
    case ToolIcon::InversionIdle: return DrawInversion(p, false);
    case ToolIcon::InversionRunning: return DrawInversion(p, true);
    case ToolIcon::Undo: return DrawUndo(p);
    case ToolIcon::MagneticMode: return DrawMagnet(p);
    case ToolIcon::GravityMode: return DrawGravity(p);
    case ToolIcon::Program: return DrawProgram(p);
  }
}

QPixmap Render(ToolIcon icon, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // For size 16 the factor is 0.5, so grid point (32, 32) lands at pixel (16, 16).
  painter.scale(static_cast<double>(size) / kGrid, static_cast<double>(size) / kGrid);
  Draw(painter, icon);
  return pixmap;
}

}  // namespace

QIcon DrawnIcon(ToolIcon icon) {
  QIcon result;
  // QIcon chooses the stored pixmap that best fits the size asked for, so small and large tool
  // bars both get a picture drawn at about their own size.
  for (const int size : {16, 24, 32, 48, 64, 128}) result.addPixmap(Render(icon, size));
  return result;
}

}  // namespace halvex
