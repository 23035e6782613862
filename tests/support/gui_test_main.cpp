// Test main of the suites that create widgets, images or fonts: they need a
// QApplication, and the offscreen platform when no display is named.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv) {
  // Test discovery runs this binary at build time without the test's
  // environment, so the platform is chosen here too.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  }
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
