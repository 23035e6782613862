// Test main of the suites that create widgets, images or fonts: they need a
// QApplication, and the offscreen platform when no display is named.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>

#include <cstdlib>

int main(int argc, char** argv) {
  // Test discovery runs this binary at build time without the test's
  // environment, so the platform is chosen here too.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  }
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  // Widgets measure their texts in the application's font: named here
  // (fonts-dejavu-core, which the build installs) rather than the
  // machine's default, so the tests see the same widths on every machine.
  QFont font = QApplication::font();
  font.setFamilies({QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  QApplication::setFont(font);
  return RUN_ALL_TESTS();
}
