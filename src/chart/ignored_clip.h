#pragma once
// Some paint devices ignore the painter's clip: Qt's SVG generator writes
// every shape whole, so a zoomed picture or a point series would spread
// over the axes and the margins of the file. What is drawn clipped on such
// a device is cut by the one who draws it.

#include <QRectF>

class QPainter;

namespace halvex {

// The painter's clip in its own coordinates when its device ignores it;
// an empty rectangle when the device clips itself or nothing is clipped.
QRectF IgnoredClip(const QPainter& painter);

}  // namespace halvex
