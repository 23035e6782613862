// Borehole logs: reading the ".crt" list and the log files (relative paths,
// codes carried from line to line, every damaged input reported with file
// and line and left out), group centring and ranges, the track geometry on
// the section, and the stripe pictures.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QTemporaryDir>

#include <cmath>

#include <sys/stat.h>

#include "app/files/carotage_file.h"
#include "app/overlays/carotage_logs.h"
#include "chart/series/chart_series.h"
#include "chart/series/custom_series.h"
#include "chartext/chart_image_tool.h"
#include "chartext/qstring_printer.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {
namespace {

// Write creates any subfolders the name needs. Read stores the given list as logs.crt beside the
// logs and reads it, collecting each problem text in problems.
struct CarotageFiles : ::testing::Test {
  void Write(const QString& name, const QByteArray& text) {
    QDir().mkpath(QFileInfo(dir.filePath(name)).path());
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  std::vector<carotagedata> Read(const QByteArray& list) {
    Write(QStringLiteral("logs.crt"), list);
    return ReadCarotageList(dir.filePath(QStringLiteral("logs.crt")), problems);
  }
  QTemporaryDir dir;
  QStringList problems;
};

// The log has two samples, value lo at depth 0 and hi at depth 10, with matching MinValue and
// MaxValue. Its position defaults to x 500.
carotagedata Log(int group, int rangeMode, double lo, double hi, double x = 500) {
  carotagedata log;
  log.Group = group;
  log.RangeMode = rangeMode;
  log.X = x;
  log.Samples = arofcomplexM{TComplexD{0, lo}, TComplexD{10, hi}};
  log.MinValue = lo;
  log.MaxValue = hi;
  return log;
}

TEST_F(CarotageFiles, LogsAreReadRelativeToTheListAndCarryTheirCodes) {
  Write(QStringLiteral("wells/a.txt"), "depth value colour pattern\r\n0 5 255 3\r\n10 7\r\n20,5 6 65280 -1\r\n");
  // The log path is taken relative to the list's folder. The log's first line is a header. The
  // line "10 7" has no codes, so it keeps 255 and 3 from the line before. "20,5" is read as 20.5.
  // The blank lines at the end of the list add no log.
  const auto logs = Read("wells/a.txt\r\nWell A\r\n500 5 2 3 1 255 0\r\n\r\n\r\n");
  ASSERT_EQ(logs.size(), 1u) << problems.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(problems.isEmpty());
  const carotagedata& a = logs[0];
  EXPECT_EQ(a.Caption, QStringLiteral("Well A"));
  EXPECT_EQ(a.X, 500);
  EXPECT_EQ(a.Kind, 2);
  EXPECT_EQ(a.Samples.Length(), 3);
  EXPECT_EQ(a.Samples[2].re, 20.5);
  EXPECT_EQ(a.ColorCodes.vector(), (std::vector<int>{255, 255, 65280}));
  EXPECT_EQ(a.PatternCodes.vector(), (std::vector<int>{3, 3, -1}));
  EXPECT_EQ(a.MinValue, 5);
  EXPECT_EQ(a.MaxValue, 7);
}

TEST_F(CarotageFiles, EveryDamagedInputIsReportedWithItsLineAndOnlyThatLogIsLeftOut) {
  Write(QStringLiteral("good.txt"), "0 1\n10 2\n");
  const struct {
    const char* log;       // contents of bad.txt, null for no file
    const char* settings;  // third line of the bad group
    const char* expected;  // file and line named in the report
  } cases[] = {
      {"0 1\n10 2\n", "500 5 0 0 1", "logs.crt, line 6"},           // six numbers
      {nullptr, "500 5 0 0 1 0 0", "logs.crt, line 4"},             // no log file
      {"0 1\n1e9 2\n", "500 5 0 0 1 0 0", "bad.txt, line 2"},      // depth beyond the earth
      {"0 1\n-1e308 2\n", "500 5 0 0 1 0 0", "bad.txt, line 2"},   // depth beyond the earth
      {"0 1\n10 2\n", "500 1e6 0 0 1 0 0", "logs.crt, line 6"},   // track far wider than the profile
      {"0 1\n10 2\n5 3\n", "500 5 0 0 1 0 0", "bad.txt, line 3"},   // depths decrease
      {"0 4\n10 -1\n", "500 5 0 0 1 0 1", "bad.txt, line 2"},       // log scale, value <= 0
      {"0 3\n10 3\n", "500 5 1 0 1 0 0", "bad.txt"},                // no value range
      {"header only\n", "500 5 0 0 1 0 0", "bad.txt"},              // no samples
      {"0 123456789\n10 2\n", "500 5 0 0 1 0 0", "bad.txt, line 1"}, // the missing-value marker
  };
  for (const auto& c : cases) {
    problems.clear();
    QFile::remove(dir.filePath(QStringLiteral("bad.txt")));
    if (c.log) Write(QStringLiteral("bad.txt"), c.log);
    const auto logs = Read(QByteArray("good.txt\nfirst\n100 5 0 0 1 0 0\nbad.txt\nbad\n") + c.settings +
                           "\ngood.txt\nlast\n900 5 0 0 1 0 0\n");
    ASSERT_EQ(logs.size(), 2u) << c.expected;
    EXPECT_EQ(logs[1].Caption, QStringLiteral("last"));
    ASSERT_EQ(problems.size(), 1) << c.expected;
    EXPECT_TRUE(problems[0].contains(QString::fromLatin1(c.expected))) << problems[0].toStdString();
  }
  problems.clear();
  // A list file that does not exist gives no logs and exactly one problem.
  EXPECT_TRUE(ReadCarotageList(dir.filePath(QStringLiteral("none.crt")), problems).empty());
  EXPECT_EQ(problems.size(), 1);
}

// A log or list file that is there but cannot be read is reported for what
// it is, not as missing; a pipe is never opened (the read would wait for a
// writer for ever).
TEST_F(CarotageFiles, AFileThatCannotBeReadIsReportedForWhatItIs) {
  Write(QStringLiteral("good.txt"), "0 1\n10 2\n");
  Write(QStringLiteral("locked.txt"), "0 1\n10 2\n");
  QFile::setPermissions(dir.filePath(QStringLiteral("locked.txt")), QFileDevice::WriteOwner);
  ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.txt"))).constData(), 0600), 0);
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.txt")));
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {
      {"missing.txt", "does not exist"},
      {"folder.txt", "is a folder"},
      {"pipe.txt", "pipe"},
      {"locked.txt", "no permission"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool readable = QFileInfo(dir.filePath(QString::fromLatin1(c.name))).isReadable();
    // A process running as root can still read locked.txt, so that case is skipped when the file
    // turns out readable.
    if (QByteArrayView(c.name) == "locked.txt" && readable) continue;  // root reads every file
    problems.clear();
    const auto logs = Read(QByteArray("good.txt\nG\n100 5 0 0 1 0 0\n") + c.name + "\nX\n500 5 0 0 1 0 0\n");
    EXPECT_EQ(logs.size(), 1u);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(QStringLiteral("logs.crt, line 4"))) << problems[0].toStdString();
    EXPECT_TRUE(problems[0].contains(QString::fromLatin1(c.reason))) << problems[0].toStdString();

    problems.clear();
    EXPECT_TRUE(ReadCarotageList(dir.filePath(QString::fromLatin1(c.name)), problems).empty());
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(QString::fromLatin1(c.reason))) << problems[0].toStdString();
  }
}

TEST_F(CarotageFiles, LinesWithFewerThanTwoNumbersAreSkipped) {
  // The header, "50 abc", "5" and the empty line each have fewer than two numbers, so only depths
  // 0 and 100 are kept.
  Write(QStringLiteral("notes.txt"), "depth value\n0 1\n50 abc\n5\n\n100 3\n");
  const auto logs = Read("notes.txt\nN\n500 5 0 0 1 0 0\n");
  ASSERT_EQ(logs.size(), 1u) << problems.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(logs[0].Samples, (arofcomplexM{{0, 1}, {100, 3}}));
}

TEST(CarotageSamples, TheIntervalOfADepthIsTheFirstThatHoldsIt) {
  // Depth 10 lies in interval 0, the first to hold it. Interval 1 runs from 10 to 10, so 15 falls
  // in interval 2. Depths outside 0 to 50, and NaN, give -1. A single sample has no interval at
  // all.
  const arofcomplexM samples{{0, 1}, {10, 2}, {10, 3}, {20, 4}, {50, 5}};
  const struct {
    double depth;
    int interval;
  } cases[] = {{0, 0}, {5, 0}, {10, 0}, {15, 2}, {20, 2}, {49, 3}, {50, 3}, {-1, -1}, {51, -1}, {NAN, -1}};
  for (const auto& c : cases) EXPECT_EQ(CarotageInterval(samples, c.depth), c.interval) << c.depth;
  EXPECT_EQ(CarotageInterval(arofcomplexM{{0, 1}}, 0), -1);
}

TEST(CarotageGroups, CentringShiftsGroupsToTheirMeanCentre) {
  // Both group 2 logs use range mode 1, with centres 10 and 20 and a mean of 15. The first is
  // moved up by 5 and the second down by 5, and their samples and limits move with them. The range
  // mode 0 log in group 3 keeps its values.
  std::vector<carotagedata> logs = {Log(2, 1, 5, 15), Log(2, 1, 15, 25), Log(3, 0, 1, 9)};
  CentreCarotageGroups(logs);
  EXPECT_EQ(logs[0].Centre, 10);
  EXPECT_EQ(logs[1].Centre, 20);
  EXPECT_EQ(logs[0].Samples[0].im, 10);  // +5
  EXPECT_EQ(logs[0].MaxValue, 20);
  EXPECT_EQ(logs[1].Samples[0].im, 10);  // -5
  EXPECT_EQ(logs[1].MinValue, 10);
  EXPECT_EQ(logs[2].Samples[0].im, 1);   // range mode 0 is not shifted
}

TEST(CarotageGroups, GroupRangesCoverTheGroupOnTheProfileOnly) {
  // Group 1 uses range mode 0: its two logs on the 0 to 1000 profile share the range 1 to 8. The
  // log at x 1200 lies off the profile, so its -50 to 50 is left out. The group 4 logs, in range
  // mode 3, each keep their own range.
  const std::vector<carotagedata> logs = {Log(1, 0, 1, 5), Log(1, 0, 2, 8), Log(1, 0, -50, 50, 1200),
                                          Log(4, 3, 1, 5), Log(4, 3, 2, 8)};
  const struct {
    std::size_t index;
    std::pair<double, double> range;
  } cases[] = {{0, {1, 8}}, {1, {1, 8}}, {3, {1, 5}}, {4, {2, 8}}};
  for (const auto& c : cases) EXPECT_EQ(CarotageRange(logs, c.index, 0, 1000), c.range) << c.index;
}

struct CarotageOnSection : CarotageFiles {
  // The section is 800 by 400 pixels, with x nodes 0 to 1000 and z nodes 0 to 150. curve.txt and
  // far.txt are written for the tests to list.
  CarotageOnSection() {
    section.resize(800, 400);
    section.InitModel(arofdoubleM{0, 500, 1000}, arofdoubleM{0, 50, 150}, 1.0, arofcomplexM{});
    Write(QStringLiteral("curve.txt"), "0 3\n50 9\n100 6\n");
    Write(QStringLiteral("far.txt"), "0 3\n50 9\n");
  }
  TTModelSection2d section;
  CarotageLogs logs{section};
};

TEST_F(CarotageOnSection, ACurveSpansItsTrackAndALogOffTheProfileIsNotDrawn) {
  // The curve log at x 500 gets the track 450 to 550. far.txt at x 1200 lies past the profile's
  // end.
  Write(QStringLiteral("logs.crt"), "curve.txt\nC\n500 5 0 3 1 255 0\nfar.txt\nF\n1200 5 0 0 1 0 0\n");
  problems = logs.LoadCarotageFile(dir.filePath(QStringLiteral("logs.crt")));
  ASSERT_TRUE(problems.isEmpty());
  ASSERT_EQ(logs.Carotage.size(), 2u);
  const int before = section.SeriesCount();
  logs.DrawCarotage(section, 0, 1000);
  EXPECT_EQ(section.SeriesCount(), before + 1);
  const carotagedata& c = logs.Carotage[0];
  EXPECT_EQ(c.TrackLeft, 450);
  EXPECT_EQ(c.TrackRight, 550);
  ASSERT_EQ(c.Series->ParentChart(), &section);
  // The values 3, 9 and 6 span the track over their own range 3 to 9: 3 maps to 450, 9 to 550 and
  // 6 to 500. The depths 0, 50 and 100 become y.
  EXPECT_EQ(c.Series->XValues(), (std::vector<double>{450, 550, 500}));
  EXPECT_EQ(c.Series->YValues(), (std::vector<double>{0, 50, 100}));
  EXPECT_EQ(c.Series->Label(0), QStringLiteral("C"));
  EXPECT_TRUE(c.Series->NoSettingsMenu);
  // Only the on-profile log adds a series to the section. The other log's series stays unattached.
  EXPECT_EQ(logs.Carotage[1].Series->ParentChart(), nullptr);
  // Loading again replaces the logs and takes their series off the section.
  logs.LoadCarotageFile(dir.filePath(QStringLiteral("logs.crt")));
  EXPECT_EQ(section.SeriesCount(), before);
}

TEST_F(CarotageOnSection, StripePicturesFillTheTrackInTheModelsOwnColours) {
  // Kind 3 on a log scale: stored as logarithms, coloured by 10 and 100.
  Write(QStringLiteral("rho.txt"), "0 10\n50 10\n50 100\n100 100\n");
  Write(QStringLiteral("logs.crt"), "rho.txt\nR\n500 5 3 3 1 0 1\n");
  ASSERT_TRUE(logs.LoadCarotageFile(dir.filePath(QStringLiteral("logs.crt"))).isEmpty());
  section.FScaleMin = 1;
  section.FScaleMax = 200;
  section.RebuildPalette();
  logs.DrawCarotage(section, 0, 1000);
  const carotagedata& r = logs.Carotage[0];
  ASSERT_NE(r.Tool, nullptr);
  EXPECT_EQ(r.Tool->ParentChart(), &section);
  const QImage& picture = r.Tool->Picture.Bitmap();
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.width(), std::abs(r.Series->CalcXPos(550) - r.Series->CalcXPos(450)));
  // ValueToColor packs red in the low byte. The picture's pixels are compared after unpacking it
  // into a QRgb.
  const auto colour = [](std::uint32_t c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); };
  const int h = picture.height();
  // The upper quarter of the picture lies within depths 0 to 50 and must take the palette colour
  // of 10. The lower quarter must take the colour of 100. The picture's left column is its black
  // frame.
  EXPECT_EQ(picture.pixel(picture.width() / 2, h / 4), colour(section.ValueToColor(10)));
  EXPECT_EQ(picture.pixel(picture.width() / 2, 3 * h / 4), colour(section.ValueToColor(100)));
  EXPECT_EQ(picture.pixel(0, h / 2), qRgb(0, 0, 0));  // the frame
}

// A stripe log's caption is written whole over its track, as a curve's
// mark is, however narrow the track.
TEST_F(CarotageOnSection, AStripeCaptionIsNotCutToTheTrack) {
  Write(QStringLiteral("lith.txt"), "0 1 255 0\n100 1 255 0\n");
  Write(QStringLiteral("logs.crt"), "lith.txt\nBH-4 lithology, long caption\n500 1 2 3 1 0 0\n");
  ASSERT_TRUE(logs.LoadCarotageFile(dir.filePath(QStringLiteral("logs.crt"))).isEmpty());
  logs.DrawCarotage(section, 0, 1000);
  const QImage shown = section.RenderImage(section.size()).convertToFormat(QImage::Format_RGB32);
  const QRect track = logs.Carotage[0].Tool->PictureRect;
  ASSERT_FALSE(track.isEmpty());
  QRect caption;
  // Yellow pixels are gathered from the top 20 rows of the track, from the track's left edge
  // across to the image's right edge, to find where the caption was drawn.
  for (int y = track.top(); y < track.top() + 20; ++y) {
    for (int x = track.left(); x < shown.width(); ++x) {
      if (shown.pixel(x, y) == qRgb(255, 255, 0)) caption |= QRect(x, y, 1, 1);
    }
  }
  ASSERT_FALSE(caption.isEmpty());
  QFont font(QStringLiteral("Small fonts"));
  font.setPointSize(7);
  // The caption is at least as wide as its text in 7-point "Small fonts", and it reaches more than
  // 20 pixels past the track's right edge.
  EXPECT_GE(caption.width(), QFontMetrics(font).horizontalAdvance(logs.Carotage[0].Caption));
  EXPECT_GT(caption.right(), track.right() + 20);
}

TEST_F(CarotageOnSection, APictureCoversOnlyWhatTheViewShows) {
  // Depths in millimetres: a kilometre-deep log beside a 150 m section.
  Write(QStringLiteral("mm.txt"), "0 1\n500000 2\n1000000 3\n");
  Write(QStringLiteral("logs.crt"), "mm.txt\nM\n500 5 1 3 1 0 0\n");
  ASSERT_TRUE(logs.LoadCarotageFile(dir.filePath(QStringLiteral("logs.crt"))).isEmpty());
  logs.DrawCarotage(section, 0, 1000);
  const carotagedata& m = logs.Carotage[0];
  const QRect plot = section.ChartRect();
  const QImage& picture = m.Tool->Picture.Bitmap();
  ASSERT_FALSE(picture.isNull());
  EXPECT_LE(picture.height(), plot.height());
  EXPECT_EQ(picture.width(), std::abs(m.Series->CalcXPos(550) - m.Series->CalcXPos(450)));
  EXPECT_LE(m.Series->YValue(1), section.LeftAxis().CalcPosPoint(plot.bottom()));  // the plot's last row
  // Zoomed in, the picture is drawn again for the part now shown, at the
  // size it has on screen.
  section.ZoomRect(QRect(plot.left() + plot.width() / 2 - 20, plot.top() + 10, 40, 40));
  logs.DrawCarotage(section, 0, 1000);
  section.RenderImage(section.size());
  const TImageRect& shown = m.Tool->ImageRect;
  EXPECT_EQ(m.Tool->Picture.Bitmap().width(), std::abs(shown.Right - shown.Left));
  EXPECT_EQ(m.Tool->Picture.Bitmap().height(), std::abs(shown.Bottom - shown.Top));
  EXPECT_LE(m.Tool->Picture.Bitmap().width(), plot.width());
}

TEST_F(CarotageOnSection, ATrackPastTheProfileEndLeavesTheSectionAxisAlone) {
  section.LayoutNow();
  const double right = section.BottomAxis().IMaximum;
  // The log at x 990 gets the track 940 to 1040, which reaches past the profile end at 1000. After
  // layout, the bottom axis keeps the maximum it had before.
  Write(QStringLiteral("logs.crt"), "curve.txt\nC\n990 5 0 3 1 255 0\n");
  ASSERT_TRUE(logs.LoadCarotageFile(dir.filePath(QStringLiteral("logs.crt"))).isEmpty());
  logs.DrawCarotage(section, 0, 1000);
  EXPECT_EQ(logs.Carotage[0].TrackRight, 1040);
  section.LayoutNow();
  EXPECT_EQ(section.BottomAxis().IMaximum, right);
}

}  // namespace
}  // namespace halvex
