// Where import previews open: on the screen, beside the main window where
// there is room, never over its menu and tool bar.

#include <gtest/gtest.h>

#include "app/dialogs/preview_placement.h"

namespace halvex {
namespace {

TEST(PreviewPlacement, BesideTheMainWindowOrBelowItsBarsAndAlwaysOnTheScreen) {
  const QRect screen(0, 0, 1920, 1040);
  const QSize preview(580, 280);
  const struct {
    QRect main;
    int clearTop;
    int index;
    QPoint expected;
  } cases[] = {
      {QRect(0, 0, 1200, 900), 80, 0, {1200, 0}},           // room on the right
      {QRect(0, 0, 1200, 900), 80, 1, {1200, 280}},         // the second stacks below
      {QRect(700, 100, 1220, 900), 180, 0, {120, 100}},     // room on the left only
      {QRect(0, 0, 1920, 1040), 90, 0, {1340, 90}},         // maximised: below its bars
      {QRect(0, 0, 1920, 1040), 90, 1, {1340, 370}},
      {QRect(0, 0, 1920, 1040), 90, 3, {1316, 90 + 24}},    // a full column starts again, shifted
      {QRect(-50, 900, 1960, 600), 960, 0, {1330, 760}},    // window low on the screen: kept on it
  };
  for (const auto& c : cases) {
    const QPoint p = PreviewPosition(screen, c.main, c.clearTop, preview, c.index);
    EXPECT_EQ(p, c.expected) << c.main.x() << "," << c.main.y() << " #" << c.index;
    EXPECT_TRUE(screen.contains(QRect(p, preview))) << c.index;
  }
}

}  // namespace
}  // namespace halvex
