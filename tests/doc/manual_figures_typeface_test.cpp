// The manual's figures are drawn in the manual's typeface whatever
// sans-serif the machine prefers: the program that draws the manual is run
// as it is and under a font configuration that puts another face first for
// sans-serif and for the platform families the charts name, and its
// figures come out the same.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace halvex {
namespace {

const QStringList kFigures{QStringLiteral("main_window"), QStringLiteral("block_section"),
                           QStringLiteral("smooth_section"), QStringLiteral("contour_section"),
                           QStringLiteral("program_setup")};

// A configuration over the machine's own, with DejaVu Serif (of the font
// package the build installs) put first where a machine would put its
// preferred sans-serif.
QString WriteOtherPreference(const QDir& folder) {
  const QString base = qEnvironmentVariableIsSet("FONTCONFIG_FILE") ? qEnvironmentVariable("FONTCONFIG_FILE")
                                                                     : QStringLiteral("/etc/fonts/fonts.conf");
  QString rules;
  for (const char* family : {"sans-serif", "Arial"}) {
    rules += QStringLiteral(
                 "  <match target=\"pattern\"><test name=\"family\"><string>%1</string></test>"
                 "<edit name=\"family\" mode=\"prepend\" binding=\"strong\"><string>DejaVu Serif</string></edit>"
                 "</match>\n")
                 .arg(QLatin1String(family));
  }
  const QString text = QStringLiteral(
                           "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                           "  <include ignore_missing=\"yes\">%1</include>\n  <cachedir>%2</cachedir>\n%3"
                           "</fontconfig>\n")
                           .arg(base, folder.filePath(QStringLiteral("cache")), rules);
  QFile file(folder.filePath(QStringLiteral("fonts.conf")));
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text.toUtf8());
  return file.fileName();
}

// The figures make_manual draws, with Environment.
QMap<QString, QImage> DrawFigures(const QDir& folder, const QString& name, const QProcessEnvironment& environment) {
  QProcess run;
  run.setProcessEnvironment(environment);
  run.setProcessChannelMode(QProcess::MergedChannels);
  run.start(QStringLiteral(HALVEX_MAKE_MANUAL),
            {QStringLiteral(HALVEX_MANUAL_SOURCE), QStringLiteral(HALVEX_EXAMPLES_DIR "/demo.igm"),
             folder.filePath(name + QStringLiteral(".pdf")), folder.filePath(name)});
  EXPECT_TRUE(run.waitForFinished(300000)) << name.toStdString();
  EXPECT_EQ(run.exitCode(), 0) << name.toStdString() << ": " << run.readAll().toStdString();
  QMap<QString, QImage> figures;
  for (const QString& figure : kFigures) {
    figures[figure] = QImage(QDir(folder.filePath(name)).filePath(figure + QStringLiteral(".png")));
  }
  return figures;
}

TEST(ManualFiguresTypeface, FiguresDoNotFollowTheMachinesPreferredSansSerif) {
  QTemporaryDir dir;
  const QDir folder(dir.path());
  QProcessEnvironment usual = QProcessEnvironment::systemEnvironment();
  usual.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  // As the build runs it: the window it draws is left to the end of the run.
  usual.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
  QProcessEnvironment other = usual;
  other.insert(QStringLiteral("FONTCONFIG_FILE"), WriteOtherPreference(folder));
  const QMap<QString, QImage> asUsual = DrawFigures(folder, QStringLiteral("usual"), usual);
  const QMap<QString, QImage> withOther = DrawFigures(folder, QStringLiteral("other"), other);
  for (const QString& figure : kFigures) {
    ASSERT_FALSE(asUsual[figure].isNull()) << figure.toStdString();
    EXPECT_EQ(withOther[figure].size(), asUsual[figure].size()) << figure.toStdString();
    EXPECT_TRUE(withOther[figure] == asUsual[figure]) << figure.toStdString() << " changed with the preferred face";
  }
}

}  // namespace
}  // namespace halvex
