#pragma once
// Where an import preview window opens: on the screen, beside the main
// window where there is room, and never over its menu and tool bar.

#include <QRect>
#include <QSize>

namespace halvex {

// The top-left corner (of the window's frame) for a preview of FrameSize,
// the Index-th of the previews open: Screen is the available screen area,
// MainFrame the main window's frame and ClearTop the screen row below the
// main window's menu and tool bar.
QPoint PreviewPosition(const QRect& screen, const QRect& mainFrame, int clearTop, QSize frameSize, int index);

}  // namespace halvex
