// Builds the manual Halvex2D.pdf from its Markdown text and the figures the
// program draws itself from the example project:
//   make_manual MANUAL.md PROJECT.igm OUT.pdf [FIGURE_FOLDER]
// With FIGURE_FOLDER the figures are also written there as PNG files (the
// README's picture of the main window is one of them).

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <exception>

#include "manual_figures.h"
#include "manual_pdf.h"

int main(int argc, char** argv) {
  // Drawn without a screen: the build runs where there may be none.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const QStringList arguments = QApplication::arguments().mid(1);
  if (arguments.size() < 3 || arguments.size() > 4) {
    std::fprintf(stderr, "usage: make_manual MANUAL.md PROJECT.igm OUT.pdf [FIGURE_FOLDER]\n");
    return 2;
  }
  QFile source(arguments[0]);
  if (!source.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "make_manual: cannot read %s\n", qPrintable(arguments[0]));
    return 1;
  }
  const QString markdown = QString::fromUtf8(source.readAll());
  try {
    const QMap<QString, QImage> figures = halvex::RenderManualFigures(arguments[1]);
    if (arguments.size() == 4) {
      QDir().mkpath(arguments[3]);
      for (auto it = figures.begin(); it != figures.end(); ++it) {
        it.value().save(QDir(arguments[3]).filePath(it.key() + QStringLiteral(".png")));
      }
    }
    const QString failure = halvex::WriteManualPdf(markdown, figures, arguments[2]);
    if (!failure.isEmpty()) {
      std::fprintf(stderr, "make_manual: %s\n", qPrintable(failure));
      return 1;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_manual: %s\n", error.what());
    return 1;
  }
  return 0;
}
